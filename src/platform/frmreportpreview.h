// The report preview window: one page of a recorded report with page n of m, first, previous,
// next and last page, zoom in and out, page width and whole page, Print (print dialog with
// page range, on the program's printer) and "Opslaan als PDF...".
//
//   TfrmReportPreview preview(canvas.Document());
//   preview.showMaximized();
//   preview.exec();
//
// Page Up / Page Down page through the report, Ctrl+Home / Ctrl+End go to the first and the
// last page, Esc closes. Dialogs go through the dialog service.
#pragma once

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;

namespace hb {

struct TReportDocument;
class TReportPreview;

class TfrmReportPreview : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmReportPreview(std::shared_ptr<const TReportDocument> doc,
                             QWidget* parent = nullptr);

  TReportPreview* Preview() const { return preview_; }

  // The actions of the buttons.
  void PrintPages();
  void SavePdf();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void UpdateControls();

  TReportPreview* preview_;
  QLabel* lblPage_;
  QLabel* lblZoom_;
  QPushButton* btnFirst_;
  QPushButton* btnPrior_;
  QPushButton* btnNext_;
  QPushButton* btnLast_;
  QPushButton* btnZoomIn_;
  QPushButton* btnZoomOut_;
};

}  // namespace hb
