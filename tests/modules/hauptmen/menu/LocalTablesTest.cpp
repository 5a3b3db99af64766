// The first start's check of the version marker and the local tables in tov, on SQLite and on
// the Firebird test server (which holds Database.db; the local tables are SQLite's): a new
// installation refreshes silently, an old marker removes the dialler's settings and announces
// the update, the marker of this version changes nothing; PR_STATI gets its missing field and
// loses its surplus ones, a missing PR_Feld is made with its key and indexes; a table without
// its description row or with an empty one is left alone and the marker stays unwritten.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "MenuInstallation.h"
#include "install/Install.h"
#include "library/structure/Structure.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class LocalTables : public kvtest::MenuInstallation {
protected:
  void SetUp() override {
    MenuInstallation::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::ifstream in(KV_DATABASE_ROWS, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    entries = kv::install::ReadTableEntries(text.str());
    kv::install::Install(*session, entries, {"TESTDB", "TESTDB", "LOCALDB"});
    fs::remove(root + "/LOKAL/VERSION.CHK");
  }
  db::Database& Local() { return session->OpenDatabase("LOCALDB"); }
  // A local table as it is stored now, read on a session of its own; none when it is absent.
  std::optional<db::TableDef> Stored(const std::string& table) {
    const std::unique_ptr<db::Session> reader = NewSession();
    db::Database& local = reader->OpenDatabase("LOCALDB");
    if (!local.TableExists(table)) return std::nullopt;
    return local.DescribeTable(table);
  }
  // Its field names in capitals, sorted: a field added back stands at the end.
  Lines Fields(const std::string& table) {
    Lines names;
    if (const auto def = Stored(table))
      for (const db::FieldDef& field : def->fields) names.push_back(kvlib::structure::Upper(field.name));
    std::sort(names.begin(), names.end());
    return names;
  }
  // The names the description row gives the data file's fields.
  Lines Described(const std::string& dataFile) const {
    for (const kv::install::TableEntry& entry : entries)
      if (entry.dataFile == dataFile) {
        Lines names;
        for (const std::string& line : entry.lines) names.push_back(kvlib::structure::LineName(line));
        std::sort(names.begin(), names.end());
        return names;
      }
    return {};
  }
  std::string Marker() const { return fs::exists(root + "/LOKAL/VERSION.CHK") ? Read("LOKAL/VERSION.CHK") : "(keine)"; }

  std::vector<kv::install::TableEntry> entries;
};

std::string UpdateBox(const std::string& marker, const std::string& digits) {
  return "message Information: Sie erhielten eine neues TOV-Update. In Ihrem eigenen Interesse sollten Sie jeweils in "
         "Ihren Arbeitsbereichen (Kundenkartei, Auftragswesen, etc.) im Menuepunkt HILFE -> WAS IST NEU nachlesen, was "
         "alles seit Ihrer bisherigen Version " +
         marker +
         " neu an Funktionen hinzugekommen ist. Bitte lesen Sie auch nocheinmal die Änderungen und Neuerungen die unter "
         "der Version v" +
         digits +
         " stehen durch, da auch dort noch neue Funktionen hinzugekommen sind, nachdem Sie das letzte Update erhielten. "
         "-> OK\n";
}

// A new installation: tables as described, no message, the marker is the title and one line.
TEST_P(LocalTables, ANewInstallationRefreshesSilentlyAndWritesTheMarker) {
  const kvtest::ProgramRun run = RunMenu("dump prop gl_na_fenster visible\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "prop gl_na_fenster visible = False\n");
  EXPECT_EQ(Marker(), "korvane v4.13b\r\n");
  EXPECT_EQ(Fields("PR_STATI"), Described("STATISTIK_DATEI"));
  EXPECT_EQ(Fields("PR_Feld"), Described("DRUCKFELD_DATEI"));
}

// A marker of an old version (403): the dialler's settings go and the update is announced with
// the marker and its digits; PR_STATI gets its missing field and loses the two the description
// does not name, PR_Feld is made anew with its key and one index per key field. The next start
// finds the marker of this version and changes nothing: a field dropped meanwhile stays away
// and the dialler's new settings stay.
TEST_P(LocalTables, AnOldMarkerRefreshesTheTablesOnceAndAnnouncesTheUpdate) {
  Write("LOKAL/VERSION.CHK", "korvane v4.03\r\nzweite Zeile\r\n");
  Write("windows/EFU_DIAL.INI", "COMMAND=wahl {nummer}\n");
  Local().DropField("PR_STATI", "ST_D_ALPHA5");
  Local().AddField("PR_STATI", {"ST_D_ALT1", db::ftString, 10});
  Local().AddField("PR_STATI", {"st_d_alt2", db::ftInteger});
  Local().DropTable("PR_Feld");

  kvtest::ProgramRun run = RunMenu("");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, UpdateBox("korvane v4.03", "4.03"));
  EXPECT_FALSE(fs::exists(root + "/windows/EFU_DIAL.INI"));
  EXPECT_EQ(Marker(), "korvane v4.13b\r\n");
  EXPECT_EQ(Fields("PR_STATI"), Described("STATISTIK_DATEI"));
  EXPECT_EQ(Fields("PR_Feld"), Described("DRUCKFELD_DATEI"));
  const std::optional<db::TableDef> made = Stored("PR_Feld");
  ASSERT_TRUE(made);
  ASSERT_NE(made->PrimaryIndex(), nullptr);
  EXPECT_EQ(made->PrimaryIndex()->fields.size(), 2u);
  EXPECT_NE(made->FindIndex("PR_FELDINDEX"), nullptr);
  EXPECT_NE(made->FindIndex("PR_ALPHAINDEX"), nullptr);

  Local().DropField("PR_STATI", "ST_D_ALPHA5");
  Write("windows/EFU_DIAL.INI", "COMMAND=wahl {nummer}\n");
  run = RunMenu("");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "");
  EXPECT_TRUE(fs::exists(root + "/windows/EFU_DIAL.INI"));
  Lines lacking = Described("STATISTIK_DATEI");
  lacking.erase(std::find(lacking.begin(), lacking.end(), "ST_D_ALPHA5"));
  EXPECT_EQ(Fields("PR_STATI"), lacking);
}

// Without its row in Database.db PR_STATI is left as it is (its surplus field kept), and so is
// PR_Feld with an empty structure memo (its missing field stays missing), each with the update
// program's message; the marker stays unwritten, so that the next start tries again.
TEST_P(LocalTables, TablesWithoutAUsableDescriptionAreLeftAloneAndTheMarkerUnwritten) {
  Db().ExecSql("DELETE FROM Database WHERE DB_D_DATEINAME = 'STATISTIK_DATEI'");
  Db().ExecSql("UPDATE Database SET DB_D_STRUKTUR_PDX = '' WHERE DB_D_DATEINAME = 'DRUCKFELD_DATEI'");
  Local().AddField("PR_STATI", {"ST_D_ALT1", db::ftString, 10});
  Local().DropField("PR_Feld", "PR_NUM10");
  const kvtest::ProgramRun run = RunMenu("");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output,
            "message Information: " + kvlib::structure::NoDescriptionRow("STATISTIK_DATEI (Statistik-Datei)", "PR_STATI") +
                " -> OK\nmessage Information: " +
                kvlib::structure::EmptyDescription("DRUCKFELD_DATEI (Druckfeld-Datei)", "PR_Feld") + " -> OK\n");
  Lines kept = Described("STATISTIK_DATEI");
  kept.push_back("ST_D_ALT1");
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(Fields("PR_STATI"), kept);
  Lines lacking = Described("DRUCKFELD_DATEI");
  lacking.erase(std::find(lacking.begin(), lacking.end(), "PR_NUM10"));
  EXPECT_EQ(Fields("PR_Feld"), lacking);
  EXPECT_EQ(Marker(), "(keine)");
}

// The local directory's TOV.INI may move the local directory (a key in small letters counts,
// its value in capitals): the marker is sought and written there.
TEST_P(LocalTables, TheLocalSettingsFileMovesTheMarker) {
  fs::create_directories(root + "/LOKAL2");
  Write("LOKAL/TOV.INI", "[korvane TOV]\r\nlocal_dir=c:\\lokal2\r\n");
  kvtest::ProgramRun run = RunMenu("");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(Read("LOKAL2/VERSION.CHK"), "korvane v4.13b\r\n");
  EXPECT_EQ(Marker(), "(keine)");
}

INSTANTIATE_TEST_SUITE_P(Drivers, LocalTables, ::testing::Values("sqlite", "firebird"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
