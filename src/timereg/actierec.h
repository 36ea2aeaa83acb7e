// TActieRec: one hour record in memory — one time block of one employee on one day, with
// its customer, activity and product, a work description, a quantity and a provisional flag.
//
//   TActieRec rec;                          // new: record number 0, provisional
//   rec.Medewerker = StamMedewerkers().FindById(13);
//   rec.PutActieRecPeriod(dm.tblUren, stop, start);   // appended, flushed, verified
//   rec.RecNr                               // the row in URUREN.DBF from now on
//   rec.GetActieRec(dm.tblUren)             // from the table's current row; false when the
//                                           // row was invalid and has been deleted
//   rec.DelActieRec(dm.tblUren);
//
// In URUREN the items are stored as ID texts ("0000000042") and START / STOP as epoch
// timestamps (seconds since 01-01-1995, right-aligned in 12 characters). A stored record
// lies within one calendar day and stops after it starts; reading deletes rows that break
// this: a row crossing midnight with a message, a row of length <= 0 with a log line only.
//
// Items: a new record has four empty items of its own. Reading takes the shared items of
// the full master data lists (StamMedewerkers, StamKlanten, StamActiviteiten,
// StamProducten); an ID the list does not know gives a placeholder named " " with ID 0.
// Assign gives the destination its own copies of the source's items, so that copying never
// changes an item that a list shares.
#pragma once

#include <QString>

#include <string_view>

#include "data/stamlist.h"
#include "dbf/dbfdataset.h"
#include "timereg/periods.h"

namespace hb {

class TField;
class TWriteJournal;

// What a write of an hour record was to do, for the message when it failed.
enum class TWriteKind { Store, Change, Delete };

// The hour table's fields that reading a record uses, found by name once for a run of reads
// (raises like FieldByName when one is missing). Valid while the table keeps its fields: a
// run that deletes rows or shows a dialog finds them again, since those may reopen the table.
struct TActieFields {
  explicit TActieFields(const TDbfDataSet& table);
  TField* Medewerker;
  TField* Klant;
  TField* Activiteit;
  TField* Product;
  TField* Start;
  TField* Stop;
  TField* Status;
  TField* Werkz;
  TField* Aantal;
  // Where the fields whose bytes are parsed lie in the table's record bytes.
  TDbfFieldSlot MedewerkerAt, KlantAt, ActiviteitAt, ProductAt, StartAt, StopAt, StatusAt,
      WerkzAt, AantalAt;
};

// The number in a stored text as text.trimmed().toLongLong() reads it (0 when unreadable),
// digits with blanks around them read without the conversion.
qint64 StoredNumber(const QString& text);
// The same for a field of the table's current row (record: its RecordBytes; slot: where the
// field lies in them), read from the stored bytes when they are plain digits.
qint64 StoredNumber(std::string_view record, const TDbfFieldSlot& slot, const TField& field);
// TdmDBase::IdValue(text, -1), digits with blanks around them read without the conversion;
// the second form for a field of the table's current row as StoredNumber reads it.
qint64 StoredId(const QString& text);
qint64 StoredId(std::string_view record, const TDbfFieldSlot& slot, const TField& field);

// Whether reading and writing dump each record to the log ([Debug] Get and Put of the
// program ini, read at every week load).
struct TActieDebug {
  bool Get = false;
  bool Put = false;
};
TActieDebug& ActieDebug();
void ReadActieDebugSettings();

class TActieRec {
 public:
  TActieRec();
  // A record whose four items are left empty (null), for one that GetActieRec fills at
  // once: the loops that read many records skip making four items only to replace them.
  struct TNoItems {};
  explicit TActieRec(TNoItems) {}
  virtual ~TActieRec();
  TActieRec(const TActieRec&) = delete;
  TActieRec& operator=(const TActieRec&) = delete;

  int RecNr = 0;  // row in URUREN.DBF; 0 while not stored
  TStamObjPtr Medewerker;
  TStamObjPtr Klant;
  TStamObjPtr Activiteit;
  TStamObjPtr Product;
  QString Werkz;
  int Aantal = 0;
  double Start = 0;
  double Stop = 0;
  bool Voorlopig = true;

  // Record number, copies of the four items, text, quantity, start, stop, provisional flag.
  void Assign(const TActieRec& source);

  // Reads the table's current row. False when the row was invalid: it has been deleted and
  // the table stands on the row that followed it (Eof when there was none).
  bool GetActieRec(TDbfDataSet& table);
  // The same with the fields found beforehand.
  bool GetActieRec(TDbfDataSet& table, const TActieFields& fields);
  // The same with the employee's ID of the row already read by the caller (the week load
  // reads it for its stop rules).
  bool GetActieRec(TDbfDataSet& table, const TActieFields& fields, qint64 employeeId);
  // Writes the record as one complete row: a new one is appended with every field set, a
  // stored one rewritten; then flushed and read back for verification. A start or stop of 0
  // writes nothing (logged and shown): false. When the table is the data module's hour
  // table it is closed, reopened and put back on the record.
  // A failed write (record, header, any index, flush) is taken back as a whole: table and
  // index files are as before, the record keeps its former record number, the engine's text
  // goes to the log and LastWriteText says that the block was not stored (shown unless
  // showError is false). False then.
  bool PutActieRec(TDbfDataSet& table, bool showError = true);
  bool PutActieRecPeriod(TDbfDataSet& table, double stop, double start);
  // Deletes the stored row; "Te wissen record niet gevonden!" when the table has no such row.
  // A failed delete is taken back like a failed write.
  bool DelActieRec(TDbfDataSet& table, bool showError = true);
  // The message of the last failed write or delete.
  QString LastWriteText;
  // "14-03-2005 8:00-9:00": the block in messages.
  QString BlockText() const;
  // "Het tijdblok ... is niet opgeslagen." and its kin.
  QString NotStoredText(TWriteKind kind) const;

  // The two blocks share more than half a minute.
  bool Overlaps(const TActieRec& other) const;
  // The record number of a stored record of the same employee (other than this one) that
  // this record overlaps; 0 for none. Looks in the table (on its tag TIJD), so that records
  // outside the loaded week count too; the table is left on its tag TIJD.
  int StoredOverlap(TDbfDataSet& table) const;
  // The same for this record moved to [from, to].
  int StoredOverlap(TDbfDataSet& table, double from, double to) const;
  // Asks whether this record, which overlaps one loaded before it, is to be deleted.
  bool AskDeleteConflict() const;

  // Hours times the employee's rate factor and the factors of the customer, activity and
  // product whose flexible fields are in use.
  double WeightedHours() const;
  QString RateText() const;   // "%12.2f" of WeightedHours
  QString CalcText() const;   // how WeightedHours is made up, for the rate label's hint
  QString CodesText() const;  // "Ok Ia": classification codes of the items
  QString StatusText() const; // "V" when provisional

  // One log line per field, headed "--- tag ---".
  void DumpToLog(const QString& tag) const;

  TPeriod Period() const { return {RecNr, Start, Stop}; }

 private:
  void ReportFailedWrite(TDbfDataSet& table, TWriteJournal& journal, TWriteKind kind,
                         const QString& error, bool show);

 public:
  // The ID of an item; 0 for a missing one.
  static qint64 ItemId(const TStamObjPtr& item) { return item ? item->ID : 0; }
};

// After a failed write under journal: the dataset leaves its edit state, the table is
// closed, every byte the change wrote is put back and the table opened again in its former
// order. False when the files could not all be restored or the table not reopened.
bool UndoFailedWrite(TDbfDataSet& table, TWriteJournal& journal);

// The width of a field of the hour table ("AANTAL", "WERKZ") as stored; 0 when the table
// is not open or has no such field.
int HourFieldWidth(TDbfDataSet& table, const char* field);

// Deletes the current row of an hour table and puts the table on the row that followed it
// in the table's order (Eof when there was none), whatever the table does after a delete.
void DeleteHourRow(TDbfDataSet& table);

}  // namespace hb
