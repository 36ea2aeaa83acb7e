/*
 * Shows one page of a shared report document as an image in a scroll area. TReportPreview holds
 * the document and a TPreviewState; each paging or zoom call changes that state first and, only
 * when it really moved, renders the page again through RenderPageImage at the screen's logical
 * dots per inch times the zoom. The image goes to the inner TPageView, which sizes itself to the
 * image plus gaps and paints it on grey with a shadow. Without a document the view holds a null
 * image.
 */
#include "platform/reportpreview.h"

#include <QPainter>
#include <QScrollBar>

#include "platform/reportcanvas.h"
#include "platform/reportoutput.h"

namespace hb {

namespace {

// Offset in screen dots of the black shadow below and right of the page; it is counted into the
// view's minimum size so the shadow is never cut off.
constexpr int kShadow = 2;

}  // namespace

// The scrolled widget: the page image with a gap around it, centred when smaller than the
// viewport.
class TReportPreview::TPageView : public QWidget {
 public:
  explicit TPageView(QWidget* parent) : QWidget(parent) {}

  void SetImage(const QImage& image) {
    image_ = image;
    const int gap = TPreviewState::kPageGap;
    // The minimum size makes the scroll area scroll once the page outgrows the viewport; with
    // widgetResizable the view still stretches over a larger viewport, which the centring in
    // paintEvent relies on.
    setMinimumSize(image_.width() + 2 * gap + kShadow, image_.height() + 2 * gap + kShadow);
    resize(minimumSize());
    update();
  }
  const QImage& Image() const { return image_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(128, 128, 128));
    if (image_.isNull()) return;
    // Centred, but never nearer the left edge than kPageGap: a 500-dot page in a 700-dot view
    // gives x = (700 - 500 - 2) / 2 = 99.
    const int x = std::max(TPreviewState::kPageGap, (width() - image_.width() - kShadow) / 2);
    const int y = TPreviewState::kPageGap;
    p.fillRect(x + kShadow, y + kShadow, image_.width(), image_.height(), Qt::black);
    p.drawImage(x, y, image_);
  }

 private:
  QImage image_;
};

TReportPreview::TReportPreview(QWidget* parent) : QScrollArea(parent) {
  view_ = new TPageView(this);
  setWidget(view_);
  setWidgetResizable(true);
  setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  setBackgroundRole(QPalette::Dark);
}

TReportPreview::~TReportPreview() = default;

double TReportPreview::ScreenDpi() const {
  // Falls back to 96 dots per inch when the widget reports no positive logical resolution.
  return logicalDpiX() > 0 ? logicalDpiX() : 96;
}

void TReportPreview::SetDocument(std::shared_ptr<const TReportDocument> doc) {
  doc_ = std::move(doc);
  // A fresh state drops the old page and zoom; SetPageCount then puts it on page 1, or page 0 for
  // an empty or missing document.
  state_ = TPreviewState();
  state_.SetZoom(100);
  state_.SetPageCount(doc_ ? doc_->PageCount() : 0);
  Refresh();
  emit PageChanged(state_.Page(), state_.PageCount());
}

void TReportPreview::GoTo(int page) {
  // A request for the current page, or any request without pages, neither renders nor emits.
  if (!state_.GoTo(page)) return;
  Refresh();
  verticalScrollBar()->setValue(0);
  emit PageChanged(state_.Page(), state_.PageCount());
}

void TReportPreview::SetZoom(int percent) {
  const int before = state_.Zoom();
  state_.SetZoom(percent);
  if (state_.Zoom() == before) return;
  Refresh();
  emit ZoomChanged(state_.Zoom());
}

void TReportPreview::ZoomIn() {
  // Steps a copy so that SetZoom still sees the old zoom, notices the change and emits
  // ZoomChanged.
  TPreviewState s = state_;
  s.ZoomIn();
  SetZoom(s.Zoom());
}

void TReportPreview::ZoomOut() {
  TPreviewState s = state_;
  s.ZoomOut();
  SetZoom(s.Zoom());
}

void TReportPreview::ZoomToWidth() {
  if (!doc_) return;
  // The vertical scroll bar takes room from the viewport once the page is taller than it.
  const int width = viewport()->width() - verticalScrollBar()->sizeHint().width();
  SetZoom(TPreviewState::FitWidth(doc_->Layout.PageWidth(), width, ScreenDpi()));
}

void TReportPreview::ZoomToPage() {
  if (!doc_) return;
  SetZoom(TPreviewState::FitPage(QSizeF(doc_->Layout.PageWidth(), doc_->Layout.PageHeight()),
                                 viewport()->size(), ScreenDpi()));
}

QImage TReportPreview::PageImage() {
  return view_->Image();
}

void TReportPreview::Refresh() {
  if (!doc_ || state_.Page() < 1) {
    view_->SetImage(QImage());
    return;
  }
  // The state counts pages from 1, RenderPageImage from 0.
  view_->SetImage(RenderPageImage(*doc_, state_.Page() - 1, ScreenDpi() * state_.Zoom() / 100.0));
}

}  // namespace hb
