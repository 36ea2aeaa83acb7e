/*
 * The quick report window: a bar with the preset list, the period, page paging, a print range, PDF
 * and Close, above a preview area. A run goes through the program's report window: RunReport has
 * it load the chosen preset when asked, build the report into this window's preview area from the
 * two date texts, and then reads the page count back from the area. busy_ keeps runs and commands
 * from overlapping, creating_ holds back runs until the constructor ends, and filling_ stops each
 * refill of the preset list from starting a run per change. Key presses to the window and its
 * children pass through HandleKey first.
 */
#include "reports/frmquickreport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/dialogservice.h"
#include "platform/reportcanvas.h"
#include "platform/reportoutput.h"
#include "platform/reportpreview.h"
#include "reports/frmprint.h"
#include "reports/generatereport.h"
#include "reports/quickreport.h"
#include "util/calendarfuncs.h"
#include "util/formats.h"
#include "util/pathcontext.h"

namespace hb {

namespace {

// Texts are translated under the context "TfrmQuickReport".
QString Tr(const char* text) {
  return QCoreApplication::translate("TfrmQuickReport", text);
}

}  // namespace

TfrmQuickReport::TfrmQuickReport(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) {
  setObjectName("frmQuickReport");
  setWindowTitle(Tr("SnelRapport"));
  // SetProgramFolder can replace this folder later, for example in tests.
  programFolder_ = Paths().ProgramFolder;

  // The buddy lets the label's & mnemonic move focus to its control.
  auto label = [this](const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text, this);
    l->setBuddy(buddy);
    return l;
  };
  auto tool = [this](const char* name, QStyle::StandardPixmap icon, const QString& tip) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setIcon(style()->standardIcon(icon));
    b->setToolTip(tip);
    // With TabFocus a click does not take focus away from the control that had it.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
  };
  auto button = [this](const char* name, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    // Without auto default, Enter in an edit does not press the button.
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
  };
  auto edit = [this](const char* name, int chars) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    // Wide enough for the given number of zeros plus 16 pixels of frame: 11 for a date, 4 for a
    // page number.
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QString(chars, QChar('0'))) + 16);
    return e;
  };

  cbxPreset_ = new QComboBox(this);
  cbxPreset_->setObjectName("cbxPreset");
  cbxPreset_->setMaxVisibleItems(16);
  cbxPreset_->setMinimumContentsLength(20);
  cbxPreset_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cbxPreset_->setToolTip(Tr("Gebruik links en recht om rapport te selecteren"));
  edtVanafDatum_ = edit("edtVanafDatum", 11);
  edtTotDatum_ = edit("edtTotDatum", 11);
  btnProperties_ = tool("btnProperties", QStyle::SP_FileDialogDetailedView, Tr("Eigenschappen"));
  btnVorigePagina_ = tool("btnVorigePagina", QStyle::SP_ArrowLeft, Tr("Vorige Pagina"));
  btnVolgendePagina_ = tool("btnVolgendePagina", QStyle::SP_ArrowRight, Tr("Volgende pagina"));
  btnAfdrukken_ = button("btnAfdrukken", Tr("Afdrukken"));
  btnPdf_ = button("btnPdf", Tr("PDF..."));
  btnPdf_->setToolTip(Tr("Opslaan als PDF"));
  btnClose_ = button("btnClose", Tr("Sluiten"));
  lblPages_ = new QLabel("0/0", this);
  lblPages_->setObjectName("lblPages");
  // The label holds "page/count", and its minimum width keeps the bar from shifting as the numbers
  // grow up to four digits each.
  lblPages_->setMinimumWidth(lblPages_->fontMetrics().horizontalAdvance("0000/0000"));
  edtFromPage_ = edit("edtFromPage", 4);
  edtToPage_ = edit("edtToPage", 4);

  auto* bar = new QHBoxLayout;
  bar->addWidget(label(Tr("&Rapport:"), cbxPreset_));
  bar->addWidget(cbxPreset_, 1);
  bar->addWidget(label(Tr("&van:"), edtVanafDatum_));
  bar->addWidget(edtVanafDatum_);
  bar->addWidget(label(Tr("&t/m:"), edtTotDatum_));
  bar->addWidget(edtTotDatum_);
  bar->addWidget(btnProperties_);
  bar->addSpacing(8);
  bar->addWidget(btnVorigePagina_);
  bar->addWidget(lblPages_);
  bar->addWidget(btnVolgendePagina_);
  bar->addSpacing(8);
  bar->addWidget(new QLabel(Tr("Pagina"), this));
  bar->addWidget(edtFromPage_);
  bar->addWidget(new QLabel(Tr("t/m"), this));
  bar->addWidget(edtToPage_);
  bar->addWidget(btnAfdrukken_);
  bar->addWidget(btnPdf_);
  bar->addWidget(btnClose_);

  scrlboxPreview_ = new TReportPreview(this);
  scrlboxPreview_->setObjectName("scrlboxPreview");
  auto* main = new QVBoxLayout(this);
  main->addLayout(bar);
  main->addWidget(scrlboxPreview_, 1);
  resize(1000, 700);

  QDate from, to;
  // The starting period is derived from today's date.
  QuickReportPeriod(QDate::currentDate(), from, to);
  edtVanafDatum_->setText(DateText(DateToMoment(from)));
  edtTotDatum_->setText(DateText(DateToMoment(to)));

  // Choosing a preset runs it with preset loading; the changes made by FillPresetList are held
  // back by filling_.
  connect(cbxPreset_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
    if (!filling_) RunReport(true);
  });
  // A date runs the report when its edit is finished, not at every key.
  for (QLineEdit* e : {edtVanafDatum_, edtTotDatum_})
    connect(e, &QLineEdit::editingFinished, this, &TfrmQuickReport::DateEdited);
  connect(btnProperties_, &QToolButton::clicked, this, &TfrmQuickReport::Properties);
  // Paging goes straight to the preview area; its PageChanged signal updates the label.
  connect(btnVorigePagina_, &QToolButton::clicked, scrlboxPreview_, &TReportPreview::Prior);
  connect(btnVolgendePagina_, &QToolButton::clicked, scrlboxPreview_, &TReportPreview::Next);
  connect(btnAfdrukken_, &QPushButton::clicked, this, &TfrmQuickReport::PrintPages);
  connect(btnPdf_, &QPushButton::clicked, this, &TfrmQuickReport::SavePdf);
  connect(btnClose_, &QPushButton::clicked, this, &TfrmQuickReport::reject);
  connect(scrlboxPreview_, &TReportPreview::PageChanged, this, &TfrmQuickReport::UpdatePageLabel);

  // The window sees the keys before its controls.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  // The window filters its own keys too, so a key reaches HandleKey whatever widget has focus.
  installEventFilter(this);
  // From here on RunReport runs; signals raised while the controls were being built did nothing.
  creating_ = false;
}

void TfrmQuickReport::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only a show from show() or exec() queues Activate, so the window is on screen before the
  // report is built; a spontaneous show, such as a restore by the system, does not rerun it.
  if (!event->spontaneous()) QMetaObject::invokeMethod(this, [this] { Activate(); }, Qt::QueuedConnection);
}

void TfrmQuickReport::Activate() {
  // A run in progress is left alone, and no preset list is refilled under it.
  if (busy_) return;
  language_ = QuickReportLanguage();
  FillPresetList();
  RunReport(true);
}

void TfrmQuickReport::FillPresetList() {
  // Clearing and filling the list change its current index; filling_ keeps those changes from each
  // running a report, and Activate runs once afterwards.
  filling_ = true;
  cbxPreset_->clear();
  cbxPreset_->addItems(QuickReportNames(programFolder_, QuickReportFolder(), language_));
  cbxPreset_->setCurrentIndex(cbxPreset_->count() > 0 ? 0 : -1);
  filling_ = false;
}

void TfrmQuickReport::RunReport(bool loadPreset) {
  // TEnd restores the cursor and clears busy_ on every return path, also when an exception leaves
  // the method.
  if (busy_ || creating_) return;
  busy_ = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  struct TEnd {
    TfrmQuickReport* w;
    ~TEnd() {
      QApplication::restoreOverrideCursor();
      w->busy_ = false;
    }
  } end{this};

  // The old document is removed and the label shows 0/0 before the new run, so a failed run leaves
  // an empty area.
  DmGenerateReport().ClosePreview(*scrlboxPreview_);
  UpdatePageLabel(0, 0);
  const QString name = cbxPreset_->currentText();
  QString file = QuickReportFile(name, programFolder_, QuickReportFolder(), language_);
  if (file.isEmpty()) {
    Dialogs().Warning(Tr("SnelRapport"), Tr("Snelrapport niet gevonden!"));
    // Every key of a missing preset has its default.
    file = QuickReportFolder() + name + ".qrp";
  }
  TfrmPrint* print = PrintWindow(parentWidget() ? parentWidget() : this);
  // Without loading, the report window keeps its current settings, including those changed in its
  // properties dialog.
  if (loadPreset) print->LoadPreset(file);
  // The texts used are remembered so DateEdited skips a rerun when nothing changed.
  lastFrom_ = edtVanafDatum_->text();
  lastTo_ = edtTotDatum_->text();
  print->Run(scrlboxPreview_, lastFrom_, lastTo_);
  const int count = scrlboxPreview_->PageCount();
  // The print range is set to the whole report: 5 pages give 1 to 5, and no pages give 0 to 0.
  edtFromPage_->setText(QString::number(count > 0 ? 1 : 0));
  edtToPage_->setText(QString::number(count));
  UpdatePageLabel(scrlboxPreview_->Page(), count);
  // The title shows the full path of the preset used, including the one proposed for a missing
  // preset.
  setWindowTitle(QFileInfo(file).absoluteFilePath());
}

void TfrmQuickReport::DateEdited() {
  // editingFinished also fires when focus leaves an unchanged edit; then no run is started.
  if (edtVanafDatum_->text() == lastFrom_ && edtTotDatum_->text() == lastTo_) return;
  // The report window keeps what the properties dialog changed: no preset loading.
  RunReport(false);
}

void TfrmQuickReport::UpdatePageLabel(int page, int count) {
  lblPages_->setText(QString("%1/%2").arg(page).arg(count));
}

// Shows the report window as this report's properties dialog: output buttons hidden, preset text
// and preset dialogs set to this preset in the quick report folder. After it closes, by OK or
// Cancel, the report is rerun without loading, so its settings show, and the window is returned to
// its own use.
void TfrmQuickReport::Properties() {
  if (busy_) return;  // the report is being made
  TfrmPrint* print = PrintWindow(parentWidget() ? parentWidget() : this);
  const QString name = cbxPreset_->currentText();
  print->SetOutputButtonsVisible(false);
  print->SetPresetText(name);
  print->SetPresetDialogs(QuickReportFolder(), name + ".qrp", 2);
  print->exec();
  RunReport(false);
  print->SetOutputButtonsVisible(true);
  print->ResetPresetDialogs();
}

void TfrmQuickReport::PrintPages() {
  if (busy_) return;  // the report is being made
  const int count = scrlboxPreview_->PageCount();
  if (count < 1) return;
  // Only pages that exist.
  const int from = QuickReportPage(edtFromPage_->text(), 1, count);
  const int to = QuickReportPage(edtToPage_->text(), count, count);
  edtFromPage_->setText(QString::number(from));
  edtToPage_->setText(QString::number(to));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  DmGenerateReport().PrintBuilt(from, qMax(from, to));
  QApplication::restoreOverrideCursor();
}

void TfrmQuickReport::SavePdf() {
  if (busy_) return;  // the report is being made
  // Nothing is saved when no document is shown.
  const auto doc = scrlboxPreview_->Document();
  if (!doc) return;
  TFileDialogOptions options;
  options.Title = Tr("Opslaan als PDF");
  options.FileName = cbxPreset_->currentText() + ".pdf";
  options.Filter = Tr("PDF-bestanden|*.pdf|Alle bestanden|*.*");
  options.DefaultExt = "pdf";
  options.OverwritePrompt = true;
  QString fileName;
  // Cancelling the file dialog ends here without a message.
  if (!Dialogs().SaveFileName(options, fileName)) return;
  QString error;
  if (!hb::SavePdf(*doc, fileName, error))
    Dialogs().Warning(Tr("Opslaan als PDF"),
                      Tr("PDF-bestand %1 kan niet worden opgeslagen: %2").arg(fileName, error));
}

void TfrmQuickReport::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Each resize fits the page to the new width again.
  if (scrlboxPreview_ && scrlboxPreview_->Document()) scrlboxPreview_->ZoomToWidth();
}

bool TfrmQuickReport::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // A key that HandleKey uses is eaten and never reaches the widget.
    if (HandleKey(watched, key->key(), key->modifiers())) return true;
  }
  return QDialog::eventFilter(watched, event);
}

bool TfrmQuickReport::HandleKey(QObject* receiver, int key, Qt::KeyboardModifiers modifiers) {
  // The preset list handles its own keys; so do the text boxes, where Home, End and the
  // arrows move the cursor.
  auto* target = qobject_cast<QWidget*>(receiver);
  // True for the preset list, anything inside it or its popup, and any line edit, or when the list
  // or its popup has focus; QuickReportKey then leaves them the keys they use themselves.
  const bool presetFocused =
      (target && (target == cbxPreset_ || cbxPreset_->isAncestorOf(target) ||
                  cbxPreset_->view()->isAncestorOf(target) || qobject_cast<QLineEdit*>(target))) ||
      cbxPreset_->hasFocus() || cbxPreset_->view()->hasFocus();
  QScrollBar* v = scrlboxPreview_->verticalScrollBar();
  QScrollBar* h = scrlboxPreview_->horizontalScrollBar();
  // QScrollBar::setValue keeps the value within its range.
  switch (QuickReportKey(key, modifiers, presetFocused)) {
    // An unmapped key goes on to its receiver.
    case TQuickKey::None: return false;
    case TQuickKey::Close: reject(); break;
    case TQuickKey::PriorPage: scrlboxPreview_->Prior(); break;
    case TQuickKey::NextPage: scrlboxPreview_->Next(); break;
    case TQuickKey::Top: v->setValue(v->minimum()); break;
    case TQuickKey::Bottom: v->setValue(v->maximum()); break;
    case TQuickKey::LineUp: v->setValue(v->value() - v->singleStep()); break;
    case TQuickKey::LineDown: v->setValue(v->value() + v->singleStep()); break;
    case TQuickKey::LineLeft: h->setValue(h->value() - h->singleStep()); break;
    case TQuickKey::LineRight: h->setValue(h->value() + h->singleStep()); break;
    // Horizontal page steps move by the width of the preview's viewport; line steps use the scroll
    // bar's single step.
    case TQuickKey::PageLeft: h->setValue(h->value() - scrlboxPreview_->viewport()->width()); break;
    case TQuickKey::PageRight: h->setValue(h->value() + scrlboxPreview_->viewport()->width()); break;
  }
  return true;
}

void TfrmQuickReport::done(int result) {
  // While a report is being made the window stays: the run is on its way through it.
  if (busy_) return;
  // The document is removed from the area before the window closes.
  DmGenerateReport().ClosePreview(*scrlboxPreview_);
  QDialog::done(result);
}

TfrmQuickReport* QuickReportWindow(QWidget* parent) {
  // The QPointer becomes null when the window is destroyed with its parent; the next call then
  // creates a new window with that call's parent, while an existing window ignores the parent
  // given.
  static QPointer<TfrmQuickReport> window;
  if (!window) window = new TfrmQuickReport(parent);
  return window;
}

}  // namespace hb
