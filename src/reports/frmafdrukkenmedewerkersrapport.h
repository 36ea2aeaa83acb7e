// The employee balance window "Afdrukken medewerkers-saldo": whose hours (the user range of
// the logged-in employee), per employee or per week, a period of whole weeks with its week
// numbers and four period buttons, the report font; "Scherm" shows the report, "Afdrukken"
// prints it and closes the window.
//
//   auto* frm = new TfrmAfdrukkenMedewerkersRapport(mainWindow);   // kept for the run
//   frm->exec();
//
// The period is set at the first showing only (week 1 of this year up to last week); later
// showings keep what the user chose. The dates always cover whole weeks: a date typed or
// picked moves to the Monday (from) or Sunday (to) of its week once its edit is done.
#pragma once

#include <QDate>
#include <QDialog>
#include <QFont>

#include "reports/medewerkersrapport.h"

class QButtonGroup;
class QDateEdit;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace hb {

class TfrmAfdrukkenMedewerkersRapport : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmAfdrukkenMedewerkersRapport(QWidget* parent = nullptr);
  ~TfrmAfdrukkenMedewerkersRapport() override;

  // The day the period rules count from (tests); the current date by default.
  void SetToday(const QDate& today) { today_ = today; }
  QDate Today() const { return today_.isValid() ? today_ : QDate::currentDate(); }

  TBalancePeriod Period() const;
  void SetPeriod(const TBalancePeriod& period);
  // The settings of a run from the controls.
  TBalanceSettings Settings(bool preview) const;
  const QFont& ReportFont() const { return font_; }

  // The buttons' actions.
  void ApplyPreset(TBalancePreset preset);
  void ChooseFont();
  void RunReport(bool preview);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Rule of every change: whole weeks, week labels, the type group, the run buttons.
  void Update();
  void SetBusy(bool busy);
  void ShowProgress(int minimum, int position, const QString& caption, int maximum);
  void FillUserRanges();

  QGroupBox* radgrpMedewerkers_;
  QButtonGroup* userRange_;
  QGroupBox* radgrpType_;
  QButtonGroup* type_;
  QDateEdit* edtVanafDatum_;
  QDateEdit* edtTotDatum_;
  QLabel* lblVanafWeek_;
  QLabel* lblTotWeek_;
  QPushButton* btnLettertype_;
  QPushButton* btnPreview_;
  QPushButton* btnAfdrukken_;
  QPushButton* btnSluiten_;
  QProgressBar* gaugeTmpDB_;
  QLabel* lblProgress_;
  QFont font_;
  QDate today_;
  bool activated_ = false;
  bool updating_ = false;
};

}  // namespace hb
