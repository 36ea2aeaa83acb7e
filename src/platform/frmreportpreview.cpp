/*
 * Builds a preview window around a TReportPreview: a toolbar row of navigation, zoom, print, PDF
 * and close buttons sits above the preview, which takes all spare height. Clicks go straight to
 * the preview's slots or to PrintPages and SavePdf. The preview's PageChanged and ZoomChanged
 * signals bring the labels and button states back in line through UpdateControls. The document is
 * handed to the preview only after every connection exists. Printing and saving take the document
 * back from the preview, and their dialogs and warnings go through the dialog service.
 */
#include "platform/frmreportpreview.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/dialogservice.h"
#include "platform/printersetup.h"
#include "platform/reportcanvas.h"
#include "platform/reportoutput.h"
#include "platform/reportpreview.h"

namespace hb {

namespace {

// The folder of the last PDF saved in this run: the next save dialog starts there.
QString& LastPdfFolder() {
  // A function-local static shared by every preview window for the whole run; it stays empty until
  // the first successful save.
  static QString folder;
  return folder;
}

}  // namespace

TfrmReportPreview::TfrmReportPreview(std::shared_ptr<const TReportDocument> doc,
                                     QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) {
  // Title is read here, before doc is moved into the preview further down; a null document or an
  // empty Title gives the generic title.
  setWindowTitle(doc && !doc->Title.isEmpty() ? doc->Title : tr("Afdrukvoorbeeld"));
  resize(900, 700);

  // Each button is parented to the dialog, so Qt deletes it with the dialog. Because focus comes
  // only by Tab, a mouse click leaves keyboard focus where it was, and with autoDefault off a
  // focused button never becomes the dialog's default.
  auto button = [this](const char* name, const QString& text, const QString& tip) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
  };
  // The four navigation buttons show only a style icon; their text stays empty and the tooltip
  // names the action.
  btnFirst_ = button("btnEerste", QString(), tr("Eerste pagina"));
  btnPrior_ = button("btnVorige", QString(), tr("Vorige pagina"));
  btnNext_ = button("btnVolgende", QString(), tr("Volgende pagina"));
  btnLast_ = button("btnLaatste", QString(), tr("Laatste pagina"));
  btnFirst_->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
  btnPrior_->setIcon(style()->standardIcon(QStyle::SP_MediaSeekBackward));
  btnNext_->setIcon(style()->standardIcon(QStyle::SP_MediaSeekForward));
  btnLast_->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));
  btnZoomIn_ = button("btnInzoomen", tr("Zoom +"), tr("Inzoomen"));
  btnZoomOut_ = button("btnUitzoomen", tr("Zoom -"), tr("Uitzoomen"));
  // These five are locals because UpdateControls never changes their state; only the buttons it
  // enables are members.
  QPushButton* btnWidth = button("btnPaginabreedte", tr("Paginabreedte"), tr("Paginabreedte"));
  QPushButton* btnWhole = button("btnHelePagina", tr("Hele pagina"), tr("Hele pagina"));
  QPushButton* btnPrint = button("btnAfdrukken", tr("Afdrukken..."), tr("Afdrukken"));
  QPushButton* btnPdf = button("btnOpslaanPdf", tr("Opslaan als PDF..."), tr("Opslaan als PDF"));
  QPushButton* btnClose = button("btnSluiten", tr("Sluiten"), tr("Sluiten"));
  lblPage_ = new QLabel(this);
  lblPage_->setObjectName("lblPagina");
  // Minimum widths make the row shift less as the label texts change length, for example from
  // "Pagina 9 van 10" to "Pagina 10 van 10".
  lblPage_->setMinimumWidth(110);
  lblPage_->setAlignment(Qt::AlignCenter);
  lblZoom_ = new QLabel(this);
  lblZoom_->setObjectName("lblZoom");
  lblZoom_->setMinimumWidth(50);

  preview_ = new TReportPreview(this);
  preview_->setObjectName("Preview");

  auto* bar = new QHBoxLayout;
  bar->setSpacing(4);
  // The casts give the initializer list the single element type QWidget*, so one loop adds buttons
  // and labels alike.
  for (QWidget* w : {static_cast<QWidget*>(btnFirst_), static_cast<QWidget*>(btnPrior_),
                     static_cast<QWidget*>(lblPage_), static_cast<QWidget*>(btnNext_),
                     static_cast<QWidget*>(btnLast_)})
    bar->addWidget(w);
  bar->addSpacing(12);
  for (QWidget* w : {static_cast<QWidget*>(btnZoomOut_), static_cast<QWidget*>(lblZoom_),
                     static_cast<QWidget*>(btnZoomIn_), static_cast<QWidget*>(btnWidth),
                     static_cast<QWidget*>(btnWhole)})
    bar->addWidget(w);
  // The stretch pushes Print, PDF and Close to the right end of the row.
  bar->addStretch(1);
  bar->addWidget(btnPrint);
  bar->addWidget(btnPdf);
  bar->addWidget(btnClose);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addLayout(bar);
  layout->addWidget(preview_, 1);

  connect(btnFirst_, &QPushButton::clicked, preview_, &TReportPreview::First);
  connect(btnPrior_, &QPushButton::clicked, preview_, &TReportPreview::Prior);
  connect(btnNext_, &QPushButton::clicked, preview_, &TReportPreview::Next);
  connect(btnLast_, &QPushButton::clicked, preview_, &TReportPreview::Last);
  connect(btnZoomIn_, &QPushButton::clicked, preview_, &TReportPreview::ZoomIn);
  connect(btnZoomOut_, &QPushButton::clicked, preview_, &TReportPreview::ZoomOut);
  connect(btnWidth, &QPushButton::clicked, preview_, &TReportPreview::ZoomToWidth);
  connect(btnWhole, &QPushButton::clicked, preview_, &TReportPreview::ZoomToPage);
  connect(btnPrint, &QPushButton::clicked, this, &TfrmReportPreview::PrintPages);
  connect(btnPdf, &QPushButton::clicked, this, &TfrmReportPreview::SavePdf);
  // Closing accepts, so exec() returns Accepted; Esc reaches QDialog's own handling through
  // keyPressEvent.
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
  // Both signals use one handler because it rewrites every label and button state from the
  // preview's current state.
  connect(preview_, &TReportPreview::PageChanged, this, &TfrmReportPreview::UpdateControls);
  connect(preview_, &TReportPreview::ZoomChanged, this, &TfrmReportPreview::UpdateControls);

  // Any signal this emits already reaches UpdateControls; the explicit call after it covers the
  // case where none is emitted.
  preview_->SetDocument(std::move(doc));
  UpdateControls();
}

void TfrmReportPreview::UpdateControls() {
  const TPreviewState& s = preview_->State();
  // For example, page 3 of 12 reads "Pagina 3 van 12"; the numbers are shown exactly as the state
  // gives them.
  lblPage_->setText(tr("Pagina %1 van %2").arg(s.Page()).arg(s.PageCount()));
  lblZoom_->setText(QString("%1%").arg(s.Zoom()));
  // First shares Prior's test and Last shares Next's: if any step back is possible, so is a jump
  // to the first page.
  btnFirst_->setEnabled(s.CanPrior());
  btnPrior_->setEnabled(s.CanPrior());
  btnNext_->setEnabled(s.CanNext());
  btnLast_->setEnabled(s.CanNext());
  btnZoomIn_->setEnabled(s.Zoom() < TPreviewState::kMaxZoom);
  btnZoomOut_->setEnabled(s.Zoom() > TPreviewState::kMinZoom);
}

void TfrmReportPreview::PrintPages() {
  const auto doc = preview_->Document();
  // With no document or zero pages, nothing happens and no dialog is shown.
  if (!doc || doc->PageCount() == 0) return;
  // The range offers all pages and preselects all of them; for 12 pages that is min 1, max 12,
  // from 1, to 12. FromPage and ToPage as they stand after the dialog are what gets printed.
  TPrintRange range;
  range.MinPage = 1;
  range.MaxPage = doc->PageCount();
  range.FromPage = 1;
  range.ToPage = doc->PageCount();
  // The printer is taken by reference, so the dialog works on that object itself rather than on a
  // copy.
  QPrinter& printer = ProgramPrinter();
  if (!Dialogs().PrintDialog(printer, range)) return;
  QString error;
  if (!PrintDocument(*doc, printer, range.FromPage, range.ToPage, error))
    Dialogs().Warning(tr("Afdrukken"), error);
}

void TfrmReportPreview::SavePdf() {
  const auto doc = preview_->Document();
  if (!doc) return;
  TFileDialogOptions options;
  options.Title = tr("Opslaan als PDF");
  options.Folder = LastPdfFolder().isEmpty() ? QDir::homePath() : LastPdfFolder();
  options.FileName = tr("Rapport.pdf");
  options.Filter = tr("PDF-bestanden|*.pdf|Alle bestanden|*.*");
  options.DefaultExt = "pdf";
  options.OverwritePrompt = true;
  QString fileName;
  if (!Dialogs().SaveFileName(options, fileName)) return;
  QString error;
  // The name is qualified because inside this member the bare name SavePdf would find the member
  // itself.
  if (!hb::SavePdf(*doc, fileName, error)) {
    Dialogs().Warning(tr("Opslaan als PDF"),
                      tr("PDF-bestand %1 kan niet worden opgeslagen: %2").arg(fileName, error));
    return;
  }
  // The folder is remembered only after a successful save; for example, /home/u/out/Rapport.pdf
  // stores /home/u/out.
  LastPdfFolder() = QFileInfo(fileName).absolutePath();
}

void TfrmReportPreview::keyPressEvent(QKeyEvent* event) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  switch (event->key()) {
    // Page Up and Page Down act whatever modifiers are held, and returning keeps the dialog from
    // seeing them.
    case Qt::Key_PageUp:
      preview_->Prior();
      return;
    case Qt::Key_PageDown:
      preview_->Next();
      return;
    case Qt::Key_Home:
      if (ctrl) {
        preview_->First();
        return;
      }
      break;
    case Qt::Key_End:
      if (ctrl) {
        preview_->Last();
        return;
      }
      break;
    default:
      break;
  }
  // All other keys, plain Home and End included, get the default handling, where Esc rejects the
  // dialog.
  QDialog::keyPressEvent(event);
}

}  // namespace hb
