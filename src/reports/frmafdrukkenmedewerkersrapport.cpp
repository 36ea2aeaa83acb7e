/*
 * A dialog that gathers the settings of an employee balance report (which employees, per employee
 * or per week, a period of whole weeks and a font) and runs it for screen or printer. Update is
 * the hub: each change of date, preset, employee choice or type calls it to snap the period to
 * week edges, refresh the week labels, lock the type choice for one's own hours and enable the run
 * buttons only when every choice is made. The updating_ flag keeps the date handlers and Update
 * quiet while the code itself sets the dates. RunReport hooks a progress handler into the database
 * module for one run and unhooks it after.
 */
#include "reports/frmafdrukkenmedewerkersrapport.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "data/dmdbase.h"
#include "data/expfuncs.h"
#include "data/stamtables.h"
#include "platform/dialogservice.h"
#include "reports/printtable.h"
#include "reports/userrange.h"
#include "util/calendarfuncs.h"

namespace hb {

TfrmAfdrukkenMedewerkersRapport::TfrmAfdrukkenMedewerkersRapport(QWidget* parent)
    : QDialog(parent), font_("Arial") {
  setObjectName("frmAfdrukkenMedewerkersRapport");
  setWindowTitle(tr("Afdrukken medewerkers-saldo"));
  font_.setPointSize(8);

  radgrpMedewerkers_ = new QGroupBox(tr("M&edewerkers"), this);
  radgrpMedewerkers_->setObjectName("radgrpMedewerkers");
  // Left without buttons here; FillUserRanges fills it on each showing.
  new QVBoxLayout(radgrpMedewerkers_);
  userRange_ = new QButtonGroup(this);
  connect(userRange_, &QButtonGroup::idClicked, this, [this] { Update(); });

  radgrpType_ = new QGroupBox(tr("&Type Rapport"), this);
  radgrpType_->setObjectName("radgrpType");
  auto* typeLayout = new QVBoxLayout(radgrpType_);
  type_ = new QButtonGroup(this);
  // Button ids 0 and 1; Settings takes id 1 as PerWeek and anything else as PerEmployee.
  const char* types[] = {QT_TR_NOOP("per medewerker"), QT_TR_NOOP("per week")};
  for (int i = 0; i < 2; ++i) {
    auto* radio = new QRadioButton(tr(types[i]), radgrpType_);
    radio->setObjectName(i == 0 ? "radPerMedewerker" : "radPerWeek");
    type_->addButton(radio, i);
    typeLayout->addWidget(radio);
  }
  type_->button(0)->setChecked(true);
  typeLayout->addStretch();
  connect(type_, &QButtonGroup::idClicked, this, [this] { Update(); });

  auto* periode = new QGroupBox(tr(" &Periode: "), this);
  periode->setObjectName("grpPeriode");
  auto makeDate = [this, periode](const char* name) {
    auto* edit = new QDateEdit(periode);
    edit->setObjectName(name);
    edit->setDisplayFormat("dd-MM-yyyy");
    edit->setCalendarPopup(true);
    edit->calendarWidget()->setFirstDayOfWeek(Qt::Monday);
    // A typed date moves to its week's edge once the edit is done, not on every digit.
    connect(edit, &QDateEdit::editingFinished, this, [this] { Update(); });
    // Queued, so Update runs once the click has been handled and snaps the date the edit took from
    // it.
    connect(edit->calendarWidget(), &QCalendarWidget::clicked, this, [this] {
      QMetaObject::invokeMethod(
          this, [this] { Update(); }, Qt::QueuedConnection);
    });
    // While a date is typed the week labels follow the raw date; under updating_ they are left to
    // Update, which writes them from the snapped dates.
    connect(edit, &QDateEdit::dateChanged, this, [this] {
      if (!updating_) {
        lblVanafWeek_->setText(WeekText(DateToMoment(edtVanafDatum_->date())));
        lblTotWeek_->setText(WeekText(DateToMoment(edtTotDatum_->date())));
      }
    });
    return edit;
  };
  auto makeWeek = [periode](const char* name) {
    auto* label = new QLabel(periode);
    label->setObjectName(name);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));  // navy
    label->setPalette(palette);
    // Wide enough for the widest week text in bold, so the layout does not shift as the text
    // changes.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance("0000 / 00") + 8);
    return label;
  };
  auto* lblVanaf = new QLabel(tr("Vanaf datum:"), periode);
  auto* lblTot = new QLabel(tr("Tot datum:"), periode);
  edtVanafDatum_ = makeDate("edtVanafDatum");
  edtTotDatum_ = makeDate("edtTotDatum");
  lblVanaf->setBuddy(edtVanafDatum_);
  lblTot->setBuddy(edtTotDatum_);
  lblVanafWeek_ = makeWeek("lblVanafWeek");
  lblTotWeek_ = makeWeek("lblTotWeek");
  auto presetButton = [this, periode](const char* name, const QString& text,
                                      TBalancePreset preset) {
    auto* button = new QPushButton(text, periode);
    button->setObjectName(name);
    // Not auto-default, so Enter keeps going to the Scherm button set as default below.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, preset] { ApplyPreset(preset); });
    return button;
  };
  auto* periodLayout = new QGridLayout(periode);
  periodLayout->addWidget(lblVanaf, 0, 0);
  periodLayout->addWidget(edtVanafDatum_, 0, 1);
  periodLayout->addWidget(lblVanafWeek_, 0, 2);
  periodLayout->addWidget(lblTot, 1, 0);
  periodLayout->addWidget(edtTotDatum_, 1, 1);
  periodLayout->addWidget(lblTotWeek_, 1, 2);
  periodLayout->addWidget(
      presetButton("btnAfgelopenWeek", tr("afgelopen &week"), TBalancePreset::LastWeek), 0, 3);
  periodLayout->addWidget(
      presetButton("btnAfgelopenKwartaal", tr("afgelopen &kwartaal"), TBalancePreset::LastQuarter),
      0, 4);
  periodLayout->addWidget(
      presetButton("btnAfgelopenHalfjaar", tr("afgelopen &halfjaar"), TBalancePreset::LastHalfYear),
      1, 3);
  periodLayout->addWidget(presetButton("btnDitJaar", tr("dit &jaar"), TBalancePreset::ThisYear), 1,
                          4);
  // The week labels' column takes the spare width.
  periodLayout->setColumnStretch(2, 1);

  btnLettertype_ = new QPushButton(tr("&Lettertype..."), this);
  btnLettertype_->setObjectName("btnLettertype");
  btnLettertype_->setAutoDefault(false);
  connect(btnLettertype_, &QPushButton::clicked, this, [this] { ChooseFont(); });

  btnPreview_ = new QPushButton(tr("S&cherm"), this);
  btnPreview_->setObjectName("btnPreview");
  btnPreview_->setDefault(true);
  btnAfdrukken_ = new QPushButton(tr("&Afdrukken"), this);
  btnAfdrukken_->setObjectName("btnAfdrukken");
  btnAfdrukken_->setAutoDefault(false);
  btnSluiten_ = new QPushButton(tr("&Sluiten"), this);
  btnSluiten_->setObjectName("btnSluiten");
  btnSluiten_->setAutoDefault(false);
  connect(btnPreview_, &QPushButton::clicked, this, [this] { RunReport(true); });
  connect(btnAfdrukken_, &QPushButton::clicked, this, [this] { RunReport(false); });
  connect(btnSluiten_, &QPushButton::clicked, this, &QDialog::reject);

  gaugeTmpDB_ = new QProgressBar(this);
  gaugeTmpDB_->setObjectName("gaugeTmpDB");
  // The gauge and its label stay hidden until SetBusy(true) swaps them in.
  gaugeTmpDB_->hide();
  lblProgress_ = new QLabel(this);
  lblProgress_->setObjectName("lblProgress");
  lblProgress_->hide();

  auto* choices = new QHBoxLayout;
  choices->addWidget(radgrpMedewerkers_, 1);
  choices->addWidget(radgrpType_, 1);
  auto* progress = new QHBoxLayout;
  progress->addWidget(lblProgress_);
  progress->addWidget(gaugeTmpDB_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnLettertype_);
  buttons->addStretch();
  buttons->addWidget(btnPreview_);
  buttons->addWidget(btnAfdrukken_);
  buttons->addWidget(btnSluiten_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choices);
  layout->addWidget(periode);
  layout->addLayout(progress);
  layout->addLayout(buttons);
}

TfrmAfdrukkenMedewerkersRapport::~TfrmAfdrukkenMedewerkersRapport() {
  // The handler is keyed by this dialog, so it is removed in case the dialog goes away during a
  // run.
  if (TdmDBase* dm = DmDBase()) dm->RemoveProgressHandler(this);
}

TBalancePeriod TfrmAfdrukkenMedewerkersRapport::Period() const {
  // The edits' dates as they stand; only Update snaps them to week edges.
  return {edtVanafDatum_->date(), edtTotDatum_->date()};
}

void TfrmAfdrukkenMedewerkersRapport::SetPeriod(const TBalancePeriod& period) {
  // Both dates change under updating_, so the dateChanged handlers stay quiet and the one Update
  // after sees both new dates together.
  updating_ = true;
  edtVanafDatum_->setDate(period.From);
  edtTotDatum_->setDate(period.To);
  updating_ = false;
  Update();
}

TBalanceSettings TfrmAfdrukkenMedewerkersRapport::Settings(bool preview) const {
  TBalanceSettings s;
  s.Period = Period();
  // checkedId is -1 when no employee choice is checked; that becomes the first choice, 0.
  s.UserRange = std::max(0, userRange_->checkedId());
  s.Type = type_->checkedId() == 1 ? TBalanceType::PerWeek : TBalanceType::PerEmployee;
  s.FontName = font_.family();
  s.FontSize = font_.pointSize() > 0 ? font_.pointSize() : 8;
  s.Preview = preview;
  return s;
}

void TfrmAfdrukkenMedewerkersRapport::FillUserRanges() {
  // Old buttons are removed from the group and deleted; buttons() hands back a copy, so the loop
  // may change the group.
  for (QAbstractButton* button : userRange_->buttons()) {
    userRange_->removeButton(button);
    delete button;
  }
  const QStringList choices = UserRangeChoices();
  for (int i = 0; i < choices.size(); ++i) {
    auto* radio = new QRadioButton(choices[i], radgrpMedewerkers_);
    radio->setObjectName(QString("radMedewerkers%1").arg(i));
    userRange_->addButton(radio, i);
    radgrpMedewerkers_->layout()->addWidget(radio);
    radio->show();  // made while the window is being shown: not shown with it
  }
  // The first entry on every showing: the list may differ from the last one.
  if (QAbstractButton* first = userRange_->button(0)) first->setChecked(true);
}

void TfrmAfdrukkenMedewerkersRapport::showEvent(QShowEvent* event) {
  FillUserRanges();
  // Only the first showing gets the default period; later showings keep the user's dates and only
  // snap them again.
  if (!activated_) {
    activated_ = true;
    SetPeriod(DefaultBalancePeriod(Today()));
  } else {
    Update();
  }
  QDialog::showEvent(event);
}

void TfrmAfdrukkenMedewerkersRapport::Update() {
  if (updating_) return;
  updating_ = true;
  const TBalancePeriod snapped = SnapToWeeks(Period());
  // Dates are set only when snapping moved them, which avoids needless dateChanged signals.
  if (snapped.From != edtVanafDatum_->date()) edtVanafDatum_->setDate(snapped.From);
  if (snapped.To != edtTotDatum_->date()) edtTotDatum_->setDate(snapped.To);
  lblVanafWeek_->setText(WeekText(DateToMoment(snapped.From)));
  lblTotWeek_->setText(WeekText(DateToMoment(snapped.To)));
  // Only one's own hours: one employee, so the per-week view has nothing to compare.
  const bool own = userRange_->checkedId() <= 0;
  radgrpType_->setEnabled(!own);
  if (own) type_->button(0)->setChecked(true);
  // Both run buttons need a checked employee choice, a checked type and two valid snapped dates.
  const bool ready = userRange_->checkedId() >= 0 && type_->checkedId() >= 0 &&
                     snapped.From.isValid() && snapped.To.isValid();
  btnPreview_->setEnabled(ready);
  btnAfdrukken_->setEnabled(ready);
  updating_ = false;
}

void TfrmAfdrukkenMedewerkersRapport::ApplyPreset(TBalancePreset preset) {
  SetPeriod(PresetBalancePeriod(preset, Today()));
}

void TfrmAfdrukkenMedewerkersRapport::ChooseFont() {
  QFont font = font_;
  // The result is clamped to 6..14 points as well; a font without a point size (0 or less) is
  // kept, and Settings then uses 8.
  if (Dialogs().FontDialog(tr("Lettertype"), font, 6, 14)) {
    if (font.pointSize() > 14) font.setPointSize(14);
    if (font.pointSize() > 0 && font.pointSize() < 6) font.setPointSize(6);
    font_ = font;
  }
}

void TfrmAfdrukkenMedewerkersRapport::SetBusy(bool busy) {
  btnPreview_->setEnabled(!busy);
  btnAfdrukken_->setEnabled(!busy);
  btnSluiten_->setEnabled(!busy);
  // The font button gives way to the progress label and gauge while a run is busy.
  btnLettertype_->setVisible(!busy);
  gaugeTmpDB_->setVisible(busy);
  lblProgress_->setVisible(busy);
  if (!busy) lblProgress_->clear();
}

void TfrmAfdrukkenMedewerkersRapport::ShowProgress(int minimum, int position,
                                                   const QString& caption, int maximum) {
  lblProgress_->setText(caption);
  // (0, 0, "", 0) ends the display: an empty range would turn the gauge into a busy bar.
  if (maximum <= minimum) return;
  gaugeTmpDB_->setRange(minimum, maximum);
  gaugeTmpDB_->setValue(position);
}

void TfrmAfdrukkenMedewerkersRapport::RunReport(bool preview) {
  // Snaps the period first, so the check below sees whole-week dates.
  Update();
  TBalancePeriod period = Period();
  // ConfirmWholeWeeks gets the period as a variable; when it lets the run go ahead, SetPeriod puts
  // the period it holds back into the edits and runs Update.
  if (ConfirmWholeWeeks(period, Today())) {
    SetPeriod(period);
    THourglass hourglass;
    SetBusy(true);
    // Through self, the progress callbacks and the lines after the run reach the dialog only while
    // it still exists.
    QPointer<TfrmAfdrukkenMedewerkersRapport> self(this);
    if (TdmDBase* dm = DmDBase())
      dm->SetProgressHandler(
          [self](int minimum, int position, const QString& caption, int maximum) {
            if (self) self->ShowProgress(minimum, position, caption, maximum);
          },
          this);
    // The shared print table module when one exists; otherwise a private one that lives for this
    // run only.
    TdmPrintTable* shared = DmPrintTable();
    std::unique_ptr<TdmPrintTable> own;
    if (!shared) own = std::make_unique<TdmPrintTable>();
    TdmPrintTable& work = shared ? *shared : *own;
    // Record progress clears the caption and keeps the range at least 1, so a count of 0 does not
    // turn the gauge into a busy bar.
    RunBalanceReport(Settings(preview), work, [self](int position, int count) {
      if (!self) return;
      self->lblProgress_->clear();
      self->gaugeTmpDB_->setRange(0, std::max(1, count));
      self->gaugeTmpDB_->setValue(position);
    });
    // A dialog destroyed during the run is left alone: no unhooking through it and no widget
    // calls.
    if (!self) return;
    if (TdmDBase* dm = DmDBase()) dm->RemoveProgressHandler(this);
    SetBusy(false);
    Update();
  }
  // Printing ends the window's work, whether the period check let it run or not.
  if (!preview) accept();
}

}  // namespace hb
