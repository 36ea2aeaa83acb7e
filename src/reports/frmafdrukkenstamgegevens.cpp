/*
 * Builds the master data print window: one check box per kind from StamReportKinds, each wired to
 * UpdateButtons, plus Preview, OK and Cancel. Each showing refreshes the captions and visibility
 * from each kind's field and clears the checks, so CheckedKinds reads only what the user ticked
 * this time. Preview and OK both accept the dialog after setting preview_, which the caller reads
 * once exec returns.
 */
#include "reports/frmafdrukkenstamgegevens.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/flexfields.h"
#include "reports/stamreport.h"

namespace hb {

namespace {

// Object names per kind; any kind not listed, the employee kind included, falls to chkMedewerkers.
const char* BoxName(TStamType kind) {
  switch (kind) {
    case stKlant:
      return "chkKlanten";
    case stActiviteit:
      return "chkActiviteiten";
    case stProduct:
      return "chkProducten";
    case stAfdeling:
      return "chkAfdelingen";
    default:
      return "chkMedewerkers";
  }
}

}  // namespace

TfrmAfdrukkenStamgegevens::TfrmAfdrukkenStamgegevens(QWidget* parent) : QDialog(parent) {
  setObjectName("frmAfdrukkenStamgegevens");
  setWindowTitle(tr("Afdrukken stamgegevens"));
  auto* group = new QGroupBox(tr("Categorieën:"), this);
  auto* groupLayout = new QVBoxLayout(group);
  for (TStamType kind : StamReportKinds()) {
    auto* box = new QCheckBox(group);
    box->setObjectName(BoxName(kind));
    groupLayout->addWidget(box);
    // boxes_ keeps the order of StamReportKinds, and both CheckedKinds and CheckBox walk it in
    // that order.
    boxes_.append({kind, box});
    connect(box, &QCheckBox::toggled, this, &TfrmAfdrukkenStamgegevens::UpdateButtons);
  }
  groupLayout->addStretch();

  btnPreview_ = new QPushButton(tr("Voorbeeld"), this);
  btnPreview_->setObjectName("btnPreview");
  btnPreview_->setToolTip(tr("Voorbeeld op scherm"));
  btnPreview_->setAutoDefault(false);
  btnOK_ = new QPushButton(tr("OK"), this);
  btnOK_->setObjectName("btnOK");
  btnOK_->setDefault(true);
  btnCancel_ = new QPushButton(tr("Annuleren"), this);
  btnCancel_->setObjectName("btnCancel");
  btnCancel_->setAutoDefault(false);
  connect(btnPreview_, &QPushButton::clicked, this, [this] {
    // preview_ is set before accept, so it is already current when exec returns.
    preview_ = true;
    accept();
  });
  connect(btnOK_, &QPushButton::clicked, this, [this] {
    preview_ = false;
    accept();
  });
  connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(btnPreview_);
  buttons->addWidget(btnOK_);
  buttons->addWidget(btnCancel_);
  buttons->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(group, 1);
  layout->addLayout(buttons);
  setMinimumWidth(340);
}

// Linear search over boxes_; returns nullptr for a kind that has no box.
QCheckBox* TfrmAfdrukkenStamgegevens::CheckBox(TStamType kind) const {
  for (const auto& [k, box] : boxes_)
    if (k == kind) return box;
  return nullptr;
}

QList<TStamType> TfrmAfdrukkenStamgegevens::CheckedKinds() const {
  QList<TStamType> kinds;
  for (const auto& [kind, box] : boxes_)
    if (!box->isHidden() && box->isChecked()) kinds.append(kind);
  return kinds;
}

void TfrmAfdrukkenStamgegevens::showEvent(QShowEvent* event) {
  // Fields may have been renamed or switched off since the last showing.
  for (const auto& [kind, box] : boxes_) {
    const TFlexField& field = StamReportField(kind);
    box->setChecked(false);
    box->setText(field.Caption);
    box->setVisible(field.InUse);
  }
  preview_ = false;
  // Runs after the unchecks, so Preview and OK start every showing disabled.
  UpdateButtons();
  adjustSize();
  QDialog::showEvent(event);
}

void TfrmAfdrukkenStamgegevens::UpdateButtons() {
  const bool any = !CheckedKinds().isEmpty();
  btnPreview_->setEnabled(any);
  btnOK_->setEnabled(any);
}

}  // namespace hb
