#include "reports/printtable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "data/dmdbase.h"
#include "data/expfuncs.h"
#include "data/flexfields.h"
#include "data/stamlist.h"
#include "data/stamlists.h"
#include "dbf/dbfhandler.h"
#include "platform/field.h"
#include "platform/folders.h"
#include "reports/datasethandler.h"
#include "reports/eventpump.h"
#include "platform/codepage.h"
#include "util/conversions.h"
#include "util/log.h"
#include "util/pathcontext.h"

namespace hb {

namespace {

TdmPrintTable* g_current = nullptr;

QString Tr(const char* text) {
  return QCoreApplication::translate("TdmPrintTable", text);
}

// A stored epoch timestamp as whole seconds; false when the text holds no number.
bool StampSeconds(const QByteArray& text, qint64& seconds) {
  bool ok = false;
  seconds = text.trimmed().toLongLong(&ok);
  return ok;
}

// Whole seconds since the epoch of a day's midnight.
qint64 MidnightSeconds(double day) {
  return qint64(std::llround((std::floor(day) - kEpoch) * 86400.0));
}

QString StampText(qint64 seconds) {
  return QString::number(seconds).rightJustified(12);
}

bool IsMemoField(char type) {
  return type == 'M' || type == 'B' || type == 'G';
}

// How the hour table's records are read and turned into work table records.
struct TRecordCopy {
  struct TFieldCopy {
    int offset, width;
    QString name;
    bool text;  // code page translated
    bool memo;  // stored in the memo file
  };

  TRecordCopy(DBFObject& handler, TDbfDataSet& table, bool translate)
      : handler(handler), table(table) {
    for (const TDbfFieldDef& def : handler.Fields()) {
      const QString name = QString::fromLatin1(def.Name.c_str());
      const TField* field = def.System ? nullptr : table.FindField(name);
      // Text fields and text memos are kept in the table's code page.
      const bool text = translate && field &&
                        (field->DataType() == TFieldType::ftString || def.Type == 'M');
      fields.push_back({def.Offset, def.Width, name, text, IsMemoField(def.Type)});
      if (def.Name == "START") start = int(fields.size()) - 1;
      if (def.Name == "STOP") stop = int(fields.size()) - 1;
      if (fields.back().memo) hasMemo = true;
    }
    if (start < 0 || stop < 0) throw std::runtime_error("TdmPrintTable: no START or STOP field");
    // Code page 850 to Windows-1252, byte for byte.
    for (int b = 0; b < 256; ++b) {
      const char c = char(b);
      const std::string ansi = OemToAnsi(std::string_view(&c, 1));
      ansiOf[b] = ansi.size() == 1 ? ansi[0] : c;
    }
  }

  // The stored bytes of the dataset's current record: the handler's buffer when it holds
  // that record (the usual case right after a move), else put together field by field.
  const char* Record() {
    if (!handler.Eof() && !handler.Bof() && handler.RecNo() == uint32_t(table.RecNo()))
      return handler.RecordBuffer();
    spare.assign(size_t(handler.RecordLength()), ' ');
    if (table.RecordIsDeleted()) spare[0] = '*';
    for (const TFieldCopy& f : fields) {
      if (!table.FindField(f.name)) continue;
      const QByteArray bytes = table.GetFieldText(f.name);
      std::memcpy(spare.data() + f.offset, bytes.constData(),
                  size_t(std::min<qsizetype>(bytes.size(), f.width)));
    }
    return spare.data();
  }

  QByteArray Field(const char* record, int i) const {
    return QByteArray(record + fields[size_t(i)].offset, fields[size_t(i)].width);
  }

  // Turns a copied record into a work table record: an active record with its text fields
  // translated; memo cells are taken from blank, an empty record of the work table (the
  // writer stores the memo texts anew).
  void Convert(char* record, const char* blank) const {
    record[0] = ' ';
    for (const TFieldCopy& f : fields) {
      char* p = record + f.offset;
      if (f.memo)
        std::memcpy(p, blank + f.offset, size_t(f.width));
      else if (f.text)
        for (int i = 0; i < f.width; ++i) p[i] = ansiOf[uchar(p[i])];
    }
  }

  // The memo text of the current hour record for the work table.
  std::string MemoText(const TFieldCopy& f) {
    const QByteArray bytes = table.ReadMemo(f.name);
    std::string text(bytes.constData(), size_t(bytes.size()));
    if (f.text)
      for (char& c : text) c = ansiOf[uchar(c)];
    return text;
  }

  DBFObject& handler;
  TDbfDataSet& table;
  std::vector<TFieldCopy> fields;
  int start = -1, stop = -1;
  bool hasMemo = false;
  char ansiOf[256];
  std::vector<char> spare;
};

// Writes the work table: records are gathered in blocks and written at once behind the
// table's last record; the last record goes through the table's own append, which takes
// the record count from the file's size and stores the header. The table is opened shared
// for that (a shared table counts its records from the file before every append); nobody
// else knows the new file.
class TWorkTableWriter {
 public:
  static constexpr int kBlockRecords = 256;

  TWorkTableWriter(const QString& fileName, int recordLength) : length_(recordLength) {
    table_.Open(QFile::encodeName(NativePath(fileName)).toStdString(), true, true);
    if (table_.RecordLength() != length_)
      throw std::runtime_error("TdmPrintTable: the work table's records differ in length");
    table_.BlankRecord();
    blank_.assign(table_.RecordBuffer(), table_.RecordBuffer() + length_);
    block_.reserve(size_t(kBlockRecords) * size_t(length_) + 1);
  }
  ~TWorkTableWriter() {
    try {
      table_.Close();
    } catch (...) {
    }
  }

  // Appends a copy of an hour record (record: its stored bytes).
  void Append(TRecordCopy& copy, const char* record) {
    if (pending_ == kBlockRecords) WriteBlock();
    const size_t at = size_t(pending_) * size_t(length_);
    block_.resize(at + size_t(length_));
    char* out = block_.data() + at;
    std::memcpy(out, record, size_t(length_));
    copy.Convert(out, blank_.data());
    if (copy.hasMemo) {
      // The memo is written into the work table's memo file with the record in the
      // table's buffer, which then holds the new block numbers.
      std::memcpy(table_.RecordBuffer(), out, size_t(length_));
      for (int i = 0; i < int(copy.fields.size()); ++i) {
        const TRecordCopy::TFieldCopy& f = copy.fields[size_t(i)];
        if (f.memo) table_.WriteMemo(i + 1, copy.MemoText(f));
      }
      std::memcpy(out, table_.RecordBuffer(), size_t(length_));
    }
    ++pending_;
  }

  // Writes what is left and closes the table, which then holds every record appended.
  void Finish() {
    if (pending_ > 0) {
      // The block's last record goes through the table's append, the others are written raw.
      --pending_;
      std::memcpy(table_.RecordBuffer(), block_.data() + size_t(pending_) * size_t(length_),
                  size_t(length_));
      WriteBlock();
      table_.AppendRecord();
    }
    table_.Close();
  }

 private:
  void WriteBlock() {
    if (pending_ > 0) {
      const size_t bytes = size_t(pending_) * size_t(length_);
      const char eof = 0x1A;
      const int64_t at = int64_t(table_.HeaderLength()) + written_ * length_;
      table_.WriteAt(at, block_.data(), bytes);
      table_.WriteAt(at + int64_t(bytes), &eof, 1);
      written_ += pending_;
    }
    pending_ = 0;
    block_.clear();
  }

  TDbfHandler table_;
  int length_;
  std::vector<char> block_;
  std::vector<char> blank_;  // an empty record
  int pending_ = 0;
  int64_t written_ = 0;
};

}  // namespace

TdmPrintTable* DmPrintTable() {
  return g_current;
}

TdmPrintTable::TdmPrintTable() {
  tblTmpPrint.Name = "tblTmpPrint";
  tblTmpPrint.SetExclusive(true);
  tblTmpPrint.SetUseDeleted(false);
  tblTmpPrint.SetAutoFlush(false);
  tblTmpPrint.SetTranslateASCII(false);
  tblTmpPrint.OnFilterRecord = [this](TDataSet& table, bool& accept) { accept = Accepts(table); };
  DepartmentOf = [](qint64 employeeId) -> qint64 {
    TStamObjPtr department = AfdMedewerkers().AfdelingVan(employeeId);
    return department ? department->ID : 0;
  };
  g_current = this;
}

TdmPrintTable::~TdmPrintTable() {
  try {
    CloseAndDelete();
  } catch (...) {
  }
  if (g_current == this) g_current = nullptr;
}

bool TdmPrintTable::Fill(double fromDate, double toDate) {
  cancel_ = false;
  skipped_ = 0;
  TdmDBase* dm = DmDBase();
  if (!dm) throw std::runtime_error("TdmPrintTable: no data module");
  TDbfDataSet& hours = dm->tblUren;

  // A new name for every fill; a previous work table goes first.
  CloseAndDelete();
  fileName_ = UniqueTempName(FileLocation("~UR.DBF"));

  struct TRestore {
    TdmDBase* dm;
    TDbfDataSet& hours;
    ~TRestore() {
      try {
        dm->Progress(0, 0, QString(), 0);
        if (hours.Active()) hours.SetIndexName("TIJD");
      } catch (...) {
      }
    }
  } restore{dm, hours};

  try {
    hours.CopyTableStructure(fileName_);
    const QFileInfo file(fileName_);

    const qint64 lower = MidnightSeconds(fromDate);
    const qint64 upper = MidnightSeconds(toDate + 1);
    hours.SetIndexName("START");
    hours.Find(StampText(lower), false, true);

    // Records are copied whole, as stored bytes, by the table handlers: the work table has
    // the hour table's structure, so every field lies at the same place. The hour table
    // keeps its text in code page 850, the work table in Windows-1252, so the bytes of text
    // fields (and memo texts) are translated on the way; a memo is written anew into the work
    // table's own memo file.
    DBFObject& source = TDatasetHandler::Of(hours);
    const int length = source.RecordLength();
    TRecordCopy copy(source, hours, hours.TranslateASCII());
    TWorkTableWriter out(fileName_, length);
    // The START tag holds the records about in the order they were stored: the copy reads
    // them ahead in blocks.
    const bool readAhead = source.ReadAheadActive();
    source.SetReadAhead(true);
    struct TReadAhead {
      DBFObject& handler;
      bool was;
      ~TReadAhead() { handler.SetReadAhead(was); }
    } keepReadAhead{source, readAhead};

    const int total = hours.RecordCount();
    const QString caption = Tr("Selectie op datum");
    TEventPump pump;
    int count = 0;
    while (!hours.Eof() && !cancel_) {
      // The dataset stands on the record the handler holds (it was just read); the record
      // bytes come from the handler, the positioning and visibility stay the dataset's.
      const char* record = copy.Record();
      qint64 start = 0, stop = 0;
      const QByteArray startText = copy.Field(record, copy.start);
      // The START tag holds the records in time order: the first one that starts on the
      // day after the period ends the copy.
      if (!StampSeconds(startText, start) || start < lower || start >= upper) break;
      ++count;
      const QByteArray stopText = copy.Field(record, copy.stop);
      const bool stopValid = StampSeconds(stopText, stop) && stop >= start && stop <= upper;
      if (!stopValid) {
        ++skipped_;
        Log(QString("Werktabel: record %1 overgeslagen, ongeldige STOP \"%2\" bij START \"%3\"")
                .arg(hours.RecNo())
                .arg(QString::fromLatin1(stopText.trimmed()), QString::fromLatin1(startText.trimmed())));
      } else if (record[0] != '*') {
        out.Append(copy, record);
      }
      dm->Progress(0, count, caption, total);
      pump.Run();
      hours.Next();
    }
    out.Finish();
    tblTmpPrint.SetDatabaseName(file.absolutePath());
    tblTmpPrint.SetTableName(file.fileName());
    tblTmpPrint.SetFiltered(false);
    tblTmpPrint.Open();
    tblTmpPrint.SetFiltered(true);
  } catch (...) {
    CloseAndDelete();
    throw;
  }
  if (cancel_) {
    CloseAndDelete();
    return false;
  }
  return true;
}

QString TdmPrintTable::OrderExpression(const TFlexField* main, const TFlexField* sub) {
  auto key = [](const TFlexField* field) -> QString {
    if (!field) return QString();
    if (field->Key.compare("Afdeling", Qt::CaseInsensitive) == 0) return "AFD(MEDEWERKER)";
    if (field->Key.compare("Weeknr", Qt::CaseInsensitive) == 0) return "WEEKNRSTR(START)";
    return field->FieldName;
  };
  const QString a = key(main);
  const QString b = key(sub);
  if (!a.isEmpty() && !b.isEmpty()) return a + "+" + b;
  return a.isEmpty() ? b : a;
}

void TdmPrintTable::SetOrder(const TFlexField* main, const TFlexField* sub) {
  const QString expression = OrderExpression(main, sub);
  if (expression.isEmpty() || !tblTmpPrint.Active()) return;
  try {
    const QFileInfo file(fileName_);
    const QString cdx = file.absolutePath() + "/" + file.completeBaseName() + ".CDX";
    tblTmpPrint.CreateIndexTag(cdx, "TAG", 0, true, QString(), expression);
    tblTmpPrint.AddIndexFile(cdx);
    tblTmpPrint.SetIndexName("TAG");
    tblTmpPrint.First();
  } catch (...) {
    CloseAndDelete();
    throw;
  }
}

bool TdmPrintTable::Accepts(TDataSet& table) {
  if (FilterField.isEmpty()) return true;
  if (FilterField.compare("AFDELING", Qt::CaseInsensitive) == 0) {
    const qint64 employee =
        TdmDBase::IdValue(table.FieldByName("MEDEWERKER")->AsString(), 0);
    const qint64 department = DepartmentOf ? DepartmentOf(employee) : 0;
    if (department == 0) return false;
    return department == TdmDBase::IdValue(FilterText, 0);
  }
  if (FilterField.compare("WEEKNRSTR(START)", Qt::CaseInsensitive) == 0) {
    // The week text of the start, without its blanks ("2005/09").
    const QString week = WeekText(StampToDateTime(table.FieldByName("START")->AsString()));
    return QString(week).remove(' ').contains(FilterText);
  }
  TField* field = table.FindField(FilterField);
  if (!field) return false;
  const std::string value = AnsiUpperCase(QStringToAnsi(field->AsString()));
  return value.find(QStringToAnsi(FilterText)) != std::string::npos;
}

void TdmPrintTable::CloseAndDelete() {
  if (tblTmpPrint.Active()) {
    tblTmpPrint.DisableControls();
    try {
      tblTmpPrint.Close();
    } catch (...) {
    }
    tblTmpPrint.EnableControls();
  }
  tblTmpPrint.SetIndexFiles({});
  tblTmpPrint.SetTableName(QString());
  if (fileName_.isEmpty()) return;
  const QFileInfo file(fileName_);
  const QDir folder = file.absoluteDir();
  const QString base = file.completeBaseName();
  // The engine may spell the extensions in either case.
  for (const QString& name : folder.entryList({base + ".*"}, QDir::Files)) {
    const QString ext = QFileInfo(name).suffix().toUpper();
    if (ext == "DBF" || ext == "CDX") QFile::remove(folder.filePath(name));
  }
  fileName_.clear();
}

}  // namespace hb
