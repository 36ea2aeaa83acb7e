// Data-aware edit controls: an edit, a memo, a check box and a radio group, each bound to one
// field of a dataset through a data source.
//
//   TDBEdit* edt = new TDBEdit(parent);
//   edt->SetDataSource(&dsStam);
//   edt->SetDataField("OBJECT");
//
// A control shows the field of the current record and follows the dataset: another record, a
// changed field, a new state. What the user types goes into the field when the control is
// left (or Enter pressed), and at the latest when the dataset posts. Typing in a browsing
// dataset asks the data source to edit (which it does only with AutoEdit); while the dataset
// cannot be edited the control is read-only, so nothing typed is lost or half-stored.
// Text fields show their value without trailing blanks and take at most the field's size.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>

#include "platform/datasource.h"

class QButtonGroup;
class QRadioButton;

namespace hb {

// The binding shared by the controls: the source, the field name, and the rules of when a
// control may write.
class TFieldDataLink : public QObject {
  Q_OBJECT

 public:
  explicit TFieldDataLink(QObject* parent = nullptr);

  TDataSource* DataSource() const { return source_; }
  void SetDataSource(TDataSource* source);
  QString FieldName() const { return fieldName_; }
  void SetFieldName(const QString& name);
  // The field on the current dataset; nullptr without a source, an open dataset or the field.
  TField* Field() const;
  // The dataset is in edit or insert state.
  bool Editing() const;
  // The control may take input: editing, or browsing with a source that edits by itself.
  bool CanEdit() const;
  // Called when the user changes the control: puts a browsing dataset into edit state when
  // the source allows it. True when the dataset now takes field writes.
  bool BeginChange();

 signals:
  // Show the field again (another record, a change, a new state, another field).
  void Reload();
  // The dataset posts: write pending input into the field now.
  void UpdateData();

 private:
  void Connect();

  QPointer<TDataSource> source_;
  QString fieldName_;
  QList<QMetaObject::Connection> connections_;
};

class TDBEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TDBEdit(QWidget* parent = nullptr);

  TFieldDataLink& Link() { return link_; }
  void SetDataSource(TDataSource* source) { link_.SetDataSource(source); }
  void SetDataField(const QString& name) { link_.SetFieldName(name); }
  // Writes what was typed into the field (when anything was typed and the dataset edits).
  void UpdateRecord();
  bool InputPending() const { return pending_; }

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Show();

  TFieldDataLink link_;
  bool pending_ = false;
  bool showing_ = false;
};

class TDBMemo : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit TDBMemo(QWidget* parent = nullptr);

  TFieldDataLink& Link() { return link_; }
  void SetDataSource(TDataSource* source) { link_.SetDataSource(source); }
  void SetDataField(const QString& name) { link_.SetFieldName(name); }
  void UpdateRecord();
  bool InputPending() const { return pending_; }

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Show();

  TFieldDataLink link_;
  bool pending_ = false;
  bool showing_ = false;
};

// A check box on a field: a boolean field directly, any other field through the texts
// ValueChecked / ValueUnchecked (default "T" / "F"; a value that is neither reads unchecked).
class TDBCheckBox : public QCheckBox {
  Q_OBJECT

 public:
  explicit TDBCheckBox(QWidget* parent = nullptr);

  TFieldDataLink& Link() { return link_; }
  void SetDataSource(TDataSource* source) { link_.SetDataSource(source); }
  void SetDataField(const QString& name) { link_.SetFieldName(name); }
  QString ValueChecked = "T";
  QString ValueUnchecked = "F";

 protected:
  void nextCheckState() override;

 private:
  void Show();

  TFieldDataLink link_;
};

// A group of radio buttons on a field: button i stands for Values()[i]. A field value that
// no button has checks none; read aliases map stored values to the value they mean (for
// example the space to "F"). Clicking a button writes its value.
class TDBRadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  explicit TDBRadioGroup(QWidget* parent = nullptr);

  TFieldDataLink& Link() { return link_; }
  void SetDataSource(TDataSource* source) { link_.SetDataSource(source); }
  void SetDataField(const QString& name) { link_.SetFieldName(name); }

  // The buttons' captions and the values they stand for (same count).
  void SetItems(const QStringList& captions, const QStringList& values);
  void SetReadAliases(const QMap<QString, QString>& aliases) { aliases_ = aliases; Show(); }
  QStringList Values() const { return values_; }
  QRadioButton* Button(int i) const;
  int ItemIndex() const;  // the checked button, -1 when none
  // The value the field reads as (aliases applied).
  QString Value() const;

 private:
  void Show();
  void Clicked(int index);

  TFieldDataLink link_;
  QButtonGroup* group_;
  QList<QRadioButton*> buttons_;
  QStringList values_;
  QMap<QString, QString> aliases_;
  bool showing_ = false;
};

}  // namespace hb
