// The main window's week: calendar and week tabs, loading the week into the planner and the
// list view, the planner's events, totals, Insert, delete, clipboard, zoom and the shown
// employee. The decisions themselves live in mainlogic.cpp.
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "app/frmmain.h"
#include "app/frmproject.h"
#include "controls/calendar.h"
#include "controls/planbox.h"
#include "data/autorisatie.h"
#include "data/dmdbase.h"
#include "data/flexfields.h"
#include "data/frmanderegebruiker.h"
#include "data/stamlists.h"
#include "platform/dialogservice.h"
#include "platform/inifile.h"
#include "support/persinstellingen.h"
#include "timereg/mainobj.h"
#include "util/calendarfuncs.h"
#include "util/formats.h"
#include "util/log.h"
#include "util/messages.h"
#include "util/pathcontext.h"
#include "util/textfuncs.h"

namespace hb {

namespace {

// Title of every warning and information dialog this file shows.
const char* const kTitle = "Hourbook";
// Each list row keeps its record's number under this role in column 0. ListRowOf, SelectListRow
// and the list-to-planner link find rows by it. Records not yet stored carry 0, so the first row
// with 0 is the one found.
constexpr int kRecNrRole = Qt::UserRole + 1;
constexpr int kSortKeyRole = Qt::UserRole + 2;

// Translates in the "TfrmMain" context, the same context frmmainsettings.cpp uses, so both files
// share one set of translations.
QString Tr(const char* text) {
  return QCoreApplication::translate("TfrmMain", text);
}

// Moments are days with the time as the fraction, as SpanText's factor of 1440 minutes per day
// shows.
QString HhNn(double moment) {
  return FormatMoment("hh:nn", moment);
}

// "hh:nn" of a span of time.
QString SpanText(double days) {
  // Rounds to whole minutes, and hours do not wrap at 24. Example: 0.0625 day gives 90 minutes, so
  // "01:30"; 1.5 days gives 2160 minutes, so "36:00".
  const int minutes = qRound(days * 1440);
  return QString::asprintf("%02d:%02d", minutes / 60, minutes % 60);
}

// The list view's columns after the four fixed ones, in this order, for the fields in use.
enum class TListField { Klant, Activiteit, Product, Werkzaamheden, Tarief, Aantal, Overhead,
                        Voorlopig };
// field picks the cell text in ListTexts. flex gives the flexible field whose InUse decides
// whether the column exists and whose caption heads it. width is the column's starting width in
// pixels.
struct TListColumn {
  TListField field;
  TFlexField& (*flex)();
  int width;
};
// SetupListColumns and ListTexts both walk this table with the same InUse test. That keeps each
// row's texts under the matching headings, so the two must keep skipping alike.
const TListColumn kListColumns[] = {
    {TListField::Klant, FlexFldKlant, 160},
    {TListField::Activiteit, FlexFldActiviteit, 160},
    {TListField::Product, FlexFldProduct, 160},
    {TListField::Werkzaamheden, FlexFldWerkzaamheden, 160},
    {TListField::Tarief, FlexFldTarief, 60},
    {TListField::Aantal, FlexFldAantal, 60},
    {TListField::Overhead, FlexFldOverhead, 40},
    {TListField::Voorlopig, FlexFldVoorlopig, 30},
};

// The four fixed texts come first (date, start, stop, duration), then one text for each column in
// use, in table order.
QStringList ListTexts(const TActieRec& rec) {
  QStringList texts{DateText(rec.Start), HhNn(rec.Start), HhNn(rec.Stop),
                    SpanText(rec.Stop - rec.Start)};
  // A missing master data item leaves an empty cell rather than failing.
  auto name = [](const TStamObjPtr& item) { return item ? item->Naam : QString(); };
  for (const TListColumn& c : kListColumns) {
    if (!c.flex().InUse) continue;
    switch (c.field) {
      case TListField::Klant: texts << name(rec.Klant); break;
      case TListField::Activiteit: texts << name(rec.Activiteit); break;
      case TListField::Product: texts << name(rec.Product); break;
      case TListField::Werkzaamheden: texts << rec.Werkz; break;
      case TListField::Tarief: texts << rec.RateText(); break;
      case TListField::Aantal: texts << QString::number(rec.Aantal); break;
      case TListField::Overhead: texts << rec.CodesText(); break;
      case TListField::Voorlopig: texts << rec.StatusText(); break;
    }
  }
  return texts;
}

// Restores the cursor and the blink timer however a week load ends.
class TLoadGuard {
 public:
  // Puts up the wait cursor and stops the blink timer for the length of a load. It remembers
  // whether the timer was running.
  explicit TLoadGuard(QTimer* blink) : blink_(blink), wasActive_(blink->isActive()) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    blink_->stop();
  }
  ~TLoadGuard() {
    // The destructor runs on a normal return and when an exception leaves LoadWeek. It restarts
    // the timer only if it ran before, so a timer that was already stopped stays stopped.
    QGuiApplication::restoreOverrideCursor();
    if (wasActive_) blink_->start();
  }

 private:
  QTimer* blink_;
  bool wasActive_;
};

}  // namespace

// --- creation ----------------------------------------------------------------------------

void TfrmMain::CreateWeekControls() {
  // The calendar sits in its own panel. Its changes reach CalendarChanged, which sets the
  // displayed week and loads it.
  calendar_ = new TXCalendar(pnlCalendar_);
  calendar_->setObjectName("calWeek");
  pnlCalendar_->layout()->addWidget(calendar_);
  // The calendar lays out its parts for its own size; the panel keeps room for all of it.
  calendar_->setFixedSize(calendar_->size());
  pnlCalendar_->setFixedSize(calendar_->size());
  calendar_->OnChange = [this](TXCalendar*) { CalendarChanged(); };

  pbxWeek_ = new TXPlanbox(pnlPlanner_);
  pbxWeek_->setObjectName("pbxWeek");
  // One column per weekday. The rows are set later, by SetupPlannerFromSettings.
  pbxWeek_->SetColCount(7);
  pnlPlanner_->layout()->addWidget(pbxWeek_);
  // A picture on the corner button: its text does not fit the 32 x 24 pixels at every font.
  pbxWeek_->SetCenterButtonIcon(
      QIcon::fromTheme("zoom-fit-best", style()->standardIcon(QStyle::SP_TitleBarNormalButton))
          .pixmap(16, 16));
  // Both viewports go through eventFilter, which swallows their wheel events.
  pbxWeek_->viewport()->installEventFilter(this);
  lvUren_->viewport()->installEventFilter(this);
  WirePlannerEvents();
  // The entry dialog is made here, with the window, and ProjectDialog returns it.
  CreateProjectDialog();

  // Right-clicks on the list reach the customContextMenuRequested handler below, not a default
  // menu.
  lvUren_->setContextMenuPolicy(Qt::CustomContextMenu);
  // The window sorts the rows itself. setSortingEnabled(false) also makes the header
  // unclickable, so the header is made clickable after it.
  lvUren_->setSortingEnabled(false);
  lvUren_->header()->setSectionsClickable(true);
  // The clicked column is remembered, so later refills and edits sort by it again.
  connect(lvUren_->header(), &QHeaderView::sectionClicked, this, [this](int column) {
    sortColumn_ = column;
    SortListView(column);
  });
  // A row made current by the user selects the planner block whose record has the row's number;
  // when several match, the last one wins. syncingList_ is set whenever the window itself moves
  // the current row, and then nothing is passed on.
  connect(lvUren_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (syncingList_ || !item) return;
    TXAction* block = nullptr;
    for (TXAction* b : pbxWeek_->Actions()) {
      if (TActieRec* rec = RecordOf(b); rec && rec->RecNr == item->data(0, kRecNrRole).toInt())
        block = b;
    }
    // Keeps OnSelectAction from moving the list row back while the planner follows the list.
    syncingList_ = true;
    pbxWeek_->SelectAction(block);
    syncingList_ = false;
  });
  // The double-click has already made this row current, so the planner's selected block is its
  // block. The number is read first because EditBlock refills the list, which deletes this item.
  connect(lvUren_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    if (!item) return;
    const int recNr = item->data(0, kRecNrRole).toInt();
    EditBlock(pbxWeek_->SelectedAction());
    SortListView(sortColumn_);
    SelectListRow(recNr);
  });
  // With the RightClickEdit preference, a right-click edits the selected block; otherwise the
  // popup menu opens where the mouse is.
  connect(lvUren_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    if (prefs_.RightClickEdit) {
      EditBlock(pbxWeek_->SelectedAction());
    } else {
      mnuPopup_->popup(lvUren_->viewport()->mapToGlobal(pos));
    }
  });

  // Single-shot timer started by EditBlock after the dialog changed master data. Calling start
  // again within 500 ms postpones the reload. On timeout, all lists are reloaded and the week is
  // reloaded by force so the blocks show the new names.
  tmrUpdateStamLists_ = new QTimer(this);
  tmrUpdateStamLists_->setObjectName("TimerUpdateStemLists");
  tmrUpdateStamLists_->setSingleShot(true);
  tmrUpdateStamLists_->setInterval(500);
  connect(tmrUpdateStamLists_, &QTimer::timeout, this, [this] {
    try {
      ReloadAll();
      LoadWeek(true);
    } catch (...) {
      // A failed reload leaves the week as it is; the next load tries again.
    }
  });
}

// Builds the grid from the program ini. Example: 4 slots per hour gives 96 rows, with a divider
// every 4 rows.
void TfrmMain::SetupPlannerFromSettings() {
  const TIniFile& ini = ProgramIni();
  TMainObj& m = MainObj();
  const int sph = m.SlotsPerHour();
  pbxWeek_->SetRowCount(24 * sph);
  pbxWeek_->SetRowDivider(sph);
  TXRect alt;
  // The work-week columns: Left is clamped to 0..6. Right is exclusive, so it is the end day plus
  // one and at least Left + 1. The defaults 1 and 5 give Left 1 and Right 6.
  alt.Left = qBound(0, ini.ReadInteger("Grid", "WerkweekBegin", 1), 6);
  alt.Right = qMax(ini.ReadInteger("Grid", "WerkweekEinde", 5) + 1, alt.Left + 1);
  const double begin = TMainObj::TimeStrToTime(ini.ReadString("Grid", "WerktijdBegin", "7:45"));
  const double end = TMainObj::TimeStrToTime(ini.ReadString("Grid", "WerktijdEinde", "17:30"));
  // The formula takes the time as a fraction of a day. Example with 4 slots: "7:45" is 0.3229 day,
  // and 4 × 0.3229 × 24 rounds to row 31. A negative (unreadable) time makes the top row or the
  // last row the limit.
  alt.Top = begin < 0 ? 0 : qRound(sph * begin * 24);
  alt.Bottom = end < 0 ? pbxWeek_->RowCount() - 1 : qRound(sph * end * 24);
  pbxWeek_->SetAltColorRect(alt);
  QStringList rows;
  // Row headings are the plain row indices, 0 to RowCount − 1.
  for (int i = 0; i < pbxWeek_->RowCount(); ++i) rows << QString::number(i);
  pbxWeek_->SetRowHeadings(rows);
  // Headings of the current week; LoadWeek replaces them with those of the week it loads.
  pbxWeek_->SetColHeadings(ColumnHeadings(WeekStart(QDate::currentDate())));
  calendar_->SetShowHolidays(showHolidays_);
  SetupListColumns();
}

void TfrmMain::SetupListColumns() {
  // The four fixed columns come first, with fixed widths, then one column per field in use, with
  // the width from kListColumns.
  QStringList headings{Tr("Datum"), Tr("Start"), Tr("Stop"), Tr("Duur")};
  QList<int> widths{65, 60, 60, 50};
  for (const TListColumn& c : kListColumns) {
    if (!c.flex().InUse) continue;
    headings << c.flex().CaptionNoAmp();
    widths << c.width;
  }
  // setHeaderLabels only ever adds columns: the count is set first, so that a field no
  // longer in use leaves no heading behind.
  lvUren_->clear();
  lvUren_->setColumnCount(headings.size());
  lvUren_->setHeaderLabels(headings);
  for (int i = 0; i < widths.size(); ++i) lvUren_->setColumnWidth(i, widths[i]);
}

void TfrmMain::ConnectWeekActions() {
  // Connects the action of that name to a slot; every handler below is attached through it.
  auto on = [this](const char* name, auto slot) {
    connect(actions_[name], &QAction::triggered, this, slot);
  };
  on("actInvoeren", [this] {
    // Shift held while the action fires gives the Shift+Insert variant, Insert(false); without
    // Shift it is the first-insert variant.
    Insert(!(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier));
  });
  on("actInvoerenStartWeek", [this] { Insert(false); });
  on("actWijzigen", [this] { EditBlock(pbxWeek_->SelectedAction()); });
  on("actStopwatch", [this] {
    if (WeekBlocked()) return;
    // The stopwatch books today: in a blocked week nothing it timed could be stored.
    if (IsDayBlocked(ProgramIni(), NowMoment())) {
      Dialogs().Warning(kTitle, Tr("De huidige week is geblokkeerd: de stopwatch kan niet "
                                   "worden gestart."));
      return;
    }
    // Moves to today's week before the stopwatch runs, so its block lands in the planner that is
    // shown. The forced reload and refill afterwards show the stored record with its record
    // number.
    SetCalendarDate(MomentToDate(NowMoment()));
    frmProject_->RunStopwatch(pbxWeek_);
    LoadWeek(true);
    FillListView();
  });
  on("actWissen", [this] { DeleteSelected(); });
  on("actWisheleweek", [this] { DeleteWholeWeek(); });
  on("actSelecteerAlles", [this] { SelectAll(); });
  on("actKopieren", [this] { Copy(false); });
  on("actKopierentoevoegen", [this] { Copy(true); });
  on("actKnippen", [this] { Cut(false); });
  on("actKnippentoevoegen", [this] { Cut(true); });
  on("actPlakken", [this] { Paste(); });
  on("actZoomIn", [this] { ZoomIn(); });
  on("actZoomuit", [this] { ZoomOut(); });
  // Both overview modes reset the zoom to 100 and refit. FitPlanner reads actWeekoverzicht's
  // checked state to fit either the whole week or the work period only.
  for (const char* mode : {"actWeekoverzicht", "actWerkweekoverzicht"}) {
    on(mode, [this] {
      zoom_ = 100;
      actions_["actZoomIn"]->setText(ZoomInCaption(zoom_));
      actions_["actZoomuit"]->setText(ZoomOutCaption(zoom_));
      FitPlanner();
    });
  }
  // The forced reload composes every block again with the long-names setting that BlockColors
  // passes on.
  on("actLangenamentonen", [this] { LoadWeek(true); });
  // The triggered signal's bool carries the action's new checked state.
  on("actHints", [this](bool hints) { pbxWeek_->SetShowHint(hints); });
  on("actOtherUser", [this] {
    QString chosen;
    const TOtherEmployeeChoice choice = PrepareOtherEmployeeChoice();
    // A cancelled dialog or an empty name keeps the shown employee.
    const bool ok = TfrmAndereGebruiker::Run(choice, chosen) && !chosen.isEmpty();
    // The choice narrowed the department list; it is whole again whatever was chosen.
    StamAfdelingen().LoadFromTable();
    if (ok) {
      // A non-empty otherEmployee_ makes the blink timer flash the window title.
      otherEmployee_ = chosen;
      SelectEmployeeById(choice.IdOf(chosen));
    }
  });
  on("actEigenmedewerker", [this] {
    // Clearing it stops the flashing; SelectEmployeeById sets the plain title again.
    otherEmployee_.clear();
    SelectEmployeeById(LoginMedewerker().ID);
  });
  // Each tick toggles the title between the bare caption and caption plus name, but only while
  // another employee is shown. Every tick also recalculates the totals and updates the actions, so
  // the timer serves as the idle update.
  connect(tmrBlink_, &QTimer::timeout, this, [this] {
    const QString caption = Tr("Hourbook - ");
    if (DmDBase() && !otherEmployee_.isEmpty()) {
      blinkOn_ = !blinkOn_;
      setWindowTitle(blinkOn_ ? caption : caption + CurrentMedewerker().Naam);
    }
    CalcTotals();
    UpdateActions();
  });

  // Keys the window handles before its controls.
  const struct {
    QKeySequence keys;
    std::function<void()> effect;
  } keys[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_PageDown), [this] { actions_["actVolgendeWeek"]->trigger(); }},
      {QKeySequence(Qt::CTRL | Qt::Key_PageUp), [this] { actions_["actVorigeWeek"]->trigger(); }},
      {QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { actions_["actHuidigeWeek"]->trigger(); }},
      {QKeySequence(Qt::Key_Home), [this] { pbxWeek_->CenterWorkPeriod(); }},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_F12), [this] { DiagnosticDump(); }},
  };
  for (const auto& k : keys) {
    // The shortcuts are children of the window, so they live as long as the window and fire from
    // any child that has focus.
    auto* shortcut = new QShortcut(k.keys, this);
    connect(shortcut, &QShortcut::activated, this, k.effect);
  }
}

void TfrmMain::ApplyPlannerPreferences() {
  // Rest hours take RestColor. The work period, the planner's alternative-colour rectangle, takes
  // WorkColor.
  pbxWeek_->SetGridColor(prefs_.RestColor);
  pbxWeek_->SetAltGridColor(prefs_.WorkColor);
  pbxWeek_->SetGridLineColor(prefs_.GridColor);
  QFont font(prefs_.FontName);
  // A font size of 0 or less falls back to 8 points.
  font.setPointSize(prefs_.FontSize > 0 ? prefs_.FontSize : 8);
  pbxWeek_->setFont(font);
  // Blocks are children of the grid area, so the grid area gets the font as well as the planbox.
  pbxWeek_->GridArea()->setFont(font);
  frmProject_->CopyWerkz = prefs_.CopyWerkz;
  // Before the first activation there is nothing to redraw. After it, the forced reload composes
  // all blocks with the new look.
  if (activated_) LoadWeek(true);
}

// The preference colours that ComposeLook combines with a record and its selected state.
TBlockColors TfrmMain::BlockColors() const {
  TBlockColors c;
  c.Action = prefs_.ActionColor;
  c.Temp = prefs_.TempColor;
  c.Font = prefs_.FontColor;
  c.LongNames = prefs_.LongNames;
  return c;
}

// --- navigation ----------------------------------------------------------------------------

namespace {

// QTabBar only scrolls the selected tab into view and has no call to set the leftmost tab.
// Selecting the last tab scrolls to the end; selecting `first` after that scrolls back until
// `first` is at the left edge. The caller then selects the tab it wants, which stays where it
// is as long as it is in view.
void ScrollWeekTabs(QTabBar* tabs, int first) {
  const int last = tabs->count() - 1;
  // When the last tab is already current, selecting it again would not scroll. Moving to tab 0
  // first makes the next call a real change.
  if (tabs->currentIndex() == last) tabs->setCurrentIndex(0);
  tabs->setCurrentIndex(last);
  tabs->setCurrentIndex(first);
}

}  // namespace

void TfrmMain::CalendarChanged() {
  const QDate date = calendar_->CalendarDate();
  // An invalid date leaves the displayed week as it was.
  if (!date.isValid()) return;
  calendarDate_ = date;
  // A Sunday counts toward the following ISO week. Example: a Sunday in ISO week 10 shows week 11.
  const QDate d = date.dayOfWeek() == 7 ? date.addDays(1) : date;
  // The ISO year, not the calendar year, so days at the turn of the year are placed in the right
  // year's week.
  displayedYear_ = IsoYear(d);
  displayedWeek_ = IsoWeek(d);
  const QDate monday = IsoWeekStart(displayedYear_, displayedWeek_);
  lblWeek_->setText(WeekLabelText(displayedWeek_, monday));
  // Set while the window moves the tabs itself, so these index changes can be told apart from a
  // click on a tab.
  settingTab_ = true;
  ScrollWeekTabs(tabWeeknummers_, FirstVisibleTab(displayedWeek_));
  // The tab index is the week number itself.
  tabWeeknummers_->setCurrentIndex(displayedWeek_);
  settingTab_ = false;
  // Not forced: picking another day of the loaded week leaves the planner untouched.
  if (activated_) LoadWeek(false);
}

void TfrmMain::ShowWeekOfTab(int index) {
  // Without a calendar date there is nothing to move from. Going through SetCalendarDate makes the
  // label, tabs and load follow the same path as a calendar change.
  if (!calendarDate_.isValid()) return;
  SetCalendarDate(WeekStartOfTab(index, calendarDate_));
}

bool TfrmMain::WeekBlocked() const {
  // Year 0 means no week has been displayed yet, and such a week counts as not blocked.
  if (displayedYear_ == 0) return false;
  return IsWeekBlocked(ProgramIni(), IsoWeekStartMoment(displayedYear_, displayedWeek_));
}

// --- loading -----------------------------------------------------------------------------

void TfrmMain::LoadWeek(bool force) {
  // Not forced and the same week as loaded: nothing to do. Year 0: no week has been chosen yet.
  if (!force && displayedYear_ == loadedYear_ && displayedWeek_ == loadedWeek_) return;
  if (displayedYear_ == 0) return;
  TLoadGuard guard(tmrBlink_);
  TdmDBase* dm = DmDBase();
  // Pending table writes are flushed before the week is read back.
  if (dm) dm->FlushTables();
  pbxWeek_->ClearActions();
  lvUren_->clear();
  // The selection holds block pointers, and those blocks have just been cleared.
  selection_.clear();
  weekList_.Clear();
  // The loaded numbers are set before the records are read, so even a week that fails to fill
  // counts as loaded.
  loadedYear_ = displayedYear_;
  loadedWeek_ = displayedWeek_;
  TMainObj& m = MainObj();
  m.SetDisplayedWeek(displayedYear_, displayedWeek_);
  const double from = m.PeriodStart();
  const double to = from + 7;
  // Without a database or an employee ID the week list stays empty, and the planner shows an empty
  // week.
  if (dm && CurrentMedewerker().ID != 0) weekList_.GetActieList(from, to);
  pbxWeek_->SetColHeadings(ColumnHeadings(IsoWeekStart(displayedYear_, displayedWeek_)));

  // Blocks for the records; nothing is written while they are added.
  const TAddActionEvent add = pbxWeek_->OnAddAction;
  // Restoring the handler afterwards matters. Without it, the user's own new blocks would not be
  // stored, and during the load each record would go through StoreRefusal and be written again.
  pbxWeek_->OnAddAction = nullptr;
  for (int i = 0; i < weekList_.Count(); ++i) {
    TActieRec* rec = weekList_[i];
    // Only records that start within the seven days get a block. Other records stay in the week
    // list and still appear in the list view.
    if (!TMainObj::IsInPeriod(to, from, rec->Start)) continue;
    auto* block = new TXAction(pbxWeek_->GridArea());
    block->ActionObj = rec;
    // A block lies in its start day's column, from the row of its start to the row of its stop.
    const int column = TMainObj::DayColumn(rec->Start);
    block->ActionRect = {column, m.TimeToRow(false, rec->Start), column,
                         m.TimeToRow(true, rec->Stop)};
    pbxWeek_->AddAction(block);
    ComposeBlock(block);
    block->show();
  }
  pbxWeek_->OnAddAction = add;

  CalcTotals();
  const bool blocked = WeekBlocked();
  // A blocked week disables the whole planner and gives the week label a red background. Otherwise
  // the label gets the window's button colour.
  pbxWeek_->setEnabled(!blocked);
  QPalette pal = lblWeek_->palette();
  pal.setColor(QPalette::Window, blocked ? QColor(Qt::red) : palette().color(QPalette::Button));
  lblWeek_->setPalette(pal);
  FillListView();
  UpdateActions();
}

TActieRec* TfrmMain::RecordOf(const TXAction* block) const {
  // Null for a null block and for a block whose ActionObj was cleared, as OnDeleteAction does
  // before deleting.
  return block ? static_cast<TActieRec*>(block->ActionObj) : nullptr;
}

TXAction* TfrmMain::BlockOf(const TActieRec* rec) const {
  // A linear search, matching by record pointer.
  for (TXAction* b : pbxWeek_->Actions()) {
    if (b->ActionObj == rec) return b;
  }
  return nullptr;
}

void TfrmMain::ComposeBlock(TXAction* block) {
  TActieRec* rec = RecordOf(block);
  if (!rec) return;
  // The look depends on the record, on whether the block is in selection_, and on the preference
  // colours. The block's list row is updated at the end.
  const TBlockLook look = ComposeLook(*rec, selection_.contains(block), BlockColors());
  block->SetActionColor(look.Color);
  block->SetBar1Color(look.Bar1);
  block->SetBar2Color(look.Bar2);
  block->SetBar3Color(look.Bar3);
  block->SetCaption(look.Caption);
  block->setToolTipDuration(hintHidePause_);  // [Options] HintHidePause
  block->update();
  UpdateListRow(block);
}

// --- the shown employee --------------------------------------------------------------------

void TfrmMain::SelectEmployee(const QString& name) {
  // Matching ignores case and surrounding spaces. The shown employee is tried first, then the
  // logged-in one, then the employee list. With no match the ID stays 0.
  const QString wanted = name.trimmed().toUpper();
  qint64 id = 0;
  if (!wanted.isEmpty() && wanted == CurrentMedewerker().Naam.trimmed().toUpper())
    id = CurrentMedewerker().ID;
  else if (!wanted.isEmpty() && wanted == LoginMedewerker().Naam.trimmed().toUpper())
    id = LoginMedewerker().ID;
  else if (const TStamObjPtr found = StamMedewerkers().FindByName(name.trimmed()))
    id = found->ID;
  SelectEmployeeById(id);
}

void TfrmMain::SelectEmployeeById(qint64 id) {
  TdmDBase* dm = DmDBase();
  // Without a database only the actions are updated.
  if (!dm) {
    UpdateActions();
    return;
  }
  // The hours table's index is set before LoadWeek below reads it.
  dm->tblUren.SetIndexName("TIJD");
  // Reloads the employee list so both lookups by ID see current data.
  ReloadSome(rlMedewerkers);
  // Both employees by ID: going by the name would pick the first of two of that name.
  if (const TStamObjPtr login = StamMedewerkers().FindById(LoginMedewerker().ID))
    LoginMedewerker().AssignEmployee(*login);
  // An ID not in the list leaves the shown employee as it was.
  if (const TStamObjPtr shown = StamMedewerkers().FindById(id))
    CurrentMedewerker().AssignEmployee(*shown);
  // Loaded for the employee now shown.
  CurrentMedewerker().LoadAuthorisations();
  // "Own employee" makes sense only while someone else is shown.
  actions_["actEigenmedewerker"]->setEnabled(CurrentMedewerker().ID != LoginMedewerker().ID);
  setWindowTitle(Tr("Hourbook - ") + CurrentMedewerker().Naam);
  const int access = LoginMedewerker().Toegang;
  // Choosing another employee needs company access, or department access with at least one
  // authorised department.
  actions_["actOtherUser"]->setEnabled(access == tgBedrijf ||
                                       (access == tgAfdeling && AutorAfdelingen().Count() > 0));
  // Forced: the same week of another employee must be read anew.
  LoadWeek(true);
}

// --- totals ------------------------------------------------------------------------------

void TfrmMain::CalcTotals() {
  QString total = "???", norm = "???", hint = "???";
  bool normVisible = true;
  TColor colour = 0;
  try {
    QList<TTotalsBlock> blocks;
    // One entry per block with a record, holding its column and its top and bottom rows; blocks
    // without a record do not count.
    for (TXAction* b : pbxWeek_->Actions()) {
      if (TActieRec* rec = RecordOf(b)) {
        blocks << TTotalsBlock{b->ActionRect.Left, b->ActionRect.Top, b->ActionRect.Bottom, rec};
      }
    }
    // The norm is 0 without a database.
    const double normDays = DmDBase() ? CurrentMedewerker().ReferUren : 0;
    const TTotals t =
        ComputeTotals(blocks, MainObj().SlotsPerHour(), chkTotalExclVoorlopig_->isChecked(),
                      chkTotalExclOverhead_->isChecked(), normDays);
    total = t.TotalText;
    norm = t.NormText;
    hint = t.Hint;
    normVisible = t.NormVisible;
    colour = t.TotalColor;
  } catch (const std::exception&) {
    // "???" shows that the totals could not be made.
  }
  lblTotaalUren_->setText(total);
  lblNormUren_->setText(norm);
  lblNormUren_->setVisible(normVisible);
  // The optional norm caption, found by name, is shown and hidden together with the norm.
  if (QWidget* caption = pnlTotalen_->findChild<QLabel*>("lblNormCaption"))
    caption->setVisible(normVisible);
  QPalette pal = lblTotaalUren_->palette();
  pal.setColor(QPalette::WindowText, ToQColor(colour));
  lblTotaalUren_->setPalette(pal);
  pnlTotalen_->setToolTip(hint);
}

// --- planner events ----------------------------------------------------------------------

void TfrmMain::WirePlannerEvents() {
  TXPlanbox* p = pbxWeek_;
  // While dragging, the planbox shows this text. A blocked week leaves the text as the planbox
  // passed it.
  p->OnDragSelection = [this](TXPlanbox*, const TXRect& rect, QString& text) {
    if (WeekBlocked()) return;
    text = DragSelectionText(MainObj(), rect);
  };
  // The insert flag is passed on to EndDragSelection unchanged.
  p->OnEndDragSelection = [this](TXPlanbox*, const TXRect& rect, bool insert) {
    if (WeekBlocked()) return;
    EndDragSelection(rect, insert);
  };
  // Each added block clears the selection. When storing is refused, LastWriteText holds the reason
  // and RecNr stays 0; EndDragSelection and Paste look for exactly that pair. On success
  // LastWriteText ends up empty.
  p->OnAddAction = [this](TXAction* block, const TXRect&) {
    if (WeekBlocked() || !DmDBase()) return;
    selection_.clear();
    TActieRec* rec = RecordOf(block);
    // With deferStore_ set (a pasted block that overlaps), nothing is written until the drop.
    if (!rec || deferStore_) return;
    // A block that may not be stored stays unstored (record number 0): whoever added it
    // reports it and takes it away again.
    rec->LastWriteText = StoreRefusal(*rec, rec->Start, rec->Stop);
    if (rec->LastWriteText.isEmpty()) rec->PutActieRec(DmDBase()->tblUren, false);
  };
  p->OnEditAction = [this](TXAction* block, const TXRect& rect) {
    TActieRec* rec = RecordOf(block);
    if (WeekBlocked() || !DmDBase() || !rec) return;
    TMainObj& m = MainObj();
    // Rows Top..Bottom are inclusive, so the stop is the row after Bottom. Example: rows 32 to 35
    // give a stop at row 36, four slots long.
    const double start = m.CellToDateTime(rect.Top, rect.Left);
    const double stop = m.CellToDateTime(rect.Bottom + 1, rect.Right);
    QString refusal = StoreRefusal(*rec, start, stop);
    // A stored record whose current start lies in a blocked week may not be moved out of it.
    // Records not yet stored skip this test.
    if (refusal.isEmpty() && IsDayBlocked(ProgramIni(), rec->Start) && rec->RecNr != 0)
      refusal = Tr("Dit tijdblok ligt in een geblokkeerde week en kan niet worden gewijzigd.");
    if (refusal.isEmpty()) {
      // A pasted block waiting for its drop is stored now, on its free place.
      if (!rec->PutActieRecPeriod(DmDBase()->tblUren, stop, start)) {
        // A failed write skips recomposing the block; the reload shows what the table holds.
        ReloadWeekLater();
        return;
      }
    } else {
      Dialogs().Warning(kTitle, refusal);
      // A refused block that was never stored is removed. A stored one goes back to its stored
      // place through the reload.
      if (rec->RecNr == 0) {
        pbxWeek_->DeleteAction(block);
      } else {
        ReloadWeekLater();  // the block and its record back as stored
      }
      return;
    }
    ComposeBlock(block);
    CalcTotals();
  };
  // Clearing ActionObj first makes RecordOf return null for this block from now on. The list row
  // and the week list entry go only after the table row is gone; a failed delete keeps both, and
  // the reload shows the record again.
  p->OnDeleteAction = [this](TXAction* block) {
    selection_.removeAll(block);
    TActieRec* rec = RecordOf(block);
    if (!rec) return;
    block->ActionObj = nullptr;
    // A copy not stored yet (a refused drop) has no row to delete.
    if (rec->RecNr != 0 && DmDBase() && !rec->DelActieRec(DmDBase()->tblUren)) {
      ReloadWeekLater();  // still stored: it comes back
      return;
    }
    RemoveListRow(rec->RecNr);
    const int index = weekList_.IndexOf(rec);
    // Warns when the record is not in the week list, which then stays as it was.
    if (index < 0) {
      Dialogs().Warning(kTitle, Tr("Te wissen actie niet gevonden"));
      return;
    }
    weekList_.Delete(index);
  };
  // The source record is written first. The copy, with record number 0, belongs to the week list
  // and is attached to the destination block.
  p->OnCopyAction = [this](TXAction* source, TXAction* destination) {
    TActieRec* rec = RecordOf(source);
    if (WeekBlocked() || !DmDBase() || !rec) return;
    if (!rec->PutActieRec(DmDBase()->tblUren)) ReloadWeekLater();
    auto copy = std::make_unique<TActieRec>();
    copy->Assign(*rec);
    copy->RecNr = 0;  // stored when the copy is placed
    destination->ActionObj = copy.get();
    weekList_.Add(std::move(copy));
  };
  // Ctrl and Shift held together toggle the block in the selection. Otherwise the selection is
  // replaced by the clicked block, and a click on an empty place (no block) clears it.
  p->OnSelectAction = [this](TXAction* block, Qt::MouseButton, Qt::KeyboardModifiers mods) {
    const QList<TXAction*> before = selection_;
    if (!((mods & Qt::ControlModifier) && (mods & Qt::ShiftModifier))) selection_.clear();
    if (block) {
      if (selection_.contains(block)) {
        selection_.removeAll(block);
      } else {
        selection_ << block;
      }
    }
    // Blocks that were selected and still exist are composed again, so they lose the selected
    // look.
    for (TXAction* b : before) {
      if (pbxWeek_->Actions().contains(b)) ComposeBlock(b);
    }
    for (TXAction* b : selection_) ComposeBlock(b);
    // The list follows the planner, unless the change came from the list itself.
    if (block && !syncingList_) {
      if (TActieRec* rec = RecordOf(block)) {
        syncingList_ = true;
        SelectListRow(rec->RecNr);
        syncingList_ = false;
      }
    }
    UpdateActions();
  };
  p->OnRightClick = [this](QWidget* sender) { PlannerRightClick(sender); };
  p->OnDblClick = [this](QWidget* sender, Qt::MouseButtons) {
    // Anything other than a block gives nullptr, and EditBlock then does nothing.
    EditBlock(qobject_cast<TXAction*>(sender));
  };
}

void TfrmMain::PlannerRightClick(QWidget* sender) {
  // The cursor position in grid-area coordinates is turned into a row and column, and from those
  // into the moment that Insert uses.
  const QPoint at = pbxWeek_->GridArea()->mapFromGlobal(QCursor::pos());
  const TPlanGeometry& g = pbxWeek_->Geometry();
  rightClickPos_ = at;
  rightClickMoment_ = MainObj().CellToDateTime(g.RowOfY(at.y()), g.CellCol(at.x()));
  // With RightClickEdit, a right-click on a block edits it and one on an empty cell inserts at
  // that moment; otherwise the popup menu opens.
  if (prefs_.RightClickEdit) {
    if (auto* block = qobject_cast<TXAction*>(sender)) {
      EditBlock(block);
    } else {
      Insert(true);
    }
  } else {
    mnuPopup_->popup(QCursor::pos());
  }
}

void TfrmMain::CreateProjectDialog() {
  frmProject_ = new TfrmProject(this);
  frmProject_->setObjectName("frmProject");
  frmProject_->MainWindow = this;
  frmProject_->CopyWerkz = prefs_.CopyWerkz;
  // The week list takes ownership of a record the dialog makes. Add returns its index, and the
  // dialog gets the record pointer back.
  frmProject_->OnNewRecord = [this](std::unique_ptr<TActieRec> rec) {
    return weekList_[weekList_.Add(std::move(rec))];
  };
  // A block the stopwatch made is composed, selected and counted in the totals.
  frmProject_->OnStopwatchBlock = [this](TXAction* block) {
    ComposeBlock(block);
    pbxWeek_->SelectAction(block);
    CalcTotals();
  };
}

void TfrmMain::EndDragSelection(const TXRect& rect, bool insert) {
  // Clears the old selection and recomposes its blocks. The current list row is kept by record
  // number so it can be selected again after refills.
  const QList<TXAction*> before = selection_;
  selection_.clear();
  for (TXAction* b : before) ComposeBlock(b);
  const QTreeWidgetItem* current = lvUren_->currentItem();
  const int currentRecNr = current ? current->data(0, kRecNrRole).toInt() : -1;

  bool split = false;
  TXActionList created;
  // The dialog fills created with the new blocks and sets split when the period was cut around
  // existing blocks.
  const bool ok = frmProject_->NewFromSelection(rect, pbxWeek_, split, created, insert);
  if (ok && prefs_.WarnOverlap) {
    // A created block whose top or bottom row differs from the dragged rectangle was moved to free
    // time. A split takes precedence over a move in the message.
    const bool moved = std::any_of(created.begin(), created.end(), [&rect](TXAction* b) {
      return b->ActionRect.Top != rect.Top || b->ActionRect.Bottom != rect.Bottom;
    });
    if (split) {
      Dialogs().Information(kTitle, Tr("Let op: periode overlapt reeds bestaande tijdsblokken"));
    } else if (moved) {
      Dialogs().Information(kTitle,
                            Tr("Let op: periode(n) verschoven wegens reeds bestaande tijdsblokken"));
    }
  }
  // Blocks that could not be stored are reported by day and taken away again.
  QStringList stored, notStored, reasons;
  for (TXAction* b : created) {
    TActieRec* rec = RecordOf(b);
    // The refused-store mark left by OnAddAction. The reasons are listed once each.
    if (rec && rec->RecNr == 0 && !rec->LastWriteText.isEmpty()) {
      notStored << rec->BlockText();
      if (!reasons.contains(rec->LastWriteText)) reasons << rec->LastWriteText;
      continue;
    }
    if (rec) stored << rec->BlockText();
    // A stored block that still overlaps another gets the conflict warning.
    if (pbxWeek_->OverlapsOther(b)) ShowOverlapConflict(*RecordOf(b));
    ComposeBlock(b);
  }
  if (!notStored.isEmpty()) {
    Dialogs().Warning(kTitle, FailedStoresText(stored, notStored, reasons));
    // The forced reload removes the unstored blocks. created is cleared because its pointers
    // belonged to the old planner contents.
    LoadWeek(true);
    created.clear();
  }
  CalcTotals();
  // When the dialog changed master data, all lists and the week are reloaded so the new names
  // show.
  if (ok && frmProject_->MasterDataChanged()) {
    try {
      ReloadAll();
      LoadWeek(true);
      created.clear();  // the week's blocks were made anew
    } catch (...) {
      // A failed reload leaves the week as it is; the next load tries again.
    }
  }
  FillListView();
  // Selects the last new block's row; otherwise the row that was current before.
  if (!created.isEmpty()) {
    SelectListRow(RecordOf(created.last())->RecNr);
  } else if (currentRecNr >= 0) {
    SelectListRow(currentRecNr);
  }
  // Removes the drag rectangle from the grid.
  pbxWeek_->HideSelection();
  UpdateActions();
}

void TfrmMain::ShowOverlapConflict(const TActieRec& rec) {
  auto abbrev = [](const TStamObjPtr& item) { return item ? item->Afkorting : QString(); };
  Dialogs().Warning(kTitle, Tr("Conflict: overlappende perioden") + "\n" + abbrev(rec.Klant) +
                                "/" + abbrev(rec.Activiteit) + "/" + abbrev(rec.Product) + ": " +
                                DateText(rec.Start) + " " + FormatMoment("h:nn", rec.Start) +
                                "-" + FormatMoment("h:nn", rec.Stop));
}

void TfrmMain::EditBlock(TXAction* block) {
  TActieRec* rec = RecordOf(block);
  // No record (including a null block) or a blocked week: nothing happens.
  if (WeekBlocked() || !rec) return;
  TMainObj& m = MainObj();
  // The rectangle is reset from the stored period before the dialog, so the dialog starts from the
  // record and not from the block's last position.
  const int column = TMainObj::DayColumn(rec->Start);
  block->ActionRect = {column, m.TimeToRow(false, rec->Start), column,
                       m.TimeToRow(true, rec->Stop)};
  // The planner is disabled while the dialog is open.
  pbxWeek_->setEnabled(false);
  const bool ok = frmProject_->EditBlock(block, pbxWeek_);
  pbxWeek_->setEnabled(true);
  if (ok) {
    frmProject_->FillRecord(*rec, block->ActionRect);
    ComposeBlock(block);
    // Stores the whole record with the period of the rectangle; the block moves there
    // unless that overlaps another block.
    pbxWeek_->EditAction(block);
    CalcTotals();
    // Master data changed: the lists reload 500 ms later through tmrUpdateStamLists_.
    if (frmProject_->MasterDataChanged()) tmrUpdateStamLists_->start();
  }
  // The list is refilled and the row selected again even when the dialog was cancelled.
  FillListView();
  SelectListRow(rec->RecNr);
}

// --- Insert, delete ----------------------------------------------------------------------

void TfrmMain::Insert(bool firstInsert) {
  if (WeekBlocked()) return;
  // firstInsert_ holds the variant only while ProposeInsert runs; it is reset to true afterwards.
  firstInsert_ = firstInsert;
  TXRect rect;
  // Works from the week list, the right-click moment (0 when none), the current moment and the
  // insert settings. A proposed rectangle goes through the same path as a drag, with insert false.
  if (ProposeInsert(weekList_, MainObj(), firstInsert_, rightClickMoment_, NowMoment(),
                    ReadInsertSettings(ProgramIni()), rect)) {
    EndDragSelection(rect, false);
  }
  firstInsert_ = true;
  CalcTotals();
  // The right-click position is used once.
  rightClickMoment_ = 0;
  rightClickPos_ = QPoint(-1, -1);
}

void TfrmMain::DeleteSelected() {
  if (WeekBlocked() || selection_.isEmpty()) return;
  // Asks only with the WarnDelete preference; the default answer is no.
  if (prefs_.WarnDelete && !AskYesNo(Tr("Actie(s) wissen?"), false)) return;
  // A copy, because OnDeleteAction removes each block from selection_ while the loop runs. Blocks
  // are deleted from last to first.
  const QList<TXAction*> blocks = selection_;
  for (int i = blocks.size() - 1; i >= 0; --i) pbxWeek_->DeleteAction(blocks[i]);
  selection_.clear();
  CalcTotals();
  UpdateActions();
}

void TfrmMain::DeleteWholeWeek() {
  if (WeekBlocked()) return;
  // The whole week is always confirmed; the default answer is no.
  if (!AskYesNo(Tr("Wilt u de hele week wissen?"), false)) return;
  // A snapshot, because each delete changes the planner's own list.
  const TXActionList blocks = pbxWeek_->Actions();
  for (int i = blocks.size() - 1; i >= 0; --i) pbxWeek_->DeleteAction(blocks[i]);
  FillListView();
  CalcTotals();
  UpdateActions();
}

// --- clipboard ---------------------------------------------------------------------------

void TfrmMain::Copy(bool add) {
  // When a line edit has focus, the command acts on its text and not on blocks.
  if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
    edit->copy();
    return;
  }
  if (selection_.isEmpty()) return;
  // add false replaces the clipboard; add true appends to it. Copying works in a blocked week too.
  if (!add) clipboard_.Clear();
  for (TXAction* block : selection_) {
    if (TActieRec* rec = RecordOf(block)) {
      auto copy = std::make_unique<TActieRec>();
      copy->Assign(*rec);
      // The copies are never taken for stored rows.
      copy->RecNr = 0;
      clipboard_.Add(std::move(copy));
    }
  }
}

void TfrmMain::Cut(bool add) {
  if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
    edit->cut();
    return;
  }
  if (WeekBlocked() || selection_.isEmpty()) return;
  // Cut is Copy followed by deleting the selected blocks through the planner, so the table rows go
  // as well.
  Copy(add);
  const QList<TXAction*> blocks = selection_;
  for (int i = blocks.size() - 1; i >= 0; --i) pbxWeek_->DeleteAction(blocks[i]);
  selection_.clear();
  CalcTotals();
  FillListView();
  UpdateActions();
}

void TfrmMain::Paste() {
  if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
    edit->paste();
    return;
  }
  if (WeekBlocked() || clipboard_.IsEmpty() || !DmDBase()) return;
  // The pasted records belong to the week shown, so to the employee shown: every item must
  // be one that employee may book on.
  const TStamObjPtr shown = StamMedewerkers().FindById(CurrentMedewerker().ID);
  // All items are checked before any is added, so one refused item cancels the whole paste.
  for (int i = 0; i < clipboard_.Count(); ++i) {
    const QString refused = NotBookableText(*clipboard_[i]);
    if (!refused.isEmpty()) {
      Dialogs().Warning(kTitle, refused);
      return;
    }
  }
  TMainObj& m = MainObj();
  // A single record that overlaps can be dragged to a free place. With several records, the ones
  // that overlap are skipped with a warning.
  const bool single = clipboard_.Count() == 1;
  bool failed = false;
  for (int i = 0; i < clipboard_.Count(); ++i) {
    auto rec = std::make_unique<TActieRec>();
    rec->Assign(*clipboard_[i]);
    rec->RecNr = 0;
    // Without the shown employee in the list, the record keeps its own employee.
    if (shown) rec->Medewerker = shown;
    const int column = TMainObj::DayColumn(rec->Start);
    const TXRect rect{column, m.TimeToRow(false, rec->Start), column,
                      m.TimeToRow(true, rec->Stop)};
    // The same weekday and slot in the week shown.
    rec->Start = m.CellToDateTime(rect.Top, column);
    rec->Stop = m.CellToDateTime(rect.Bottom + 1, column);
    // Not on the grid yet, so that its cells decide whether it overlaps.
    auto* block = new TXAction;
    block->ActionRect = rect;
    block->ActionObj = rec.get();
    const bool overlaps = pbxWeek_->OverlapsOther(block);
    if (overlaps && !single) {
      ShowOverlapConflict(*rec);
      // The record is freed at the end of the iteration, since the week list never took it.
      delete block;
      continue;
    }
    TActieRec* added = rec.get();
    weekList_.Add(std::move(rec));
    // An overlapping block is stored only when it is dropped on a free place.
    deferStore_ = overlaps;
    pbxWeek_->AddAction(block);
    deferStore_ = false;
    block->show();
    // A refused store is reported and its block removed. The forced reload at the end brings the
    // planner, list and totals back to the table.
    if (!overlaps && added->RecNr == 0 && !added->LastWriteText.isEmpty()) {
      Dialogs().Warning(kTitle, added->LastWriteText);
      pbxWeek_->DeleteAction(block);
      failed = true;
      continue;
    }
    ComposeBlock(block);
    pbxWeek_->SelectAction(block);
    // The drop goes through OnEditAction, which stores the record on its free place.
    if (overlaps) {
      // The user drops it on a free place; a refused or cancelled drop deletes it.
      pbxWeek_->SetPendingCopy(block);
      pbxWeek_->StartDragging(block);
    }
  }
  if (failed) LoadWeek(true);
  CalcTotals();
  FillListView();
  UpdateActions();
}

QString TfrmMain::StoreRefusal(const TActieRec& rec, double start, double stop) {
  // A blocked day is tested first; only after that is the table searched for a stored block that
  // overlaps.
  if (IsDayBlocked(ProgramIni(), start))
    return SafeFormat(Tr("Het tijdblok %s ligt in een geblokkeerde week en is niet opgeslagen."),
                      {DateText(start) + " " + FormatMoment("h:nn", start) + "-" +
                       FormatMoment("h:nn", stop)});
  TdmDBase* dm = DmDBase();
  // Without a database only the blocked test applies.
  if (!dm) return QString();
  const int other = rec.StoredOverlap(dm->tblUren, start, stop);
  // StoredOverlap returns 0 when no stored block overlaps.
  if (other == 0) return QString();
  return Tr("Conflict: overlappende perioden") + "\n" + DateText(start) + " " +
         FormatMoment("h:nn", start) + "-" + FormatMoment("h:nn", stop) + "\n" +
         Tr("Het tijdblok is niet opgeslagen.");
}

void TfrmMain::ReloadWeekLater() {
  // A zero-time single shot runs after the current handler returns. The planbox then finishes with
  // the block it reported before LoadWeek clears the blocks.
  QTimer::singleShot(0, this, [this] {
    LoadWeek(true);
    FillListView();
  });
}

void TfrmMain::SelectAll() {
  selection_.clear();
  // Every block is selected and composed with the selected look; the list row stays where it is.
  for (TXAction* b : pbxWeek_->Actions()) {
    selection_ << b;
    ComposeBlock(b);
  }
  UpdateActions();
}

// --- zoom --------------------------------------------------------------------------------

void TfrmMain::ZoomIn() {
  // The next zoom level; both action captions show the new level, and FitPlanner applies it.
  zoom_ = ZoomedIn(zoom_);
  actions_["actZoomIn"]->setText(ZoomInCaption(zoom_));
  actions_["actZoomuit"]->setText(ZoomOutCaption(zoom_));
  FitPlanner();
}

void TfrmMain::ZoomOut() {
  zoom_ = ZoomedOut(zoom_);
  actions_["actZoomIn"]->setText(ZoomInCaption(zoom_));
  actions_["actZoomuit"]->setText(ZoomOutCaption(zoom_));
  FitPlanner();
}

void TfrmMain::FitPlanner() {
  TXPlanbox* p = pbxWeek_;
  int width, height;
  // Week overview: the whole grid, less its headings, is fitted into the viewport. Otherwise only
  // the work-period columns and rows are fitted. Example: Left 1 and Right 6 fit 5 columns.
  if (actions_["actWeekoverzicht"]->isChecked()) {
    width = FitCellSize(p->viewport()->width() - TXPlanbox::kHeadingWidth, p->ColCount(), zoom_,
                        p->DefaultColWidth());
    height = FitCellSize(p->viewport()->height() - TXPlanbox::kHeadingHeight, p->RowCount(),
                         zoom_, p->DefaultRowHeight());
  } else {
    const TXRect& alt = p->AltColorRect();
    width = FitCellSize(p->width() - 54, alt.Right - alt.Left, zoom_, p->DefaultColWidth());
    height = FitCellSize(p->height() - 46, alt.Bottom - alt.Top, zoom_, p->DefaultRowHeight());
  }
  p->SetDefaultColWidth(width);
  p->SetDefaultRowHeight(height);
  // Blocks are redrawn for the new cell sizes, then the work period is scrolled into view.
  p->RedrawActions();
  p->CenterWorkPeriod();
}

void TfrmMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // Before the first activation there is no planner to fit yet.
  if (activated_) FitPlanner();
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
  // The mouse wheel scrolls nothing.
  if (event->type() == QEvent::Wheel) return true;
  return QMainWindow::eventFilter(watched, event);
}

// --- list view ---------------------------------------------------------------------------

void TfrmMain::FillListView() {
  // syncingList_ keeps the row changes during clear and refill from selecting planner blocks. Each
  // record in the week list gets a row, including records without a block.
  syncingList_ = true;
  lvUren_->clear();
  for (int i = 0; i < weekList_.Count(); ++i) {
    const TActieRec* rec = weekList_[i];
    auto* item = new QTreeWidgetItem(ListTexts(*rec));
    item->setData(0, kRecNrRole, rec->RecNr);
    lvUren_->addTopLevelItem(item);
  }
  syncingList_ = false;
  SortListView(sortColumn_);
}

void TfrmMain::SortListView(int column) {
  syncingList_ = true;
  // The current row is remembered by record number, since the items are taken out and put back.
  const int current = lvUren_->currentItem() ? lvUren_->currentItem()->data(0, kRecNrRole).toInt()
                                             : -1;
  QList<QTreeWidgetItem*> items;
  while (lvUren_->topLevelItemCount() > 0) items << lvUren_->takeTopLevelItem(0);
  auto key = [column](const QTreeWidgetItem* item) {
    // Date column: the date's sort key plus the start time text. The zero-padded "hh:nn" puts rows
    // of the same day in order of their start.
    if (column == 0) return TMainObj::DateStrToSortKey(item->text(0)) + item->text(1);
    return item->text(column);
  };
  // Stable: rows with equal keys keep their present order.
  std::stable_sort(items.begin(), items.end(), [&key](auto* a, auto* b) {
    return key(a).compare(key(b), Qt::CaseInsensitive) < 0;
  });
  lvUren_->addTopLevelItems(items);
  syncingList_ = false;
  // The previously current row is made current again, still without selecting a planner block.
  if (current >= 0) {
    syncingList_ = true;
    SelectListRow(current);
    syncingList_ = false;
  }
}

QTreeWidgetItem* TfrmMain::ListRowOf(int recNr) const {
  for (int i = 0; i < lvUren_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = lvUren_->topLevelItem(i);
    // Returns the first row whose record number matches.
    if (item->data(0, kRecNrRole).toInt() == recNr) return item;
  }
  return nullptr;
}

void TfrmMain::UpdateListRow(TXAction* block) {
  const TActieRec* rec = RecordOf(block);
  if (!rec) return;
  QTreeWidgetItem* item = ListRowOf(rec->RecNr);
  // A record without a row is left alone; FillListView adds rows.
  if (!item) return;
  const QStringList texts = ListTexts(*rec);
  for (int i = 0; i < texts.size(); ++i) item->setText(i, texts[i]);
}

void TfrmMain::RemoveListRow(int recNr) {
  // Deleting the item removes it from the tree; a missing row gives nullptr, and deleting that
  // does nothing.
  delete ListRowOf(recNr);
}

void TfrmMain::SelectListRow(int recNr) {
  if (QTreeWidgetItem* item = ListRowOf(recNr)) {
    // Restores the earlier value, not false, so a caller that had set it keeps it set.
    const bool was = syncingList_;
    syncingList_ = true;
    lvUren_->setCurrentItem(item);
    syncingList_ = was;
  }
}

// --- developer's key ---------------------------------------------------------------------

void TfrmMain::DiagnosticDump() {
  // Nothing happens without a database. The file names are appended to the folder as they stand,
  // so ProgramFolder must end in a separator.
  if (!DmDBase()) return;
  // The five main master data lists as text in the program folder, then the meta table.
  const QString folder = Paths().ProgramFolder;
  StamMedewerkers().SaveToFile(folder + "lstMedew.tmp");
  StamKlanten().SaveToFile(folder + "lstKlant.tmp");
  StamActiviteiten().SaveToFile(folder + "lstAct.tmp");
  StamProducten().SaveToFile(folder + "lstProd.tmp");
  StamAfdelingen().SaveToFile(folder + "lstAfd.tmp");
  DmDBase()->ShowMetaBrowser();
}

// --- idle update -------------------------------------------------------------------------

void TfrmMain::UpdateActions() {
  const bool blocked = WeekBlocked();
  // Delete needs a selection and edit needs the planner's selected block; a blocked week turns
  // both off.
  actions_["actWissen"]->setEnabled(!selection_.isEmpty() && !blocked);
  actions_["actWijzigen"]->setEnabled(pbxWeek_->SelectedAction() != nullptr && !blocked);
  // List mode counts as on when the list is visible or the planner is hidden.
  actions_["actListView"]->setChecked(lvUren_->isVisible() || !pnlPlanner_->isVisible());
}

}  // namespace hb
