/*
 * Builds and runs the main window of an hour-booking program: a week label, planner or list view
 * and week tabs on the left, and a calendar, totals and logo on the right, all driven by actions
 * from a single table. The constructor must run CreateActions first, because the menus, the
 * toolbar, FormCreate and every handler look actions up by object name in actions_, and menus by
 * name in menus_. FormCreate reads the settings and wires the remaining actions while the window
 * is still hidden. showEvent queues FormActivate once; it restores the view, selects the logged-in
 * employee and starts the blink timer. The master data, report and maintenance handlers clear or
 * reload the lists, then select the shown employee again so that the week is read afresh.
 */
#include "app/frmmain.h"
#include "app/frmproject.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <stdexcept>

#include "app/frmconverter.h"
#include "app/frmzoeken.h"
#include "controls/calendar.h"
#include "controls/planbox.h"
#include "data/autorisatie.h"
#include "data/bestandsonderhoud.h"
#include "data/dmdbase.h"
#include "data/flexfields.h"
#include "data/frmbeheer.h"
#include "data/frmbestandsonderhoud.h"
#include "data/stamlists.h"
#include "platform/dialogservice.h"
#include "platform/folders.h"
#include "platform/inifile.h"
#include "platform/printersetup.h"
#include "platform/shellopen.h"
#include "platform/singleinstance.h"
#include "reports/frmafdrukkenmedewerkersrapport.h"
#include "reports/frmafdrukkenstamgegevens.h"
#include "reports/frmprint.h"
#include "reports/frmquickreport.h"
#include "reports/stamreport.h"
#include "support/frminfo.h"
#include "support/frminitializelanguage.h"
#include "support/langstartup.h"
#include "support/frmvoorkeuren.h"
#include "support/persinstellingen.h"
#include "util/calendarfuncs.h"
#include "util/conversions.h"
#include "util/formats.h"
#include "util/pathcontext.h"
#include "util/placement.h"
#include "util/version.h"

namespace hb {

namespace {

// Serves as the caption of every message box, as the window title until activation, and as the
// text of the logo label.
const char* const kApplicationTitle = "Hourbook";

// One row per action: the object name (also its key in actions_), the object name of the menu that
// lists it, the untranslated caption and its default key. Rows whose menu is nullptr are reached
// only through the toolbar or their key.
struct TActionDef {
  const char* name;
  const char* menu;  // object name of the menu, or nullptr
  const char* caption;
  QKeySequence shortcut;
};

// Every menu entry, toolbar button and key of the window is bound to one of these.
const TActionDef kActions[] = {
    {"actSnelrapport", "mnuBestand", QT_TRANSLATE_NOOP("TfrmMain", "S&nelrapport op scherm..."), QKeySequence("Ctrl+Q")},
    {"actAfdrukken", "mnuBestand", QT_TRANSLATE_NOOP("TfrmMain", "Af&drukken rapport..."), QKeySequence("Ctrl+P")},
    {"actAfdrukkenstamgegevens", "mnuBestand", QT_TRANSLATE_NOOP("TfrmMain", "Afd&rukken stamgegevens..."), {}},
    {"actAfdrukkenMedewerkersGegevens", "mnuBestand", QT_TRANSLATE_NOOP("TfrmMain", "Afdrukken &medewerkersgegevens..."),
     QKeySequence("Ctrl+M")},
    {"actPrinterInstelling", "mnuBestand", QT_TRANSLATE_NOOP("TfrmMain", "&Printerinstelling..."), {}},
    {"actAfsluiten", "mnuBestand", QT_TRANSLATE_NOOP("TfrmMain", "&Afsluiten"), QKeySequence("Alt+F4")},
    {"actInvoeren", "mnuBewerken", QT_TRANSLATE_NOOP("TfrmMain", "&Invoeren"), QKeySequence(Qt::Key_Insert)},
    {"actInvoerenStartWeek", nullptr, QT_TRANSLATE_NOOP("TfrmMain", "&Invoeren"), QKeySequence(Qt::SHIFT | Qt::Key_Insert)},
    {"actWijzigen", "mnuBewerken", QT_TRANSLATE_NOOP("TfrmMain", "W&ijzigen"), QKeySequence("Ctrl+E")},
    {"actWissen", "mnuBewerken", QT_TRANSLATE_NOOP("TfrmMain", "&Wissen"), QKeySequence(Qt::Key_Delete)},
    {"actWisheleweek", "mnuBewerken", QT_TRANSLATE_NOOP("TfrmMain", "Wis &hele week"), {}},
    {"actStopwatch", "mnuBewerken", QT_TRANSLATE_NOOP("TfrmMain", "&Stopwatch..."), {}},
    {"actSelecteerAlles", "mnuBewerken", QT_TRANSLATE_NOOP("TfrmMain", "Selecteer &alles"), QKeySequence("Ctrl+A")},
    {"actKnippen", "mnuBewerken", QT_TRANSLATE_NOOP("TfrmMain", "Knippen"), QKeySequence("Ctrl+X")},
    {"actKnippentoevoegen", "mnuBewerken", QT_TRANSLATE_NOOP("TfrmMain", "Knippen+toevoegen"), QKeySequence("Ctrl+Shift+X")},
    {"actKopieren", "mnuBewerken", QT_TRANSLATE_NOOP("TfrmMain", "Kopiëren"), QKeySequence("Ctrl+C")},
    {"actKopierentoevoegen", "mnuBewerken", QT_TRANSLATE_NOOP("TfrmMain", "Kopiëren+toevoegen"), QKeySequence("Ctrl+Shift+C")},
    {"actPlakken", "mnuBewerken", QT_TRANSLATE_NOOP("TfrmMain", "Plakken"), QKeySequence("Ctrl+V")},
    {"actZoeken", "mnuBewerken", QT_TRANSLATE_NOOP("TfrmMain", "&Zoeken"), QKeySequence("Ctrl+F")},
    {"actListView", "mnuBeeld", QT_TRANSLATE_NOOP("TfrmMain", "&Toon als lijst"), QKeySequence("Ctrl+L")},
    {"actWeekoverzicht", "mnuBeeld", QT_TRANSLATE_NOOP("TfrmMain", "&Compleet weekoverzicht"), QKeySequence("Ctrl+O")},
    {"actWerkweekoverzicht", "mnuBeeld", QT_TRANSLATE_NOOP("TfrmMain", "&Werkweek overzicht"), QKeySequence("Ctrl+W")},
    {"actZoomIn", "mnuBeeld", QT_TRANSLATE_NOOP("TfrmMain", "In&zoomen"), QKeySequence("Ctrl+I")},
    {"actZoomuit", "mnuBeeld", QT_TRANSLATE_NOOP("TfrmMain", "Uitz&oomen"), QKeySequence("Ctrl+U")},
    {"actToolbar", "mnuBeeld", QT_TRANSLATE_NOOP("TfrmMain", "Toon Werkbalk"), {}},
    {"actHints", "mnuBeeld", QT_TRANSLATE_NOOP("TfrmMain", "Toon &Hints"), QKeySequence("Ctrl+H")},
    {"actLangenamentonen", "mnuBeeld", QT_TRANSLATE_NOOP("TfrmMain", "&Toon lange namen"), QKeySequence("Ctrl+T")},
    {"actOtherUser", "mnuBeeld", QT_TRANSLATE_NOOP("TfrmMain", "&Andere medewerker..."), QKeySequence("Ctrl+B")},
    {"actEigenmedewerker", "mnuBeeld", QT_TRANSLATE_NOOP("TfrmMain", "&Eigen medewerker"), QKeySequence("Ctrl+R")},
    {"actInstellingen", "mnuBeeld", QT_TRANSLATE_NOOP("TfrmMain", "&Persoonlijke voorkeuren..."), {}},
    {"actTaalkeuze", "mnuBeeld", QT_TRANSLATE_NOOP("TfrmMain", "Taalkeuze"), {}},
    {"actBeheerStamgegevens", "mnuBeheer", QT_TRANSLATE_NOOP("TfrmMain", "&Stamgegevens..."), {}},
    {"actOnderhoudReindex", "mnuBestandsonderhoud", QT_TRANSLATE_NOOP("TfrmMain", "Herindexeren"), {}},
    {"actOnderhoudOptimize", "mnuBestandsonderhoud", QT_TRANSLATE_NOOP("TfrmMain", "Optimaliseren"), {}},
    {"actOnderhoudOpschonen", "mnuBestandsonderhoud", QT_TRANSLATE_NOOP("TfrmMain", "Opschonen"), {}},
    {"actOnderhoudCheckStamdata", "mnuBestandsonderhoud", QT_TRANSLATE_NOOP("TfrmMain", "Controle stamgegevens"), {}},
    {"actOnderhoudSamenvoegen", "mnuBestandsonderhoud", QT_TRANSLATE_NOOP("TfrmMain", "Samenvoegen stamgegevens"), {}},
    {"actInstellingenBestandsLocaties", "mnuProgrammaInstellingen", QT_TRANSLATE_NOOP("TfrmMain", "Bestandslocaties"), {}},
    {"actInstelllingenWeekraster", "mnuProgrammaInstellingen", QT_TRANSLATE_NOOP("TfrmMain", "Weekraster"), {}},
    {"actInstelllingenAutoLogin", "mnuProgrammaInstellingen", QT_TRANSLATE_NOOP("TfrmMain", "Autolog-in"), {}},
    {"actInstelllingenGebruikteVelden", "mnuProgrammaInstellingen", QT_TRANSLATE_NOOP("TfrmMain", "Gebruikte velden"), {}},
    {"actInstellingenVeldOmschrijvingen", "mnuProgrammaInstellingen", QT_TRANSLATE_NOOP("TfrmMain", "Veld- omschrijvingen"), {}},
    {"actInstellingenPeriodeBlokkering", "mnuProgrammaInstellingen", QT_TRANSLATE_NOOP("TfrmMain", "Periode blokkering"), {}},
    {"actInstellingenAutorisaties", "mnuProgrammaInstellingen", QT_TRANSLATE_NOOP("TfrmMain", "Autorisaties"), {}},
    {"actHelpContents", "mnuHelp", QT_TRANSLATE_NOOP("TfrmMain", "&Help"), QKeySequence(Qt::Key_F1)},
    {"actUpdatecheck", "mnuHelp", QT_TRANSLATE_NOOP("TfrmMain", "&Update check"), {}},
    {"actWebsite", "mnuHelp", QT_TRANSLATE_NOOP("TfrmMain", "&Website"), {}},
    {"actInfo", "mnuHelp", QT_TRANSLATE_NOOP("TfrmMain", "&Info"), {}},
    {"actDebugDivZero", "mnuDebug", QT_TRANSLATE_NOOP("TfrmMain", "Deel door nul"), {}},
    {"actDebugException", "mnuDebug", QT_TRANSLATE_NOOP("TfrmMain", "Raise exception"), {}},
    {"actVorigeWeek", nullptr, QT_TRANSLATE_NOOP("TfrmMain", "<"), {}},
    {"actHuidigeWeek", nullptr, QT_TRANSLATE_NOOP("TfrmMain", "o"), {}},
    {"actVolgendeWeek", nullptr, QT_TRANSLATE_NOOP("TfrmMain", ">"), {}},
    {"actDateTimestampConverter", "mnuHelp", QT_TRANSLATE_NOOP("TfrmMain", "Datum/tijd omrekenen..."),
     QKeySequence("Ctrl+Shift+F12")},
};

// Uses the same context, "TfrmMain", as the QT_TRANSLATE_NOOP markings in the tables, so captions
// stored untranslated are found in the same translation entries as the strings written inline.
QString Tr(const char* text) {
  return QCoreApplication::translate("TfrmMain", text);
}

// The file maintenance actions, in the order of the window's pages.
const char* const kOnderhoudActions[] = {"actOnderhoudReindex", "actOnderhoudOptimize",
                                         "actOnderhoudOpschonen", "actOnderhoudCheckStamdata",
                                         "actOnderhoudSamenvoegen"};

// Opens a page or document; without an application for it the address is shown in a
// message, where the user can select and copy it.
void OpenOrShowAddress(const QString& target, const QString& text) {
  // When ShellOpen reports failure, the target is appended after a blank line, so the message
  // reads: the explanation, an empty line, then the address.
  if (!ShellOpen(target)) Dialogs().Information(kApplicationTitle, text + "\n\n" + target);
}

}  // namespace

// The order of the calls matters: menus and toolbar take their entries from actions_, FormCreate
// configures widgets that CreateClientArea made, and NotAvailableYet inspects the language menu
// that FormCreate fills.
TfrmMain::TfrmMain(TSingleInstance& instance, TPersInstellingen& prefs,
                   const TCommandLine& commandLine, const QString& loginName, QWidget* parent)
    : QMainWindow(parent),
      instance_(instance),
      prefs_(prefs),
      commandLine_(commandLine),
      loginName_(loginName) {
  setObjectName("frmMain");
  setWindowTitle(kApplicationTitle);
  CreateActions();
  CreateMenus();
  CreateToolbar();
  CreateClientArea();
  FormCreate();
  NotAvailableYet();
}

// Runs last in the constructor, after FillLanguageMenu has had its chance to add entries to the
// language submenu.
void TfrmMain::NotAvailableYet() {
  // Every menu item has its window now; what is left: the language menu stays disabled
  // while it lists no language.
  if (QMenu* taal = menus_.value("mnuTaalkeuze"); taal && taal->isEmpty())
    taal->menuAction()->setEnabled(false);
}

TfrmMain::~TfrmMain() = default;

// Every action is parented to the window, so the window owns it, and it is stored in actions_
// under its object name; all later code reaches actions only through that name.
void TfrmMain::CreateActions() {
  for (const TActionDef& def : kActions) {
    auto* action = new QAction(Tr(def.caption), this);
    action->setObjectName(def.name);
    if (!def.shortcut.isEmpty()) action->setShortcut(def.shortcut);
    actions_.insert(def.name, action);
    addAction(action);  // shortcuts work while the window has the focus
  }
  // A QActionGroup is exclusive by default, so checking one of the two week overviews unchecks the
  // other.
  auto* overview = new QActionGroup(this);
  for (const char* name : {"actWeekoverzicht", "actWerkweekoverzicht"}) {
    actions_[name]->setCheckable(true);
    overview->addAction(actions_[name]);
  }
  // These are toggles; their triggered signal carries the new checked state, which the handlers
  // below store.
  for (const char* name : {"actListView", "actToolbar", "actHints", "actLangenamentonen"}) {
    actions_[name]->setCheckable(true);
  }
  // Ctrl+Alt+F12 switches the console on Linux desktops and seldom arrives; the key of the
  // menu entry does.
  actions_["actDateTimestampConverter"]->setShortcuts(
      {QKeySequence("Ctrl+Shift+F12"), QKeySequence("Ctrl+Alt+F12")});

  // Closing goes through closeEvent, which saves the window placement.
  connect(actions_["actAfsluiten"], &QAction::triggered, this, &QWidget::close);
  connect(actions_["actBeheerStamgegevens"], &QAction::triggered, this,
          [this] { OpenMasterData(0); });
  // The setting is stored first, then the toolbar follows it right away, so the menu check, the
  // preference and the visible toolbar stay in step.
  connect(actions_["actToolbar"], &QAction::triggered, this, [this](bool on) {
    prefs_.SetToolbar(on);
    tbMain_->setVisible(on);
  });
  connect(actions_["actHints"], &QAction::triggered, this,
          [this](bool on) { prefs_.SetHints(on); });
  connect(actions_["actLangenamentonen"], &QAction::triggered, this,
          [this](bool on) { prefs_.SetLongNames(on); });
  connect(actions_["actListView"], &QAction::triggered, this,
          [this](bool on) { SetListViewMode(on); });
  connect(actions_["actInstellingen"], &QAction::triggered, this, [this] {
    // Created on first use and kept for the run.
    if (!frmVoorkeuren_) frmVoorkeuren_ = new TfrmVoorkeuren(prefs_, this);
    // Copying the last work description means nothing while that field is not in use.
    frmVoorkeuren_->SetWerkzaamhedenInUse(FlexFldWerkzaamheden().InUse);
    // Colours and fonts are applied again only when the dialog is accepted; after a cancel the
    // view stays as it was.
    if (frmVoorkeuren_->exec() == QDialog::Accepted) ApplyPreferences();
  });
  // The program settings, each action on its page of the window.
  const char* const settingsPages[] = {
      "actInstellingenBestandsLocaties", "actInstelllingenWeekraster",
      "actInstelllingenAutoLogin",       "actInstelllingenGebruikteVelden",
      "actInstellingenVeldOmschrijvingen", "actInstellingenPeriodeBlokkering",
      "actInstellingenAutorisaties"};
  // The page passed on is the action's position in settingsPages, so the array must keep the order
  // of the settings window's pages; for example, actInstelllingenAutoLogin opens page 2.
  for (int page = 0; page < int(std::size(settingsPages)); ++page) {
    connect(actions_[settingsPages[page]], &QAction::triggered, this,
            [this, page] { ShowProgramSettings(page); });
  }
  // Made on first use and kept; each further trigger calls Toggle on the same window.
  connect(actions_["actDateTimestampConverter"], &QAction::triggered, this, [this] {
    if (!frmConverter_) frmConverter_ = new TfrmDateTimestampConverter(this);
    frmConverter_->Toggle();
  });
  // Because it is a direct child of this window, findChild finds the search window made earlier,
  // so no member is needed to keep it.
  connect(actions_["actZoeken"], &QAction::triggered, this, [this] {
    // Made on first use and kept for the run; the week of a found line is shown here.
    auto* frm = findChild<TfrmZoeken*>(QString(), Qt::FindDirectChildrenOnly);
    // Each found line is shown by moving the calendar to its date, which brings up that week.
    if (!frm) frm = new TfrmZoeken([this](const QDate& date) { SetCalendarDate(date); }, this);
    frm->Open();
  });
  connect(actions_["actInfo"], &QAction::triggered, this, [this] {
    if (!frmInfo_) frmInfo_ = new TfrmInfo(this);
    frmInfo_->ShowInfo();
  });
  connect(actions_["actHelpContents"], &QAction::triggered, this, [] {
    OpenOrShowAddress(HelpFile(), Tr("Het helpbestand kan niet worden geopend:"));
  });
  connect(actions_["actWebsite"], &QAction::triggered, this, [] {
    OpenOrShowAddress(kWebsiteUrl, Tr("Er is geen browser gevonden voor dit adres:"));
  });
  connect(actions_["actUpdatecheck"], &QAction::triggered, this, [] {
    OpenOrShowAddress(UpdateCheckAddress(QLocale::system(), VersionText()),
                      Tr("Er is geen browser gevonden voor dit adres:"));
    // The time of the check is stored whether or not a browser could be opened.
    ProgramIni().WriteString("System", "LastCheck",
                             DateTimeToStamp(NowMoment()).trimmed());  // errors ignored
  });
  // The two fixed reports; their windows are made on first use and kept for the run.
  connect(actions_["actAfdrukkenstamgegevens"], &QAction::triggered, this, [this] {
    // Without a data module the report is skipped silently.
    if (!DmDBase()) return;
    auto* frm = findChild<TfrmAfdrukkenStamgegevens*>(QString(), Qt::FindDirectChildrenOnly);
    if (!frm) frm = new TfrmAfdrukkenStamgegevens(this);
    // Only an accepted dialog prints, using the kinds the user ticked and the preview choice.
    if (frm->exec() == QDialog::Accepted) PrintStamgegevens(frm->CheckedKinds(), frm->Preview());
  });
  connect(actions_["actAfdrukkenMedewerkersGegevens"], &QAction::triggered, this, [this] {
    if (!DmDBase()) return;
    // Master data is read afresh before the report. Afterwards the logged-in employee is selected
    // when no other employee is shown, otherwise the one currently shown.
    ReloadAll();
    auto* frm =
        findChild<TfrmAfdrukkenMedewerkersRapport*>(QString(), Qt::FindDirectChildrenOnly);
    if (!frm) frm = new TfrmAfdrukkenMedewerkersRapport(this);
    frm->exec();
    SelectEmployeeById(otherEmployee_.isEmpty() ? LoginMedewerker().ID : CurrentMedewerker().ID);
  });
  connect(actions_["actPrinterInstelling"], &QAction::triggered, this, [this] {
    try {
      // A failing printer setup is reported in a message instead of leaving the slot; the text of
      // the exception is taken in the local 8-bit encoding.
      PrinterSetup(this);
    } catch (const std::exception& e) {
      Dialogs().Error(kApplicationTitle, QString::fromLocal8Bit(e.what()));
    }
  });
  connect(actions_["actVorigeWeek"], &QAction::triggered, this, [this] {
    // The step is a date seven days before the start of the displayed week, not a week number
    // minus one, so the calendar settles the change of year and years with 53 weeks.
    SetCalendarDate(IsoWeekStart(displayedYear_, displayedWeek_).addDays(-7));
  });
  connect(actions_["actVolgendeWeek"], &QAction::triggered, this, [this] {
    SetCalendarDate(IsoWeekStart(displayedYear_, displayedWeek_).addDays(7));
  });
  // Today's date brings back the current week, through the same path as any other date.
  connect(actions_["actHuidigeWeek"], &QAction::triggered, this,
          [this] { SetCalendarDate(QDate::currentDate()); });
  // The two test entries of the Debug menu feed the error report.
  connect(actions_["actDebugDivZero"], &QAction::triggered, this, [] {
    // Read through volatile, the value is divided only when the entry is chosen.
    volatile double zero = 0.0;
    Dialogs().Information(kApplicationTitle, QString::number(1.0 / zero));
  });
  // The exception is not caught here, so it leaves the slot.
  connect(actions_["actDebugException"], &QAction::triggered, this,
          [] { throw std::runtime_error(Tr("Dit is een test fout").toStdString()); });
}

// Top-level menus are made first in a fixed order, which sets the order of the menu bar. The two
// Beheer submenus appear when the first action naming them is met, so within Beheer the order
// follows kActions: Stamgegevens, then Bestandsonderhoud, then Programma instellingen.
void TfrmMain::CreateMenus() {
  auto addMenu = [this](QMenu* parent, const char* name, const char* caption) {
    QMenu* menu = parent ? parent->addMenu(Tr(caption)) : menuBar()->addMenu(Tr(caption));
    menu->setObjectName(name);
    menus_.insert(name, menu);
    return menu;
  };
  addMenu(nullptr, "mnuBestand", QT_TRANSLATE_NOOP("TfrmMain", "&Bestand"));
  addMenu(nullptr, "mnuBewerken", QT_TRANSLATE_NOOP("TfrmMain", "Be&werken"));
  addMenu(nullptr, "mnuBeeld", QT_TRANSLATE_NOOP("TfrmMain", "B&eeld"));
  QMenu* beheer = addMenu(nullptr, "mnuBeheer", QT_TRANSLATE_NOOP("TfrmMain", "Be&heer"));
  addMenu(nullptr, "mnuHelp", QT_TRANSLATE_NOOP("TfrmMain", "&?"));
  addMenu(nullptr, "mnuDebug", QT_TRANSLATE_NOOP("TfrmMain", "Debug"));

  for (const TActionDef& def : kActions) {
    if (!def.menu) continue;
    QString menuName = def.menu;
    // Only these two submenu names are made here; every other menu named in kActions must already
    // be among the top-level menus above.
    if (!menus_.contains(menuName)) {
      if (menuName == "mnuBestandsonderhoud") {
        addMenu(beheer, def.menu, QT_TRANSLATE_NOOP("TfrmMain", "Bestandsonderhoud"));
      } else if (menuName == "mnuProgrammaInstellingen") {
        addMenu(beheer, def.menu, QT_TRANSLATE_NOOP("TfrmMain", "Programma instellingen"));
      }
    }
    QMenu* menu = menus_.value(menuName);
    // The language action itself never appears in a menu; a submenu carrying its caption stands in
    // its place.
    if (def.name == QLatin1String("actTaalkeuze")) {
      // The language submenu; the language switch fills it with the languages.
      QMenu* taal = menu->addMenu(actions_[def.name]->text());
      taal->setObjectName("mnuTaalkeuze");
      menus_.insert("mnuTaalkeuze", taal);
      continue;
    }
    menu->addAction(actions_[def.name]);
  }

  mnuPopup_ = new QMenu(this);
  mnuPopup_->setObjectName("mnuPopup");
  // A separate action that forwards to actWijzigen, so the bold font of the popup's default entry
  // does not also change the shared entry in the Bewerken menu.
  QAction* edit = mnuPopup_->addAction(Tr("W&ijzigen"));
  QFont bold = edit->font();
  bold.setBold(true);  // the default item
  edit->setFont(bold);
  connect(edit, &QAction::triggered, actions_["actWijzigen"], &QAction::trigger);
  mnuPopup_->addSeparator();
  // These two are the shared actions, so enabling or disabling them elsewhere applies to the popup
  // as well.
  mnuPopup_->addAction(actions_["actInvoeren"]);
  mnuPopup_->addAction(actions_["actWissen"]);
  menus_.insert("mnuPopup", mnuPopup_);
}

// The toolbar has a fixed height of 29 pixels for 16-pixel icons, and shows icons only.
void TfrmMain::CreateToolbar() {
  tbMain_ = addToolBar(Tr("Werkbalk"));
  tbMain_->setObjectName("tbMain");
  tbMain_->setMovable(false);
  tbMain_->setFixedHeight(29);
  tbMain_->setIconSize(QSize(16, 16));
  tbMain_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  // Glyphs from the desktop theme, else from the style; the captions become tooltips.
  const struct {
    const char* action;
    const char* theme;
    QStyle::StandardPixmap fallback;
  } glyphs[] = {
      {"actVorigeWeek", "go-previous", QStyle::SP_ArrowLeft},
      {"actHuidigeWeek", "go-home", QStyle::SP_BrowserReload},
      {"actVolgendeWeek", "go-next", QStyle::SP_ArrowRight},
      {"actInvoeren", "document-new", QStyle::SP_FileIcon},
      {"actWijzigen", "document-properties", QStyle::SP_FileDialogDetailedView},
      {"actWissen", "edit-delete", QStyle::SP_TrashIcon},
      {"actZoeken", "edit-find", QStyle::SP_FileDialogContentsView},
      {"actSnelrapport", "x-office-document", QStyle::SP_FileDialogInfoView},
      {"actAfdrukken", "document-print", QStyle::SP_DialogSaveButton},
      {"actListView", "view-list-details", QStyle::SP_FileDialogListView},
      {"actStopwatch", "chronometer", QStyle::SP_MediaPlay},
  };
  for (const auto& g : glyphs) {
    QAction* action = actions_[g.action];
    // QIcon::fromTheme returns the style's icon when the desktop theme has no icon of that name.
    action->setIcon(QIcon::fromTheme(g.theme, style()->standardIcon(g.fallback)));
    // Icons appear only on the toolbar; the same actions show in the menus as text only.
    action->setIconVisibleInMenu(false);
  }
  actions_["actVorigeWeek"]->setToolTip(Tr("Vorige week"));
  actions_["actHuidigeWeek"]->setToolTip(Tr("Huidige week"));
  actions_["actVolgendeWeek"]->setToolTip(Tr("Volgende week"));
  // Each group is padded with nullptr to four entries; the padding is skipped below.
  const char* groups[][4] = {
      {"actVorigeWeek", "actHuidigeWeek", "actVolgendeWeek", nullptr},
      {"actInvoeren", "actWijzigen", "actWissen", "actZoeken"},
      {"actSnelrapport", "actAfdrukken", nullptr, nullptr},
      {"actListView", "actStopwatch", nullptr, nullptr},
  };
  bool first = true;
  for (const auto& group : groups) {
    // Separators go between groups only, never before the first.
    if (!first) tbMain_->addSeparator();
    first = false;
    for (const char* name : group) {
      if (name) tbMain_->addAction(actions_[name]);
    }
  }
}

// Builds the widgets only; their contents and the planner and calendar controls come later, from
// CreateWeekControls and from activation.
void TfrmMain::CreateClientArea() {
  auto* client = new QWidget(this);
  auto* layout = new QHBoxLayout(client);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);

  // Left part: week label, planner or list view, week tabs.
  auto* left = new QVBoxLayout;
  // A placeholder until the first week is shown.
  lblWeek_ = new QLabel(Tr("week 0"));
  lblWeek_->setObjectName("lblWeek");
  lblWeek_->setAlignment(Qt::AlignCenter);
  lblWeek_->setAutoFillBackground(true);
  QFont weekFont("Arial");
  weekFont.setPixelSize(19);
  weekFont.setBold(true);
  lblWeek_->setFont(weekFont);
  QPalette weekPalette = lblWeek_->palette();
  weekPalette.setColor(QPalette::WindowText, QColor(0, 0, 0x80));  // navy
  lblWeek_->setPalette(weekPalette);
  left->addWidget(lblWeek_);

  // An empty container with a layout, ready for the planner control to be added.
  pnlPlanner_ = new QWidget;
  pnlPlanner_->setObjectName("pnlPlanner");
  pnlPlanner_->setLayout(new QVBoxLayout);
  pnlPlanner_->layout()->setContentsMargins(0, 0, 0, 0);
  left->addWidget(pnlPlanner_, 1);

  // Starts hidden; SetListViewMode shows either this list or the planner panel, never both.
  lvUren_ = new QTreeWidget;
  lvUren_->setObjectName("lvUren");
  lvUren_->setRootIsDecorated(false);
  lvUren_->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvUren_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvUren_->setHeaderLabels({Tr("Datum"), Tr("Start"), Tr("Stop"), Tr("Duur")});
  lvUren_->hide();
  left->addWidget(lvUren_, 1);

  // Tab index 0 is "<<--", indexes 1 to 53 are weeks 1 to 53, and index 54 is "-->>", so week n is
  // tab n.
  tabWeeknummers_ = new QTabBar;
  tabWeeknummers_->setObjectName("tabWeeknummers");
  tabWeeknummers_->setToolTip(Tr("Kies een weeknummer"));
  tabWeeknummers_->setUsesScrollButtons(true);
  tabWeeknummers_->setExpanding(false);
  tabWeeknummers_->addTab("<<--");
  for (int week = 1; week <= 53; ++week) tabWeeknummers_->addTab(Tr("week %1").arg(week));
  tabWeeknummers_->addTab("-->>");
  // settingTab_ lets the program move the tab without showing that week a second time; only
  // changes made by the user go on to ShowWeekOfTab.
  connect(tabWeeknummers_, &QTabBar::currentChanged, this, [this](int index) {
    if (!settingTab_) ShowWeekOfTab(index);
  });
  tabWeeknummers_->installEventFilter(this);  // re-scrolled when its width changes
  left->addWidget(tabWeeknummers_);
  layout->addLayout(left, 1);

  // Right panel: calendar, totals, logo.
  pnlRight_ = new QWidget;
  pnlRight_->setObjectName("pnlRight");
  // The right panel keeps 144 pixels; the left part takes all remaining width.
  pnlRight_->setFixedWidth(144);
  auto* right = new QVBoxLayout(pnlRight_);
  right->setContentsMargins(2, 2, 2, 2);
  pnlCalendar_ = new QWidget;
  pnlCalendar_->setObjectName("pnlCalendar");
  pnlCalendar_->setLayout(new QVBoxLayout);
  pnlCalendar_->layout()->setContentsMargins(0, 0, 0, 0);
  pnlCalendar_->setMinimumHeight(140);
  right->addWidget(pnlCalendar_, 0, Qt::AlignHCenter);

  auto* totals = new QFrame;
  totals->setObjectName("pnlTotalen");
  pnlTotalen_ = totals;
  auto* totalsLayout = new QVBoxLayout(totals);
  // The value label is passed by reference, so each call also sets the member pointer given to it
  // (lblTotaalUren_, lblNormUren_).
  auto addRow = [&](const char* caption, QLabel*& value, const char* name, QColor colour) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(Tr(caption)));
    value = new QLabel("0:00");
    value->setObjectName(name);
    QFont bold = value->font();
    bold.setBold(true);
    value->setFont(bold);
    QPalette pal = value->palette();
    pal.setColor(QPalette::WindowText, colour);
    value->setPalette(pal);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(value);
    totalsLayout->addLayout(row);
  };
  addRow(QT_TRANSLATE_NOOP("TfrmMain", "Totaal uren:"), lblTotaalUren_, "lblTotaalUren", Qt::black);
  addRow(QT_TRANSLATE_NOOP("TfrmMain", "Norm uren:"), lblNormUren_, "lblNormUren", Qt::gray);
  auto* line = new QFrame;
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  totalsLayout->addWidget(line);
  chkTotalExclVoorlopig_ = new QCheckBox(Tr("excl. &Voorlopig"));
  chkTotalExclVoorlopig_->setObjectName("chkTotalExclVoorlopig");
  chkTotalExclOverhead_ = new QCheckBox(Tr("excl. &Overhead"));
  chkTotalExclOverhead_->setObjectName("chkTotalExclOverhead");
  totalsLayout->addWidget(chkTotalExclVoorlopig_);
  totalsLayout->addWidget(chkTotalExclOverhead_);
  // clicked is raised only by the user, not by setChecked, so setting the boxes from the stored
  // options does not write them back or recount.
  connect(chkTotalExclVoorlopig_, &QCheckBox::clicked, this,
          [this](bool on) { StoreTotalsOption("ExclVoorl", on); });
  connect(chkTotalExclOverhead_, &QCheckBox::clicked, this,
          [this](bool on) { StoreTotalsOption("ExclOverhead", on); });
  right->addWidget(totals, 0, Qt::AlignHCenter);
  right->addStretch(1);
  auto* logo = new QLabel(kApplicationTitle);
  logo->setObjectName("imgLogo");
  logo->setAlignment(Qt::AlignCenter);
  right->addWidget(logo, 0, Qt::AlignHCenter | Qt::AlignBottom);
  layout->addWidget(pnlRight_);

  setCentralWidget(client);
  // Runs after the central widget is set, because the week controls go into the panels made above.
  CreateWeekControls();
}

void TfrmMain::FormCreate() {
  // Week list, clipboard list and selection list come with the hour records.

  // One instance per executable name, unless this start is a restart.
  if (!commandLine_.Restart && instance_.AnotherIsRunning()) {
    Dialogs().Information(kApplicationTitle, Tr("Hourbook is reeds actief"));
    instance_.ActivateRunning();
    RequestTermination();
  } else {
    // When a later start asks this instance to come forward, the window is raised.
    connect(&instance_, &TSingleInstance::ActivationRequested, this,
            [this] { BringToFront(this); });
  }

  // The English language file belongs beside the program and must be as new as it.
  const QFileInfo program(Paths().ProgramFile.isEmpty() ? ProgramFilePath() : Paths().ProgramFile);
  const QFileInfo english(
      FindExistingFile(program.absolutePath() + "/" + program.completeBaseName() + ".EN"));
  if (!english.exists()) {
    Dialogs().Information(kApplicationTitle, Tr("VRT: Localizer language file ontbreekt!"));
  } else if (english.lastModified() < program.lastModified()) {
    Dialogs().Information(kApplicationTitle, Tr("VRT: Localizer language file niet up-to-date!"));
  }

  // The language menu: another language is stored, and the program restarts with it.
  try {
    // After a successful switch the program asks to restart with the same arguments, and the
    // window closes on a zero timer, so the menu handler returns before the close begins.
    // Returning false leaves the program running as it is.
    FillLanguageMenu(menus_["mnuTaalkeuze"], Localizer(), [this](const TDLLInfoItem& item) {
      if (!SwitchLanguage(Localizer(), prefs_.Ini(), item)) return false;
      RequestLanguageRestart(ProgramFilePath(), commandLine_.Arguments);
      QTimer::singleShot(0, this, &QWidget::close);
      return true;
    });
  } catch (const ELocUtilsError& e) {
    // A localizer error is shown, and the menu is still enabled or disabled from whatever entries
    // it received.
    Dialogs().Error(Tr("Localizer error"), e.Text());
  }
  // A language menu without entries stays disabled.
  if (QMenu* taal = menus_.value("mnuTaalkeuze")) taal->menuAction()->setEnabled(!taal->isEmpty());

  // The stored code is trimmed and made upper case, so " nl " gives "NL"; a missing or blank value
  // gives "EN".
  languageCode_ = prefs_.Ini().ReadString("Options", "Language", "EN").trimmed().toUpper();
  if (languageCode_.isEmpty()) languageCode_ = "EN";
  SetHelpFile(HelpFileFor(Paths().ProgramFolder, languageCode_));

  // When the keys are missing, the defaults are 500 and 20000.
  hintPause_ = prefs_.Ini().ReadInteger("Options", "HintPause", 500);
  hintHidePause_ = prefs_.Ini().ReadInteger("Options", "HintHidePause", 20000);

  setMinimumSize(500, 395);
  // The default position and size are set before RestorePlacement, so a saved placement overrides
  // them; without one the window opens at the top left, 640 by 480.
  move(0, 0);
  resize(640, 480);
  RestorePlacement(this, "MainForm");

  zoom_ = 100;
  // Year and week 0 mean that no week has been shown yet; the first SetCalendarDate fills them.
  displayedYear_ = displayedWeek_ = 0;
  actions_["actWerkweekoverzicht"]->setChecked(true);
  menus_["mnuBeheer"]->setEnabled(true);
  actions_["actUpdatecheck"]->setEnabled(true);
  // A stopwatch switched off in the program settings is both disabled and hidden, from the menu
  // and from the toolbar alike.
  const bool stopwatch = ProgramIni().ReadBool("ProgFunctions", "Stopwatch", true);
  actions_["actStopwatch"]->setEnabled(stopwatch);
  actions_["actStopwatch"]->setVisible(stopwatch);
  showHolidays_ = ProgramIni().ReadBool("ProgFunctions", "ShowHolidays", true);

  SetupPlannerFromSettings();
  sortColumn_ = 0;
  firstInsert_ = true;
  otherEmployee_.clear();
  rightClickMoment_ = 0;

  // The version is written only when it differs, so most starts leave the file untouched.
  if (ProgramIni().ReadString("System", "Version") != VersionText()) {
    ProgramIni().WriteString("System", "Version", VersionText());  // errors ignored
  }

  tmrBlink_ = new QTimer(this);
  tmrBlink_->setObjectName("tmrBlink");
  // Blinks every 800 ms once started by FormActivate; OpenMasterData stops it while the master
  // data window is open.
  tmrBlink_->setInterval(800);
  ConnectWeekActions();

  // File maintenance is for administrators; afterwards the shown employee is selected
  // again, which also reloads the week (a pack renumbers the records).
  for (int page = 0; page < kOnderhoudPages; ++page)
    connect(actions_[kOnderhoudActions[page]], &QAction::triggered, this, [this, page] {
      if (!DmDBase() || !OnderhoudAllowed()) return;
      TfrmBestandsonderhoud::Execute(page, this);
      SelectEmployeeById(otherEmployee_.isEmpty() ? LoginMedewerker().ID : CurrentMedewerker().ID);
    });
  // The report window works on freshly read master data lists; afterwards the shown
  // employee is selected again, which reloads his lists and the week.
  connect(actions_["actAfdrukken"], &QAction::triggered, this, [this] {
    if (!DmDBase()) return;
    // A failed reload is shown, but the report window still opens, working on whatever lists were
    // already loaded.
    try {
      ReloadAll();
    } catch (const std::exception& e) {
      Dialogs().Error(kApplicationTitle, e.what());
    }
    PrintWindow(this)->exec();
    SelectEmployeeById(otherEmployee_.isEmpty() ? LoginMedewerker().ID : CurrentMedewerker().ID);
  });
  // The quick report likewise, maximised.
  connect(actions_["actSnelrapport"], &QAction::triggered, this, [this] {
    if (!DmDBase()) return;
    try {
      ReloadAll();
    } catch (const std::exception& e) {
      Dialogs().Error(kApplicationTitle, e.what());
    }
    // The quick report window comes from QuickReportWindow; the maximised state is added to its
    // present state flags, not set in their place.
    TfrmQuickReport* quick = QuickReportWindow(this);
    quick->setWindowState(quick->windowState() | Qt::WindowMaximized);
    quick->exec();
    SelectEmployeeById(otherEmployee_.isEmpty() ? LoginMedewerker().ID : CurrentMedewerker().ID);
  });
  // Each time the Beheer menu opens, the maintenance entries are enabled afresh from the data
  // module and the current right to do maintenance.
  connect(menus_["mnuBeheer"], &QMenu::aboutToShow, this, [this] {
    const bool allowed = DmDBase() && OnderhoudAllowed();
    for (const char* name : kOnderhoudActions) actions_[name]->setEnabled(allowed);
  });
}

// activationQueued_ keeps a second show from queuing another activation before the first has run;
// activated_ stops any after it has finished.
void TfrmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The first activation runs once the window is on screen and the message loop runs.
  if (!activated_ && !activationQueued_) {
    activationQueued_ = true;
    QTimer::singleShot(0, this, [this] { FormActivate(); });
  }
}

void TfrmMain::FormActivate() {
  // Does nothing when another instance was found in FormCreate, so a window about to close loads
  // no data.
  if (activated_ || TerminationRequested()) return;

  // The Debug menu is visible only when the command line asks for debugging.
  menus_["mnuDebug"]->menuAction()->setVisible(commandLine_.Debug);

  const bool listMode = prefs_.Ini().ReadBool("Options", "Listview", false);
  actions_["actListView"]->setChecked(listMode);
  // Setting the check first keeps the menu entry in step, since setChecked does not raise
  // triggered; SetListViewMode then writes the same value back.
  SetListViewMode(listMode);

  ApplyPreferences();
  rightClickPos_ = QPoint(-1, -1);
  // Goes through the calendar, which shows the current week and fills displayedYear_ and
  // displayedWeek_.
  SetCalendarDate(QDate::currentDate());
  actions_["actZoomIn"]->setText(ZoomInCaption(zoom_));
  actions_["actZoomuit"]->setText(ZoomOutCaption(zoom_));
  FitPlanner();
  // The caption names the logged-in user until the data module knows the employee.
  setWindowTitle(Tr("Hourbook - ") + loginName_);
  // Without a data module, employee ID 0 is selected.
  SelectEmployeeById(DmDBase() ? LoginMedewerker().ID : 0);
  UpdateAdminActions();
  tmrBlink_->start();
  // Only the case where the employee has no customer, activity or product authorisation at all is
  // reported.
  if (DmDBase() && AutorKlanten().Count() == 0 && AutorActiviteiten().Count() == 0 &&
      AutorProducten().Count() == 0) {
    Dialogs().Information(kApplicationTitle, CurrentMedewerker().Naam +
                                                 Tr(" heeft nog geen boekingsautorisaties") +
                                                 "\n" + Tr("Vul deze eerst in (Beheer)"));
    // Only an administrator can fill them in. Without a screen nobody could close the
    // window, so it is not opened there (as the dialog service answers by itself there).
    const QString platform = QGuiApplication::platformName();
    // On the "offscreen" and "minimal" platforms the master data window is never opened.
    const bool screen = platform != "offscreen" && platform != "minimal";
    if (screen && actions_["actBeheerStamgegevens"]->isEnabled()) OpenMasterData(0);
  }

  // The toolbar, long names and hints are set from the preferences after ApplyPreferences, so
  // their checks match the stored values.
  tbMain_->setVisible(prefs_.Toolbar);
  actions_["actToolbar"]->setChecked(prefs_.Toolbar);
  actions_["actLangenamentonen"]->setChecked(prefs_.LongNames);
  actions_["actHints"]->setChecked(prefs_.Hints);
  pbxWeek_->SetShowHint(prefs_.Hints);

  ShowTotalsExclusions();
  EnableProgramSettings();
  CalcTotals();

  // Set before the signal, so anything reacting to FirstActivationDone sees the window as
  // activated.
  activated_ = true;
  if (!frmInfo_) frmInfo_ = new TfrmInfo(this);
  emit FirstActivationDone();
}

// All week data, the selection and the clipboard are dropped before the master data window opens,
// because records shown in the week may be changed or removed there.
void TfrmMain::OpenMasterData(int mode) {
  if (!DmDBase()) return;
  tmrBlink_->stop();
  pbxWeek_->ClearActions();
  lvUren_->clear();
  selection_.clear();
  weekList_.Clear();
  clipboard_.Clear();
  // Zero loaded year and week force the next week shown to be read from the data again.
  loadedYear_ = loadedWeek_ = 0;
  try {
    ReloadAll();
    if (!frmBeheer_) frmBeheer_ = new TfrmBeheer(this);
    frmBeheer_->OpenAtMode(mode);
  } catch (const std::exception& e) {
    Dialogs().Error(kApplicationTitle, e.what());
  }
  // By ID: a logged-in employee who renamed himself is still himself.
  ReloadSome(rlMedewerkers);
  RereadLoginEmployee();
  otherEmployee_.clear();
  SelectEmployee(LoginMedewerker().Naam);
  UpdateAdminActions();
  tmrBlink_->start();
}

void TfrmMain::UpdateAdminActions() {
  // Without a data module every administrator entry stays enabled.
  const bool admin = !DmDBase() || IsAdministrator();
  actions_["actBeheerStamgegevens"]->setEnabled(admin);
  for (const char* menu : {"mnuBestandsonderhoud", "mnuProgrammaInstellingen"}) {
    menus_[menu]->menuAction()->setEnabled(admin);
    // The actions inside the two submenus are switched one by one as well as the submenu entries,
    // so their keys follow the same right.
    for (QAction* action : menus_[menu]->actions()) action->setEnabled(admin);
  }
  // The entry dialog's edit buttons open the master data window too.
  if (admin) {
    // For administrators, the edit buttons of the entry dialog open the master data window at the
    // given mode, the same window the menu uses; for others the callback is cleared.
    frmProject_->OnEditStam = [this](int mode) {
      if (!frmBeheer_) frmBeheer_ = new TfrmBeheer(this);
      frmBeheer_->OpenAtMode(mode);
    };
  } else {
    frmProject_->OnEditStam = nullptr;
  }
}

// Colours and font apply to the list view here; the planner takes its own settings through
// ApplyPlannerPreferences.
void TfrmMain::ApplyPreferences() {
  QPalette pal = lvUren_->palette();
  pal.setColor(QPalette::Base, TfrmVoorkeuren::ToQColor(prefs_.ActionColor));
  pal.setColor(QPalette::Text, TfrmVoorkeuren::ToQColor(prefs_.FontColor));
  lvUren_->setPalette(pal);
  QFont font(prefs_.FontName);
  font.setPointSize(prefs_.FontSize);
  lvUren_->setFont(font);
  ApplyPlannerPreferences();
}

// The entry dialog is told the mode too, then the list and the planner swap places; the list is
// filled only when it is shown.
void TfrmMain::SetListViewMode(bool listMode) {
  frmProject_->SetListViewMode(listMode);
  lvUren_->setVisible(listMode);
  pnlPlanner_->setVisible(!listMode);
  if (listMode) {
    FillListView();
    lvUren_->setFocus();
  }
  prefs_.Ini().WriteBool("Options", "Listview", listMode);  // errors ignored
}

// The option is stored under "Totals". Focus moves to the calendar and the totals are counted
// again only while the window is visible, so no count runs before activation.
void TfrmMain::StoreTotalsOption(const QString& key, bool value) {
  prefs_.Ini().WriteBool("Totals", key, value);  // errors ignored
  if (isVisible()) {
    pnlCalendar_->setFocus();
    CalcTotals();
  }
}

// An invalid date is ignored. The same date calls CalendarChanged directly, so "Huidige week"
// while today is already selected still shows the week and counts the totals again.
void TfrmMain::SetCalendarDate(const QDate& date) {
  if (!date.isValid()) return;
  if (calendar_->CalendarDate() == date) {
    CalendarChanged();  // the calendar raises nothing for its own date
  } else {
    calendar_->SetCalendarDate(date);
  }
}

// The placement is saved under "MainForm", the key RestorePlacement reads in FormCreate; the close
// is always accepted.
void TfrmMain::closeEvent(QCloseEvent* event) {
  SavePlacement(this, "MainForm");
  event->accept();
}

}  // namespace hb
