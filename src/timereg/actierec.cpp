#include "timereg/actierec.h"

#include <QCoreApplication>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "data/dmdbase.h"
#include "data/flexfields.h"
#include "data/stamlists.h"
#include "dbf/dbfdataset.h"
#include "dbf/writejournal.h"
#include "util/calendarfuncs.h"
#include "util/conversions.h"
#include "util/formats.h"
#include "util/log.h"
#include "util/messages.h"
#include "util/pathcontext.h"
#include "util/textfuncs.h"

namespace hb {

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("TActieRec", text); }

QString FieldStr(const TDataSet& table, const char* name) {
  return table.FieldByName(name)->AsString();
}

void SetField(TDataSet& table, const char* name, const QString& value) {
  table.FieldByName(name)->SetAsString(value);
}

// A moment as the date and the time in messages.
QString MomentText(double moment) {
  return DateText(moment) + " " + FormatMoment("hh:nn:ss", moment);
}

// The time of day of a moment as "H:MM".
QString TimeOfDayText(double moment) { return DurationText(moment - std::floor(moment)); }

double Factor(const TStamObjPtr& item) { return item ? item->TariefFactor : 1.0; }
QString Afkorting(const TStamObjPtr& item) { return item ? item->Afkorting : QString(); }
QString Naam(const TStamObjPtr& item) { return item ? item->Naam : QString(); }

// Five significant digits, as the rate hint shows its numbers.
QString General(double value) { return QString::number(value, 'g', 5); }

// A fresh item of the record's own with the contents of source.
TStamObjPtr OwnCopy(const TStamObjPtr& source, TStamType type) {
  auto copy = std::make_shared<TStamObj>(nullptr, source ? TStamType(source->Type) : type);
  if (source) copy->Assign(*source);
  return copy;
}

// Puts the table on a stored row; false when the table has no visible row of that number
// (beyond the end, or deleted).
bool GotoRow(TDbfDataSet& table, int recNo) {
  if (recNo <= 0) return false;
  try {
    table.SetRecNo(recNo);
  } catch (const std::exception&) {
    return false;
  }
  return !table.IsEmpty() && table.RecNo() == recNo && !table.RecordIsDeleted();
}

}  // namespace

TActieDebug& ActieDebug() {
  static TActieDebug debug;
  return debug;
}

void ReadActieDebugSettings() {
  ActieDebug().Get = ProgramIni().ReadBool("Debug", "Get", false);
  ActieDebug().Put = ProgramIni().ReadBool("Debug", "Put", false);
}

int HourFieldWidth(TDbfDataSet& table, const char* field) { return table.FieldWidth(field); }

void DeleteHourRow(TDbfDataSet& table) {
  // The follower is found before the delete: after it, the table may have been reopened
  // (the data module does so) or stand on a neighbour in either direction.
  const TBookmark here = table.GetBookmark();
  TBookmark follower;
  table.Next();
  if (!table.Eof()) follower = table.GetBookmark();
  table.GotoBookmark(here);
  table.Delete();
  if (follower.isEmpty()) {
    table.Last();
    table.Next();
  } else {
    table.GotoBookmark(follower);
  }
}

TActieRec::TActieRec()
    : Medewerker(std::make_shared<TStamObj>(nullptr, stMedewerker)),
      Klant(std::make_shared<TStamObj>(nullptr, stKlant)),
      Activiteit(std::make_shared<TStamObj>(nullptr, stActiviteit)),
      Product(std::make_shared<TStamObj>(nullptr, stProduct)) {}

TActieRec::~TActieRec() = default;

void TActieRec::Assign(const TActieRec& source) {
  if (&source == this) return;
  RecNr = source.RecNr;
  Medewerker = OwnCopy(source.Medewerker, stMedewerker);
  Klant = OwnCopy(source.Klant, stKlant);
  Activiteit = OwnCopy(source.Activiteit, stActiviteit);
  Product = OwnCopy(source.Product, stProduct);
  Werkz = source.Werkz;
  Aantal = source.Aantal;
  Start = source.Start;
  Stop = source.Stop;
  Voorlopig = source.Voorlopig;
}

// ---- reading, writing, deleting

// The names as literals: no text is built for the search of each name.
TActieFields::TActieFields(const TDbfDataSet& table)
    : Medewerker(table.FieldByName(QStringLiteral("MEDEWERKER"))),
      Klant(table.FieldByName(QStringLiteral("KLANT"))),
      Activiteit(table.FieldByName(QStringLiteral("ACTIVITEIT"))),
      Product(table.FieldByName(QStringLiteral("PRODUCT"))),
      Start(table.FieldByName(QStringLiteral("START"))),
      Stop(table.FieldByName(QStringLiteral("STOP"))),
      Status(table.FieldByName(QStringLiteral("STATUS"))),
      Werkz(table.FieldByName(QStringLiteral("WERKZ"))),
      Aantal(table.FieldByName(QStringLiteral("AANTAL"))),
      MedewerkerAt(table.FieldSlot(*Medewerker)),
      KlantAt(table.FieldSlot(*Klant)),
      ActiviteitAt(table.FieldSlot(*Activiteit)),
      ProductAt(table.FieldSlot(*Product)),
      StartAt(table.FieldSlot(*Start)),
      StopAt(table.FieldSlot(*Stop)),
      StatusAt(table.FieldSlot(*Status)),
      WerkzAt(table.FieldSlot(*Werkz)),
      AantalAt(table.FieldSlot(*Aantal)) {}

namespace {

// IDs, stamps and quantities are stored as digits with blanks before them. Such a text is
// read here directly; any other text (a sign, a point, letters, nothing) goes the general
// way, so that the result is always the general one's. Blanks may stand before and after
// the digits, and between them when blanksInside; more than maxDigits digits is no plain
// text either.
bool PlainDigits(const QString& text, qint64& value, bool blanksInside, int maxDigits) {
  qint64 v = 0;
  int digits = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c == u' ') {
      if (blanksInside || digits == 0) continue;
      // Blanks after the digits only.
      for (; i < text.size(); ++i)
        if (text[i] != u' ') return false;
      break;
    }
    if (c < u'0' || c > u'9' || ++digits > maxDigits) return false;
    v = v * 10 + (c - u'0');
  }
  if (digits == 0) return false;
  value = v;
  return true;
}

// Eight digit characters as their number; false when one of them is no digit.
bool EightDigits(const char* p, qint64& value) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  // Each byte 0x30-0x39: high half 3, and still 3 after adding 6 (no byte carries into the
  // next one unless its own high half was F, which the first test refuses).
  if ((w & 0xF0F0F0F0F0F0F0F0ull) != 0x3030303030303030ull ||
      ((w + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) != 0x3030303030303030ull)
    return false;
  // The first character is the lowest byte: pairs, then fours, then all eight.
  w -= 0x3030303030303030ull;
  w = (w * 10 + (w >> 8)) & 0x00FF00FF00FF00FFull;
  w = (w * 100 + (w >> 16)) & 0x0000FFFF0000FFFFull;
  w = (w * 10000 + (w >> 32)) & 0xFFFFFFFFull;
  value = qint64(w);
  return true;
}

// The same rule on stored bytes, which give the same answer as the field's text: a byte is
// a digit or a blank exactly when its character in the code page is.
bool PlainDigits(std::string_view text, qint64& value, bool blanksInside, int maxDigits) {
  const char* p = text.data();
  const size_t n = text.size();
  size_t i = 0;
  qint64 v = 0;
  int digits = 0;
  while (i < n && p[i] == ' ') ++i;
  // Runs of eight digits at once (an ID is ten digits, a stamp nine or ten).
  for (qint64 eight = 0; n - i >= 8 && EightDigits(p + i, eight); i += 8) {
    digits += 8;
    if (digits > maxDigits) return false;
    v = v * 100000000 + eight;
  }
  for (; i < n; ++i) {
    const unsigned d = unsigned(static_cast<unsigned char>(p[i])) - '0';
    if (d > 9) {
      if (p[i] != ' ') return false;
      if (blanksInside || digits == 0) continue;
      break;  // blanks after the digits only
    }
    if (++digits > maxDigits) return false;
    v = v * 10 + d;
  }
  for (; i < n; ++i)
    if (p[i] != ' ') return false;
  if (digits == 0) return false;
  value = v;
  return true;
}

// StampToDateTime of the text of a field of the current row: the blanks dropped, the digits
// read as a 32-bit number.
double StampMoment(std::string_view record, const TDbfFieldSlot& slot, const TField& field) {
  std::string_view bytes;
  qint64 n = 0;
  if (!slot.Bytes(record, bytes) || !PlainDigits(bytes, n, true, 10) ||
      n > std::numeric_limits<int>::max())
    return StampToDateTime(field.AsString());
  return n == 0 ? kEpoch : kEpoch + static_cast<int>(n) / 86400.0;
}

}  // namespace

qint64 StoredNumber(const QString& text) {
  qint64 value = 0;
  if (PlainDigits(text, value, false, 18)) return value;
  return text.trimmed().toLongLong();
}

qint64 StoredNumber(std::string_view record, const TDbfFieldSlot& slot, const TField& field) {
  std::string_view bytes;
  qint64 value = 0;
  if (slot.Bytes(record, bytes) && PlainDigits(bytes, value, false, 18)) return value;
  return field.AsString().trimmed().toLongLong();
}

qint64 StoredId(const QString& text) {
  qint64 id = 0;
  if (PlainDigits(text, id, false, 18)) return id;
  return TdmDBase::IdValue(text, -1);
}

qint64 StoredId(std::string_view record, const TDbfFieldSlot& slot, const TField& field) {
  std::string_view bytes;
  qint64 id = 0;
  if (slot.Bytes(record, bytes) && PlainDigits(bytes, id, false, 18)) return id;
  return TdmDBase::IdValue(field.AsString(), -1);
}

bool TActieRec::GetActieRec(TDbfDataSet& table) {
  return GetActieRec(table, TActieFields(table));
}

bool TActieRec::GetActieRec(TDbfDataSet& table, const TActieFields& fields) {
  return GetActieRec(table, fields,
                     StoredId(table.RecordBytes(), fields.MedewerkerAt, *fields.Medewerker));
}

bool TActieRec::GetActieRec(TDbfDataSet& table, const TActieFields& fields, qint64 employeeId) {
  // The row's bytes: valid until the table moves (a deleted row below is not read again).
  const std::string_view record = table.RecordBytes();
  RecNr = table.RecNo();
  Start = StampMoment(record, fields.StartAt, *fields.Start);
  Stop = StampMoment(record, fields.StopAt, *fields.Stop);
  std::string_view bytes;
  if (fields.StatusAt.Bytes(record, bytes))
    Voorlopig = bytes == "V";
  else
    Voorlopig = fields.Status->AsString() == "V";
  // The field's text, trimmed in place (no second text when there is nothing to trim).
  if (fields.WerkzAt.Type == 'C' && fields.WerkzAt.Bytes(record, bytes))
    Werkz = table.TextOf(bytes).trimmed();
  else
    Werkz = fields.Werkz->AsString().trimmed();
  qint64 aantal = 0;
  if (fields.AantalAt.Bytes(record, bytes) && PlainDigits(bytes, aantal, false, 9))
    Aantal = static_cast<int>(aantal);
  else
    Aantal = fields.Aantal->AsInteger();

  // Read for a message only: the row is still the same one (nothing is deleted before).
  auto detail = [&] {
    const QString medew = fields.Medewerker->AsString();
    const QString klant = fields.Klant->AsString();
    const QString activ = fields.Activiteit->AsString();
    const QString prod = fields.Product->AsString();
    return "M" + medew + "/" + "K" + klant + "/" + "A" + activ + "/" + "P" + prod + ": " +
           MomentText(Start) + "  -  " + MomentText(Stop);
  };
  if (MomentToDate(Start) != MomentToDate(Stop)) {
    const QString text = Tr("Foutief tijdblok gewist: over datumgrens ") + detail();
    Log(text);
    DeleteHourRow(table);
    ShowWarning(text);
    return false;
  }
  if (Stop > Start) {
    Medewerker = StamMedewerkers().FindOrPlaceholder(employeeId);
    Klant = StamKlanten().FindOrPlaceholder(StoredId(record, fields.KlantAt, *fields.Klant));
    Activiteit = StamActiviteiten().FindOrPlaceholder(
        StoredId(record, fields.ActiviteitAt, *fields.Activiteit));
    Product =
        StamProducten().FindOrPlaceholder(StoredId(record, fields.ProductAt, *fields.Product));
    if (ActieDebug().Get) DumpToLog("get record");
    return true;
  }
  Log(Tr("Foutief tijdblok gewist: lengte <= 0 ") + detail());
  DeleteHourRow(table);
  return false;
}

bool TActieRec::PutActieRec(TDbfDataSet& table, bool showError) {
  if (Start == 0) {
    LogAndShow(Tr("Start=0 tijdens wegschrijven ") + QString::number(RecNr));
    return false;
  }
  if (Stop == 0) {
    LogAndShow(Tr("Stop = 0 tijdens wegschrijven ") + QString::number(RecNr));
    return false;
  }
  const QString start = DateTimeToStamp(Start);
  const QString stop = DateTimeToStamp(Stop);

  // The record is written as one complete row in one post: a new row is appended with every
  // field already set (never first empty and filled afterwards), a stored row rewritten.
  // Every write of the change is journaled, so that a failure at any of them (record,
  // header, any index page, the flush) takes the whole change back.
  const int formerRecNr = RecNr;
  TWriteJournal journal;
  QString error;
  try {
    bool stored = false;
    if (RecNr != 0) {
      stored = GotoRow(table, RecNr);
      // Rewriting whatever row the table stands on would overwrite another record: a row
      // that is gone is written anew instead.
      if (!stored)
        Log(FormatText("Record %d niet gevonden tijdens wegschrijven, als nieuw record toegevoegd",
                       {RecNr}));
    }
    if (stored)
      table.Edit();
    else
      table.Append();
    SetField(table, "MEDEWERKER", TdmDBase::IdText(ItemId(Medewerker)));
    SetField(table, "KLANT", TdmDBase::IdText(ItemId(Klant)));
    SetField(table, "ACTIVITEIT", TdmDBase::IdText(ItemId(Activiteit)));
    SetField(table, "PRODUCT", TdmDBase::IdText(ItemId(Product)));
    SetField(table, "START", start);
    SetField(table, "STOP", stop);
    SetField(table, "WERKZ", Werkz);
    table.FieldByName("AANTAL")->SetAsInteger(Aantal);
    SetField(table, "STATUS", Voorlopig ? "V" : " ");
    table.Post();
    RecNr = table.RecNo();
    table.FlushTable();
    journal.Commit();
  } catch (const std::exception& e) {
    error = QString::fromLocal8Bit(e.what());
  }
  if (!error.isEmpty()) {
    RecNr = formerRecNr;
    ReportFailedWrite(table, journal, formerRecNr == 0 ? TWriteKind::Store : TWriteKind::Change,
                      error, showError);
    return false;
  }
  if (ActieDebug().Put) DumpToLog("put record");

  // Read the row back from the file and compare what matters.
  table.Refresh();
  struct TCheck {
    const char* field;
    QString expected;
    const char* empty;      // message when the stored text is empty; nullptr: no check
    const char* different;  // message when it differs
  };
  const TCheck checks[] = {
      {"MEDEWERKER", TdmDBase::IdText(ItemId(Medewerker)),
       QT_TRANSLATE_NOOP("TActieRec", "fout tijdens wegschrijven medewerker "),
       QT_TRANSLATE_NOOP("TActieRec", "fout tijdens wegschrijven medewerker ")},
      {"KLANT", TdmDBase::IdText(ItemId(Klant)),
       QT_TRANSLATE_NOOP("TActieRec", "fout tijdens wegschrijven: klant is leeg "),
       QT_TRANSLATE_NOOP("TActieRec", "fout tijdens wegschrijven klant ")},
      {"ACTIVITEIT", TdmDBase::IdText(ItemId(Activiteit)),
       QT_TRANSLATE_NOOP("TActieRec", "fout tijdens wegschrijven activiteit "),
       QT_TRANSLATE_NOOP("TActieRec", "fout tijdens wegschrijven activiteit ")},
      {"PRODUCT", TdmDBase::IdText(ItemId(Product)),
       QT_TRANSLATE_NOOP("TActieRec", "fout tijdens wegschrijven: product is leeg "),
       QT_TRANSLATE_NOOP("TActieRec", "fout tijdens wegschrijven product ")},
      {"START", start.trimmed(), nullptr,
       QT_TRANSLATE_NOOP("TActieRec", "fout tijdens wegschrijven start ")},
      {"STOP", stop.trimmed(), nullptr,
       QT_TRANSLATE_NOOP("TActieRec", "fout tijdens wegschrijven stop ")},
  };
  const bool onRow = !table.IsEmpty() && table.RecNo() == RecNr;
  for (const TCheck& c : checks) {
    const QString found = onRow ? FieldStr(table, c.field).trimmed() : QString();
    if (c.empty && found.isEmpty())
      LogAndShow(Tr(c.empty) + QString::number(RecNr));
    else if (found != c.expected)
      LogAndShow(Tr(c.different) + QString::number(RecNr));
  }

  if (DmDBase() && &table == &DmDBase()->tblUren) {
    table.Close();
    table.Open();
    GotoRow(table, RecNr);
  }
  return true;
}

bool TActieRec::PutActieRecPeriod(TDbfDataSet& table, double stop, double start) {
  Start = start;
  Stop = stop;
  return PutActieRec(table);
}

bool TActieRec::DelActieRec(TDbfDataSet& table, bool showError) {
  if (!GotoRow(table, RecNr)) {
    LogAndShow(Tr("Te wissen record niet gevonden!"));
    return false;
  }
  TWriteJournal journal;
  QString error;
  try {
    table.Delete();
    table.FlushTable();
    journal.Commit();
  } catch (const std::exception& e) {
    error = QString::fromLocal8Bit(e.what());
  }
  if (error.isEmpty()) return true;
  ReportFailedWrite(table, journal, TWriteKind::Delete, error, showError);
  return false;
}

QString TActieRec::BlockText() const {
  return DateText(Start) + " " + TimeOfDayText(Start) + "-" + TimeOfDayText(Stop);
}

QString TActieRec::NotStoredText(TWriteKind kind) const {
  switch (kind) {
    case TWriteKind::Store:
      return SafeFormat(Tr("Het tijdblok %s is niet opgeslagen."), {BlockText()});
    case TWriteKind::Change:
      return SafeFormat(Tr("De wijziging van tijdblok %s is niet opgeslagen."), {BlockText()});
    case TWriteKind::Delete:
      break;
  }
  return SafeFormat(Tr("Het tijdblok %s is niet gewist."), {BlockText()});
}

void TActieRec::ReportFailedWrite(TDbfDataSet& table, TWriteJournal& journal, TWriteKind kind,
                                  const QString& error, bool show) {
  const bool restored = UndoFailedWrite(table, journal);
  Log(SafeFormat("Fout bij wegschrijven tijdblok %s (record %s): %s", {BlockText(),
                 QString::number(RecNr), error}) +
      (restored ? QString("; urentabel teruggezet") : QString("; terugzetten mislukt")));
  QString text = NotStoredText(kind) + "\n" +
                 Tr("Het wegschrijven naar de urentabel is mislukt (zie log).");
  if (!restored)
    text += "\n" + Tr("De urentabel is mogelijk beschadigd: voer \"Beheer; Bestandsonderhoud; "
                      "Herindexeren\" uit.");
  if (show) ShowWarning(text);
  LastWriteText = text;
}

bool UndoFailedWrite(TDbfDataSet& table, TWriteJournal& journal) {
  const QString tag = table.IndexName();
  try {
    if (table.State() == TDataSetState::dsEdit || table.State() == TDataSetState::dsInsert)
      table.Cancel();
  } catch (const std::exception&) {
    // The table is closed next in any case.
  }
  try {
    table.Close();
  } catch (const std::exception&) {
    // A failed close has still closed the files; the rollback restores what it wrote.
  }
  bool ok = journal.Rollback();
  try {
    table.Open();
    if (!tag.isEmpty() && table.IndexName().compare(tag, Qt::CaseInsensitive) != 0)
      table.SetIndexName(tag);
  } catch (const std::exception& e) {
    Log("Urentabel niet te heropenen: " + QString::fromLocal8Bit(e.what()));
    ok = false;
  }
  return ok;
}

// ---- overlap and texts

bool TActieRec::Overlaps(const TActieRec& other) const {
  return hb::Overlaps(Start, Stop, other.Start, other.Stop);
}

int TActieRec::StoredOverlap(TDbfDataSet& table) const {
  return StoredOverlap(table, Start, Stop);
}

int TActieRec::StoredOverlap(TDbfDataSet& table, double from, double to) const {
  const QString id = TdmDBase::IdText(ItemId(Medewerker));
  if (table.IndexName().compare("TIJD", Qt::CaseInsensitive) != 0) table.SetIndexName("TIJD");
  // Every record lies within one day: the ones that can overlap start on this one's day.
  table.Find(id + DateTimeToStamp(std::floor(from + 1e-9)), false, true);
  const TActieFields fields(table);
  for (; !table.Eof(); table.Next()) {
    if (fields.Medewerker->AsString().trimmed() != id) break;
    const double start = StampToDateTime(fields.Start->AsString());
    if (start >= to) break;
    if (table.RecNo() == RecNr || table.RecordIsDeleted()) continue;
    if (hb::Overlaps(from, to, start, StampToDateTime(fields.Stop->AsString())))
      return table.RecNo();
  }
  return 0;
}

bool TActieRec::AskDeleteConflict() const {
  const QString description = Afkorting(Klant) + "/" + Afkorting(Activiteit) + "/" +
                              Afkorting(Product) + ": " + DateText(Start) + " " +
                              TimeOfDayText(Start) + "-" + TimeOfDayText(Stop) + Tr(" medew. ") +
                              Naam(Medewerker);
  const QString question = SafeFormat(Tr("Conflict: overlappende perioden %s %s %s Wissen?"),
                                      {QString("\n"), description, QString("\n")});
  if (!AskYesNo(question, false)) return false;
  Log(Tr("Conflict: overlappende perioden, gewist: ") + description);
  return true;
}

double TActieRec::WeightedHours() const {
  double factor = Factor(Medewerker);
  if (FlexFldKlant().InUse) factor *= Factor(Klant);
  if (FlexFldActiviteit().InUse) factor *= Factor(Activiteit);
  if (FlexFldProduct().InUse) factor *= Factor(Product);
  return factor * (Stop - Start) * 24;
}

QString TActieRec::RateText() const { return FormatText("%12.2f", {WeightedHours()}); }

QString TActieRec::CalcText() const {
  QString text = "\n\n" + FlexFldMedewerker().CaptionStr() + " = " + General(Factor(Medewerker));
  const std::pair<const TFlexField*, const TStamObjPtr*> parts[] = {
      {&FlexFldKlant(), &Klant}, {&FlexFldActiviteit(), &Activiteit}, {&FlexFldProduct(), &Product}};
  for (const auto& [field, item] : parts)
    if (field->InUse) text += "   \n" + field->CaptionStr() + " = " + General(Factor(*item));
  text += "   \n" + Tr("Uren = ") + General((Stop - Start) * 24);
  return text;
}

QString TActieRec::CodesText() const {
  QStringList codes;
  const std::pair<const TFlexField*, const TStamObjPtr*> parts[] = {
      {&FlexFldKlant(), &Klant},
      {&FlexFldActiviteit(), &Activiteit},
      {&FlexFldProduct(), &Product},
      {&FlexFldMedewerker(), &Medewerker}};
  for (const auto& [field, item] : parts) {
    if (!*item) continue;
    const QString code = OverheadCode((*item)->Overhead);
    if (!code.isEmpty()) codes << code + field->CaptionStr().left(1).toLower();
  }
  return codes.join(' ');
}

QString TActieRec::StatusText() const { return Voorlopig ? QString("V") : QString(); }

void TActieRec::DumpToLog(const QString& tag) const {
  Log("--- " + tag + " ---");
  Log("Recnr : " + QString::number(RecNr));
  Log("Medew : " + TdmDBase::IdText(ItemId(Medewerker)));
  Log("Klant : " + TdmDBase::IdText(ItemId(Klant)));
  Log("Activ.: " + TdmDBase::IdText(ItemId(Activiteit)));
  Log("Prod. : " + TdmDBase::IdText(ItemId(Product)));
  Log("Werkz.: " + Werkz);
  Log("Aantal: " + QString::number(Aantal));
  Log("Start : " + FormatMoment("yyyy.mm.dd hh:nn:ss", Start));
  Log("Stop  : " + FormatMoment("yyyy.mm.dd hh:nn:ss", Stop));
  Log(QString("Voorl.: ") + (Voorlopig ? "true" : "false"));
}

}  // namespace hb
