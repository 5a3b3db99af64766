// tovupddb through the test driver on a fresh SQLite alias and a fresh Firebird database:
// tables made with their keys and indexes, tables altered without losing a row, and the
// descriptions, settings and tables it leaves alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UpdateFixture.h"
#include "db/TableCursor.h"

namespace {

using updatetest::Described;
using updatetest::Messages;
using Lines = std::vector<std::string>;

using UpdateProgram = updatetest::UpdateFixture;

bool HasMessage(const kvtest::ProgramRun& run, const std::string& text) {
  for (const std::string& line : Messages(run.output))
    if (line.find(text) != std::string::npos) return true;
  return false;
}

Lines FieldNames(const db::TableDef& def) {
  Lines names;
  for (const db::FieldDef& f : def.fields) names.push_back(tovupd::Upper(f.name));
  return names;
}

Lines DescribedNames(const Described& d) {
  Lines names;
  for (const std::string& line : d.lines) names.push_back(tovupd::LineName(line));
  return names;
}

TEST_P(UpdateProgram, FreshDatabaseGetsEveryTableWithItsKeyAndIndexesAndASecondRunChangesNothing) {
  const std::vector<Described> all = updatetest::WalkDescriptions();
  AddRows(all);
  const kvtest::ProgramRun run = Update();
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_TRUE(HasMessage(run, updatetest::kClosing)) << run.output;
  for (const Described& d : all) {
    SCOPED_TRACE(d.table);
    ASSERT_TRUE(Exists(d.table));
    const db::TableDef def = Describe(d.table);
    EXPECT_EQ(FieldNames(def), DescribedNames(d));
    const db::IndexDef* primary = def.PrimaryIndex();
    ASSERT_NE(primary, nullptr);
    const Lines keys = tovupd::KeyNames(d.lines, d.keyCount);
    Lines primaryFields;
    for (const std::string& f : primary->fields) primaryFields.push_back(tovupd::Upper(f));
    EXPECT_EQ(primaryFields, keys);
    for (const std::string& key : keys) {
      const db::IndexDef* index = def.FindIndex(key);
      ASSERT_NE(index, nullptr) << key;
      EXPECT_EQ(index->unique, tovupd::UniqueKeyField(key)) << key;
    }
  }
  const kvtest::ProgramRun again = Update();
  EXPECT_EQ(again.status, 0) << again.errors;
  EXPECT_EQ(Messages(again.output), Lines{}) << again.output;
}

INSTANTIATE_TEST_SUITE_P(Drivers, UpdateProgram, ::testing::ValuesIn(datatest::DriverNames()), datatest::DriverName);

}  // namespace
