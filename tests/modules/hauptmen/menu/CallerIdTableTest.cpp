// The caller-ID table rebuilt from the main menu in tov, on SQLite and on the Firebird test
// server: the rows of each kind of source with their numbers reduced to digits, commas and
// points, the rows without a number that each kind keeps or drops, an old row gone, a "Nein"
// that keeps the table, and a caller named from a CALLERID.TXT through the rebuilt rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MenuInstallation.h"
#include "db/QueryCursor.h"

namespace {

// The tests fill the source tables by SQL, run the real menu through a script and then compare
// both the script's printed output and the rows left in CI_DATEI. The fixture plants one old row
// before each test, so a rebuild must remove it and a refusal must leave it. This text ends in "->
// " because the output puts the given answer straight after it.
const char kCallerIdQuestion[] =
    "message Warnung: Dieser Programmteil überprüft, ergänzt und erweitert die im System vorhandenen Telefonnummern, "
    "sodaß eine evtl. angeschlossene TAPI-Schnittstelle mit Übergabe einer Caller ID den Anrufer anzeigt. "
    "Fortfahren ? -> ";

using CallerRow = std::vector<std::string>;

class CallerIdTable : public kvtest::MenuInstallation {
protected:
  // The base set-up may end without a session, and then no table can be made. The row 9/123/KU
  // matches none of the source records the tests insert, so its presence shows whether the table
  // was rebuilt.
  void SetUp() override {
    MenuInstallation::SetUp();
    if (!session) return;
    CreateTables({"CALLERID_DATEI"});
    Db().ExecSql("INSERT INTO CI_DATEI (CI_D_DATENSATZKENNUNG, CI_D_TELEFONNUMMER, CI_D_TABELLE) VALUES ('9', '123', 'KU')");
  }
  void Sql(const std::string& statement) { Db().ExecSql(statement); }
  // The query has no ORDER BY, so the rows are sorted here to compare alike on both drivers. The
  // order is that of text: "1", "1/1", "1/2", "12", "3", "77".
  std::vector<CallerRow> Rows() {
    db::QueryCursor cursor(*session, "TESTDB");
    cursor.SetSql("SELECT CI_D_DATENSATZKENNUNG, CI_D_TELEFONNUMMER, CI_D_TABELLE FROM CI_DATEI");
    cursor.Open();
    std::vector<CallerRow> rows;
    for (; !cursor.Eof(); cursor.Next())
      rows.push_back({cursor.Field(0).AsText(), cursor.Field(1).AsText(), cursor.Field(2).AsText()});
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  // The answer is queued before the click because the question comes up while the click is
  // handled. Lines in more run after the two dumps, in the same menu run and so on the rebuilt
  // table.
  kvtest::ProgramRun Rebuild(const char* answer, const std::string& more = "") {
    return RunMenu(std::string("answer message ") + answer + "\nraise hauptmenue___haupt_ml_callerid Click\n" +
                   "dump prop gl_na_fenster visible\ndump prop hauptmenue___gauge1 visible\n" + more);
  }
};

TEST_P(CallerIdTable, EachSourceGivesItsRowsAndTheCallerIsNamed) {
  Sql("INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_NAME, KU_D_TELEFON) VALUES (1, 'A', 'Meier GmbH', "
      "'+49 (711) 47/11-0')");
  // Without a digit a main number gives no row, so customer 2 is missing below, as is supplier 13
  // with "Fax".
  Sql("INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_TELEFON) VALUES (2, 'B', 'keine')");
  Sql("INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_TELEFON) VALUES (3, 'C', '0711,5.1')");
  // Partner 5's "--" has no digit either but still gives a row, with the number "0". Partners 2 to
  // 4 are left unset and give none.
  Sql("INSERT INTO LI_DATEI (LI_D_NUMMER, LI_D_SUCHKODE, LI_D_TELEFON, LI_D_PARTNERTELEFON1, LI_D_PARTNERTELEFON5) "
      "VALUES (12, 'L', '0711 1', '0711 2', '--')");
  Sql("INSERT INTO LI_DATEI (LI_D_NUMMER, LI_D_SUCHKODE, LI_D_TELEFON) VALUES (13, 'M', 'Fax')");
  // A partner's phone and mobile share one row, joined by "#". Partner 1 has only a mobile and
  // becomes "0#01701", partner 2 has both and becomes "07113#01712", and partner 3 has only a
  // phone and becomes "07114" without "#".
  Sql("INSERT INTO SE_DATEI (SE_D_NUMMER, SE_D_SUCHKODE, SE_D_PARTNER_HANDY1, SE_D_PARTNERTELEFON2, SE_D_PARTNER_HANDY2, "
      "SE_D_PARTNERTELEFON3) VALUES (77, 'S', '0170 1', '0711 3', '0171 2', '0711 4')");
  Sql("INSERT INTO PA_DATEI (PA_D_PARTNERNR, PA_D_SCHLUESSEL, PA_D_INDEXSCHLUESSEL, PA_D_PARTNERTELEFON) VALUES "
      "(1, '1/1', '1KU', '0711 9')");
  // The lower-case "1ku" must give the same KU-PA kind as "1KU" above.
  Sql("INSERT INTO PA_DATEI (PA_D_PARTNERNR, PA_D_SCHLUESSEL, PA_D_INDEXSCHLUESSEL, PA_D_HANDYNUMMER) VALUES "
      "(2, '1/2', '1ku', 'mobil 0172')");
  // The file's number lacks the last 0 of the stored 4971147110, and the caller must be named all
  // the same.
  Write("LOKAL/CALLERID.TXT", "49711 4711\r\n");
  const kvtest::ProgramRun run = Rebuild("Ja", "raise hauptmenue___callerid_timer Timer\n"
                                               "dump prop gl_callerid_ausgabe___gl_t_cid_name Caption\n"
                                               "click gl_callerid_ausgabe___gl_b_cid_ok\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, std::string(kCallerIdQuestion) + "Ja\nprop gl_na_fenster visible = False\n"
                            "prop hauptmenue___gauge1 visible = False\n"
                            "prop gl_callerid_ausgabe___gl_t_cid_name Caption = Meier GmbH\n");
  EXPECT_EQ(Rows(), (std::vector<CallerRow>{{"1", "4971147110", "KU"},
                                      {"1/1", "07119", "KU-PA"},
                                      {"1/2", "0#0172", "KU-PA"},
                                      {"12", "0", "LI5PA"},
                                      {"12", "07111", "LI"},
                                      {"12", "07112", "LI1PA"},
                                      {"3", "0711,5.1", "KU"},
                                      {"77", "0#01701", "SE1PA"},
                                      {"77", "07113#01712", "SE2PA"},
                                      {"77", "07114", "SE3PA"}}));
}

// Customer 1 has a usable number, so a rebuild would have added a row as well as removed the old
// one.
TEST_P(CallerIdTable, NeinKeepsTheTable) {
  Sql("INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_SUCHKODE, KU_D_TELEFON) VALUES (1, 'A', '0711 1')");
  const kvtest::ProgramRun run = Rebuild("Nein");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, std::string(kCallerIdQuestion) + "Nein\nprop gl_na_fenster visible = False\n"
                                                 "prop hauptmenue___gauge1 visible = False\n");
  EXPECT_EQ(Rows(), (std::vector<CallerRow>{{"9", "123", "KU"}}));
}

INSTANTIATE_TEST_SUITE_P(Drivers, CallerIdTable, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
