/*
 * Shows the program settings as pages chosen from an icon list on the left and held in a stacked
 * widget on the right. TSelectorDelegate draws each list entry as a centred icon over a
 * word-wrapped caption and sizes it with the same figures. Each control writes its change straight
 * into settings_; LoadPage fills a page from settings_ whenever it is selected, with the controls'
 * signals blocked so loading writes nothing back. Path and time edits are written when they are
 * left or confirmed and once more in done, which then has the flex fields read again. List row,
 * stack index and page number are the same value throughout.
 */
#include "support/frmprogrammainstellingen.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

#include "data/flexfields.h"
#include "util/formats.h"

namespace hb {

namespace {

// Background of the selected entry; its text is drawn white on it.
const QColor kNavy(0, 0, 0x80);

// A word-wrapped label for the explanations on a page.
QLabel* InfoLabel(const QString& text) {
  auto* label = new QLabel(text);
  label->setWordWrap(true);
  return label;
}

}  // namespace

// --- selector list -------------------------------------------------------------------------

QStringList TSelectorDelegate::WrapCaption(const QString& caption, const QFontMetrics& metrics,
                                           int width) {
  // Greedy word wrap: a word joins the current line while the line still fits width, otherwise it
  // starts a new one. A word wider than width alone still gets a line of its own, unbroken; an
  // empty caption gives no lines. With room for one word only, a two-word caption gives two lines.
  QStringList lines;
  QString line;
  for (const QString& word : caption.split(' ', Qt::SkipEmptyParts)) {
    const QString candidate = line.isEmpty() ? word : line + ' ' + word;
    // The test on an empty line makes the first word of a line always stay, however wide.
    if (!line.isEmpty() && metrics.horizontalAdvance(candidate) > width) {
      lines << line;
      line = word;
    } else {
      line = candidate;
    }
  }
  if (!line.isEmpty()) lines << line;
  return lines;
}

void TSelectorDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
  painter->save();
  const bool selected = option.state & QStyle::State_Selected;
  painter->fillRect(option.rect, selected ? kNavy : QColor(Qt::white));
  const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
  const QSize iconSize(32, 32);
  // Icon 32 pixels square, centred, 6 pixels below the entry's top; the text starts under it with
  // 4 pixels free on each side. These figures must stay the same as those EntryHeight uses to size
  // the entry.
  const QRect iconRect(option.rect.left() + (option.rect.width() - iconSize.width()) / 2,
                       option.rect.top() + 6, iconSize.width(), iconSize.height());
  icon.paint(painter, iconRect);
  painter->setFont(option.font);
  painter->setPen(selected ? Qt::white : Qt::black);
  const QFontMetrics metrics(option.font);
  int y = iconRect.bottom() + 4;
  for (const QString& line :
       WrapCaption(index.data(Qt::DisplayRole).toString(), metrics, option.rect.width() - 8)) {
    painter->drawText(QRect(option.rect.left(), y, option.rect.width(), metrics.height()),
                      Qt::AlignHCenter | Qt::AlignTop, line);
    y += metrics.height();
  }
  if (option.state & QStyle::State_HasFocus) {
    // Dotted focus frame just inside the entry, white on the navy selection.
    painter->setPen(QPen(selected ? Qt::white : Qt::gray, 1, Qt::DotLine));
    painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
  }
  painter->restore();
}

QSize TSelectorDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  const QFontMetrics metrics(option.font);
  const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
  // The entry takes the view's viewport width, or 96 pixels when drawn outside a view.
  const int width = view ? view->viewport()->width() : 96;
  return {width, EntryHeight(index.data(Qt::DisplayRole).toString(), metrics, width)};
}

int TSelectorDelegate::EntryHeight(const QString& caption, const QFontMetrics& metrics,
                                   int width) {
  // An empty caption still counts one line. Two lines in a font 15 pixels high give 6 + 32 + 4 +
  // 30 + 8 = 80 pixels: top gap, icon, gap, text, bottom gap.
  const int lines = qMax(1, int(WrapCaption(caption, metrics, width - 8).size()));
  return 6 + 32 + 4 + lines * metrics.height() + 8;
}

// --- the window ----------------------------------------------------------------------------

TfrmProgrammaInstellingen::TfrmProgrammaInstellingen(TIniFile& programIni, QWidget* parent)
    : QDialog(parent), settings_(programIni) {
  setObjectName("frmProgrammaInstellingen");
  setWindowTitle(tr("Programma-instellingen"));
  setModal(true);

  lstSelector_ = new QListWidget;
  lstSelector_->setObjectName("lstSelector");
  lstSelector_->setItemDelegate(new TSelectorDelegate(lstSelector_));
  lstSelector_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lstSelector_->setUniformItemSizes(false);
  // One themed icon per page, in page order, each with a standard icon for when the theme has
  // none.
  const struct {
    const char* theme;
    QStyle::StandardPixmap fallback;
  } icons[ipPageCount] = {
      {"folder", QStyle::SP_DirIcon},
      {"x-office-calendar", QStyle::SP_FileDialogDetailedView},
      {"system-users", QStyle::SP_DialogYesButton},
      {"document-properties", QStyle::SP_FileDialogListView},
      {"accessories-text-editor", QStyle::SP_FileDialogInfoView},
      {"changes-prevent", QStyle::SP_BrowserStop},
      {"dialog-password", QStyle::SP_DialogApplyButton},
  };
  for (int page = 0; page < ipPageCount; ++page) {
    auto* item = new QListWidgetItem(
        QIcon::fromTheme(icons[page].theme, style()->standardIcon(icons[page].fallback)),
        PageCaption(page));
    lstSelector_->addItem(item);
  }
  // Wide enough for the longest word of a caption, high enough for every entry.
  const QFontMetrics metrics(lstSelector_->font());
  // At least 100; a caption word 110 pixels wide makes it 126.
  int width = 100;
  for (int page = 0; page < ipPageCount; ++page) {
    for (const QString& word : PageCaption(page).split(' ', Qt::SkipEmptyParts))
      width = qMax(width, metrics.horizontalAdvance(word) + 16);
  }
  int height = 0;
  // Heights use this same width, so the list's minimum height fits every entry at once.
  for (int page = 0; page < ipPageCount; ++page)
    height += TSelectorDelegate::EntryHeight(PageCaption(page), metrics, width);
  // The frame counts on both sides.
  const int frame = 2 * lstSelector_->frameWidth();
  lstSelector_->setFixedWidth(width + frame);
  lstSelector_->setMinimumHeight(height + frame);

  // Pages are added in page number order: the selector row and LoadPage use the same number as the
  // stack index.
  nbkPages_ = new QStackedWidget;
  nbkPages_->setObjectName("nbkPages");
  nbkPages_->addWidget(BuildPathsPage());
  nbkPages_->addWidget(BuildGridPage());
  nbkPages_->addWidget(BuildLoginPage());
  nbkPages_->addWidget(BuildFieldsPage());
  nbkPages_->addWidget(BuildDescriptionsPage());
  nbkPages_->addWidget(BuildBlockPage());
  nbkPages_->addWidget(BuildAutorPage());

  btnClose_ = new QPushButton(tr("&Sluiten"));
  btnClose_->setObjectName("btnClose");
  btnClose_->setDefault(true);
  connect(btnClose_, &QPushButton::clicked, this, &QDialog::accept);

  auto* top = new QHBoxLayout;
  top->addWidget(lstSelector_);
  top->addWidget(nbkPages_, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(btnClose_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(bottom);

  // Row -1, no current entry, is ignored.
  connect(lstSelector_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row < 0) return;
    nbkPages_->setCurrentIndex(row);
    LoadPage(row);
  });
  // At least 520 high, or the list's height plus 70.
  resize(700, qMax(520, height + 70));
}

// Every page is a bold title at 1.3 times the font size over a sunken line; body is handed back
// for the caller's own layout.
QWidget* TfrmProgrammaInstellingen::NewPage(int page, QWidget*& body) {
  auto* widget = new QWidget;
  widget->setObjectName(QString("tabPage%1").arg(page));
  auto* layout = new QVBoxLayout(widget);
  auto* title = new QLabel(PageCaption(page));
  QFont bold = title->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.3);
  title->setFont(bold);
  auto* line = new QFrame;
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  layout->addWidget(title);
  layout->addWidget(line);
  body = new QWidget;
  layout->addWidget(body, 1);
  return widget;
}

QWidget* TfrmProgrammaInstellingen::BuildPathsPage() {
  QWidget* body = nullptr;
  QWidget* page = NewPage(ipBestandslocaties, body);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  const struct {
    TPathKey key;
    const char* name;
    const char* caption;
  } rows[] = {
      {TPathKey::Data, "DataPath", QT_TR_NOOP("Pa&d gegevensbestanden:")},
      {TPathKey::PersIni, "PersIniPath",
       QT_TR_NOOP("Naam en Pad &persoonlijke instellingenbestand:")},
      {TPathKey::Temp, "TempPath", QT_TR_NOOP("Pad &tijdelijke bestanden:")},
      {TPathKey::LogFile, "LogFilePath", QT_TR_NOOP("Pad &logbestand:")},
      {TPathKey::ProgramLogo, "LogoPath", QT_TR_NOOP("Pad l&ogo:")},
  };
  for (const auto& row : rows) {
    auto* label = new QLabel(tr(row.caption));
    auto* edit = new QLineEdit;
    edit->setObjectName(QString("edt") + row.name);
    label->setBuddy(edit);
    auto* browse = new QPushButton("...");
    browse->setObjectName(QString("btn") + row.name);
    browse->setFixedWidth(28);
    // pathEdits_ maps each edit to its path key, for ApplyPath and LoadPage.
    pathEdits_.insert(edit, row.key);
    // editingFinished comes on Enter and on leaving the edit; ApplyPath writes only a modified
    // text.
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] { ApplyPath(edit); });
    const TPathKey key = row.key;
    // Browse gets the current text and returns false on cancel, leaving the edit as it was.
    connect(browse, &QPushButton::clicked, this, [this, edit, key] {
      QString value = edit->text();
      if (!settings_.Browse(key, value)) return;
      edit->setText(value);
      // setText clears the modified flag, so it is set again or ApplyPath would write nothing.
      edit->setModified(true);
      ApplyPath(edit);
    });
    auto* line = new QHBoxLayout;
    line->addWidget(edit, 1);
    line->addWidget(browse);
    layout->addWidget(label);
    layout->addLayout(line);
    // The size hint goes under the logo row only.
    if (row.key == TPathKey::ProgramLogo) {
      layout->addWidget(InfoLabel(tr("Gewenste logoafmetingen (bxh): 134 x 50..150 pixels")));
    }
  }
  layout->addSpacing(8);
  btnCheckDB_ = new QPushButton(tr("Controleer ta&belstructuur"));
  btnCheckDB_->setObjectName("btnCheckDB");
  btnCheckDB_->setToolTip(tr("Controleer tabelstructuur bij eerstvolgende keer opstarten"));
  connect(btnCheckDB_, &QPushButton::clicked, this, [this] { settings_.CheckTableStructure(); });
  auto* check = new QHBoxLayout;
  check->addWidget(btnCheckDB_);
  check->addStretch(1);
  layout->addLayout(check);
  layout->addStretch(1);
  layout->addWidget(InfoLabel(
      tr("De instellingen worden pas van kracht na opnieuw opstarten van het programma.")));
  return page;
}

QWidget* TfrmProgrammaInstellingen::BuildGridPage() {
  QWidget* body = nullptr;
  QWidget* page = NewPage(ipWeekraster, body);
  auto* outer = new QVBoxLayout(body);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* grid = new QGridLayout;
  int row = 0;
  // Adds a label and its control as the next grid row; the buddy makes the label's shortcut letter
  // focus the control.
  auto addRow = [&](const QString& caption, QWidget* control) {
    auto* label = new QLabel(caption);
    label->setBuddy(control);
    grid->addWidget(label, row, 0);
    grid->addWidget(control, row, 1);
    ++row;
  };
  cbxWerkweekBegin_ = new QComboBox;
  cbxWerkweekBegin_->setObjectName("cbxWerkweekBegin");
  cbxWerkweekEinde_ = new QComboBox;
  cbxWerkweekEinde_->setObjectName("cbxWerkweekEinde");
  addRow(tr("&Begin werkweek:"), cbxWerkweekBegin_);
  addRow(tr("E&inde werkweek:"), cbxWerkweekEinde_);
  // The combo's index is written as the day; LoadPage fills both with the days 1 to 7 at indexes 0
  // to 6.
  connect(cbxWerkweekBegin_, &QComboBox::currentIndexChanged, this,
          [this](int day) { settings_.SetWerkweekBegin(day); });
  connect(cbxWerkweekEinde_, &QComboBox::currentIndexChanged, this,
          [this](int day) { settings_.SetWerkweekEinde(day); });
  const struct {
    const char* name;
    const char* key;
    const char* caption;
  } times[] = {
      {"edtWerktijdBegin", "WerktijdBegin", QT_TR_NOOP("Begin &werktijd:")},
      {"edtWerktijdEinde", "WerktijdEinde", QT_TR_NOOP("&Einde werktijd:")},
      {"edtResolutie", "Resolutie", QT_TR_NOOP("&Minimumtijdseenheid:")},
  };
  for (const auto& t : times) {
    auto* edit = new QLineEdit;
    edit->setObjectName(t.name);
    // Hours with an optional first digit, minutes with two.
    edit->setInputMask("09:99;_");
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance("00:00") + 24);
    // These edits are applied on leaving and on Enter through eventFilter.
    edit->installEventFilter(this);
    // timeEdits_ maps each edit to its settings key.
    timeEdits_.insert(edit, t.key);
    addRow(tr(t.caption), edit);
  }
  // An empty third column takes the spare width, keeping the edits narrow.
  grid->setColumnStretch(2, 1);
  outer->addLayout(grid);
  outer->addStretch(1);
  outer->addWidget(InfoLabel(
      tr("De instellingen worden pas van kracht na opnieuw opstarten van het programma.")));
  return page;
}

QWidget* TfrmProgrammaInstellingen::BuildLoginPage() {
  QWidget* body = nullptr;
  QWidget* page = NewPage(ipAutoLogin, body);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  chkGebruikWachtwoorden_ = new QCheckBox(tr("Gebruik wachtwoorden"));
  chkGebruikWachtwoorden_->setObjectName("chkGebruikWachtwoorden");
  connect(chkGebruikWachtwoorden_, &QCheckBox::toggled, this,
          [this](bool on) { settings_.SetPasswords(on); });
  layout->addWidget(chkGebruikWachtwoorden_);
  layout->addWidget(InfoLabel(tr("Als u wachtwoorden inschakelt, dient u deze bij stamgegevens "
                                 "medewerkers te definiëren.")));
  layout->addSpacing(8);
  auto* envLabel = new QLabel(tr("Omgevings&variabele voor gebruikersnaam:"));
  edtUserEnv_ = new QLineEdit;
  edtUserEnv_->setObjectName("edtUserEnv");
  envLabel->setBuddy(edtUserEnv_);
  // textEdited fires only on the user's typing, so each keystroke writes the text while a
  // programmatic setText writes nothing.
  connect(edtUserEnv_, &QLineEdit::textEdited, this,
          [this](const QString& text) { settings_.SetUserEnv(text); });
  layout->addWidget(envLabel);
  layout->addWidget(edtUserEnv_);
  layout->addSpacing(8);
  auto* group = new QGroupBox(tr("Loginnaam opzoeken in veld: "));
  group->setObjectName("radgrpLoginField");
  auto* radios = new QVBoxLayout(group);
  const char* captions[2] = {QT_TR_NOOP("medewerker naam"), QT_TR_NOOP("medewerker opmerking")};
  for (int i = 0; i < 2; ++i) {
    radLoginField_[i] = new QRadioButton(tr(captions[i]));
    radLoginField_[i]->setObjectName(QString("radLoginField%1").arg(i));
    radios->addWidget(radLoginField_[i]);
    // Only the button being switched on writes, so a change of choice writes once; the index i is
    // the stored login field.
    connect(radLoginField_[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) settings_.SetLoginField(i);
    });
  }
  layout->addWidget(group);
  auto* warning = InfoLabel(
      tr("Let op: als u het loginveld wijzigt, moet de loginnaam van iedere gebruiker in het "
         "opmerkingveld van de medewerker staan (of weer in de naam), anders wordt iedere "
         "gebruiker bij het inloggen opnieuw als medewerker toegevoegd."));
  QPalette pal = warning->palette();
  pal.setColor(QPalette::WindowText, Qt::darkRed);
  warning->setPalette(pal);
  layout->addWidget(warning);
  layout->addStretch(1);
  return page;
}

QWidget* TfrmProgrammaInstellingen::BuildFieldsPage() {
  QWidget* body = nullptr;
  QWidget* page = NewPage(ipGebruikteVelden, body);
  auto* layout = new QHBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* useGroup = new QGroupBox(tr("Velden in gebruik"));
  useGroup->setObjectName("grpUse");
  auto* useLayout = new QVBoxLayout(useGroup);
  for (const QString& field : UseFieldKeys()) {
    auto* box = new QCheckBox;
    // The boxes get their captions from the field descriptions in LoadPage.
    box->setObjectName("chkUse" + field);
    useBoxes_.insert(field, box);
    useLayout->addWidget(box);
    // Writes the use setting, then enables or disables the field's mandatory and authorisation
    // boxes to match.
    connect(box, &QCheckBox::toggled, this, [this, field](bool on) {
      settings_.SetUse(field, on);
      ApplyUseRule(field, on);
    });
  }
  useLayout->addStretch(1);
  auto* mandatoryGroup = new QGroupBox(tr("Verplicht in te vullen"));
  mandatoryGroup->setObjectName("grpMandatory");
  auto* mandatoryLayout = new QVBoxLayout(mandatoryGroup);
  for (const QString& field : MandatoryFieldKeys()) {
    auto* box = new QCheckBox;
    box->setObjectName("chkMandatory" + field);
    mandatoryBoxes_.insert(field, box);
    mandatoryLayout->addWidget(box);
    connect(box, &QCheckBox::toggled, this,
            [this, field](bool on) { settings_.SetMandatory(field, on); });
  }
  mandatoryLayout->addStretch(1);
  layout->addWidget(useGroup, 1);
  layout->addWidget(mandatoryGroup, 1);
  return page;
}

QWidget* TfrmProgrammaInstellingen::BuildDescriptionsPage() {
  QWidget* body = nullptr;
  QWidget* page = NewPage(ipVeldOmschrijvingen, body);
  auto* outer = new QVBoxLayout(body);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(InfoLabel(
      // The text names the character as "&&", as captions write it; a label shows it once.
      tr("U kunt hier onderstaande velden voorzien van een eigen, afwijkende benaming in "
         "vensters en rapporten. De sneltoets geeft u aan door er een '&&'- teken voor te "
         "plaatsen.")
          .replace("&&", "&")));
  auto* grid = new QGridLayout;
  grid->setVerticalSpacing(3);
  int row = 0;
  for (const QString& field : DescrFieldKeys()) {
    // The label keeps the default name, so a field stays recognisable whatever its own
    // description.
    auto* label = new QLabel(TProgrammaInstellingen::DefaultDescription(field) + ":");
    label->setObjectName("lblDescr" + field);
    auto* edit = new QLineEdit;
    edit->setObjectName("edtDescr" + field);
    label->setBuddy(edit);
    descrEdits_.insert(field, edit);
    // Each keystroke writes the description.
    connect(edit, &QLineEdit::textEdited, this,
            [this, field](const QString& text) { settings_.SetDescription(field, text); });
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    ++row;
  }
  // The edits take the spare width.
  grid->setColumnStretch(1, 1);
  outer->addLayout(grid);
  outer->addStretch(1);
  return page;
}

QWidget* TfrmProgrammaInstellingen::BuildBlockPage() {
  QWidget* body = nullptr;
  QWidget* page = NewPage(ipPeriodeBlokkering, body);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(
      InfoLabel(tr("Hiermee kunt u gegevens ouder dan een bepaalde datum blokkeren voor "
                   "wijzigen, bijv. nadat op basis van de urengegevens is gefactureerd.")));
  layout->addSpacing(8);
  chkEnableBlock_ = new QCheckBox(tr("Zet blokkering aan"));
  chkEnableBlock_->setObjectName("chkEnableBlock");
  chkNoBlockAdmin_ = new QCheckBox(tr("Blokkering geldt niet voor beheerder(s)"));
  chkNoBlockAdmin_->setObjectName("chkNoBlockAdmin");
  // The date edit and week label follow the check box.
  connect(chkEnableBlock_, &QCheckBox::toggled, this, [this](bool on) {
    settings_.SetBlockEnabled(on);
    UpdateBlockControls();
  });
  connect(chkNoBlockAdmin_, &QCheckBox::toggled, this,
          [this](bool on) { settings_.SetNoBlockAdmin(on); });
  layout->addWidget(chkEnableBlock_);
  layout->addWidget(chkNoBlockAdmin_);
  layout->addSpacing(8);
  auto* dateLine = new QHBoxLayout;
  auto* dateLabel = new QLabel(tr("Wijzigen mogelijk vanaf &datum:"));
  edtBlockDate_ = new QDateEdit;
  edtBlockDate_->setObjectName("edtBlockDate");
  edtBlockDate_->setDisplayFormat("dd-MM-yyyy");
  edtBlockDate_->setCalendarPopup(true);
  // A typed date is taken when the edit is left, not at each digit.
  edtBlockDate_->setKeyboardTracking(false);
  dateLabel->setBuddy(edtBlockDate_);
  connect(edtBlockDate_, &QDateEdit::dateChanged, this,
          [this](const QDate& date) { ShowBlockDate(settings_.SetBlockDate(date)); });
  lblVanafWeek_ = new QLabel;
  lblVanafWeek_->setObjectName("lblVanafWeek");
  QFont bold = lblVanafWeek_->font();
  bold.setBold(true);
  lblVanafWeek_->setFont(bold);
  dateLine->addWidget(dateLabel);
  dateLine->addWidget(edtBlockDate_);
  dateLine->addSpacing(12);
  dateLine->addWidget(lblVanafWeek_);
  dateLine->addStretch(1);
  layout->addLayout(dateLine);
  layout->addStretch(1);
  return page;
}

QWidget* TfrmProgrammaInstellingen::BuildAutorPage() {
  QWidget* body = nullptr;
  QWidget* page = NewPage(ipAutorisaties, body);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* group = new QGroupBox(tr("Boeken alleen na autorisatie op:"));
  auto* boxes = new QVBoxLayout(group);
  const struct {
    const char* kind;
    const char* name;
    const char* caption;
  } kinds[] = {{"K", "chkAutorKlant", QT_TR_NOOP("&Klanten")},
               {"A", "chkAutorActiviteit", QT_TR_NOOP("&Activiteiten")},
               {"P", "chkAutorProduct", QT_TR_NOOP("&Producten")}};
  for (const auto& k : kinds) {
    auto* box = new QCheckBox(tr(k.caption));
    box->setObjectName(k.name);
    // autorBoxes_ is keyed by the kind letter, the key SetAutorOn and AutorOn take.
    const QString kind = k.kind;
    autorBoxes_.insert(kind, box);
    boxes->addWidget(box);
    connect(box, &QCheckBox::toggled, this, [this, kind](bool on) { settings_.SetAutorOn(kind, on); });
  }
  layout->addWidget(group);
  layout->addWidget(InfoLabel(
      tr("Als u een soort uitvinkt, worden de autorisatierecords van die soort bij de "
         "eerstvolgende bestandsoptimalisatie (Beheer, Bestandsonderhoud, Optimaliseren) "
         "gewist.")));
  layout->addStretch(1);
  return page;
}

// --- showing and loading -------------------------------------------------------------------

void TfrmProgrammaInstellingen::SetStartPage(int page) {
  // A number below 0 gives the first page, one past the end the last.
  startPage_ = qBound(0, page, int(ipPageCount) - 1);
}

int TfrmProgrammaInstellingen::CurrentPage() const {
  return nbkPages_->currentIndex();
}

void TfrmProgrammaInstellingen::showEvent(QShowEvent* event) {
  // The authorisation boxes are loaded at every show, whichever page opens first.
  LoadAutorBoxes();
  SelectPage(startPage_);
  QDialog::showEvent(event);
}

// The selector row is set with its signal blocked, so currentRowChanged does not load the page a
// second time; it is loaded once below.
void TfrmProgrammaInstellingen::SelectPage(int page) {
  {
    const QSignalBlocker block(lstSelector_);
    lstSelector_->setCurrentRow(page);
  }
  nbkPages_->setCurrentIndex(page);
  LoadPage(page);
}

void TfrmProgrammaInstellingen::LoadAutorBoxes() {
  for (auto it = autorBoxes_.begin(); it != autorBoxes_.end(); ++it) {
    // Checked without a toggled signal, so loading writes nothing.
    const QSignalBlocker block(it.value());
    it.value()->setChecked(settings_.AutorOn(it.key()));
  }
  // Each kind's box is enabled only while its field is in use.
  for (const char* field : {"Klant", "Activiteit", "Product"}) {
    autorBoxes_[AutorKeyOfField(field)]->setEnabled(settings_.Use(field));
  }
}

void TfrmProgrammaInstellingen::LoadPage(int page) {
  // Every case blocks the signals of the controls it fills, so loading never writes settings back.
  switch (page) {
    case ipBestandslocaties:
      for (auto it = pathEdits_.begin(); it != pathEdits_.end(); ++it) {
        const QSignalBlocker block(it.key());
        it.key()->setText(settings_.Path(it.value()));
        // Unmodified after loading, so ApplyPath leaves the stored path alone until the user
        // types.
        it.key()->setModified(false);
      }
      break;
    case ipWeekraster: {
      for (QComboBox* box : {cbxWerkweekBegin_, cbxWerkweekEinde_}) {
        const QSignalBlocker block(box);
        // Both combos are refilled on every load with the day names, 1 to 7 at indexes 0 to 6.
        box->clear();
        for (int day = 1; day <= 7; ++day) box->addItem(DayName(day, false));
      }
      {
        const QSignalBlocker b1(cbxWerkweekBegin_), b2(cbxWerkweekEinde_);
        cbxWerkweekBegin_->setCurrentIndex(settings_.WerkweekBegin());
        cbxWerkweekEinde_->setCurrentIndex(settings_.WerkweekEinde());
      }
      for (auto it = timeEdits_.begin(); it != timeEdits_.end(); ++it) {
        const QSignalBlocker block(it.key());
        it.key()->setText(settings_.Time(it.value()));
        it.key()->setModified(false);
      }
      break;
    }
    case ipAutoLogin: {
      const QSignalBlocker b1(chkGebruikWachtwoorden_), b2(edtUserEnv_), b3(radLoginField_[0]),
          b4(radLoginField_[1]);
      chkGebruikWachtwoorden_->setChecked(settings_.Passwords());
      edtUserEnv_->setText(settings_.UserEnv());
      // LoginField indexes the two buttons, so it must be 0 or 1; both buttons are set explicitly.
      radLoginField_[settings_.LoginField()]->setChecked(true);
      radLoginField_[1 - settings_.LoginField()]->setChecked(false);
      break;
    }
    case ipGebruikteVelden:
      // Mandatory boxes are all enabled first and the use loop below disables those of unused
      // fields; in the other order the disabling would be undone.
      for (auto it = mandatoryBoxes_.begin(); it != mandatoryBoxes_.end(); ++it) {
        const QSignalBlocker block(it.value());
        it.value()->setText(settings_.Description(it.key()));
        it.value()->setChecked(settings_.Mandatory(it.key()));
        it.value()->setEnabled(true);
      }
      for (auto it = useBoxes_.begin(); it != useBoxes_.end(); ++it) {
        const QSignalBlocker block(it.value());
        it.value()->setText(settings_.Description(it.key()));
        const bool on = settings_.Use(it.key());
        it.value()->setChecked(on);
        // Also clears that field's mandatory box on screen without writing it.
        if (!on) ApplyUseRule(it.key(), false);
      }
      break;
    case ipVeldOmschrijvingen:
      for (auto it = descrEdits_.begin(); it != descrEdits_.end(); ++it) {
        const QSignalBlocker block(it.value());
        it.value()->setText(settings_.Description(it.key()));
      }
      break;
    case ipPeriodeBlokkering: {
      const QSignalBlocker b1(chkEnableBlock_), b2(chkNoBlockAdmin_), b3(edtBlockDate_);
      chkEnableBlock_->setChecked(settings_.BlockEnabled());
      chkNoBlockAdmin_->setChecked(settings_.NoBlockAdmin());
      // The date is shown before UpdateBlockControls enables or disables it by the check box.
      ShowBlockDate(settings_.BlockDate());
      UpdateBlockControls();
      break;
    }
    case ipAutorisaties:
      LoadAutorBoxes();
      break;
  }
}

// --- applying ------------------------------------------------------------------------------

void TfrmProgrammaInstellingen::ApplyUseRule(const QString& field, bool inUse) {
  // A field without a mandatory box gives null, one without an authorisation kind an empty key;
  // that part is skipped then.
  if (QCheckBox* mandatory = mandatoryBoxes_.value(field)) {
    if (!inUse) {
      // Unchecked with its signal blocked: the settings switched the key off already, and a
      // page being loaded writes nothing.
      const QSignalBlocker block(mandatory);
      mandatory->setChecked(false);
    }
    mandatory->setEnabled(inUse);
  }
  const QString kind = AutorKeyOfField(field);
  if (!kind.isEmpty()) autorBoxes_[kind]->setEnabled(inUse);
}

void TfrmProgrammaInstellingen::ApplyPath(QLineEdit* edit) {
  if (!edit->isModified()) return;
  // Clearing the flag first means an Enter followed by leaving the edit writes once.
  edit->setModified(false);
  settings_.SetPath(pathEdits_.value(edit), edit->text());
}

void TfrmProgrammaInstellingen::ApplyTime(QLineEdit* edit) {
  if (!edit->isModified()) return;
  // As in ApplyPath, the flag is cleared before writing, so Enter and the following focus loss
  // apply the time once.
  edit->setModified(false);
  const QString key = timeEdits_.value(edit);
  const auto result = settings_.SetTime(key, edit->text());
  // A refused time shows the stored one again; a valid one in its stored form.
  const QSignalBlocker block(edit);
  if (result != TProgrammaInstellingen::TTimeResult::Failed) edit->setText(settings_.Time(key));
}

void TfrmProgrammaInstellingen::ApplyPendingEdits() {
  // Unmodified edits are skipped by ApplyPath and ApplyTime.
  for (QLineEdit* edit : pathEdits_.keys()) ApplyPath(edit);
  for (QLineEdit* edit : timeEdits_.keys()) ApplyTime(edit);
}

bool TfrmProgrammaInstellingen::eventFilter(QObject* watched, QEvent* event) {
  // Time edits are applied when they are left or Enter is pressed; the input mask keeps
  // Qt's own signal from firing for an incomplete time, which is refused here instead.
  if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && timeEdits_.contains(edit)) {
    if (event->type() == QEvent::FocusOut) {
      ApplyTime(edit);
    } else if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) ApplyTime(edit);
    }
  }
  // The event is not consumed: the edit and the dialog still get it after the time is applied.
  return QDialog::eventFilter(watched, event);
}

void TfrmProgrammaInstellingen::ShowBlockDate(const QDate& date) {
  {
    // Blocked so showing a date does not call SetBlockDate again through dateChanged.
    const QSignalBlocker block(edtBlockDate_);
    edtBlockDate_->setDate(date);
  }
  lblVanafWeek_->setText(TProgrammaInstellingen::BlockWeekText(date));
}

// While blocking is off the date cannot be changed and the week label is hidden.
void TfrmProgrammaInstellingen::UpdateBlockControls() {
  const bool on = chkEnableBlock_->isChecked();
  edtBlockDate_->setEnabled(on);
  lblVanafWeek_->setVisible(on);
}

void TfrmProgrammaInstellingen::done(int result) {
  // An edit still being typed in when the window closes counts as finished.
  ApplyPendingEdits();
  // The field set-up is read again by everyone who uses it.
  LoadFlexFields();
  QDialog::done(result);
}

}  // namespace hb
