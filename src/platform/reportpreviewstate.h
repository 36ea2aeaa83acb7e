// Page and zoom of a report preview, without a screen:
//
//   TPreviewState s;
//   s.SetPageCount(5);       // page 1 of 5
//   s.Next(); s.Last();      // page 5; true when the page changed
//   s.ZoomIn();              // 100 -> 125 percent
//   s.SetZoom(TPreviewState::FitWidth(8.27, 800, 96));
//
// Zoom is a percentage of the paper's real size on the screen (its logical dots per inch);
// it stays within kMinZoom..kMaxZoom.
#pragma once

#include <QSize>
#include <QSizeF>

namespace hb {

class TPreviewState {
 public:
  static constexpr int kMinZoom = 10;
  static constexpr int kMaxZoom = 400;
  // Free space around the page in the preview, in screen dots.
  static constexpr int kPageGap = 10;

  // Page 1 when there are pages (0 without), or the current page when it still exists.
  void SetPageCount(int count);
  int PageCount() const { return count_; }
  int Page() const { return page_; }  // 1-based; 0 without pages

  // Navigation; true when the page changed.
  bool GoTo(int page);
  bool First() { return GoTo(1); }
  bool Prior() { return GoTo(page_ - 1); }
  bool Next() { return GoTo(page_ + 1); }
  bool Last() { return GoTo(count_); }
  bool CanPrior() const { return page_ > 1; }
  bool CanNext() const { return page_ < count_; }

  int Zoom() const { return zoom_; }
  void SetZoom(int percent);
  // The next larger / smaller step of a fixed row of zoom percentages.
  void ZoomIn();
  void ZoomOut();

  // The zoom at which a page of pageInches fits the viewport (screen dots) with kPageGap
  // around it: its width only, or the whole page.
  static int FitWidth(double pageWidthInches, int viewportWidth, double screenDpi);
  static int FitPage(const QSizeF& pageInches, const QSize& viewport, double screenDpi);

 private:
  int count_ = 0;
  int page_ = 0;
  int zoom_ = 100;
};

}  // namespace hb
