// TEventPump: lets the application process its pending events during a long loop (the Cancel
// button, progress repaints). A loop calls Run once per step. During the first 50 ms of the
// loop every call processes the events, so a short run reacts to a click at once, step by
// step; after that a call processes them when 20 ms have passed since the last time, so a
// Cancel is still seen within a fraction of a second while a run of many small steps does
// not spend its time polling an idle event loop.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

namespace hb {

class TEventPump {
 public:
  static constexpr qint64 kEveryStepMs = 50;
  static constexpr qint64 kIntervalMs = 20;

  void Run() {
    if (!run_.isValid()) {
      run_.start();
    } else {
      const qint64 now = run_.elapsed();
      if (now >= kEveryStepMs && now - last_ < kIntervalMs) return;
    }
    QCoreApplication::processEvents();
    last_ = run_.elapsed();
  }

 private:
  QElapsedTimer run_;
  qint64 last_ = 0;
};

}  // namespace hb
