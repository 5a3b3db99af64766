// The article program's changes of many rows at once against a forced failure: the number swap
// on both roads and the price increase each run in one transaction, so a statement the database
// refuses leaves every table as it was, and the rerun after it changes the prices once. Then the
// seven dialogs of the bills of materials, the calculation, the settings and the mass changes,
// each captured offscreen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "db/Database.h"
#include "db/QueryCursor.h"
#include "support/CapturedImage.h"
#include "support/CardProgram.h"
#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

// Each test runs once per driver: SetUp plants one article, OLD-1, in four tables, the scripts
// from Swap and Increase drive the program through its menu, and Column and PurchasePrice read the
// tables back through the test's own session. RefuseArticleChanges installs a trigger that stays
// in force across program runs until AllowArticleChanges drops it, so a run that should succeed
// has to come after that call. ExpectUnchanged compares against exactly the rows SetUp planted.
class MassChanges : public kvtest::CardProgram {
protected:
  void SetUp() override {
    if (!SetUpCardProgram("kvmassen-", KV_ARTIKEL_JET, "Artikel.JET")) return;
    fs::copy_file(KV_LIEFERAN_JET, root + "/DATEN/LIEFERAN.JET");
    // Rows that came with the copied data would break the comparisons with one-element lists, so
    // these tables start empty and hold only what is inserted below.
    for (const char* table : {"AK_DATEI", "LA_DATEI", "FA_POS", "BE_POS", "AN_POS", "RB_DATEI"})
      Db().ExecSql(std::string("DELETE FROM ") + table);
    // Rows below 10 stay as delivered; clearing from 10 upward leaves the number free for the row
    // added next.
    Db().ExecSql("DELETE FROM PROTAB WHERE PROTAB_NUMMER >= 10");
    AddProtab(10, "PROTAB_ZAHL1, PROTAB_ZAHL2", {db::Value::Float(1), db::Value::Float(5)});
    // The purchase price 10 is the base of both price checks: it must still be 10 after a refused
    // increase and 11 after the successful one.
    Db().ExecSql("INSERT INTO AK_DATEI (AK_D_NUMMER, AK_D_ARTIKELINDEX, AK_D_ARTIKELBEZEICHNUNG, AK_D_LAGERCODE, "
                 "AK_D_STAFFELGRUPPE, AK_D_EKPREIS1, AK_D_VKPREIS1) VALUES ('OLD-1', 'OLD-1Z-Z', 'Alt', 'Normal', 10, 10, 20)");
    Db().ExecSql("INSERT INTO FA_POS (FA_D_POSSCHLUESSEL, FA_D_POSAUFTRAGSNUMMER, FA_D_POSNUMMER, FA_D_POSARTIKELNUMMER) "
                 "VALUES ('901/1Z', 901, 1, 'OLD-1')");
    Db().ExecSql("INSERT INTO LA_DATEI (LA_D_NUMMER, LA_D_ARTIKELNUMMER, LA_D_STUECKZAHL, LA_D_ZUABGANG) "
                 "VALUES (1, 'OLD-1', 5, 'Z')");
    // Here the article number stands in RB_WARENGRUPPE and inside the key, not in
    // RB_ARTIKELNUMMER, which is why ExpectUnchanged reads RB_WARENGRUPPE.
    Db().ExecSql("INSERT INTO RB_DATEI (RB_SCHLUESSEL, RB_KUNDENNUMMER, RB_WARENGRUPPE, RB_ARTIKELNUMMER, RB_RABATT3, "
                 "RB_RABATTTYP) VALUES ('>OLD-1.C-1<', 0, 'OLD-1', 'C-1', 2, 'AS')");
  }

  bool Firebird() const { return std::string(GetParam()) == "firebird"; }

  // Every change of an article row is refused by the database.
  void RefuseArticleChanges() {
    // A Firebird trigger raises a named exception, which must exist before the trigger that refers
    // to it is created. Only updates are refused on either driver; inserting or deleting an
    // article row still works.
    if (Firebird()) {
      Db().ExecSql("CREATE EXCEPTION KV_ERZWUNGEN 'erzwungener Fehler'");
      Db().ExecSql("CREATE TRIGGER KV_ERZWUNGEN_T FOR AK_DATEI BEFORE UPDATE AS BEGIN EXCEPTION KV_ERZWUNGEN; END");
    } else {
      // RAISE(ABORT) undoes the failing statement only and keeps the transaction's earlier
      // changes, so on SQLite the other tables come back only if the program itself rolls back.
      Db().ExecSql("CREATE TRIGGER KV_ERZWUNGEN_T BEFORE UPDATE ON AK_DATEI BEGIN SELECT RAISE(ABORT, 'erzwungener Fehler'); END");
    }
  }
  void AllowArticleChanges() {
    // The trigger goes first because Firebird does not drop an exception that a trigger still
    // uses.
    Db().ExecSql("DROP TRIGGER KV_ERZWUNGEN_T");
    if (Firebird()) Db().ExecSql("DROP EXCEPTION KV_ERZWUNGEN");
  }

  // Collects the first field of each row as text, in the order the statement delivers. An empty
  // table gives an empty list, so a lost row fails a comparison just as a changed or doubled one
  // does.
  std::vector<std::string> Column(const std::string& select) {
    db::QueryCursor rows(*session, "TESTDB");
    rows.SetSql(select);
    rows.Open();
    std::vector<std::string> values;
    for (; !rows.Eof(); rows.Next()) values.push_back(rows.Field(0).AsText());
    return values;
  }

  // Reads the first row only, which suffices with a single article. Without a row it returns -1, a
  // value that matches neither 10 nor 11, so a vanished article fails the price checks too.
  double PurchasePrice() {
    db::QueryCursor rows(*session, "TESTDB");
    rows.SetSql("SELECT AK_D_EKPREIS1 FROM AK_DATEI");
    rows.Open();
    return rows.Eof() ? -1 : rows.Field(0).AsFloat();
  }

  // The four number columns cover the four seeded tables, so a swap that was kept in just one of
  // them is noticed; the price check does the same for the increase.
  void ExpectUnchanged() {
    EXPECT_EQ(Column("SELECT FA_D_POSARTIKELNUMMER FROM FA_POS"), std::vector<std::string>{"OLD-1"});
    EXPECT_EQ(Column("SELECT LA_D_ARTIKELNUMMER FROM LA_DATEI"), std::vector<std::string>{"OLD-1"});
    EXPECT_EQ(Column("SELECT AK_D_NUMMER FROM AK_DATEI"), std::vector<std::string>{"OLD-1"});
    EXPECT_EQ(Column("SELECT RB_WARENGRUPPE FROM RB_DATEI"), std::vector<std::string>{"OLD-1"});
    EXPECT_DOUBLE_EQ(PurchasePrice(), 10);
  }

  // The script enters the old and the new number, raising Exit after each entry, and sets
  // v_database just before the OK click. The runs for the two roads therefore differ in that one
  // value. The last click closes the swap dialog.
  static std::string Swap(const char* road) {
    return std::string("raise ak_kartei___ak_ml_artikelnummerntausch Click\n"
                       "set text ak_nummerntausch___V_Alpha1 OLD-1\nraise ak_nummerntausch___V_Alpha1 Exit\n"
                       "set text ak_nummerntausch___V_Alpha2 NEW-1\nraise ak_nummerntausch___V_Alpha2 Exit\n"
                       "set var v_database ") + road + "\nclick ak_nummerntausch___ak_b_nummerntausch_ok\n"
                       "click ak_nummerntausch___ak_b_nummerntausch_abbruch\n";
  }
  // Enters 10 as the increase, confirms it and then accepts the selection dialog that follows. The
  // script does not cancel the increase dialog at its end; the refused run appends that click
  // itself.
  static std::string Increase() {
    return "raise ak_kartei___ak_ml_preiserhoehung Click\nset text ak_preisaufschlag___PR_NUM1 10\n"
           "raise ak_preisaufschlag___PR_NUM1 Exit\nclick ak_preisaufschlag___ak_prsa_b_ok\n"
           "click gl_sqlselektion___gl_bok_selektion\n";
  }
};

TEST_P(MassChanges, AFailingStatementLeavesEveryTableAsItWas) {
  RefuseArticleChanges();
  // Both roads work on the same database, so the check inside the loop also makes sure that the
  // second road starts from untouched rows.
  for (const char* road : {"SQL-Server", "NOSQL"}) {
    SCOPED_TRACE(road);
    const kvtest::ProgramRun run = RunThroughMenu("hm_b_artikel", Swap(road));
    // The reported error has to be checked as well: a swap that silently did nothing would also
    // leave all the tables unchanged.
    EXPECT_NE(run.output.find("error: "), std::string::npos) << run.output;
    ExpectUnchanged();
  }
  const kvtest::ProgramRun increase = RunThroughMenu("hm_b_artikel", Increase() + "click ak_preisaufschlag___ak_prsa_b_abbruch\n");
  EXPECT_NE(increase.output.find("error: "), std::string::npos) << increase.output;
  ExpectUnchanged();
  AllowArticleChanges();
  // The same steps run again once the trigger is gone, so the only difference from the refused run
  // is that the database now accepts the update.
  const kvtest::ProgramRun rerun = RunThroughMenu("hm_b_artikel", Increase());
  EXPECT_EQ(rerun.output.find("error: "), std::string::npos) << rerun.output;
  // 10 raised by 10 percent is 11. An increase applied twice would give 12.1, and one that never
  // arrived would leave 10.
  EXPECT_DOUBLE_EQ(PurchasePrice(), 11);
}

// Each dialog as the user sees it: the size of its form and not one colour only.
TEST_P(MassChanges, TheSevenDialogsAreCaptured) {
  if (Firebird()) GTEST_SKIP() << "the pictures do not depend on the driver";
  const std::string bill = dir + "/stueckliste.png", journal = dir + "/rohteilbedarf.png", scheme = dir + "/kalkulation.png",
                    settings = dir + "/tabelle.png", scales = dir + "/staffel.png", increase = dir + "/preisaufschlag.png",
                    swap = dir + "/nummerntausch.png";
  // One program run visits the dialogs in turn, and each is closed before the next is opened. The
  // article is read first, so that the bill of materials opens with OLD-1 on the card.
  const kvtest::ProgramRun run = RunThroughMenu(
      "hm_b_artikel",
      "set text ak_kartei___ak_d_nummer OLD-1\nclick ak_kartei___ak_b_lesen\nclick ak_kartei___ak_b_stueckliste\n"
      "capture ak_stueckliste " + bill + "\nclick ak_stueckliste___ak_b_stueckliste_schliessen\n"
      "raise ak_kartei___ak_ml_auftragsbestand_rohteil_v Click\ncapture PreviewForm " + journal +
      "\nclick PreviewForm___SBDone\n"
      "raise ak_kartei___ak_kalk_mendora Click\ncapture ak_kalk_no1 " + scheme + "\nclick ak_kalk_no1___ak_kalk_b_ende\n"
      "raise ak_kartei___ak_ml_tabelle Click\ncapture ak_tabelle " + settings + "\nclick ak_tabelle___ak_b_tabelle_abbruch\n"
      "raise ak_kartei___ak_ml_staffelkartei Click\ncapture ak_staffelkartei " + scales +
      "\nclick ak_staffelkartei___ak_staffelkartei_b_abbruch\n"
      "raise ak_kartei___ak_ml_preiserhoehung Click\ncapture ak_preisaufschlag " + increase +
      "\nclick ak_preisaufschlag___ak_prsa_b_abbruch\n"
      "raise ak_kartei___ak_ml_artikelnummerntausch Click\ncapture ak_nummerntausch " + swap +
      "\nclick ak_nummerntausch___ak_b_nummerntausch_abbruch\n");
  // Stops here if the program failed, because the pictures checked below might then not have been
  // written.
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output.find("error"), std::string::npos) << run.output;
  for (const std::string& file : {bill, journal, scheme, settings, scales, increase, swap}) {
    SCOPED_TRACE(file);
    kvtest::CapturedImage image(file);
    EXPECT_GE(image.Width(), 380);
    EXPECT_GE(image.Height(), 180);
    // The pixel near the corner serves as the reference colour. Sampling every seventh pixel both
    // ways is enough to find a differing one, and both loops end at the first hit; a blank form
    // never yields one.
    const vcl::TColor corner = image.Pixel(2, 2);
    bool other = false;
    for (int y = 0; y < image.Height() && !other; y += 7)
      for (int x = 0; x < image.Width() && !other; x += 7) other = image.Pixel(x, y) != corner;
    EXPECT_TRUE(other);
  }
}

// The parameter is both the driver name that Firebird() compares and the suffix of the test name,
// so it may contain only characters googletest allows there.
INSTANTIATE_TEST_SUITE_P(Drivers, MassChanges, ::testing::Values("sqlite", "firebird"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
