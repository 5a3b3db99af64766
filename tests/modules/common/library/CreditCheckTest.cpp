// The credit check of the shared library (gm_bonitaet) as the order program's save and the
// customer program call it, one customer per case in one run of the test program "glib" on
// each driver: the mode and limit handed in, what the check leaves in the variables and on
// the progress label, the block codes stored in FA_DATEI and the release mails on the clerks'
// personal cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "LibraryInstallation.h"
#include "db/QueryCursor.h"
#include "install/Install.h"
#include "support/ProgramRun.h"

namespace {

using libtest::CallByName;

class CreditCheck : public libtest::GlibInstallation {
protected:
  void SetUp() override {
    GlibInstallation::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The note cards' table is no table of the system start.
    for (const auto& entry : kv::install::ReadTableEntries(kvtest::InstalledFileText(KV_DATABASE_ROWS)))
      if (entry.dataFile == "NOTIZ_DATEI") Db().CreateTable(kv::install::TableDefOf(entry));
    AddProtab(4, "PROTAB_USERNAME, PROTAB_USERZEICHEN", {db::Value::Text("Anna"), db::Value::Text("AB")});
    AddProtab(5, "PROTAB_USERNAME, PROTAB_USERZEICHEN", {db::Value::Text("Carl"), db::Value::Text("CD")});
    // number, customer, group, sum, down payment, terms, status, code, clerk
    using Row = std::tuple<int, int, int, double, double, const char*, const char*, int, const char*>;
    for (const Row& row : {Row{11, 1, 1, 600, 0, "", "", 0, "AB"}, Row{12, 1, 2, 500, 0, "30 Tage netto", "", 0, "AB"},
                           Row{13, 1, 3, 5000, 0, "", "", 0, "AB"}, Row{21, 2, 1, 600, 0, "", "", 0, "AB"},
                           Row{22, 2, 2, 500, 0, "nur gegen vorkasse", "", 0, "AB"},
                           Row{31, 3, 1, 300, 300, "", "", 0, "AB"}, Row{32, 3, 1, 50, 0, "", "", 0, "AB"},
                           Row{41, 4, 1, 600, 0, "", "", 55, "AB"}, Row{42, 4, 1, 100, 0, "", "", 55, "AB"},
                           Row{51, 5, 1, 300, 0, "", "", 55, "AB"},
                           Row{52, 5, 1, 300, 0, "", "wartet auf Vorkasse", 55, "CD"},
                           Row{61, 6, 3, 900, 0, "", "", 0, "AB"}})
      Db().ExecSql("INSERT INTO FA_DATEI (FA_D_NUMMER, FA_D_KUNDENNUMMER, FA_D_FORMULARGRUPPE, FA_D_SUMME, "
                   "FA_D_AKONTOZAHLUNG, FA_D_ZAHLUNGSBEDINGUNGEN, FA_D_STATUSVORGANG, FA_D_CODE3, "
                   "FA_D_SACHBEARBEITER, FA_D_NAME) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {db::Value::Int(std::get<0>(row)), db::Value::Int(std::get<1>(row)), db::Value::Int(std::get<2>(row)),
                    db::Value::Float(std::get<3>(row)), db::Value::Float(std::get<4>(row)),
                    db::Value::Text(std::get<5>(row)), db::Value::Text(std::get<6>(row)),
                    db::Value::Int(std::get<7>(row)), db::Value::Text(std::get<8>(row)),
                    db::Value::Text("Firma " + std::to_string(std::get<1>(row)))});
  }
  // One check of the customer's document in a mode, and what it leaves.
  static std::string Check(int customer, double limit, int document, int mode) {
    return "set var fa_d_kundennummer " + std::to_string(customer) + "\nset var ku_d_bonitaet " +
           std::to_string(static_cast<int>(limit)) + "\nset var fa_d_nummer " + std::to_string(document) +
           "\nset var fa_d_code3 " + std::to_string(mode) +
           "\nset var v_alpha5 \nset var v_fa_statuspositionen \nset var v_zahltext FA_PHinweis\n" +
           CallByName("gm_bonitaet") +
           "dump var fa_d_code3\ndump var v_alpha5\ndump var v_fa_statuspositionen\n"
           "dump prop hauptmenue___FA_PHinweis Caption\n";
  }
  std::vector<std::string> Codes() {
    db::QueryCursor cursor(*session, "TESTDB");
    cursor.SetSql("SELECT FA_D_NUMMER, FA_D_CODE3 FROM FA_DATEI ORDER BY FA_D_NUMMER");
    cursor.Open();
    std::vector<std::string> rows;
    for (; !cursor.Eof(); cursor.Next())
      rows.push_back(std::to_string(cursor.Field(0).AsInt()) + "|" + std::to_string(cursor.Field(1).AsInt()));
    return rows;
  }
  std::vector<std::string> Cards() {
    db::QueryCursor cursor(*session, "TESTDB");
    cursor.SetSql("SELECT NZ_D_KARTENNAME, NZ_D_INHABER, NZ_D_GELESEN_JN, NZ_D_TEXT FROM NZ_DATEI ORDER BY NZ_D_KARTENNAME");
    cursor.Open();
    std::vector<std::string> rows;
    for (; !cursor.Eof(); cursor.Next())
      rows.push_back(cursor.Field(0).AsText() + "|" + std::to_string(cursor.Field(1).AsInt()) + "|" +
                     cursor.Field(2).AsText() + "|" + cursor.Field(3).AsText());
    return rows;
  }
};

TEST_P(CreditCheck, BlocksPassesAndReleases) {
  const kvtest::ProgramRun run =
      Run("set var v_landeswaehrung DM\nset var v_systemdatum 01.03.2005\n" + Check(1, 1000, 11, 0) +
          Check(2, 1000, 21, 0) + Check(3, 100, 32, 0) + Check(4, 1000, 41, 55) + Check(5, 1000, 51, 33) +
          Check(6, 1000, 61, 0) + Check(2, 1000, 21, 33) + Check(5, 100, 51, 33));
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  const std::string kFound = "var v_alpha5 = \nvar v_fa_statuspositionen = \n";
  const std::string kNothingBlocked = " Bonit\xE4t o.k., keine gesperrten Auftr\xE4ge vorhanden ....\n";
  EXPECT_EQ(run.output,
            // 600 and 500 over 1000: blocked, not printed; the paid document does not count.
            "message Information: Die Bonit\xE4t des Kunden ist mit diesem Auftrag \xFC" "berschritten, die \xDC"
            "berschreitung betr\xE4gt -100 DM, der Auftrag wird gesperrt und nicht ausgedruckt.! -> OK\n"
            "var fa_d_code3 = 55\nvar v_alpha5 = SOD\xC4\nvar v_fa_statuspositionen = \n"
            "prop hauptmenue___FA_PHinweis Caption =  Pr\xFC" "fe Kundenbonit\xE4t, einen Moment bitte....\n"
            // Advance payment in small letters does not count; a down payment of the whole sum
            // leaves 0 open (else 350 over 100). Nothing blocked: the last caption says so.
            "var fa_d_code3 = 0\n" + kFound + "prop hauptmenue___FA_PHinweis Caption = " + kNothingBlocked +
            "var fa_d_code3 = 0\n" + kFound + "prop hauptmenue___FA_PHinweis Caption = " + kNothingBlocked +
            // A blocked document within the limit again: unblocked, to be saved again.
            "var fa_d_code3 = 0\nvar v_alpha5 = \nvar v_fa_statuspositionen = GE\xC4NDERT\n"
            "prop hauptmenue___FA_PHinweis Caption =  Bonit\xE4t o.k., der Kunde hat noch einen Spielraum von 300 DM...\n"
            // Release mode: both blocked documents released.
            "var fa_d_code3 = 33\n" + kFound +
            "prop hauptmenue___FA_PHinweis Caption =  Bonit\xE4t o.k., alle Vorg\xE4nge freigegeben....\n"
            "var fa_d_code3 = 0\n" + kFound +
            "prop hauptmenue___FA_PHinweis Caption =  Bonit\xE4t o.k. da keine offenen Auftr\xE4ge vorhanden...\n"
            // Release mode within the limit, nothing blocked.
            "var fa_d_code3 = 33\n" + kFound + "prop hauptmenue___FA_PHinweis Caption = " + kNothingBlocked +
            // Release mode over the limit: no release.
            "var fa_d_code3 = 33\n" + kFound +
            "prop hauptmenue___FA_PHinweis Caption =  Keine ausreichende Bonit\xE4t, keine Freigabe ....\n");
  EXPECT_EQ(Codes(), (std::vector<std::string>{"11|55", "12|0", "13|0", "21|0", "22|0", "31|0", "32|0", "41|0",
                                               "42|55", "51|1", "52|1", "61|0"}));
  const std::string dashes(126, '-');
  EXPECT_EQ(Cards(), (std::vector<std::string>{
                         "4 PERS\xD6NLICHE KARTE|4|N|" + dashes +
                         "\r\nNachricht vom 01.03.2005 vom TOV-System (sofort Benachrichtigen)\r\n"
                         "Der Auftrag Nr. 51 Firma Firma 5 ist aufgrund der Bonit\xE4t freigegeben, bitte weiter "
                         "bearbeiten\r\n--- Ende ---\r\n \r\n"}));
}

// The order program's entry: no limit, an unknown customer, a credit note, an exempt status
// or exempt payment terms (any case) leave the blocked document unblocked, stored so; else
// the check runs in the document's mode.
TEST_P(CreditCheck, OrderEntryExemptions) {
  for (const auto& [number, limit] : {std::pair{7, 0.0}, std::pair{8, 1000.0}})
    Db().ExecSql("INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_BONITAET) VALUES (?, ?)",
                 {db::Value::Int(number), db::Value::Float(limit)});
  for (const auto& [document, customer] : {std::pair{71, 7}, std::pair{72, 99}, std::pair{81, 8}, std::pair{82, 8},
                                           std::pair{83, 8}, std::pair{84, 8}, std::pair{85, 8}})
    Db().ExecSql("INSERT INTO FA_DATEI (FA_D_NUMMER, FA_D_KUNDENNUMMER, FA_D_FORMULARGRUPPE, FA_D_SUMME, FA_D_CODE3) "
                 "VALUES (?, ?, 1, ?, 55)",
                 {db::Value::Int(document), db::Value::Int(customer), db::Value::Float(document == 85 ? 1200 : 0)});
  struct Case {
    int document;
    int customer;
    int form;
    const char* status;
    const char* terms;
  };
  const Case cases[] = {{71, 7, 1, "", ""},
                        {72, 99, 1, "", ""},
                        {81, 8, 12, "", ""},
                        {82, 8, 1, "wartet auf Nachnahme", ""},
                        {83, 8, 1, "", "Zahlung per Lastschrift"},
                        {84, 8, 1, "", "gegen Vorkasse"},
                        {85, 8, 1, "", "30 Tage netto"}};
  std::string script = "set var v_landeswaehrung DM\n";
  for (const Case& c : cases)
    script += "set var fa_d_nummer " + std::to_string(c.document) + "\nset var fa_d_kundennummer " +
              std::to_string(c.customer) + "\nset var fa_d_formularnr " + std::to_string(c.form) +
              "\nset var fa_d_statusvorgang " + c.status + "\nset var fa_d_zahlungsbedingungen " + c.terms +
              "\nset var fa_d_code3 55\n" + CallByName("glib_bonitaet") + "dump var fa_d_code3\ndump var ku_d_bonitaet\n";
  const kvtest::ProgramRun run = Run(script);
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  const std::string exempt = "var fa_d_code3 = 0\nvar ku_d_bonitaet = 0\n";
  const std::string limited = "var fa_d_code3 = 0\nvar ku_d_bonitaet = 1000\n";
  EXPECT_EQ(run.output, exempt + exempt + limited + limited + limited + limited +
                            // 1200 over 1000 in mode 55: blocked again.
                            "message Information: Die Bonit\xE4t des Kunden ist mit diesem Auftrag \xFC"
                            "berschritten, die \xDC" "berschreitung betr\xE4gt -200 DM, der Auftrag wird gesperrt und "
                            "nicht ausgedruckt.! -> OK\nvar fa_d_code3 = 55\nvar ku_d_bonitaet = 1000\n");
  const std::vector<std::string> codes = Codes();
  for (const char* row : {"71|0", "72|0", "81|0", "82|0", "83|0", "84|0", "85|55"})
    EXPECT_NE(std::find(codes.begin(), codes.end(), row), codes.end()) << row;
}

INSTANTIATE_TEST_SUITE_P(Drivers, CreditCheck, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
