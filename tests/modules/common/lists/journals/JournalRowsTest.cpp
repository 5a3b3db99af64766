// The print-field rows of the bill-of-materials journal (fa_stueckliste_lesen) and of the
// subsidy settlement (fa_subventionsposition) through the helper program, each position made
// current in SQL_Selektdatei and its values in the variables, as the journals call them.
#include <string>
#include <vector>

#include "modules/common/helpers/HelperFixture.h"

namespace {

using helpertest::CallStep;

class JournalRows : public commontest::ProgramOnAlias {
protected:
  JournalRows()
      : ProgramOnAlias(KV_HELFER, "kvjournal-",
                       {"PROTAB_DATEI", "DRUCKFELD_DATEI", "ARTIKEL_DATEI", "RABATT_DATEI", "ROVAZAD_DATEI",
                        "ROVAZADPOS_DATEI"}) {}

  void Article(const std::string& number, const std::string& description, double subsidy = 0) {
    Sql("INSERT INTO AK_DATEI (AK_D_NUMMER, AK_D_SUCHKODE, AK_D_ARTIKELINDEX, AK_D_ARTIKELBEZEICHNUNG, "
        "AK_D_SUB_KUNDE_VK) VALUES (?, ?, ?, ?, ?)",
        {db::Value::Text(number), db::Value::Text(number), db::Value::Text(number + "Z-Z"), db::Value::Text(description),
         db::Value::Float(subsidy)});
  }
  void Position(int order, int n, const std::string& article, int quantity, int week) {
    Sql("INSERT INTO FA_POS (FA_D_POSNUMMER, FA_D_POSSCHLUESSEL, FA_D_POSAUFTRAGSNUMMER, FA_D_POSARTIKELNUMMER, "
        "FA_D_POSSTUECKZAHL, FA_D_POSBEZEICHNUNG, FA_D_POSKW, FA_D_POSDATUM) VALUES (?, ?, ?, ?, ?, 'Positionstext', ?, ?)",
        {db::Value::Int(n), db::Value::Text(std::to_string(order) + "/" + std::to_string(n) + "Z"), db::Value::Int(order),
         db::Value::Text(article), db::Value::Int(quantity), db::Value::Int(week), db::Value::Float(46370)});
  }
  static std::string ListPosition(int order, int n, const std::string& article) {
    return "set var v_universal_alpha Select * from FA_POS where FA_D_POSSCHLUESSEL = '" + std::to_string(order) + "/" +
           std::to_string(n) + "Z'\nclick helfer_main___b_selektieren\nset var fa_d_posauftragsnummer " +
           std::to_string(order) + "\nset var fa_d_posartikelnummer " + article + "\n" + CallStep("fa_stueckliste_lesen");
  }
};

// 7 pieces of A (B 2 per piece, C 0.5): B 14, C 3 (3.5 cut), each position closed by an empty
// row; the first position of an order after an empty separator with date and order number,
// and the tour number of the order's own header (letter 57), none for an order without one.
TEST_P(JournalRows, ABillOfMaterialsListsItsComponentsOnceLevelDeep) {
  Article("A", "Set A");
  Article("B", "Bauteil B");
  Sql("INSERT INTO RB_DATEI (RB_SCHLUESSEL, RB_WARENGRUPPE, RB_ARTIKELNUMMER, RB_RABATT3, RB_RABATTTYP) VALUES "
      "('A.1', 'A', 'B', 2, 'AS')");
  Sql("INSERT INTO RB_DATEI (RB_SCHLUESSEL, RB_WARENGRUPPE, RB_ARTIKELNUMMER, RB_RABATT3, RB_RABATTTYP) VALUES "
      "('A.2', 'A', 'C', 0.5, 'AS')");
  Sql("INSERT INTO RB_DATEI (RB_SCHLUESSEL, RB_WARENGRUPPE, RB_ARTIKELNUMMER, RB_RABATT3, RB_RABATTTYP) VALUES "
      "('B.1', 'B', 'A', 1, 'AS')");
  Sql("INSERT INTO FA_DATEI (FA_D_NUMMER, FA_D_TOURENNUMMER) VALUES (815, 12)");
  Sql("INSERT INTO FA_DATEI (FA_D_NUMMER, FA_D_TOURENNUMMER) VALUES (817, 99)");
  Position(815, 1, "A", 7, 51);
  Position(815, 2, "A", 2, 0);
  Position(816, 1, "A", 1, 3);
  Position(816, 2, "D", 1, 3);
  const kvtest::ProgramRun run =
      Run("set var v_num2 0\nset var v_zahl1 0\nset var protab_einstellungen " + std::string(56, 'N') + "J\n" +
          ListPosition(815, 1, "A") + ListPosition(815, 2, "A") + ListPosition(816, 1, "A") + ListPosition(816, 2, "D") +
          "dump var v_num2\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, "var v_num2 = 14\n");
  EXPECT_EQ(Rows("SELECT PR_FELDINDEX, PR_ALPHAINDEX, PR_ALPHA1, PR_ALPHA2, PR_ALPHA3, PR_ALPHA4, PR_ALPHA5, PR_ZAHL1, "
                 "PR_ZAHL2 FROM PR_FELD ORDER BY PR_FELDINDEX"),
            (std::vector<std::string>{
                "1||||||||",
                "2|815|Set A|B - Bauteil B|14.12.2026|51.KW|815/12|14|7",
                "3|||C||||3|",
                "5||||||||",
                "6|815|Set A|B - Bauteil B||||4|2",
                "7|||C||||1|",
                "9||||||||",
                "10||||||||",
                "11|816|Set A|B - Bauteil B|14.12.2026|3.KW|816|2|1",
                "12|||C||||0|",
                "14||||||||",
            }));
}

// Subsidy 1.30 a piece on 10 pieces: per hundred 0.13, per thousand 0.01 (0.013 rounded), per
// piece 13.00, a credit note negative; the totals run on, the handling costs once per order.
TEST_P(JournalRows, SubsidyRowsCarryTheSubsidyAndTheRunningTotals) {
  Article("S-1", "Zuschuss", 1.30);
  struct Case {
    const char* group;
    int kind;
    double sum;
    bool first;
  };
  const Case cases[] = {{"", 3, 15, true}, {"", 12, -15, true}, {"H", 3, 12, true}, {"T", 3, 1, false},
                        {"", 3, 10, false}};
  std::string script = "set var v_num2 0\nset var st_d_num2 0\nset var st_d_num3 0\nset var st_d_num4 0\n"
                       "set var st_d_num5 0\nset var fa_d_posdatum 14.12.2026\nset var fa_d_name Meier\n"
                       "set var fa_d_poskundennummer 4711\nset var fa_d_handlingskosten1 5\nset var fa_d_posstueckzahl 10\n"
                       "set var fa_d_pospreis 1.5\n";
  int order = 900;
  for (const Case& c : cases) {
    if (c.first) ++order;
    script += std::string("set var fa_d_posbranche ") + (c.first ? "ACHTUNG NEUER AUFTRAG" : "") +
              "\nset var fa_d_posauftragsnummer " + std::to_string(order) + "\nset var fa_d_pospreisgruppe " + c.group +
              "\nset var fa_d_formularnr " + std::to_string(c.kind) + "\nset var fa_d_possumme " + std::to_string(c.sum) +
              "\nset var fa_d_posartikelnummer " + (c.sum == 10 ? "FEHLT" : "S-1") + "\n" +
              CallStep("fa_subventionsposition");
  }
  script += "dump var st_d_num2\ndump var st_d_num3\ndump var st_d_num4\ndump var st_d_num5\n";
  const kvtest::ProgramRun run = Run(script);
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, "var st_d_num2 = 23\nvar st_d_num3 = 15\nvar st_d_num4 = 0,14\nvar st_d_num5 = -22,86\n");
  EXPECT_EQ(Rows("SELECT PR_FELDINDEX, PR_ALPHAINDEX, PR_ALPHA_LANG2, PR_ALPHA1, PR_ALPHA2, PR_ALPHA4, PR_ALPHA5, "
                 "PR_ZAHL1, PR_ZAHL2, PR_ZAHL3, CAST(PR_NUM2 * 100 AS INTEGER), CAST(PR_NUM3 * 100 AS INTEGER), "
                 "CAST(PR_NUM4 * 100 AS INTEGER), CAST(PR_NUM5 * 100 AS INTEGER), CAST(PR_NUM6 * 100 AS INTEGER) "
                 "FROM PR_FELD ORDER BY PR_FELDINDEX"),
            (std::vector<std::string>{
                "1||LEERZEILE||||||||0|0|0|0|0",
                "2|901||Meier|14.12.2026|S-1||4711|901|10|1500|130|1300|-200|500",
                "3||LEERZEILE||||||||0|0|0|0|0",
                "4|902||Meier|14.12.2026|S-1||4711|902|10|-1500|130|-1300|200|500",
                "5||LEERZEILE||||||||0|0|0|0|0",
                "6|903||Meier|14.12.2026|S-1|H|4711|903|10|1200|130|13|-1187|500",
                "7|903||||S-1|T|||10|100|130|1|-99|0",
                "8|903||||FEHLT||||10|1000|0|0|-1000|0",
            }));
}

// The print table is a local table of the workstation, which the helper program reaches on
// the local driver only; the article and bill-of-materials reads run on both in the stock tests.
INSTANTIATE_TEST_SUITE_P(Drivers, JournalRows, ::testing::Values("sqlite"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
