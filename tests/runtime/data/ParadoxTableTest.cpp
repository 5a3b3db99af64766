/*
 * Converts small Paradox tables, written on the spot with pxlib, into field description lines and
 * into a table definition, and checks what comes out. ParadoxBytes builds the input in the form
 * the converters take: a four-byte length followed by the file's bytes. The tests then vary that
 * input, with a record, without one, or cut short. ConvertDataTable also names the files it used,
 * and these must be gone when it returns, even after an error.
 */
#include "data/ParadoxTable.h"

#include "data/TableBytes.h"
#include "runtime/data/RecordFixture.h"

// pxlib's header declares its functions without C linkage.
extern "C" {
#include <paradox.h>
}

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

using datatest::ErrorText;

namespace {

struct FieldSpec {
  const char* name;
  char type;
  int length;
};

// A Paradox table written with pxlib: NAME alpha 20, NR long, BETRAG number, SEIT date,
// AKTIV logical; one record "Müller", 42, 12.5, 1.3.1999, true (or none).
std::vector<std::uint8_t> ParadoxBytes(const std::string& dir, bool withRecord) {
  const FieldSpec specs[] = {{"NAME", pxfAlpha, 20}, {"NR", pxfLong, 4}, {"BETRAG", pxfNumber, 8},
                             {"SEIT", pxfDate, 4},   {"AKTIV", pxfLogical, 1}};
  const int n = static_cast<int>(std::size(specs));
  const std::string file = dir + "/fixture.db";
  pxdoc_t* doc = PX_new();
  // The array and, through PX_strdup, the names come from the document's own allocator, so nothing
  // here frees them one by one.
  auto* fields = static_cast<pxfield_t*>(doc->malloc(doc, sizeof(pxfield_t) * n, "fixture"));
  int recordSize = 0;
  for (int i = 0; i < n; ++i) {
    fields[i].px_fname = PX_strdup(doc, specs[i].name);
    fields[i].px_ftype = specs[i].type;
    fields[i].px_flen = specs[i].length;
    fields[i].px_fdc = 0;
    recordSize += specs[i].length;
  }
  EXPECT_EQ(PX_create_file(doc, fields, n, file.c_str(), pxfFileTypNonIndexDB), 0);
  if (withRecord) {
    // The record has no gaps: with lengths 20, 4, 8, 4 and 1 it is 37 bytes, and the fields start
    // at 0, 20, 24, 32 and 36. A change to the specs must be repeated in the steps of "at".
    std::vector<char> record(static_cast<std::size_t>(recordSize), 0);
    char* at = record.data();
    char name[] = "M\xFCller";
    PX_put_data_alpha(doc, at, 20, name);
    PX_put_data_long(doc, at += 20, 4, 42);
    PX_put_data_double(doc, at += 4, 8, 12.5);
    // A date is a day count in which 1.1.0001 is day 1, hence the + 1; 1.3.1999 becomes 729814.
    PX_put_data_long(doc, at += 8, 4, static_cast<int>(PX_GregorianToSdn(1999, 3, 1) - PX_GregorianToSdn(1, 1, 1) + 1));
    PX_put_data_byte(doc, at += 4, 1, 1);
    EXPECT_GE(PX_put_record(doc, record.data()), 0);
  }
  // Closed before the file is read back, so that everything written is on disk.
  PX_close(doc);
  PX_delete(doc);
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::uint8_t> bytes;
  // The length goes first, lowest byte first: 2048 bytes give 00 08 00 00.
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(table.size() >> shift));
  bytes.insert(bytes.end(), table.begin(), table.end());
  return bytes;
}

class ParadoxTable : public datatest::RecordFixture {};

TEST_F(ParadoxTable, AnOldDataTableGivesFieldDescLinesWithTheFirstRecord) {
  std::vector<std::string> files;
  const kv::ConvertedTable t = kv::ConvertDataTable(ParadoxBytes(dir, true), files);
  const std::vector<std::string> expected = {"NAME;alpha;20;Müller", "NR;Zahl;0;42", "BETRAG;num;0;12,5",
                                             "SEIT;Datum;0;01.03.1999", "AKTIV;Wahrheit;0;Wahr"};
  EXPECT_EQ(t.fieldDescLines, expected);
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(files.empty());
  for (const std::string& f : files) EXPECT_FALSE(std::filesystem::exists(f)) << f;
}

// All five lines still come, each ending after the last semicolon because there is no value.
TEST_F(ParadoxTable, AnEmptyTableGivesDefinitionsWithoutValues) {
  std::vector<std::string> files;
  const kv::ConvertedTable t = kv::ConvertDataTable(ParadoxBytes(dir, false), files);
  ASSERT_EQ(t.fieldDescLines.size(), 5u);
  EXPECT_EQ(t.fieldDescLines[0], "NAME;alpha;20;");
  EXPECT_EQ(t.fieldDescLines[3], "SEIT;Datum;0;");
}

TEST_F(ParadoxTable, AStrucTableOfParadoxGivesTheTableDefinition) {
  const db::TableDef def = kv::ReadTableDefinition(ParadoxBytes(dir, true));
  ASSERT_EQ(def.fields.size(), 5u);
  EXPECT_EQ(def.fields[0].name, "NAME");
  EXPECT_EQ(def.fields[0].type, db::ftString);
  EXPECT_EQ(def.fields[0].size, 20);
  EXPECT_EQ(def.fields[2].type, db::ftFloat);
  EXPECT_EQ(def.fields[4].type, db::ftBoolean);
}

TEST_F(ParadoxTable, DamagedBytesAreReportedNotRead) {
  std::vector<std::uint8_t> bytes = ParadoxBytes(dir, true);
  std::vector<std::string> files;
  // Both damaged inputs are 100 bytes long, 4 of length and 96 of table. This one has its length
  // rewritten to 0x60 = 96, so the length agrees and the fault lies in the table itself; the
  // second keeps the full length and is refused as incomplete.
  std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + 4 + 0x60);
  cut[0] = 0x60;
  cut[1] = cut[2] = cut[3] = 0;
  EXPECT_FALSE(ErrorText([&] { kv::ConvertDataTable(cut, files); }).empty());
  std::vector<std::uint8_t> shortLength(bytes.begin(), bytes.begin() + 100);
  EXPECT_EQ(ErrorText([&] { kv::ConvertDataTable(shortLength, files); }), "Tabellendaten unvollständig");
  for (const std::string& f : files) EXPECT_FALSE(std::filesystem::exists(f)) << f;
}

}  // namespace
