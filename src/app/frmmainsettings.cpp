// The main window and the program settings: opening the settings window for an
// administrator, and rebuilding what depends on the settings once it is closed.
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QMenu>

#include "app/frmmain.h"
#include "app/frmproject.h"
#include "data/dmdbase.h"
#include "data/flexfields.h"
#include "data/stamlists.h"
#include "platform/inifile.h"
#include "support/frmprogrammainstellingen.h"
#include "support/persinstellingen.h"
#include "util/pathcontext.h"

namespace hb {

namespace {

QString Tr(const char* text) {
  return QCoreApplication::translate("TfrmMain", text);
}

}  // namespace

void TfrmMain::EnableProgramSettings() {
  const bool allowed = MayEditProgramSettings();
  for (QAction* action : menus_["mnuProgrammaInstellingen"]->actions()) action->setEnabled(allowed);
}

void TfrmMain::ShowProgramSettings(int page) {
  if (!MayEditProgramSettings()) return;
  if (!frmProgrammaInstellingen_) {
    frmProgrammaInstellingen_ = new TfrmProgrammaInstellingen(ProgramIni(), this);
  }
  frmProgrammaInstellingen_->SetStartPage(page);
  frmProgrammaInstellingen_->exec();
  ProgramSettingsClosed();
}

void TfrmMain::ProgramSettingsClosed() {
  // The master data window and the file maintenance window are discarded here, so that
  // their next use builds them from the new field set-up.
  frmProject_->FormCreate();
  SetupListColumns();
  ShowTotalsExclusions();
  if (DmDBase()) SelectEmployee(LoginMedewerker().Naam);
  FillListView();
}

void TfrmMain::ShowTotalsExclusions() {
  const struct {
    QCheckBox* box;
    TFlexField& field;
    const char* key;
  } exclusions[] = {{chkTotalExclVoorlopig_, FlexFldVoorlopig(), "ExclVoorl"},
                    {chkTotalExclOverhead_, FlexFldOverhead(), "ExclOverhead"}};
  for (const auto& x : exclusions) {
    x.box->setVisible(x.field.InUse);
    if (x.field.InUse) {
      x.box->setText(Tr("excl. %1").arg(x.field.Caption));
      x.box->setChecked(prefs_.Ini().ReadBool("Totals", x.key, false));
    } else {
      x.box->setChecked(false);
    }
  }
  CalcTotals();
}

}  // namespace hb
