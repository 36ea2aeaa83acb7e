// TReportPreview: a scroll area that shows one page of a recorded report (reportcanvas.h)
// at a zoom, on a grey ground with a small shadow. The preview window (frmreportpreview.h)
// puts buttons around it; a window of its own can embed it as its preview area.
//
//   auto* preview = new TReportPreview(parent);
//   preview->SetDocument(canvas.Document());
//   connect(preview, &TReportPreview::PageChanged, ...);   // page, count
//   preview->Next(); preview->ZoomToWidth();
#pragma once

#include <QImage>
#include <QScrollArea>
#include <memory>

#include "platform/reportpreviewstate.h"

namespace hb {

struct TReportDocument;

class TReportPreview : public QScrollArea {
  Q_OBJECT

 public:
  explicit TReportPreview(QWidget* parent = nullptr);
  ~TReportPreview() override;

  // Shows page 1 of doc (nullptr: nothing).
  void SetDocument(std::shared_ptr<const TReportDocument> doc);
  std::shared_ptr<const TReportDocument> Document() const { return doc_; }

  int Page() const { return state_.Page(); }
  int PageCount() const { return state_.PageCount(); }
  int Zoom() const { return state_.Zoom(); }
  const TPreviewState& State() const { return state_; }

  void GoTo(int page);
  void First() { GoTo(1); }
  void Prior() { GoTo(Page() - 1); }
  void Next() { GoTo(Page() + 1); }
  void Last() { GoTo(PageCount()); }
  void SetZoom(int percent);
  void ZoomIn();
  void ZoomOut();
  void ZoomToWidth();
  void ZoomToPage();

  // The page image as shown (for tests and screenshots).
  QImage PageImage();

 signals:
  void PageChanged(int page, int count);
  void ZoomChanged(int percent);

 private:
  class TPageView;
  void Refresh();
  double ScreenDpi() const;

  std::shared_ptr<const TReportDocument> doc_;
  TPreviewState state_;
  TPageView* view_;
};

}  // namespace hb
