// The print work table on a real hour table: the data module creates URUREN in a temporary
// data folder (which is also the temp folder), rows are written straight into it, and the
// work table is filled, ordered, filtered and deleted.
#include "reports/printtable.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include "data/datafixture.h"
#include "data/dmdbase.h"
#include "data/flexfields.h"
#include "data/stamlists.h"
#include "data/termination.h"
#include "dbf/dbfbuilder.h"
#include "dbf/dbfhandler.h"
#include "platform/codepage.h"
#include "platform/dialogservice.h"
#include "util/calendarfuncs.h"
#include "util/conversions.h"
#include "util/pathcontext.h"

namespace {

const QDate kFrom(2005, 3, 14);  // the period: Monday 14 to Wednesday 16 March 2005
const QDate kTo(2005, 3, 16);

double At(const QDate& day, int h, int m) {
  return hb::DateToMoment(day) + (h * 60 + m) / 1440.0;
}
QString Stamp(double moment) {
  return QString::number(qint64((moment - hb::kEpoch) * 86400 + 0.5)).rightJustified(12);
}

class PrintTable : public ::testing::Test {
 protected:
  void SetUp() override {
    hb::ResetApplicationTermination();
    ASSERT_EQ(hbtest::FirstStart(dm, vrt), "");
    hb::ReloadAll();
    dm->SetProgressHandler(
        [this](int min, int pos, const QString& caption, int max) {
          progress.append(QString("%1 %2 %3 %4").arg(min).arg(pos).arg(caption).arg(max));
          if (cancelAt > 0 && pos == cancelAt) work.Cancel();
        },
        this);
  }
  void TearDown() override {
    work.CloseAndDelete();
    dm.reset();
    hb::ResetApplicationTermination();
  }

  // A row written straight into the hour table; stop may be any text.
  void AddRow(qint64 employee, qint64 klant, double start, const QString& stop,
              const QString& werkz, bool deleted = false) {
    hb::TDbfDataSet& uren = dm->tblUren;
    uren.Append();
    uren.FieldByName("MEDEWERKER")->SetAsString(hb::TdmDBase::IdText(employee));
    uren.FieldByName("KLANT")->SetAsString(hb::TdmDBase::IdText(klant));
    uren.FieldByName("ACTIVITEIT")->SetAsString(hb::TdmDBase::IdText(7));
    uren.FieldByName("PRODUCT")->SetAsString(hb::TdmDBase::IdText(10));
    uren.FieldByName("START")->SetAsString(Stamp(start));
    uren.FieldByName("STOP")->SetAsString(stop);
    uren.FieldByName("STATUS")->SetAsString(" ");
    uren.FieldByName("WERKZ")->SetAsString(werkz);
    uren.Post();
    if (deleted) uren.Delete();
  }
  void AddRow(qint64 employee, qint64 klant, double start, double stop, const QString& werkz,
              bool deleted = false) {
    AddRow(employee, klant, start, Stamp(stop), werkz, deleted);
  }

  // The period with its edges, a row crossing midnight inside it and one crossing out of it,
  // a row with a damaged STOP, and a deleted row; written out of time order.
  void AddSample() {
    AddRow(1, 4, At(kTo, 9, 0), At(kTo, 10, 0), "woensdag");
    AddRow(1, 4, At(kFrom.addDays(-1), 10, 0), At(kFrom.addDays(-1), 11, 0), "ervoor");
    AddRow(2, 5, At(kFrom, 0, 0), At(kFrom, 1, 0), "middernacht");
    AddRow(1, 5, At(kFrom, 8, 0), At(kFrom, 9, 0), "Overleg café");
    AddRow(1, 6, At(kFrom.addDays(1), 23, 0), At(kFrom.addDays(2), 1, 0), "over middernacht");
    AddRow(2, 6, At(kFrom.addDays(1), 10, 0), "beschadigd", "kapot");
    AddRow(2, 4, At(kFrom.addDays(1), 11, 0), At(kFrom.addDays(1), 12, 0), "weg", true);
    AddRow(1, 4, At(kTo, 23, 30), At(kTo.addDays(1), 0, 30), "uit de periode");
    AddRow(2, 6, At(kTo, 23, 45), At(kTo, 23, 59), "laatste overleg");
    AddRow(2, 4, At(kTo.addDays(1), 0, 0), At(kTo.addDays(1), 1, 0), "erna");
  }

  // "WERKZ" of every visible work table row, in the current order.
  QStringList Rows() {
    QStringList rows;
    hb::TDbfDataSet& t = work.tblTmpPrint;
    for (t.First(); !t.Eof(); t.Next()) rows.append(t.FieldByName("WERKZ")->AsString());
    return rows;
  }

  QStringList WorkFiles() const {
    return QDir(hb::Paths().TempFolder).entryList({"~UR*"}, QDir::Files);
  }

  hbtest::TProgramFolder folder;
  hb::TVrtDbfDataSet vrt;
  std::unique_ptr<hb::TdmDBase> dm;
  hb::TdmPrintTable work;
  QStringList progress;
  int cancelAt = 0;
};

TEST_F(PrintTable, FillCopiesThePeriodAlongStartAndSkipsDamagedStops) {
  AddSample();
  ASSERT_TRUE(work.Fill(hb::DateToMoment(kFrom) + 0.7, hb::DateToMoment(kTo)));

  EXPECT_TRUE(QFileInfo(work.FileName()).fileName().contains(QRegularExpression("^~UR\\d{5}\\.DBF$")))
      << qPrintable(work.FileName());
  EXPECT_EQ(QFileInfo(work.FileName()).absolutePath() + "/", hb::Paths().TempFolder);
  // START order; the row crossing midnight inside the period is copied and the fill goes on
  // past it; the row leaving the period and the one without a readable STOP are left out,
  // and the rows after them still come.
  EXPECT_EQ(Rows(), QStringList({"middernacht", "Overleg café", "over middernacht", "woensdag",
                                 "laatste overleg"}));
  EXPECT_EQ(work.SkippedRows(), 2);
  EXPECT_EQ(work.tblTmpPrint.FieldCount(), dm->tblUren.FieldCount());
  for (int i = 0; i < dm->tblUren.FieldCount(); ++i)
    EXPECT_EQ(work.tblTmpPrint.Fields(i)->FieldName(), dm->tblUren.Fields(i)->FieldName());
  // The hour table is back on its own order; progress counted every row of the period
  // (the deleted one is hidden by the hour table) and was ended.
  EXPECT_EQ(dm->tblUren.IndexName(), "TIJD");
  ASSERT_FALSE(progress.isEmpty());
  EXPECT_EQ(progress.first(), "0 1 Selectie op datum 10");
  EXPECT_EQ(progress[progress.size() - 2], "0 7 Selectie op datum 10");
  EXPECT_EQ(progress.last(), "0 0  0");
  const QString log = QString::fromLatin1(hbtest::ReadFile(hb::Paths().LogFile));
  EXPECT_TRUE(log.contains("ongeldige STOP \"beschadigd\"")) << qPrintable(log);

  // A second fill makes a new table under a new name; the first one is gone.
  const QString first = work.FileName();
  ASSERT_TRUE(work.Fill(hb::DateToMoment(kTo), hb::DateToMoment(kTo)));
  EXPECT_NE(work.FileName(), first);
  EXPECT_FALSE(QFile::exists(first));
  EXPECT_EQ(Rows(), QStringList({"woensdag", "laatste overleg"}));
}

// An hour table with a memo field: each copied record gets its own memo in the work table's
// memo file (the hour table's block numbers mean nothing there), text in the work table's
// code page; a deleted record and one outside the period are not copied.
TEST_F(PrintTable, MemoTextsAreCopiedIntoTheWorkTablesMemoFile) {
  hb::TDbfDataSet& uren = dm->tblUren;
  const std::string path = QFile::encodeName(uren.TablePath()).toStdString();
  uren.Close();
  QDir data = QFileInfo(uren.TablePath()).absoluteDir();
  for (const QString& name : data.entryList({"URUREN.*"}, QDir::Files)) data.remove(name);
  {
    hb::TFoxBuilder builder(path);
    for (const char* name : {"MEDEWERKER", "KLANT", "ACTIVITEIT", "PRODUCT"})
      builder.AddField(name, 'C', 0, 10);
    builder.AddField("START", 'C', 0, 12);
    builder.AddField("STOP", 'C', 0, 12);
    builder.AddField("STATUS", 'C', 0, 1);
    builder.AddField("OPMERKING", 'M', 0, 10);
    builder.AddField("WERKZ", 'C', 0, 120);
    builder.AddField("AANTAL", 'N', 0, 8);
    builder.Finish();
  }
  hb::TDbfHandler h;
  h.Open(path, false, true);
  const struct {
    double start;
    const char* werkz;
    const char* memo;
    bool deleted;
  } rows[] = {
      {At(kFrom, 9, 0), "eerste", "Notitie één", false},
      {At(kFrom, 8, 0), "zonder memo", "", false},
      {At(kFrom, 10, 0), "gewist", "weg ermee", true},
      {At(kTo.addDays(1), 8, 0), "erna", "niet in de periode", false},
      {At(kTo, 11, 0), "laatste", "tweede notitie, langer dan de eerste", false},
  };
  for (const auto& r : rows) {
    h.BlankRecord();
    h.WriteTextByName("MEDEWERKER", "0000000001");
    h.WriteTextByName("KLANT", "0000000004");
    h.WriteTextByName("START", Stamp(r.start).toStdString());
    h.WriteTextByName("STOP", Stamp(r.start + 1.0 / 24).toStdString());
    h.WriteTextByName("WERKZ", hb::AnsiToOem(hb::QStringToAnsi(r.werkz)));
    h.WriteMemo(h.FieldByName("OPMERKING"), hb::AnsiToOem(hb::QStringToAnsi(r.memo)));
    h.AppendRecord();
    if (r.deleted) {
      h.MarkDeleted();
      h.RewriteRecord(h.RecNo());
    }
  }
  const std::string cdx = QFile::encodeName(data.filePath("URUREN.CDX")).toStdString();
  h.CreateIndexTag(cdx, "START", 0, true, "", "START");
  h.CreateIndexTag(cdx, "TIJD", 0, true, "", "MEDEWERKER+START");
  h.Close();
  uren.Open();

  ASSERT_TRUE(work.Fill(hb::DateToMoment(kFrom), hb::DateToMoment(kTo)));
  QStringList copied;
  hb::TDbfDataSet& t = work.tblTmpPrint;
  for (t.First(); !t.Eof(); t.Next())
    copied << t.FieldByName("WERKZ")->AsString() + "|" + t.FieldByName("OPMERKING")->AsString();
  EXPECT_EQ(copied, QStringList({"zonder memo|", "eerste|Notitie één",
                                 "laatste|tweede notitie, langer dan de eerste"}));
}

TEST_F(PrintTable, CancelHalfWayReturnsFalseAndLeavesNoFiles) {
  AddSample();
  cancelAt = 2;
  EXPECT_FALSE(work.Fill(hb::DateToMoment(kFrom), hb::DateToMoment(kTo)));
  EXPECT_TRUE(work.Cancelled());
  EXPECT_FALSE(work.tblTmpPrint.Active());
  EXPECT_TRUE(work.FileName().isEmpty());
  EXPECT_EQ(WorkFiles(), QStringList());
  EXPECT_EQ(progress.last(), "0 0  0");
  EXPECT_EQ(dm->tblUren.IndexName(), "TIJD");
  // The next fill starts afresh.
  cancelAt = 0;
  EXPECT_TRUE(work.Fill(hb::DateToMoment(kFrom), hb::DateToMoment(kTo)));
  EXPECT_EQ(Rows().size(), 5);
}

TEST_F(PrintTable, OrderExpressions) {
  hb::LoadFlexFields();
  using hb::TdmPrintTable;
  const struct {
    hb::TFlexField* main;
    hb::TFlexField* sub;
    const char* expression;
  } cases[] = {
      {&hb::FlexFldKlant(), &hb::FlexFldActiviteit(), "KLANT+ACTIVITEIT"},
      {&hb::FlexFldKlant(), &hb::FlexFldKlant(), "KLANT+KLANT"},
      {&hb::FlexFldAfdeling(), &hb::FlexFldWeeknr(), "AFD(MEDEWERKER)+WEEKNRSTR(START)"},
      {nullptr, &hb::FlexFldMedewerker(), "MEDEWERKER"},
      {&hb::FlexFldWerkzaamheden(), nullptr, "WERKZ"},
      {nullptr, nullptr, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TdmPrintTable::OrderExpression(c.main, c.sub), c.expression) << c.expression;
}

TEST_F(PrintTable, OrderedAndFilteredThenDeleted) {
  hb::LoadFlexFields();
  AddSample();
  ASSERT_TRUE(work.Fill(hb::DateToMoment(kFrom), hb::DateToMoment(kTo)));
  work.SetOrder(&hb::FlexFldKlant(), &hb::FlexFldWerkzaamheden());
  EXPECT_EQ(work.tblTmpPrint.IndexName(), "TAG");
  // Customer ID, then the work description as stored.
  const QStringList ordered{"woensdag", "Overleg café", "middernacht", "laatste overleg",
                            "over middernacht"};
  EXPECT_EQ(Rows(), ordered);
  EXPECT_EQ(WorkFiles().size(), 2);  // ~URnnnnn.DBF and its .CDX

  const struct {
    const char* field;
    const char* text;
    QStringList rows;
  } filters[] = {
      {"KLANT", "0000000005", {"Overleg café", "middernacht"}},
      {"KLANT", "0000000000", {}},  // a selection naming no item
      {"WERKZ", "OVERLEG", {"Overleg café", "laatste overleg"}},
      {"WERKZ", "CAFÉ", {"Overleg café"}},
      {"AFDELING", "0000000013", {"woensdag", "Overleg café", "over middernacht"}},
      {"AFDELING", "geen getal", {}},
      {"", "", ordered},
  };
  // Employee 1 belongs to department 13, employee 2 to none.
  work.DepartmentOf = [](qint64 employee) -> qint64 { return employee == 1 ? 13 : 0; };
  for (const auto& f : filters) {
    work.FilterField = f.field;
    work.FilterText = f.text;
    EXPECT_EQ(Rows(), f.rows) << f.field << " " << f.text;
  }

  work.CloseAndDelete();
  EXPECT_FALSE(work.tblTmpPrint.Active());
  EXPECT_EQ(WorkFiles(), QStringList());
}

TEST_F(PrintTable, FailedOrderingDeletesTheWorkTable) {
  AddSample();
  ASSERT_TRUE(work.Fill(hb::DateToMoment(kFrom), hb::DateToMoment(kTo)));
  hb::TFlexField bad;
  bad.Key = "Kapot";
  bad.FieldName = "GEENVELD";
  EXPECT_ANY_THROW(work.SetOrder(&bad, nullptr));
  EXPECT_FALSE(work.tblTmpPrint.Active());
  EXPECT_EQ(WorkFiles(), QStringList());
}

}  // namespace
