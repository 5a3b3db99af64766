// Sortwerk: the rebuild of every table's indexes in a directory, its log and its buttons.
#include <gtest/gtest.h>

#include "ReIndexForm.h"
#include "db/Database.h"
#include "db/Driver.h"
#include "db/EngineConfig.h"
#include "db/Session.h"
#include "db/TableCursor.h"
#include "support/ScratchDir.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"
#include "vcl/Strings.h"
#include "vcl/WidgetProbe.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace vcl;

std::vector<std::string> Lines(const TStrings& strings) {
  std::vector<std::string> lines;
  for (int i = 0; i < strings.Count(); ++i) lines.push_back(strings[i]);
  return lines;
}

class Sortwerk : public ::testing::Test {
protected:
  void SetUp() override {
    Application().SetExceptionBox(
        [this](const std::string&, const std::string& message) { errors.push_back(message); });
    form = std::make_unique<reindex::TfrmReIndex>(nullptr, session, directory);
    form->Show();
  }
  void TearDown() override { Application().SetExceptionBox(nullptr); }

  // A table of 40 rows keyed by A, with a secondary index on the text B.
  void MakeTable(const std::string& name) {
    db::Database& database = session.OpenDatabase(directory);
    db::TableDef def;
    def.name = name;
    def.fields = {{"A", db::ftInteger}, {"B", db::ftString, 20}};
    db::IndexDef primary;
    primary.primary = true;
    primary.fields = {"A"};
    db::IndexDef byText;
    byText.name = "NachText";
    byText.fields = {"B"};
    def.indexes = {primary, byText};
    database.CreateTable(def);
    db::TableCursor table(session, directory, name);
    table.Open();
    for (int i = 1; i <= 40; ++i) {
      table.Append();
      table.SetFieldByName("A", db::Value::Int(i));
      table.SetFieldByName("B", db::Value::Text("wert" + std::to_string(1000 + i)));
      table.Post();
    }
  }

  std::vector<std::string> IntegrityCheck() {
    db::Database& database = session.OpenDatabase(directory);
    std::vector<std::string> lines;
    auto check = database.PrepareStatement("PRAGMA integrity_check");
    while (check->Step()) lines.push_back(check->Column(0).AsText());
    return lines;
  }

  void Run() {
    ClickWidget(*form->btnReIndex);
    Application().ProcessMessages();
  }

  void ExpectButtonsEnabled() {
    EXPECT_TRUE(form->btnReIndex->Enabled());
    EXPECT_TRUE(form->btnClose->Enabled());
  }

  kvtest::ScratchDir scratch;
  std::string directory = scratch.Path() + "/";
  db::Session session{db::EngineConfig()};
  std::unique_ptr<reindex::TfrmReIndex> form;
  std::vector<std::string> errors;
};

TEST_F(Sortwerk, WindowAsItShows) {
  const WidgetState window = ProbeWidget(*form);
  EXPECT_EQ(window.text, "TOV - Index-Reparatur");
  EXPECT_EQ(form->Width(), 435);
  EXPECT_EQ(form->Height(), 300);
  EXPECT_EQ(form->Position(), poScreenCenter);
  EXPECT_TRUE(window.closeButton);
  EXPECT_FALSE(window.minimizeButton);
  EXPECT_FALSE(window.maximizeButton);
  EXPECT_EQ(form->Panel1->Align(), alTop);
  EXPECT_EQ(form->Panel1->Height(), 41);
  EXPECT_EQ(form->Panel2->Align(), alClient);
  EXPECT_EQ(ProbeWidget(*form->btnReIndex).text, "Inde&x-Tabellen neu erstellen");
  const WidgetState close = ProbeWidget(*form->btnClose);
  EXPECT_EQ(close.text, "&Schließen");
  EXPECT_EQ(close.textRgb, clBlue);
  const WidgetState log = ProbeWidget(*form->mmoInfo);
  EXPECT_TRUE(log.readOnly);
  EXPECT_EQ(log.fontFamily, "Arial");
  EXPECT_TRUE(log.visible);
  EXPECT_TRUE(log.items.empty() && log.text.empty());
  EXPECT_EQ(form->mmoInfo->ScrollBars(), ssVertical);
}

TEST_F(Sortwerk, CorruptedIndexIsSoundAfterTheRun) {
  MakeTable("Kunde 2");
  // The index's first page, as the engine stores it.
  std::int64_t root = 0;
  {
    auto stmt = session.OpenDatabase(directory).PrepareStatement(
        "SELECT rootpage FROM sqlite_schema WHERE type = 'index' AND sql LIKE '%\"B\"%'");
    ASSERT_TRUE(stmt->Step());
    root = stmt->Column(0).AsInt();
  }
  session.CloseDatabase(directory);
  // One key of that page changed behind the engine's back: the index no longer matches its rows.
  const std::string file = scratch.Path("kv4.sqlite3");
  std::ifstream in(file, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), {}};
  in.close();
  ASSERT_GT(bytes.size(), 100u);
  // The header's page size: big-endian at 16, 1 standing for 65536.
  const std::size_t sizeField = static_cast<unsigned char>(bytes[16]) * 256u + static_cast<unsigned char>(bytes[17]);
  const std::size_t pageSize = sizeField == 1 ? 65536 : sizeField;
  const std::size_t start = static_cast<std::size_t>(root - 1) * pageSize;
  const std::size_t at = bytes.find("wert1020", start);
  ASSERT_TRUE(at != std::string::npos && at < start + pageSize);
  bytes.replace(at, 8, "wert9999");
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  ASSERT_NE(IntegrityCheck(), std::vector<std::string>{"ok"});
  session.CloseDatabase(directory);

  Run();
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(Lines(*form->mmoInfo->Lines()), std::vector<std::string>{"Kunde 2"});
  EXPECT_EQ(IntegrityCheck(), std::vector<std::string>{"ok"});
  ExpectButtonsEnabled();
}

TEST_F(Sortwerk, TheLogKeepsTheTablesOfBothRuns) {
  for (const char* name : {"Lager$", "ARTIKEL", "Kunde \"A\""}) MakeTable(name);
  Run();
  Run();
  EXPECT_TRUE(errors.empty());
  const std::vector<std::string> once = session.OpenDatabase(directory).TableNames();
  ASSERT_EQ(once.size(), 3u);
  std::vector<std::string> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(Lines(*form->mmoInfo->Lines()), twice);
  ExpectButtonsEnabled();
}

TEST_F(Sortwerk, ATableHeldByAnotherProgramStopsTheRun) {
  for (const char* name : {"ALPHA", "BETA", "GAMMA"}) MakeTable(name);
  db::Session other{db::EngineConfig()};
  db::TableCursor held(other, directory, "BETA");
  held.SetExclusive(true);
  held.Open();

  Run();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("BETA"), std::string::npos) << errors[0];
  // Stopped at BETA before its name was logged; GAMMA is not reached.
  EXPECT_EQ(Lines(*form->mmoInfo->Lines()), std::vector<std::string>{"ALPHA"});
  ExpectButtonsEnabled();

  held.Close();
  Run();
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(Lines(*form->mmoInfo->Lines()), (std::vector<std::string>{"ALPHA", "ALPHA", "BETA", "GAMMA"}));
}

TEST_F(Sortwerk, ADirectoryWithoutTablesStaysWithoutADatabase) {
  Run();
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(Lines(*form->mmoInfo->Lines()).empty());
  EXPECT_TRUE(std::filesystem::is_empty(scratch.Path()));
  ExpectButtonsEnabled();
}

}  // namespace
