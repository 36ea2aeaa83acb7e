#include "reports/printtable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "data/dmdbase.h"
#include "data/expfuncs.h"
#include "data/flexfields.h"
#include "data/stamlist.h"
#include "data/stamlists.h"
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
    tblTmpPrint.SetDatabaseName(file.absolutePath());
    tblTmpPrint.SetTableName(file.fileName());
    tblTmpPrint.SetFiltered(false);
    tblTmpPrint.Open();

    const qint64 lower = MidnightSeconds(fromDate);
    const qint64 upper = MidnightSeconds(toDate + 1);
    hours.SetIndexName("START");
    hours.Find(StampText(lower), false, true);

    // Fields are copied by position as stored bytes; the hour table keeps its text in code
    // page 850, the work table in Windows-1252, so text fields are translated on the way.
    struct TCopy {
      QString name;
      bool translate;
    };
    QList<TCopy> fields;
    for (int i = 0; i < hours.FieldCount(); ++i)
      fields.append({hours.Fields(i)->FieldName(),
                     hours.TranslateASCII() && hours.Fields(i)->DataType() == TFieldType::ftString});
    const int total = hours.RecordCount();
    const QString caption = Tr("Selectie op datum");
    int count = 0;
    while (!hours.Eof() && !cancel_) {
      qint64 start = 0, stop = 0;
      const QByteArray startText = hours.GetFieldText("START");
      // The START tag holds the records in time order: the first one that starts on the
      // day after the period ends the copy.
      if (!StampSeconds(startText, start) || start < lower || start >= upper) break;
      ++count;
      const QByteArray stopText = hours.GetFieldText("STOP");
      const bool stopValid = StampSeconds(stopText, stop) && stop >= start && stop <= upper;
      if (!stopValid) {
        ++skipped_;
        Log(QString("Werktabel: record %1 overgeslagen, ongeldige STOP \"%2\" bij START \"%3\"")
                .arg(hours.RecNo())
                .arg(QString::fromLatin1(stopText.trimmed()), QString::fromLatin1(startText.trimmed())));
      } else if (!hours.RecordIsDeleted()) {
        tblTmpPrint.Append();
        for (const TCopy& f : fields) {
          QByteArray bytes = hours.GetFieldText(f.name);
          if (f.translate) {
            const std::string ansi = OemToAnsi(std::string_view(bytes.constData(), bytes.size()));
            bytes = QByteArray(ansi.data(), qsizetype(ansi.size()));
          }
          tblTmpPrint.SetFieldText(f.name, bytes);
        }
        tblTmpPrint.Post();
      }
      dm->Progress(0, count, caption, total);
      QCoreApplication::processEvents();
      hours.Next();
    }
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
