// The dataset component over a table: finding and opening the table, the field mapping and
// value rules, bookmarks, searches, order, ranges, filters, editing and the whole-table
// operations.
#include "dbf/dbfdataset.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "dbf/dbfblobstream.h"
#include "dbfdataset_fixture.h"
#include "platform/datasetmem.h"
#include "platform/datasetmodel.h"
#include "platform/folders.h"
#include "testutil.h"

using namespace hb;
using hbtest::ErrorOf;

namespace {

QStringList Names(TDbfDataSet& t) {
  QStringList list;
  for (t.First(); !t.Eof(); t.Next()) list.append(t.FieldByName("NAME")->AsString());
  return list;
}

class DbfDataSetTest : public ::testing::Test {
 protected:
  // The lowercase name "people" also exercises the case-insensitive lookup; with index false no
  // tag is set, so walks go in record-number order, and translation is off so the stored bytes
  // come back unchanged.
  void OpenPeople(bool index = true) {
    t.SetDatabaseName(p.folder);
    t.SetTableName("people");
    t.SetTranslateASCII(false);
    if (index) {
      t.SetIndexFiles({"PEOPLE.CDX"});
      t.SetIndexName("NAME");
    }
    t.Open();
  }
  // The stored bytes of a record's field, read from the file by another handle.
  std::string Stored(uint32_t rec, const char* field) {
    // Because this handle is separate from the dataset, what it returns is what Post actually
    // wrote, not what the field object reports from its buffer.
    TDbfFields f;
    f.Open(p.dbf, true, false);
    f.GotoRecord(rec);
    return f.ReadRawByName(field);
  }

  // Members are destroyed in reverse order of declaration, so the dataset t goes before the table
  // p that it has open.
  hbtest::TPeopleTable p;
  TDbfDataSet t;
};

// ---------------------------------------------------------------- finding the table

TEST_F(DbfDataSetTest, TableFoundByNameWithoutExtensionAndErrorsName) {
  // "people" finds PEOPLE.DBF: ".DBF" added, letter case ignored.
  OpenPeople(false);
  // The path comes back in upper case with ".DBF" added, although the name was given as "people".
  EXPECT_EQ(t.TablePath(), p.folder + "PEOPLE.DBF");
  EXPECT_EQ(t.RecordCount(), 5);
  t.Close();

  TDbfDataSet none;
  none.SetDatabaseName(p.folder);
  // Without a table name the open fails before any file is looked for; with a name, ".DBF" is
  // added and the full path appears in the message.
  EXPECT_EQ(ErrorOf([&] { none.Open(); }), "Table name missing");
  none.SetTableName("ABSENT");
  EXPECT_EQ(ErrorOf([&] { none.Open(); }), "Cannot find file " + p.folder + "ABSENT.DBF");
  EXPECT_FALSE(none.Active());
  // A failed open leaves the dataset closed, so even reading the count or record number raises the
  // closed-dataset error.
  EXPECT_EQ(ErrorOf([&] { none.RecordCount(); }),
            "Cannot perform this operation on a closed dataset");
  EXPECT_EQ(ErrorOf([&] { none.RecNo(); }), "Cannot perform this operation on a closed dataset");
}

TEST_F(DbfDataSetTest, DefaultDirectoryIsTheProgramFolderAndAliasesComeFromTheAliasFile) {
  // "default directory" in any case: the program's folder.
  const QString name = QString("HBDS%1").arg(QCoreApplication::applicationPid());
  const QString inProgram = ProgramFolder() + "/" + name + ".DBF";
  ASSERT_TRUE(QFile::copy(p.folder + "PEOPLE.DBF", inProgram));
  QFile::copy(p.folder + "PEOPLE.FPT", ProgramFolder() + "/" + name + ".FPT");
  {
    // The inner block ends the dataset before its files are removed below.
    TDbfDataSet d;
    d.SetDatabaseName("default directory");
    d.SetTableName(name);
    EXPECT_EQ(d.DatabaseFolder(), ProgramFolder() + "/");
    d.Open();
    EXPECT_EQ(d.RecordCount(), 5);
  }
  QFile::remove(inProgram);
  QFile::remove(ProgramFolder() + "/" + name + ".FPT");

  // An alias of dbalias.cfg in the Windows folder; "\" separators are read as paths.
  QTemporaryDir windir;
  // The current value is saved so it can be restored at the end, and aliases are reloaded again
  // then, so later tests see the old aliases.
  const QByteArray saved = qgetenv("HOURBOOK_WINDIR");
  qputenv("HOURBOOK_WINDIR", windir.path().toUtf8());
  QString stored = p.dir.path();
  // The folder is written with backslashes to show that these are read as path separators.
  stored.replace('/', '\\');
  ASSERT_TRUE(hbtest::WriteFile(windir.path() + "/dbalias.cfg",
                                "[Alias]\r\nUREN=" + stored.toUtf8() + "\r\n"));
  ReloadDbfAliases();
  TDbfDataSet d;
  d.SetDatabaseName("uren");
  d.SetTableName("PEOPLE.DBF");
  EXPECT_EQ(d.DatabaseFolder(), p.folder);
  d.Open();
  EXPECT_EQ(d.RecordCount(), 5);
  // Not an alias: the name is the folder.
  EXPECT_EQ(ResolveDatabaseFolder(p.dir.path()), p.folder);
  if (saved.isNull())
    qunsetenv("HOURBOOK_WINDIR");
  else
    qputenv("HOURBOOK_WINDIR", saved);
  ReloadDbfAliases();
}

// ---------------------------------------------------------------- fields and values

TEST(DbfFieldMapping, TypeLetterWidthAndDecimalsGiveTheFrameworkType) {
  struct TCase {
    char type;
    int width, decimals;
    TIntFields as;
    TFieldType expected;
  };
  // Decimals turn an 'N' field into a float; with none, widths up to 4 give a smallint and 5 to 10
  // an integer, unless the TIntFields choice asks for a large int or a float.
  const TCase cases[] = {
      {'C', 10, 0, TIntFields::asInteger, TFieldType::ftString},
      {'D', 8, 0, TIntFields::asInteger, TFieldType::ftDate},
      {'N', 10, 2, TIntFields::asInteger, TFieldType::ftFloat},
      {'F', 8, 3, TIntFields::asInteger, TFieldType::ftFloat},
      {'N', 4, 0, TIntFields::asInteger, TFieldType::ftSmallint},
      {'N', 5, 0, TIntFields::asInteger, TFieldType::ftInteger},
      {'N', 9, 0, TIntFields::asInteger, TFieldType::ftInteger},
      {'N', 10, 0, TIntFields::asInteger, TFieldType::ftInteger},
      {'N', 10, 0, TIntFields::asLargeInt, TFieldType::ftLargeint},
      {'F', 12, 0, TIntFields::asFloat, TFieldType::ftFloat},
      {'I', 4, 0, TIntFields::asInteger, TFieldType::ftInteger},
      {'L', 1, 0, TIntFields::asInteger, TFieldType::ftBoolean},
      {'M', 10, 0, TIntFields::asInteger, TFieldType::ftMemo},
      {'B', 10, 0, TIntFields::asInteger, TFieldType::ftBlob},
      {'G', 10, 0, TIntFields::asInteger, TFieldType::ftBlob},
      {'T', 8, 0, TIntFields::asInteger, TFieldType::ftDateTime},
      {'Y', 8, 4, TIntFields::asInteger, TFieldType::ftCurrency},
  };
  // On failure the message shows the case as letter, width and decimals, for example "N10.2".
  for (const TCase& c : cases)
    EXPECT_EQ(DbfFieldType(c.type, c.width, c.decimals, c.as), c.expected)
        << c.type << c.width << "." << c.decimals;
}

TEST_F(DbfDataSetTest, FieldDefinitionsFollowTheTableInOrder) {
  // The choice is made before Open, which builds the field definitions, so field 3 comes out as a
  // large int.
  t.SetLargeIntegerAs(TIntFields::asLargeInt);
  OpenPeople(false);
  ASSERT_EQ(t.FieldCount(), 8);
  const TFieldType types[] = {TFieldType::ftString,   TFieldType::ftString, TFieldType::ftSmallint,
                              TFieldType::ftLargeint, TFieldType::ftFloat,  TFieldType::ftDate,
                              TFieldType::ftBoolean,  TFieldType::ftMemo};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(t.Fields(i)->DataType(), types[i]) << i;
  EXPECT_EQ(t.Fields(0)->FieldName(), "NAME");
  EXPECT_EQ(t.Fields(0)->Size(), 10);
  EXPECT_EQ(t.Fields(4)->Precision(), 2);
}

TEST_F(DbfDataSetTest, ReadingFollowsTheNullRules) {
  OpenPeople(false);
  t.SetRecNo(1);
  EXPECT_EQ(t.FieldByName("NAME")->AsString(), "Cor");
  EXPECT_EQ(t.FieldByName("DAYS")->AsInteger(), 1000);
  EXPECT_DOUBLE_EQ(t.FieldByName("PRICE")->AsFloat(), 1.5);
  // Dates read as text in day-month-year form.
  EXPECT_EQ(t.FieldByName("BORN")->AsString(), "01-03-1984");
  EXPECT_TRUE(t.FieldByName("ACTIVE")->AsBoolean());
  EXPECT_EQ(t.FieldByName("NOTE")->AsString(), "eerste");

  // Blank numbers and logicals read as 0 and false, not null; blank and "00000000" dates,
  // absent memos and empty texts are null.
  t.SetRecNo(4);
  for (const char* f : {"DAYS", "PRICE", "ACTIVE"}) EXPECT_FALSE(t.FieldByName(f)->IsNull()) << f;
  EXPECT_EQ(t.FieldByName("DAYS")->AsInteger(), 0);
  EXPECT_EQ(t.FieldByName("PRICE")->AsFloat(), 0.0);
  EXPECT_FALSE(t.FieldByName("ACTIVE")->AsBoolean());
  EXPECT_TRUE(t.FieldByName("NOTE")->IsNull());
  t.SetRecNo(2);
  EXPECT_TRUE(t.FieldByName("BORN")->IsNull());
  t.SetRecNo(3);
  EXPECT_TRUE(t.FieldByName("BORN")->IsNull());
  // An empty string makes a character field null; Cancel then drops the change.
  t.Edit();
  t.FieldByName("NAME")->SetAsString("");
  EXPECT_TRUE(t.FieldByName("NAME")->IsNull());
  t.Cancel();
}

TEST_F(DbfDataSetTest, WritingStoresTheTableFormats) {
  // The user id is set before Open; the check at the end finds it in bytes 20 to 23 of the table
  // file.
  t.SetUserID(0x01020304);
  OpenPeople(false);
  t.SetRecNo(1);
  t.Edit();
  t.FieldByName("BORN")->Clear();
  t.FieldByName("DAYS")->Clear();
  t.FieldByName("ACTIVE")->Clear();
  t.FieldByName("NAME")->Clear();
  t.FieldByName("PRICE")->SetAsFloat(12.345);
  t.Post();
  // Cleared fields get the blank forms of the file: eight spaces for a date, a right-aligned 0 in
  // a width of ten, "F" for a logical, spaces for text; 12.345 with two decimals is rounded to
  // "12.35".
  EXPECT_EQ(Stored(1, "BORN"), "        ");
  EXPECT_EQ(Stored(1, "DAYS"), "         0");
  EXPECT_EQ(Stored(1, "ACTIVE"), "F");
  EXPECT_EQ(Stored(1, "NAME"), std::string(10, ' '));
  EXPECT_EQ(Stored(1, "PRICE"), "     12.35");
  // 0x01020304 is stored low byte first, giving the bytes 04 03 02 01.
  EXPECT_EQ(hbtest::ReadFile(p.folder + "PEOPLE.DBF").mid(20, 4), QByteArray("\x04\x03\x02\x01"));

  t.Edit();
  t.FieldByName("BORN")->SetAsString("29-02-2024");
  t.Post();
  // The date text "29-02-2024" is stored as year, month, day: "20240229".
  EXPECT_EQ(Stored(1, "BORN"), "20240229");
  // A number the field cannot hold is refused and leaves the field as it was.
  t.Edit();
  // AGE is three characters wide (its raw text is " 40"), so 1000 cannot fit.
  EXPECT_NE(ErrorOf([&] { t.FieldByName("AGE")->SetAsInteger(1000); }), "");
  EXPECT_EQ(t.FieldByName("AGE")->AsInteger(), 40);
  t.Cancel();
  // Writes outside edit state.
  EXPECT_EQ(ErrorOf([&] { t.FieldByName("AGE")->SetAsInteger(1); }),
            "Dataset not in edit or insert mode");
  EXPECT_EQ(ErrorOf([&] { t.SetFieldText("AGE", " 1"); }), "Dataset not in edit or insert mode");
}

TEST_F(DbfDataSetTest, TranslatedTextIsStoredInTheOemCodePage) {
  OpenPeople();
  // Translation takes effect when the table is opened, so the dataset is closed and opened again
  // around the change.
  t.Close();
  t.SetTranslateASCII(true);
  t.Open();
  t.SetRecNo(2);
  t.Edit();
  t.FieldByName("NAME")->SetAsString(QString::fromUtf8("Zoë é"));
  t.FieldByName("NOTE")->SetAsString(QString::fromUtf8("café"));
  t.Post();
  EXPECT_EQ(t.FieldByName("NAME")->AsString(), QString::fromUtf8("Zoë é"));
  // The raw text shows the OEM bytes: ë as 0x89 and é as 0x82, padded with spaces to the width of
  // ten.
  EXPECT_EQ(t.GetFieldText("NAME"), QByteArray("Zo\x89 \x82     "));
  EXPECT_EQ(Stored(2, "NAME"), "Zo\x89 \x82     ");
  EXPECT_EQ(t.ReadMemo("NOTE"), QByteArray("caf\x82"));
  EXPECT_EQ(t.FieldByName("NOTE")->AsString(), QString::fromUtf8("café"));
  {
    // A blob stream in read mode gives the Windows code page bytes (é as 0xE9), not the stored OEM
    // bytes.
    TDbfBlobStream s(t, *t.FieldByName("NOTE"), TBlobStreamMode::bmRead);
    EXPECT_EQ(s.Data(), QByteArray("caf\xE9"));  // the Windows code page
  }
  t.Edit();
  {
    TDbfBlobStream s(t, *t.FieldByName("NOTE"), TBlobStreamMode::bmWrite);
    // Bytes written through the stream are translated on their way in: 0xE8 and 0xE9 are stored as
    // 0x8A and 0x82.
    s.SetData("\xE8\xE9");
  }
  t.Post();
  EXPECT_EQ(t.ReadMemo("NOTE"), QByteArray("\x8A\x82"));
  // Keys are translated as well.
  t.First();
  // The search key is translated the same way before the seek, so it matches the stored key of
  // record 2.
  EXPECT_TRUE(t.Find(QString::fromUtf8("Zoë"), false, false));
  EXPECT_EQ(t.RecNo(), 2);

  // Without translation the Windows code page is stored.
  t.Close();
  t.SetTranslateASCII(false);
  t.Open();
  t.SetRecNo(2);
  // Untranslated, the OEM bytes 0x89 and 0x82 are read as Windows code page characters, U+2030 and
  // U+201A.
  EXPECT_EQ(t.FieldByName("NAME")->AsString(), QString::fromUtf8("Zo\u2030 \u201a"));
  t.Edit();
  t.FieldByName("NAME")->SetAsString(QString::fromUtf8("é"));
  t.Post();
  EXPECT_EQ(Stored(2, "NAME"), "\xE9         ");
}

// ---------------------------------------------------------------- cursor and bookmarks

TEST_F(DbfDataSetTest, BookmarksAreRightAlignedRecordNumbers) {
  // The handler goes out of scope before the dataset opens the fifty-record table.
  auto b = MakeDbfBuilder(p.folder.toStdString() + "MANY.DBF", TDbfTypes::FoxPro2);
  b->AddField("N", 'N', 0, 5);
  b->Finish();
  {
    TDbfHandler h;
    h.Open(p.folder.toStdString() + "MANY.DBF", false, true);
    for (int i = 1; i <= 50; ++i) {
      h.BlankRecord();
      h.WriteNumber(1, i);
      h.AppendRecord();
    }
  }
  t.SetDatabaseName(p.folder);
  t.SetTableName("MANY");
  t.Open();
  t.SetRecNo(42);
  // A bookmark is the record number right-aligned in ten characters followed by a zero byte: 42
  // gives eight spaces, "42" and the zero, eleven bytes in all.
  EXPECT_EQ(t.GetBookmark(), QByteArray("        42\0", 11));
  EXPECT_EQ(t.RecNo(), 42);
  const TBookmark mark = t.GetBookmark();
  t.First();
  t.GotoBookmark(mark);
  EXPECT_EQ(t.FieldByName("N")->AsInteger(), 42);
  // MoveBy returns the number of steps it actually took.
  EXPECT_EQ(t.MoveBy(-3), -3);
  EXPECT_EQ(t.RecNo(), 39);
  // Bookmarks kept while stepping stay those of their records: the buffers of earlier steps
  // are filled again only when nobody else holds them.
  QList<TBookmark> kept;
  for (t.First(); t.RecNo() <= 5; t.Next()) kept.append(t.GetBookmark());
  EXPECT_EQ(kept, (QList<TBookmark>{QByteArray("         1\0", 11), QByteArray("         2\0", 11),
                                    QByteArray("         3\0", 11), QByteArray("         4\0", 11),
                                    QByteArray("         5\0", 11)}));
  t.GotoBookmark(kept[1]);
  EXPECT_EQ(t.FieldByName("N")->AsInteger(), 2);
  // The table has fifty records, so both record 51 and a bookmark for record 77 are refused.
  EXPECT_EQ(ErrorOf([&] { t.SetRecNo(51); }), "Record request beyond range of table");
  EXPECT_EQ(ErrorOf([&] { t.GotoBookmark(QByteArray("        77\0", 11)); }),
            "Record request beyond range of table");
}

TEST_F(DbfDataSetTest, RecordCountIsPhysicalOrVisible) {
  auto b = MakeDbfBuilder(p.folder.toStdString() + "TEN.DBF", TDbfTypes::FoxPro2);
  b->AddField("N", 'N', 0, 5);
  b->Finish();
  {
    TDbfHandler h;
    h.Open(p.folder.toStdString() + "TEN.DBF", false, true);
    for (int i = 1; i <= 10; ++i) {
      h.BlankRecord();
      h.WriteNumber(1, i);
      h.AppendRecord();
      // Each MarkDeleted applies to the record just appended, so records 2, 5 and 10 end up
      // deleted.
      if (i == 2 || i == 5 || i == 10) h.MarkDeleted();
    }
  }
  t.SetDatabaseName(p.folder);
  t.SetTableName("TEN");
  t.Open();
  t.SetRecNo(4);
  // By default the count is the physical record count, deleted records included.
  EXPECT_EQ(t.RecordCount(), 10);
  t.SetExactCount(true);
  // An exact count leaves out the three deleted records: 10 - 3 = 7.
  EXPECT_EQ(t.RecordCount(), 7);
  EXPECT_EQ(t.RecNo(), 4);  // the count walked, the dataset did not move
  t.Next();
  // Next from record 4 skips deleted record 5, and Last gives 9 because record 10 is deleted.
  EXPECT_EQ(t.RecNo(), 6);
  t.Last();
  EXPECT_EQ(t.RecNo(), 9);
  t.SetUseDeleted(true);
  EXPECT_EQ(t.RecordCount(), 10);
}

// ---------------------------------------------------------------- order, searches, ranges

TEST_F(DbfDataSetTest, OrderFollowsIndexNameAndKeepsTheRecord) {
  OpenPeople();
  EXPECT_EQ(Names(t), QStringList({"Anna", "Bert", "Cor", "Dirk", "Els"}));
  ASSERT_EQ(t.IndexDefs().size(), 2);
  EXPECT_EQ(t.IndexDefs()[1].Name, "TYPENAME");
  EXPECT_EQ(t.IndexDefs()[1].Expression, "TYPE+NAME");
  EXPECT_EQ(t.TagCount(), 2);
  // Tag numbers start at 1, while IndexDefs is indexed from 0.
  EXPECT_EQ(t.TagName(2), "TYPENAME");
  EXPECT_EQ(t.TagExpression(1), "NAME");

  t.Locate("NAME", "Dirk");
  t.SetIndexName("TYPENAME");
  EXPECT_EQ(t.FieldByName("NAME")->AsString(), "Dirk");
  // Under TYPE+NAME the K records (Bert, Cor, Els) come before the M records (Anna, Dirk).
  EXPECT_EQ(Names(t), QStringList({"Bert", "Cor", "Els", "Anna", "Dirk"}));
  t.SetIndexName("");
  // With no tag the records come in physical order: Cor is record 1 and Anna record 2.
  EXPECT_EQ(Names(t), QStringList({"Cor", "Anna", "Bert", "Dirk", "Els"}));
  EXPECT_NE(ErrorOf([&] { t.SetIndexName("NOPE"); }), "");
}

TEST_F(DbfDataSetTest, FindWithAndWithoutNear) {
  OpenPeople();
  EXPECT_TRUE(t.Find("Bert", true, false));
  EXPECT_EQ(t.FieldByName("NAME")->AsString(), "Bert");
  EXPECT_FALSE(t.Eof());
  // A partial key is found when exact is off.
  EXPECT_TRUE(t.Find("Di", false, false));
  EXPECT_EQ(t.FieldByName("NAME")->AsString(), "Dirk");
  EXPECT_FALSE(t.Find("Di", true, false));

  // Absent, near off: the last record with Eof set.
  t.First();
  EXPECT_FALSE(t.Find("Bob", true, false));
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(t.FieldByName("NAME")->AsString(), "Els");
  // Near on: the next higher key.
  EXPECT_FALSE(t.Find("Bob", true, true));
  EXPECT_EQ(t.FieldByName("NAME")->AsString(), "Cor");

  EXPECT_TRUE(t.FindKeyValues({"Cor"}));
  EXPECT_EQ(t.RecNo(), 1);
  t.SetIndexName("TYPENAME");
  // Each value fills one part of the TYPE+NAME key in turn: "M" and "Dirk" give record 4.
  EXPECT_TRUE(t.FindKeyValues({"M", "Dirk"}));
  EXPECT_EQ(t.RecNo(), 4);
  // A key for the first part only finds the first record of type M, Anna.
  EXPECT_TRUE(t.FindKey({"M"}));
  EXPECT_EQ(t.FieldByName("NAME")->AsString(), "Anna");

  t.SetIndexName("");
  EXPECT_EQ(ErrorOf([&] { t.Find("Cor", true, false); }),
            "No index is assigned for Find operation");
  EXPECT_EQ(ErrorOf([&] { t.FindKeyValues({"Cor"}); }), "No index is assigned for Find operation");
}

TEST_F(DbfDataSetTest, LocateLookupAndSearchText) {
  OpenPeople();
  t.Last();
  EXPECT_TRUE(t.Locate("TYPE;NAME", QVariantList{"K", "Bert"}));
  EXPECT_EQ(t.RecNo(), 3);
  // Through the NAME tag: partial; by a scan: case-insensitive as well.
  EXPECT_TRUE(t.Locate("NAME", "Di", loPartialKey));
  EXPECT_EQ(t.RecNo(), 4);
  EXPECT_TRUE(t.Locate("NAME;TYPE", QVariantList{"els", "k"}, loCaseInsensitive));
  EXPECT_EQ(t.RecNo(), 5);
  // The partial option applies to the text "B", which matches Bert, whose AGE is 50.
  EXPECT_TRUE(t.Locate("AGE;NAME", QVariantList{50, "B"}, loPartialKey));
  EXPECT_EQ(t.RecNo(), 3);
  EXPECT_TRUE(t.Locate("AGE", 60));
  EXPECT_EQ(t.RecNo(), 5);
  // Not found: back on the record it was on.
  EXPECT_FALSE(t.Locate("NAME", "Zed"));
  EXPECT_EQ(t.RecNo(), 5);
  t.Next();
  EXPECT_TRUE(t.Eof());

  t.First();
  // Lookup returns the requested fields as a list and leaves the dataset where it was.
  EXPECT_EQ(t.Lookup("NAME", "Cor", "AGE;TYPE"), QVariant(QVariantList{40, "K"}));
  EXPECT_FALSE(t.Lookup("NAME", "Zed", "AGE").isValid());
  EXPECT_EQ(t.RecNo(), 2);  // Anna, first in NAME order, untouched

  int field = 0, rec = 0;
  EXPECT_EQ(t.SearchText("aats", field, 0, rec), 2);  // "laatste" in the memo
  EXPECT_EQ(rec, 5);
  // Field 8 is the memo NOTE, the last of the eight fields, and the dataset moves to the matching
  // record.
  EXPECT_EQ(field, 8);
  EXPECT_EQ(t.RecNo(), 5);
  field = 0;
  rec = 0;
  // When nothing matches, 0 is returned and the cursor stays on record 5.
  EXPECT_EQ(t.SearchText("nothing", field, 0, rec), 0);
  EXPECT_EQ(t.RecNo(), 5);
}

TEST_F(DbfDataSetTest, KeyRangeAndFilter) {
  OpenPeople();
  // Both bounds included, the high one compared strictly: "Dirk" lies above "D".
  t.SetKeyRange("B", "D");
  EXPECT_EQ(Names(t), QStringList({"Bert", "Cor"}));
  t.SetIndexName("TYPENAME");
  // Every TYPE+NAME key that starts with "M" sorts at or below "MZ", so the range keeps exactly
  // the two M records.
  t.SetKeyRange("M", "MZ");
  EXPECT_EQ(Names(t), QStringList({"Anna", "Dirk"}));
  t.SetKeyRange("", "");
  EXPECT_EQ(Names(t).size(), 5);

  t.SetIndexName("NAME");
  // Only the case-insensitive option lets 'k' match the stored "K".
  t.SetFilter("TYPE = 'k'");
  t.SetFilterOptions(foCaseInsensitive);
  t.SetFiltered(true);
  EXPECT_EQ(Names(t), QStringList({"Bert", "Cor", "Els"}));
  // OnFilterRecord refuses further records.
  t.OnFilterRecord = [](TDataSet& d, bool& accept) {
    accept = d.FieldByName("AGE")->AsInteger() < 55;
  };
  // Refresh makes the dataset evaluate the filter again with the new handler, which drops Els
  // because of her age.
  t.Refresh();
  EXPECT_EQ(Names(t), QStringList({"Bert", "Cor"}));
  t.OnFilterRecord = nullptr;
  // Case-sensitive again, 'k' matches no record.
  t.SetFilterOptions(0);
  EXPECT_TRUE(Names(t).isEmpty());
  t.SetFilter("AGE > 35");
  EXPECT_EQ(Names(t), QStringList({"Bert", "Cor", "Els"}));
  // A record written through the dataset gets its filter bit at once.
  t.Append();
  t.FieldByName("NAME")->SetAsString("Fons");
  t.FieldByName("AGE")->SetAsInteger(70);
  t.Post();
  EXPECT_EQ(Names(t), QStringList({"Bert", "Cor", "Els", "Fons"}));
  t.SetFiltered(false);
  EXPECT_EQ(Names(t).size(), 6);
  // A malformed expression is accepted here and refused only when filtering is switched on.
  t.SetFilter("NAME +");
  EXPECT_NE(ErrorOf([&] { t.SetFiltered(true); }), "");
}

TEST_F(DbfDataSetTest, DetailFollowsItsMaster) {
  TMemDataSet master;
  master.FieldDefs().Add("SOORT", TFieldType::ftString, 1);
  master.AddRow({"M"});
  master.AddRow({"K"});
  master.Open();
  TDataSource source(&master);
  // The master source is set before Open; with SOORT linked to the TYPE+NAME tag, the detail shows
  // only the records whose type matches the current master row.
  t.SetMasterSource(&source);
  t.SetMasterFields("SOORT");
  OpenPeople();
  t.SetIndexName("TYPENAME");
  EXPECT_EQ(Names(t), QStringList({"Anna", "Dirk"}));
  // Moving the master to "K" puts the detail on the first K record, Bert.
  master.Next();
  EXPECT_EQ(t.FieldByName("NAME")->AsString(), "Bert");
  EXPECT_EQ(Names(t), QStringList({"Bert", "Cor", "Els"}));
}

// ---------------------------------------------------------------- index files

TEST_F(DbfDataSetTest, IndexFilesAreCheckedAndReopenedOnChange) {
  OpenPeople();
  t.SetRecNo(3);
  // A refused list leaves the files that were open.
  EXPECT_EQ(ErrorOf([&] {
              // File names are compared without regard to case, so the second name is a duplicate;
              // the message names the file that was already open.
              t.SetIndexFiles({"PEOPLE.CDX", "people.cdx"});
            }),
            "Index file " + p.folder + "PEOPLE.CDX already open");
  // A name without an extension gets ".ndx".
  EXPECT_EQ(ErrorOf([&] { t.SetIndexFiles({"OTHER"}); }),
            "Cannot find file " + p.folder + "OTHER.ndx");
  EXPECT_EQ(t.IndexFiles(), QStringList({"PEOPLE.CDX"}));
  EXPECT_EQ(t.RecNo(), 3);
  // Reopening the same file keeps both the record and the tag.
  t.SetIndexFiles({"people.cdx"});
  EXPECT_EQ(t.RecNo(), 3);  // kept
  EXPECT_EQ(t.IndexName(), "NAME");
  t.Next();
  // Record 3 is Bert, and Cor follows him in NAME order.
  EXPECT_EQ(t.FieldByName("NAME")->AsString(), "Cor");
  t.SetIndexFiles({});
  EXPECT_EQ(t.IndexName(), "");
  EXPECT_TRUE(t.IndexDefs().isEmpty());
  // The file list is given as a single quoted string, followed by the tag to use.
  t.OpenIndexFiles("\"PEOPLE.CDX\"", "TYPENAME");
  EXPECT_EQ(t.IndexName(), "TYPENAME");
  EXPECT_EQ(Names(t).first(), "Bert");
}

TEST_F(DbfDataSetTest, CreateIndexTagLeavesNoIndexFileOpen) {
  OpenPeople();
  int started = 0;
  QString busy;
  t.OnStatus = [&](TDbfDataSet& d, int s1, int, int) {
    // During the build the handler is called with -1 in its first argument, and any read of the
    // dataset is refused as busy.
    if (s1 == -1) ++started;
    if (busy.isEmpty()) busy = ErrorOf([&] { d.RecordCount(); });
  };
  t.CreateIndexTag("PEOPLE.CDX", "AGE", 1, true, "", "STR(AGE,3)");
  EXPECT_GT(started, 0);
  EXPECT_EQ(busy, "Table is busy building an index");
  // After the build the index file is closed, so no tag is available until the list is set again.
  EXPECT_EQ(t.TagCount(), 0);
  EXPECT_EQ(ErrorOf([&] { t.Find("Cor", true, false); }),
            "No index is assigned for Find operation");
  t.SetIndexFiles(t.IndexFiles());
  t.SetIndexName("AGE");
  // The walk runs from high ages to low: Els (60), Bert (50), Cor (40), then the two aged 35 or
  // less, so the new tag is descending.
  EXPECT_EQ(Names(t), QStringList({"Els", "Bert", "Cor", "Anna", "Dirk"}));
  EXPECT_EQ(t.TagCount(), 3);
}

// ---------------------------------------------------------------- editing

TEST_F(DbfDataSetTest, EditInsertDeleteAndRecallKeepTheIndexInStep) {
  OpenPeople();
  ASSERT_TRUE(t.Find("Cor", true, false));
  t.Edit();
  t.FieldByName("NAME")->SetAsString("Aart");
  t.Post();
  // Changing a key moves the record within the index, so Cor, renamed Aart, now comes first.
  EXPECT_EQ(Names(t), QStringList({"Aart", "Anna", "Bert", "Dirk", "Els"}));

  t.Append();
  t.FieldByName("NAME")->SetAsString("Carla");
  t.FieldByName("NOTE")->SetAsString("nieuw");
  t.Post();
  EXPECT_EQ(t.RecNo(), 6);
  EXPECT_EQ(t.FieldByName("NOTE")->AsString(), "nieuw");
  EXPECT_TRUE(t.Find("Carla", true, false));

  // Delete shows the next record; the deleted one is hidden and can be recalled.
  t.Delete();
  EXPECT_EQ(t.FieldByName("NAME")->AsString(), "Dirk");
  // Delete only marks the record: its bytes remain in record 6.
  EXPECT_EQ(Stored(6, "NAME").substr(0, 5), "Carla");
  EXPECT_EQ(Names(t), QStringList({"Aart", "Anna", "Bert", "Dirk", "Els"}));
  t.SetUseDeleted(true);
  ASSERT_TRUE(t.Find("Carla", true, false));
  EXPECT_TRUE(t.RecordIsDeleted());
  t.RecallRecord();
  EXPECT_FALSE(t.RecordIsDeleted());
  t.SetUseDeleted(false);
  EXPECT_EQ(Names(t).size(), 6);

  // The last record deleted: the previous one is shown.
  t.Last();
  // After the recall the last record is Els; deleting her shows the previous record, Dirk.
  t.Delete();
  EXPECT_EQ(t.FieldByName("NAME")->AsString(), "Dirk");

  TDbfDataSet empty;
  auto b = MakeDbfBuilder(p.folder.toStdString() + "EMPTY.DBF", TDbfTypes::FoxPro2);
  b->AddField("N", 'N', 0, 5);
  b->Finish();
  empty.SetDatabaseName(p.folder);
  empty.SetTableName("EMPTY");
  empty.Open();
  EXPECT_TRUE(empty.IsEmpty());
  // An empty table has no current record to recall.
  EXPECT_EQ(ErrorOf([&] { empty.RecallRecord(); }),
            "Cannot perform this operation on an empty dataset");
}

TEST_F(DbfDataSetTest, CancelledMemoChangeLeavesTheMemoFile) {
  OpenPeople(false);
  const QByteArray before = hbtest::ReadFile(p.folder + "PEOPLE.FPT");
  t.SetRecNo(1);
  t.Edit();
  {
    TDbfBlobStream s(t, *t.FieldByName("NOTE"), TBlobStreamMode::bmReadWrite);
    EXPECT_EQ(s.Data(), "eerste");
    // The stream is positioned at its end so that the write appends to the memo.
    s.Seek(s.Size());
    s.Write("!!", 2);
  }
  EXPECT_TRUE(t.Modified());
  EXPECT_EQ(t.FieldByName("NOTE")->AsString(), "eerste!!");
  EXPECT_EQ(t.MemoLength("NOTE"), 8);
  t.Cancel();
  EXPECT_EQ(t.FieldByName("NOTE")->AsString(), "eerste");
  // Memo changes are kept in the record buffer until Post, so after Cancel the memo file is byte
  // for byte as before.
  EXPECT_EQ(hbtest::ReadFile(p.folder + "PEOPLE.FPT"), before);

  t.Edit();
  t.WriteMemo("NOTE", QByteArray("anders"));
  t.Post();
  EXPECT_EQ(t.ReadMemo("NOTE"), "anders");
  t.Edit();
  t.FieldByName("NOTE")->Clear();
  t.Post();
  EXPECT_TRUE(t.FieldByName("NOTE")->IsNull());
  // After Post the dataset is browsing again, so writing a memo is refused.
  EXPECT_EQ(ErrorOf([&] { t.WriteMemo("NOTE", QByteArray("x")); }),
            "Dataset not in edit or insert mode");
}

TEST_F(DbfDataSetTest, RawFieldTextAndReadOnlyFields) {
  OpenPeople(false);
  t.SetRecNo(1);
  EXPECT_EQ(t.GetFieldText("AGE"), " 40");
  t.Edit();
  // Text without the leading space is accepted and stored right-aligned, as " 41".
  t.SetFieldText("AGE", "41");
  EXPECT_EQ(t.FieldByName("AGE")->AsInteger(), 41);
  // A read-only field refuses new values, but the change made before remains and is written by
  // Post.
  t.FieldByName("AGE")->SetReadOnly(true);
  EXPECT_EQ(ErrorOf([&] { t.FieldByName("AGE")->SetAsInteger(3); }),
            "Field 'AGE' cannot be modified");
  t.Post();
  EXPECT_EQ(Stored(1, "AGE"), " 41");
}

TEST_F(DbfDataSetTest, PackNeedsExclusiveAccessAndKeepsTheOrder) {
  OpenPeople();
  ASSERT_TRUE(t.Find("Bert", true, false));
  t.Delete();
  // Packing is refused while the table is shared, and the deleted Bert stays hidden through the
  // index.
  EXPECT_NE(ErrorOf([&] { t.Pack(); }), "");
  EXPECT_EQ(Names(t), QStringList({"Anna", "Cor", "Dirk", "Els"}));  // index still in use
  t.Close();
  t.SetExclusive(true);
  t.Open();
  t.Pack();
  EXPECT_EQ(t.RecordCount(), 4);
  EXPECT_EQ(t.IndexName(), "NAME");
  EXPECT_EQ(Names(t), QStringList({"Anna", "Cor", "Dirk", "Els"}));
  EXPECT_TRUE(t.Find("Els", true, false));
  // Packing removes Bert's record, so the records after it move down one place: Els goes from
  // record 5 to record 4 and keeps her memo.
  EXPECT_EQ(t.RecNo(), 4);
  EXPECT_EQ(t.FieldByName("NOTE")->AsString(), "laatste");

  // Only the field definitions are copied; the new table has no records.
  t.CopyTableStructure(p.folder + "COPY.DBF");
  TDbfDataSet copy;
  copy.SetDatabaseName(p.folder);
  copy.SetTableName("COPY");
  copy.Open();
  EXPECT_EQ(copy.FieldCount(), 8);
  EXPECT_EQ(copy.RecordCount(), 0);
}

TEST_F(DbfDataSetTest, ModelShowsTheRows) {
  OpenPeople();
  TDataSetModel model;
  model.SetDataSet(&t);
  model.SetColumns({{"NAME", "Naam"}, {"AGE", ""}, {"BORN", ""}});
  ASSERT_EQ(model.rowCount(), 5);
  EXPECT_EQ(model.data(model.index(0, 0)).toString(), "Anna");
  // Row 2 follows NAME order (Anna, Bert, Cor), so it shows Cor, aged 40 and born on 01-03-1984.
  EXPECT_EQ(model.data(model.index(2, 1)).toString(), "40");
  EXPECT_EQ(model.data(model.index(2, 2)).toString(), "01-03-1984");
  EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Naam");
  EXPECT_EQ(t.FieldByName("NAME")->AsString(), "Anna");  // reading rows does not move
  // Row 1 is Bert, physical record 3, so the new age reaches record 3 in the file.
  EXPECT_TRUE(model.setData(model.index(1, 1), 55));
  EXPECT_EQ(Stored(3, "AGE"), " 55");
  t.SetIndexName("TYPENAME");
  // The model follows the dataset's current tag, so after the switch row 0 is Bert.
  EXPECT_EQ(model.data(model.index(0, 0)).toString(), "Bert");
}

}  // namespace
