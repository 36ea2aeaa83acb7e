/*
 * Keeps a preview's page number and zoom within range and works out the zooms that fit a page to a
 * viewport, all without any widget.
 */
#include "platform/reportpreviewstate.h"

#include <algorithm>
#include <cmath>

namespace hb {

namespace {

// Ascending, so ZoomIn takes the first step above the zoom and ZoomOut the last below it: 110 goes
// to 125 or 100; at 400 or 10 nothing changes.
constexpr int kSteps[] = {10, 25, 50, 75, 100, 125, 150, 200, 300, 400};

}  // namespace

void TPreviewState::SetPageCount(int count) {
  count_ = std::max(0, count);
  // A current page that still exists is kept; a count of 0 leaves page 0.
  if (count_ == 0)
    page_ = 0;
  else if (page_ < 1 || page_ > count_)
    page_ = 1;
}

bool TPreviewState::GoTo(int page) {
  if (count_ == 0) return false;
  const int target = std::clamp(page, 1, count_);
  if (target == page_) return false;
  page_ = target;
  return true;
}

void TPreviewState::SetZoom(int percent) {
  zoom_ = std::clamp(percent, kMinZoom, kMaxZoom);
}

void TPreviewState::ZoomIn() {
  for (int step : kSteps)
    if (step > zoom_) {
      zoom_ = step;
      return;
    }
}

void TPreviewState::ZoomOut() {
  for (auto it = std::rbegin(kSteps); it != std::rend(kSteps); ++it)
    if (*it < zoom_) {
      zoom_ = *it;
      return;
    }
}

int TPreviewState::FitWidth(double pageWidthInches, int viewportWidth, double screenDpi) {
  if (pageWidthInches <= 0 || screenDpi <= 0) return 100;
  // At least 1 dot of room, so a tiny viewport yields kMinZoom instead of a negative zoom. For
  // 8.27 inches, 800 dots and 96 dpi: floor(100 * 780 / 793.92) = 98.
  const double room = std::max(1, viewportWidth - 2 * kPageGap);
  return std::clamp(int(std::floor(100.0 * room / (pageWidthInches * screenDpi))), kMinZoom,
                    kMaxZoom);
}

int TPreviewState::FitPage(const QSizeF& pageInches, const QSize& viewport, double screenDpi) {
  if (pageInches.height() <= 0 || screenDpi <= 0) return 100;
  const int byWidth = FitWidth(pageInches.width(), viewport.width(), screenDpi);
  const double room = std::max(1, viewport.height() - 2 * kPageGap);
  const int byHeight = int(std::floor(100.0 * room / (pageInches.height() * screenDpi)));
  // The smaller of the two zooms, so both width and height fit.
  return std::clamp(std::min(byWidth, byHeight), kMinZoom, kMaxZoom);
}

}  // namespace hb
