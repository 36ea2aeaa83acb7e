// The master data print window "Afdrukken stamgegevens": a check box per master data kind
// whose field is in use, Preview, OK and Cancel.
//
//   TfrmAfdrukkenStamgegevens frm(mainWindow);
//   if (frm.exec() == QDialog::Accepted) PrintStamgegevens(frm.CheckedKinds(), frm.Preview());
//
// Every showing starts with all boxes unchecked, captioned with the fields' descriptions;
// Preview and OK are enabled while at least one box is checked. Both close the window with
// OK; Preview() tells which of the two it was.
#pragma once

#include <QDialog>
#include <QList>

#include "data/stamtypes.h"

class QCheckBox;
class QPushButton;

namespace hb {

class TfrmAfdrukkenStamgegevens : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmAfdrukkenStamgegevens(QWidget* parent = nullptr);

  // The checked kinds, in print order.
  QList<TStamType> CheckedKinds() const;
  bool Preview() const { return preview_; }

  QCheckBox* CheckBox(TStamType kind) const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void UpdateButtons();

  QList<QPair<TStamType, QCheckBox*>> boxes_;
  QPushButton* btnPreview_;
  QPushButton* btnOK_;
  QPushButton* btnCancel_;
  bool preview_ = false;
};

}  // namespace hb
