/*
 * Builds and drives the hours report window: preset row, period, headings, selection filter,
 * scope, totals, layout options, output column check boxes, a progress group and the File, Screen,
 * Printer and Close buttons. All control state maps to one TPrintChoices value: Choices reads it
 * and SetChoices writes it, and both preset files and report runs go through that value. Heading
 * and total changes pass through ReevaluateRules, which applies the output rules to a copy of the
 * choices and writes the resulting checks and enabled states back. Every run goes through RunTo,
 * which refuses to start while running_ is set and passes hooks to RunHoursReport for the busy
 * state and the gauge.
 */
#include "reports/frmprint.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/flexfields.h"
#include "platform/dialogservice.h"
#include "platform/inifile.h"
#include "platform/printersetup.h"
#include "reports/userrange.h"
#include "util/pathcontext.h"

namespace hb {

namespace {

// A free function with a fixed context, so helpers outside the class and the filter constant
// translate in the same context as the dialog's strings.
QString Tr(const char* text) {
  return QCoreApplication::translate("TfrmPrint", text);
}

// QT_TRANSLATE_NOOP only marks the text for extraction; it is translated where it is used, through
// Tr. The second description/pattern pair is the qrp one that SavePresetClicked recognises as
// filter index 2.
const char* const kPresetFilter =
    QT_TRANSLATE_NOOP("TfrmPrint", "Preset bestanden (*.urp)|*.urp|Snelrapport bestanden (*.qrp)|*.qrp");

}  // namespace

// The preset list fills itself from the preset folder each time it drops down.
class TPresetCombo : public QComboBox {
 public:
  using QComboBox::QComboBox;
  // Called just before the list opens; when it is left unset, the combo behaves like a plain
  // QComboBox.
  std::function<void()> BeforePopup;
  void showPopup() override {
    if (BeforePopup) BeforePopup();
    QComboBox::showPopup();
  }
};

TfrmPrint::TfrmPrint(QWidget* parent) : QDialog(parent) {
  setObjectName("frmPrint");
  setWindowTitle(Tr("Rapportage"));
  // The order matters: SetChoices calls RebuildUserRanges and fills every control, so all the
  // controls must already exist.
  CreateControls();
  ResetPresetDialogs();
  SetChoices(DefaultPrintChoices(QDate::currentDate()));
}

void TfrmPrint::CreateControls() {
  auto group = [this](const char* name, const QString& title) {
    auto* box = new QGroupBox(title, this);
    box->setObjectName(name);
    return box;
  };
  auto check = [](QWidget* parent, const char* name, const QString& caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
  };
  auto combo = [](QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(16);
    return box;
  };

  // Left column: preset, period, headings, selection, scope.
  QGroupBox* grpPreset = group("grpPreset", Tr(" Rapport voorkeuze: "));
  cbxPreset_ = new TPresetCombo(grpPreset);
  cbxPreset_->setObjectName("cbxPreset");
  // Editable with a read-only line edit, so the box can show any text, such as the full path set
  // by LoadPresetClicked, without the user typing into it.
  cbxPreset_->setEditable(true);
  cbxPreset_->lineEdit()->setReadOnly(true);
  cbxPreset_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cbxPreset_->setMinimumContentsLength(16);
  cbxPreset_->BeforePopup = [this] { FillPresetList(); };
  btnLoadPreset_ = new QToolButton(grpPreset);
  btnLoadPreset_->setObjectName("btnLoadPreset");
  btnLoadPreset_->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  btnLoadPreset_->setToolTip(Tr("Voorkeuze openen"));
  btnSavePreset_ = new QToolButton(grpPreset);
  btnSavePreset_->setObjectName("btnSavePreset");
  btnSavePreset_->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  btnSavePreset_->setToolTip(Tr("Voorkeuze opslaan"));
  auto* presetRow = new QHBoxLayout(grpPreset);
  presetRow->addWidget(cbxPreset_, 1);
  presetRow->addWidget(btnLoadPreset_);
  presetRow->addWidget(btnSavePreset_);

  QGroupBox* grpPeriode = group("grpPeriode", Tr("Periode: "));
  edtVanafDatum_ = new QLineEdit(grpPeriode);
  edtVanafDatum_->setObjectName("edtVanafDatum");
  edtTotDatum_ = new QLineEdit(grpPeriode);
  edtTotDatum_->setObjectName("edtTotDatum");
  auto* periodForm = new QFormLayout(grpPeriode);
  periodForm->addRow(Tr("Vanaf datum:"), edtVanafDatum_);
  periodForm->addRow(Tr("t/m datum:"), edtTotDatum_);

  QGroupBox* grpRubricering = group("grpRubricering", Tr("Rubricering: "));
  cbxHoofdrubriek_ = combo(grpRubricering, "cbxHoofdrubriek");
  cbxSubrubriek_ = combo(grpRubricering, "cbxSubrubriek");
  auto* headingForm = new QFormLayout(grpRubricering);
  headingForm->addRow(Tr("Hoofdrubriek:"), cbxHoofdrubriek_);
  headingForm->addRow(Tr("Subrubriek:"), cbxSubrubriek_);

  QGroupBox* grpSelectie = group("grpSelectie", Tr("Selectiefilter: "));
  cbxSelectieveld_ = combo(grpSelectie, "cbxSelectieveld");
  cbxSelectieTekst_ = combo(grpSelectie, "cbxSelectieTekst");
  cbxSelectieTekst_->setEditable(true);
  cbxSelectieTekst_->setInsertPolicy(QComboBox::NoInsert);
  auto* selectionForm = new QFormLayout(grpSelectie);
  selectionForm->addRow(Tr("Veld:"), cbxSelectieveld_);
  selectionForm->addRow(Tr("Bevat:"), cbxSelectieTekst_);

  QGroupBox* grpOmvang = group("grpOmvang", Tr(" Omvang rapport: "));
  cbxUserRange_ = combo(grpOmvang, "cbxUserRange");
  chkDetails_ = check(grpOmvang, "chkDetails", Tr("Inclusief alle details"));
  // The "%s" in the translated text is replaced by the field's caption, and the box is shown only
  // while that field is in use.
  chkVoorlopig_ = check(grpOmvang, "chkVoorlopig",
                        Tr("Inclusief %s").replace("%s", FlexFldVoorlopig().CaptionStr()));
  chkOverhead_ = check(grpOmvang, "chkOverhead",
                       Tr("Inclusief %s").replace("%s", FlexFldOverhead().CaptionStr()));
  chkVoorlopig_->setVisible(FlexFldVoorlopig().InUse);
  chkOverhead_->setVisible(FlexFldOverhead().InUse);
  auto* scopeForm = new QFormLayout(grpOmvang);
  // The row label is the employee field's caption with an "s" appended.
  scopeForm->addRow(FlexFldMedewerker().CaptionStr() + "s", cbxUserRange_);
  scopeForm->addRow(chkDetails_);
  scopeForm->addRow(chkVoorlopig_);
  scopeForm->addRow(chkOverhead_);

  auto* left = new QVBoxLayout;
  for (QGroupBox* box : {grpPreset, grpPeriode, grpRubricering, grpSelectie, grpOmvang})
    left->addWidget(box);
  left->addStretch(1);

  // Middle column: totals and layout.
  QGroupBox* grpTotals = group("grpTotalisaties", Tr("Totalisaties:"));
  chkSubtotals_ = check(grpTotals, "chkSubtotals", Tr("Subrubriek"));
  chkTotals_ = check(grpTotals, "chkTotals", Tr("Hoofdrubriek"));
  chkGrandTotal_ = check(grpTotals, "chkGrandTotal", Tr("Eindtotaal"));
  auto* totalsBox = new QVBoxLayout(grpTotals);
  for (QCheckBox* box : {chkSubtotals_, chkTotals_, chkGrandTotal_}) totalsBox->addWidget(box);

  QGroupBox* grpLayout = group("grpLayout", Tr(" Layout opties: "));
  edtTitel_ = new QLineEdit(grpLayout);
  edtTitel_->setObjectName("edtTitel");
  cbxFontName_ = new QFontComboBox(grpLayout);
  cbxFontName_->setObjectName("cbxFontName");
  cbxFontName_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cbxFontName_->setMinimumContentsLength(12);
  cbxFont_ = new QComboBox(grpLayout);
  cbxFont_->setObjectName("cbxFont");
  cbxFont_->setEditable(true);
  cbxFont_->setInsertPolicy(QComboBox::NoInsert);
  // The validator only limits what can be typed; FontSizeChanged then clamps the value to
  // kMaxFontSize.
  cbxFont_->setValidator(new QIntValidator(1, 999, cbxFont_));
  for (int size : QFontDatabase::standardSizes()) cbxFont_->addItem(QString::number(size));
  chkNieuwePaginaPerHoofdrubriek_ =
      check(grpLayout, "chkNieuwePaginaPerHoofdrubriek", Tr("Pagina per hoofdrubriek"));
  chkPaginaSubtotalen_ = check(grpLayout, "chkPaginaSubtotalen", Tr("Subtotalen op elke pagina"));
  chkLandscape_ = check(grpLayout, "chkLandscape", Tr("&Liggend printen"));
  auto* fontRow = new QHBoxLayout;
  fontRow->addWidget(cbxFontName_, 1);
  fontRow->addWidget(cbxFont_);
  auto* layoutForm = new QFormLayout(grpLayout);
  layoutForm->addRow(Tr("Titel:"), edtTitel_);
  layoutForm->addRow(Tr("Lettertype:"), fontRow);
  layoutForm->addRow(chkNieuwePaginaPerHoofdrubriek_);
  layoutForm->addRow(chkPaginaSubtotalen_);
  layoutForm->addRow(chkLandscape_);

  auto* middle = new QVBoxLayout;
  middle->addWidget(grpTotals);
  middle->addWidget(grpLayout);
  middle->addStretch(1);

  // Right column: output columns and progress.
  QGroupBox* grpUitvoer = group("grpUitvoer", Tr(" Uitvoervelden: "));
  auto* outputGrid = new QGridLayout(grpUitvoer);
  int row = 0;
  for (const TOutputColumn& column : OutputColumns()) {
    const QString key = column.FieldKey;
    TFlexField* field = FlexFields().FindByKey(key);
    const QString name = "chkUitvoer" + key;
    // Each box is named "chkUitvoer" plus the field key and is captioned with the flex field's
    // caption, or with the bare key when no field has that key.
    QCheckBox* box = check(grpUitvoer, name.toLatin1().constData(), field ? field->Caption : key);
    box->setVisible(OutputColumnVisible(key));
    uitvoer_[key] = box;
    // Two columns, filled top to bottom.
    outputGrid->addWidget(box, row % 10, row / 10);
    ++row;
  }

  grpProgress_ = group("grpProgress", Tr(" Voortgang "));
  gaugeTmpDB_ = new QProgressBar(grpProgress_);
  gaugeTmpDB_->setObjectName("gaugeTmpDB");
  lblProgress_ = new QLabel(grpProgress_);
  lblProgress_->setObjectName("lblProgress");
  btnCancel_ = new QPushButton(Tr("&Annuleren"), grpProgress_);
  btnCancel_->setObjectName("btnCancel");
  btnCancel_->setAutoDefault(false);
  auto* progressBox = new QVBoxLayout(grpProgress_);
  progressBox->addWidget(lblProgress_);
  auto* gaugeRow = new QHBoxLayout;
  gaugeRow->addWidget(gaugeTmpDB_, 1);
  gaugeRow->addWidget(btnCancel_);
  progressBox->addLayout(gaugeRow);
  // Stays hidden until ShowProgress receives a range with minimum different from maximum.
  grpProgress_->hide();

  auto* right = new QVBoxLayout;
  right->addWidget(grpUitvoer);
  right->addWidget(grpProgress_);
  right->addStretch(1);

  auto* columns = new QHBoxLayout;
  columns->addLayout(left, 3);
  columns->addLayout(middle, 3);
  columns->addLayout(right, 3);

  auto button = [this](const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    return b;
  };
  btnFile_ = button("btnFile", Tr("&Bestand"));
  btnPreview_ = button("btnPreview", Tr("S&cherm"));
  btnAfdrukken_ = button("btnAfdrukken", Tr("&Printer"));
  btnSluiten_ = button("btnSluiten", Tr("&Sluiten"));
  // Only the preview button is default and the others have auto-default off, so Enter starts a
  // screen run.
  btnPreview_->setDefault(true);
  for (QPushButton* b : {btnFile_, btnAfdrukken_, btnSluiten_}) b->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* b : {btnFile_, btnPreview_, btnAfdrukken_, btnSluiten_}) buttons->addWidget(b);

  auto* main = new QVBoxLayout(this);
  main->addLayout(columns, 1);
  main->addLayout(buttons);

  FillHeadingList(cbxHoofdrubriek_, false);
  FillHeadingList(cbxSubrubriek_, false);
  // Only the selection field gets a blank first item, whose empty key means no filter.
  FillHeadingList(cbxSelectieveld_, true);

  connect(btnLoadPreset_, &QToolButton::clicked, this, &TfrmPrint::LoadPresetClicked);
  connect(btnSavePreset_, &QToolButton::clicked, this, &TfrmPrint::SavePresetClicked);
  connect(cbxPreset_, qOverload<int>(&QComboBox::activated), this, &TfrmPrint::PresetChosen);
  // currentIndexChanged also fires on changes made in code, which is why SetChoices blocks these
  // signals while it sets both headings.
  for (QComboBox* box : {cbxHoofdrubriek_, cbxSubrubriek_})
    connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TfrmPrint::ReevaluateRules);
  // clicked, not toggled, so the setChecked calls in SetChoices and ReevaluateRules do not start
  // another round of the rules.
  for (QCheckBox* box : {chkDetails_, chkSubtotals_, chkTotals_, chkGrandTotal_})
    connect(box, &QCheckBox::clicked, this, &TfrmPrint::ReevaluateRules);
  connect(cbxSelectieveld_, qOverload<int>(&QComboBox::activated), this,
          &TfrmPrint::SelectionFieldChanged);
  // Both picking a size from the list and finishing a typed size go through FontSizeChanged.
  connect(cbxFont_, &QComboBox::textActivated, this, [this] { FontSizeChanged(true); });
  connect(cbxFont_->lineEdit(), &QLineEdit::editingFinished, this,
          [this] { FontSizeChanged(true); });
  connect(cbxFontName_, &QFontComboBox::textActivated, this, [this](const QString& name) {
    fontName_ = name;
    FontSizeChanged(true);
  });
  // Cancel goes to the running report, not to the dialog; the dialog is freed when the run ends
  // and SetBusy(false) runs.
  connect(btnCancel_, &QPushButton::clicked, this, [] { CancelHoursReport(); });
  connect(btnPreview_, &QPushButton::clicked, this, &TfrmPrint::PreviewClicked);
  connect(btnFile_, &QPushButton::clicked, this, &TfrmPrint::FileClicked);
  connect(btnAfdrukken_, &QPushButton::clicked, this, &TfrmPrint::PrinterClicked);
  // Goes through the reject override, so the window refuses to close while a report runs.
  connect(btnSluiten_, &QPushButton::clicked, this, &TfrmPrint::reject);
}

void TfrmPrint::FillHeadingList(QComboBox* box, bool blankFirst) {
  box->clear();
  if (blankFirst) box->addItem(QString(), QString());
  for (const TFlexField* field : HeadingFields()) box->addItem(field->CaptionNoAmp(), field->Key);
}

// Item data is compared case-insensitively; -1 when no item has the key, and setCurrentIndex(-1)
// then leaves the box with no selection.
int TfrmPrint::IndexOfKey(const QComboBox* box, const QString& key) {
  for (int i = 0; i < box->count(); ++i)
    if (box->itemData(i).toString().compare(key, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QString TfrmPrint::KeyAt(const QComboBox* box) {
  // Empty both when nothing is selected and for the blank selection item, whose data is an empty
  // string.
  return box->currentIndex() < 0 ? QString() : box->currentData().toString();
}

TPrintChoices TfrmPrint::Choices() const {
  TPrintChoices c;
  // UserRange is stored as an index into cbxUserRange_, not as text.
  c.UserRange = cbxUserRange_->currentIndex();
  c.Details = chkDetails_->isChecked();
  c.Voorlopig = chkVoorlopig_->isChecked();
  c.Overhead = chkOverhead_->isChecked();
  c.MainKey = KeyAt(cbxHoofdrubriek_);
  c.SubKey = KeyAt(cbxSubrubriek_);
  c.VanafDatum = edtVanafDatum_->text();
  c.TotDatum = edtTotDatum_->text();
  c.NwPagPerRubriek = chkNieuwePaginaPerHoofdrubriek_->isChecked();
  c.PagSubTotalen = chkPaginaSubtotalen_->isChecked();
  c.Landscape = chkLandscape_->isChecked();
  c.FontName = fontName_;
  c.FontSize = fontSize_;
  c.Titel = edtTitel_->text();
  c.SelectionKey = KeyAt(cbxSelectieveld_);
  c.SelectionText = cbxSelectieTekst_->currentText();
  c.SubTotalen = chkSubtotals_->isChecked();
  c.Totalen = chkTotals_->isChecked();
  c.Eindtotaal = chkGrandTotal_->isChecked();
  // Covers every output box, hidden ones included, so hidden columns keep their saved state.
  for (auto it = uitvoer_.begin(); it != uitvoer_.end(); ++it)
    c.Uitvoer[it.key()] = it.value()->isChecked();
  return c;
}

void TfrmPrint::SetChoices(const TPrintChoices& c) {
  RebuildUserRanges();
  // The list is rebuilt first, so the stored index is passed to ClampUserRange with the current
  // number of entries.
  cbxUserRange_->setCurrentIndex(ClampUserRange(c.UserRange, cbxUserRange_->count()));
  chkDetails_->setChecked(c.Details);
  chkVoorlopig_->setChecked(c.Voorlopig);
  chkOverhead_->setChecked(c.Overhead);
  {
    // Signals are blocked so that setting the main heading does not run ReevaluateRules while the
    // sub heading still holds its old value.
    const QSignalBlocker a(cbxHoofdrubriek_), b(cbxSubrubriek_);
    cbxHoofdrubriek_->setCurrentIndex(IndexOfKey(cbxHoofdrubriek_, c.MainKey));
    cbxSubrubriek_->setCurrentIndex(IndexOfKey(cbxSubrubriek_, c.SubKey));
  }
  edtVanafDatum_->setText(c.VanafDatum);
  edtTotDatum_->setText(c.TotDatum);
  chkNieuwePaginaPerHoofdrubriek_->setChecked(c.NwPagPerRubriek);
  chkPaginaSubtotalen_->setChecked(c.PagSubTotalen);
  chkLandscape_->setChecked(c.Landscape);
  fontName_ = c.FontName;
  cbxFontName_->setCurrentFont(QFont(c.FontName));
  cbxFontName_->setEditText(c.FontName);
  fontSize_ = c.FontSize;
  cbxFont_->setEditText(QString::number(c.FontSize));
  edtTitel_->setText(c.Titel);
  // The selection text is free text until the field is chosen again.
  cbxSelectieveld_->setCurrentIndex(qMax(0, IndexOfKey(cbxSelectieveld_, c.SelectionKey)));
  cbxSelectieTekst_->clear();
  cbxSelectieTekst_->setEditable(true);
  cbxSelectieTekst_->setEditText(c.SelectionText);
  chkSubtotals_->setChecked(c.SubTotalen);
  chkTotals_->setChecked(c.Totalen);
  chkGrandTotal_->setChecked(c.Eindtotaal);
  for (auto it = uitvoer_.begin(); it != uitvoer_.end(); ++it)
    it.value()->setChecked(c.Uitvoer.value(it.key()));
  // Enabled states come from OutputEnabled without ApplyOutputRules, so the loaded checks are
  // shown exactly as stored until the rules next run.
  const QMap<QString, bool> enabled = OutputEnabled(c);
  for (auto it = uitvoer_.begin(); it != uitvoer_.end(); ++it)
    it.value()->setEnabled(enabled.value(it.key()));
  // Subtotals per page can only be set while main totals are on.
  chkPaginaSubtotalen_->setEnabled(c.Totalen);
}

void TfrmPrint::RebuildUserRanges() {
  // Whom one may report on follows the logged-in employee, whoever is shown.
  const int previous = cbxUserRange_->currentIndex();
  // Reads the current index before clear() resets it.
  const QStringList choices = UserRangeChoices();
  cbxUserRange_->clear();
  cbxUserRange_->addItems(choices);
  cbxUserRange_->setCurrentIndex(ClampUserRange(previous, int(choices.size())));
}

void TfrmPrint::ReevaluateRules() {
  // The rules work on a copy of the current choices; only the output checks and the page subtotal
  // box are written back.
  TPrintChoices c = Choices();
  ApplyOutputRules(c);
  const QMap<QString, bool> enabled = OutputEnabled(c);
  for (auto it = uitvoer_.begin(); it != uitvoer_.end(); ++it) {
    it.value()->setChecked(c.Uitvoer.value(it.key()));
    it.value()->setEnabled(enabled.value(it.key()));
  }
  chkPaginaSubtotalen_->setChecked(c.PagSubTotalen);
  chkPaginaSubtotalen_->setEnabled(c.Totalen);
}

void TfrmPrint::SelectionFieldChanged() {
  const QString key = KeyAt(cbxSelectieveld_);
  // An empty key means no filter: the text becomes free and empty.
  if (key.isEmpty()) {
    cbxSelectieTekst_->clear();
    cbxSelectieTekst_->setEditable(true);
    cbxSelectieTekst_->setEditText(QString());
    return;
  }
  bool keep = false;
  // keep is an out-value set by SelectionTextChoices; it decides whether typed text survives when
  // there is no list.
  const QStringList names = SelectionTextChoices(key, keep);
  const QString text = cbxSelectieTekst_->currentText();
  cbxSelectieTekst_->clear();
  if (names.isEmpty()) {
    // Typed freely; the week number keeps what was typed.
    cbxSelectieTekst_->setEditable(true);
    cbxSelectieTekst_->setEditText(keep ? text : QString());
    return;
  }
  // Chosen from the list.
  cbxSelectieTekst_->setEditable(false);
  cbxSelectieTekst_->addItems(names);
  // When the old text is not in the list, indexOf gives -1 and the box shows no item.
  cbxSelectieTekst_->setCurrentIndex(int(names.indexOf(text)));
}

void TfrmPrint::FontSizeChanged(bool byUser) {
  bool ok = false;
  // Non-numeric text or a size below 1 falls back to the last accepted size: typing "abc" while
  // fontSize_ is 10 shows 10 again.
  int size = cbxFont_->currentText().trimmed().toInt(&ok);
  if (!ok || size < 1) size = fontSize_;
  if (size > kMaxFontSize) {
    Dialogs().Warning(Tr("Rapportage"), Tr("Max. lettergrootte is 14 pt."));
    size = kMaxFontSize;
  }
  fontSize_ = size;
  // Writes the cleaned size back, so the box always shows the value that is actually used.
  cbxFont_->setEditText(QString::number(size));
  // Only changes made by the user are saved to the Print section of the second ini file, together
  // with the current font name.
  if (byUser) {
    SecondIni().WriteString("Print", "FontName", fontName_);
    SecondIni().WriteInteger("Print", "FontSize", size);
  }
}

// ---- presets

void TfrmPrint::SetPresetDialogs(const QString& folder, const QString& fileName,
                                 int filterIndex) {
  presetFolder_ = folder;
  presetFileName_ = fileName;
  presetFilterIndex_ = filterIndex;
}

void TfrmPrint::ResetPresetDialogs() {
  // Filter index 1 selects the urp pair of kPresetFilter.
  SetPresetDialogs(PresetFolder("urp"), QString(), 1);
}

void TfrmPrint::SetPresetText(const QString& text) {
  cbxPreset_->setEditText(text);
}

void TfrmPrint::FillPresetList() {
  // The shown text is kept, because clear() wipes it and the list has no selected item to restore
  // it from.
  const QString text = cbxPreset_->currentText();
  // Blocks signals while the items are replaced.
  const QSignalBlocker block(cbxPreset_);
  cbxPreset_->clear();
  const QDir folder(PresetFolder("urp"));
  // Only files with a urp suffix, in any letter case, are listed; for example "Week.URP" becomes
  // the item "Week", whose item data is the absolute path that PresetChosen loads.
  for (const QFileInfo& file : folder.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase))
    if (file.suffix().compare("urp", Qt::CaseInsensitive) == 0)
      cbxPreset_->addItem(file.completeBaseName(), file.absoluteFilePath());
  cbxPreset_->setCurrentIndex(-1);
  cbxPreset_->setEditText(text);
}

void TfrmPrint::PresetChosen(int index) {
  // Guards against an activation with no item.
  if (index < 0) return;
  LoadPreset(cbxPreset_->itemData(index).toString());
}

void TfrmPrint::LoadPreset(const QString& fileName) {
  // LoadPresetFile works on a copy of the current choices, and the result goes back through
  // SetChoices, which also rebuilds the user range list.
  TPrintChoices c = Choices();
  LoadPresetFile(fileName, c);
  SetChoices(c);
}

bool TfrmPrint::SavePreset(const QString& fileName) {
  QString error;
  // On failure the error text from SavePresetFile is shown, and false tells the caller nothing was
  // written.
  if (SavePresetFile(fileName, Choices(), error)) return true;
  Dialogs().Warning(Tr("Rapportage"), error);
  return false;
}

void TfrmPrint::LoadPresetClicked() {
  TFileDialogOptions options;
  options.Folder = presetFolder_;
  options.FileName = presetFileName_;
  options.Filter = Tr(kPresetFilter);
  options.FilterIndex = presetFilterIndex_;
  options.DefaultExt = "urp";
  QString fileName;
  // Nothing happens when the file dialog is cancelled.
  if (!Dialogs().OpenFileName(options, fileName)) return;
  cbxPreset_->setEditText(fileName);
  LoadPreset(fileName);
}

void TfrmPrint::SavePresetClicked() {
  TFileDialogOptions options;
  options.Folder = presetFolder_;
  options.FileName = presetFileName_;
  options.Filter = Tr(kPresetFilter);
  options.FilterIndex = presetFilterIndex_;
  // The default extension follows the remembered filter: index 2 gives qrp, any other index gives
  // urp.
  options.DefaultExt = presetFilterIndex_ == 2 ? "qrp" : "urp";
  options.OverwritePrompt = true;
  QString fileName;
  if (!Dialogs().SaveFileName(options, fileName)) return;
  SavePreset(fileName);
}

// ---- showing and closing

void TfrmPrint::showEvent(QShowEvent* event) {
  // The base class runs first; the steps below then run on every showing, since the window is kept
  // between uses.
  QDialog::showEvent(event);
  // Date edits left empty (by a preset without a period, as the quick report's are) get the
  // default period again, so that the window never opens on a period it refuses.
  if (edtVanafDatum_->text().trimmed().isEmpty() || edtTotDatum_->text().trimmed().isEmpty()) {
    const TPrintChoices defaults = DefaultPrintChoices(QDate::currentDate());
    if (edtVanafDatum_->text().trimmed().isEmpty()) edtVanafDatum_->setText(defaults.VanafDatum);
    if (edtTotDatum_->text().trimmed().isEmpty()) edtTotDatum_->setText(defaults.TotDatum);
  }
  // The user range list and the output rules are refreshed on each showing, so a reused window
  // reflects the current login and field settings.
  RebuildUserRanges();
  ReevaluateRules();
  cbxPreset_->setFocus();
}

// QDialog sends Escape and the title-bar close through reject, so both are held back as well while
// running_ is set.
void TfrmPrint::reject() {
  // A running report finishes or is cancelled first.
  if (running_) return;
  QDialog::reject();
}

void TfrmPrint::SetOutputButtonsVisible(bool visible) {
  for (QPushButton* b : {btnFile_, btnPreview_, btnAfdrukken_}) b->setVisible(visible);
}

// ---- the run

void TfrmPrint::SetBusy(bool busy) {
  // The override cursor is pushed once per busy phase, so each SetBusy(true) must be matched by
  // one SetBusy(false).
  running_ = busy;
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
    grpProgress_->hide();
  }
  // Cancel lives in the progress group and stays enabled, so a run can still be stopped.
  for (QPushButton* b : {btnFile_, btnPreview_, btnAfdrukken_, btnSluiten_}) b->setEnabled(!busy);
}

// Equal minimum and maximum mean no measurable progress: the label text is still set, but the
// group is hidden.
void TfrmPrint::ShowProgress(int minimum, int position, const QString& text, int maximum) {
  lblProgress_->setText(text);
  if (minimum == maximum) {
    grpProgress_->hide();
    return;
  }
  gaugeTmpDB_->setRange(minimum, maximum);
  // The position is clamped to the range: with a range of 0 to 50, a position of 60 shows 50.
  gaugeTmpDB_->setValue(qBound(minimum, position, maximum));
  grpProgress_->show();
}

bool TfrmPrint::RunTo(const TReportTarget& target, const QString& fromText,
                      const QString& toText) {
  // Refuses re-entry; for example, a second click queued during a run returns false.
  if (running_) return false;
  RebuildUserRanges();
  TPrintChoices c = Choices();
  // A null string means use the edit's text; an empty but non-null string replaces it.
  if (!fromText.isNull()) c.VanafDatum = fromText;
  if (!toText.isNull()) c.TotDatum = toText;
  TReportRunHooks hooks;
  hooks.Busy = [this](bool busy) { SetBusy(busy); };
  hooks.Progress = [this](int minimum, int position, const QString& text, int maximum) {
    ShowProgress(minimum, position, text, maximum);
  };
  // Step moves the gauge up by one and never past its maximum.
  hooks.Step = [this] {
    if (gaugeTmpDB_->value() < gaugeTmpDB_->maximum()) gaugeTmpDB_->setValue(gaugeTmpDB_->value() + 1);
  };
  return RunHoursReport(c, target, hooks);
}

// Lets a caller run the report into its own preview area, optionally with a different period.
bool TfrmPrint::Run(TReportPreview* area, const QString& fromText, const QString& toText) {
  TReportTarget target;
  target.Area = area;
  return RunTo(target, fromText, toText);
}

void TfrmPrint::PreviewClicked() {
  // A default-constructed target with the dialog's own period.
  RunTo(TReportTarget(), QString(), QString());
}

void TfrmPrint::FileClicked() {
  TFileDialogOptions options;
  options.FileName = "Report";
  options.DefaultExt = "txt";
  options.Filter = Tr("Tekstbestand|*.txt|Alle bestanden|*.*");
  QString fileName;
  // Nothing runs when the save dialog is cancelled.
  if (!Dialogs().SaveFileName(options, fileName)) return;
  TReportTarget target;
  target.OutputFile = fileName;
  RunTo(target, QString(), QString());
}

void TfrmPrint::PrinterClicked() {
  TReportTarget target;
  target.Printer = true;
  try {
    TPrintRange range;
    range.MinPage = 1;
    // The pages offered run from 1 to 9999; without a chosen page range the whole 1 to 9999 is
    // printed.
    range.MaxPage = 9999;
    if (!Dialogs().PrintDialog(ProgramPrinter(), range)) return;
    target.FirstPage = range.PageRange ? range.FromPage : 1;
    target.LastPage = range.PageRange ? range.ToPage : 9999;
  } catch (const std::exception& e) {
    Dialogs().Error(Tr("Rapportage"), QString::fromUtf8(e.what()));
    return;
  }
  RunTo(target, QString(), QString());
}

TfrmPrint* PrintWindow(QWidget* parent) {
  // One window per process; QPointer turns null if the window is deleted, and the next call then
  // creates a new one. While a window exists, the parent passed on later calls is ignored.
  static QPointer<TfrmPrint> window;
  if (!window) window = new TfrmPrint(parent);
  return window;
}

}  // namespace hb
