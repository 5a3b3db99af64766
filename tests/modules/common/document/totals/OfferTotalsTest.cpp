// Quotation and purchase-order totals (gm_an_summe, gm_be_summe) through the helper test
// program on both drivers, on a server and on the tables: the stored position sums added as
// they are, VAT per position, cash discount, cost, rate and the header values copied into
// the positions.
#include <cstdlib>
#include <string>
#include <vector>

#include "modules/common/ProgramOnAlias.h"

namespace offertotalstest {

struct OfferPos {
  int number;
  double storedSum;
  int vat = 1;
  int quantity = 1;
  const char* unit = "E";
  const char* cashDiscount = "N";
  double cost = 0;
  double price = 0;  // the selling price of a purchase-order position
};

class OfferTotals : public commontest::ProgramOnAlias {
protected:
  OfferTotals() : ProgramOnAlias(KV_HELFER, "kvoffertotals-", {"ANFRAGEPOS_DATEI", "BESTELLPOS_DATEI"}) {}

  void AddQuotationPosition(const OfferPos& p) {
    Sql("INSERT INTO AN_POS (AN_D_POSSCHLUESSEL, AN_D_POSAUFTRAGSNUMMER, AN_D_POSNUMMER, AN_D_POSSTUECKZAHL, "
        "AN_D_POSPREISGRUPPE, AN_D_POSPREIS, AN_D_POSEKPREIS, AN_D_POSMWST, AN_D_POSSKONTO, AN_D_POSSUMME, AN_D_POSKW) "
        "VALUES (?, 77, ?, ?, ?, 999, ?, ?, ?, ?, 0)",
        {db::Value::Text("77/" + std::to_string(p.number) + "Z"), db::Value::Int(p.number), db::Value::Int(p.quantity),
         db::Value::Text(p.unit), db::Value::Float(p.cost), db::Value::Int(p.vat), db::Value::Text(p.cashDiscount),
         db::Value::Float(p.storedSum)});
  }
  void AddPurchasePosition(const OfferPos& p) {
    Sql("INSERT INTO BE_POS (BE_D_POSSCHLUESSEL, BE_D_POSAUFTRAGSNUMMER, BE_D_POSNUMMER, BE_D_POSSTUECKZAHL, "
        "BE_D_POSPREISGRUPPE, BE_D_POSPREIS, BE_D_POSVKPREIS, BE_D_POSMWST, BE_D_POSSUMME, BE_D_POSKW) "
        "VALUES (?, 88, ?, ?, ?, 999, ?, ?, ?, 0)",
        {db::Value::Text("88/" + std::to_string(p.number) + "Z"), db::Value::Int(p.number), db::Value::Int(p.quantity),
         db::Value::Text(p.unit), db::Value::Float(p.price), db::Value::Int(p.vat), db::Value::Float(p.storedSum)});
  }

  static std::string Dumps(const std::vector<std::string>& vars) {
    std::string dumps;
    for (const std::string& var : vars) dumps += "dump var " + var + "\n";
    return dumps;
  }

  // Quotation 77 with VAT rates 19, 7 and 10, then its sum; database is v_database's value.
  kvtest::ProgramRun Quotation(const std::string& database, const std::string& header,
                               const std::vector<std::string>& dumps) {
    return Checked("set var v_database " + database +
                   "\nset var an_d_nummer 77\nset var an_d_mwst1 19\nset var an_d_mwst2 7\nset var an_d_mwst3 10\n"
                   "set var an_d_waehrungskurs 1\nset var an_d_formularnr 1\nset var an_d_datum 14.12.2026\n" +
                   header + commontest::CallStep("helfer_main", "gm_an_summe") + Dumps(dumps));
  }
  kvtest::ProgramRun Purchase(const std::string& database, const std::string& header,
                              const std::vector<std::string>& dumps) {
    return Checked("set var v_database " + database +
                   "\nset var be_d_nummer 88\nset var be_d_mwst1 19\nset var be_d_mwst2 7\nset var be_d_mwst3 0\n"
                   "set var be_d_waehrungskurs 1\nset var be_d_datum 14.12.2026\n" +
                   header + commontest::CallStep("helfer_main", "gm_be_summe") + Dumps(dumps));
  }

  kvtest::ProgramRun Checked(const std::string& script) {
    kvtest::ProgramRun run = Run(script);
    EXPECT_EQ(run.status, 0) << run.errors;
    return run;
  }
};

constexpr const char* kOfferDatabases[] = {"SQL-INTERBASE", "NOSQL-PARADOX"};

// The stored sums count whatever prices and quantities say; VAT position by position; the
// cash discount on eligible positions, net for class 0; a deduction below 1 becomes 0; a
// rate of 0 becomes 1 with a cost of 0; a credit note (12) turns every amount, class 3 too.
TEST_P(OfferTotals, TheStoredSumsGiveTheQuotationsTotals) {
  struct Case {
    const char* name;
    std::vector<OfferPos> positions;
    std::string header;
    std::vector<std::string> dumps;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"sums and VAT", {{1, 100}, {2, 50}}, "", {"an_d_summe", "an_d_mwstbetrag1", "an_d_bruttosumme"},
       "var an_d_summe = 150\nvar an_d_mwstbetrag1 = 28,5\nvar an_d_bruttosumme = 178,5\n"},
      {"cash discount", {{1, 100, 0, 1, "E", "J"}, {2, 100, 0, 1, "E", "J"}},
       "set var an_d_zahlungsbedingungen 8 Tage 2% Skonto\n", {"an_d_skonto", "an_d_skontobrutto", "an_d_summe"},
       "var an_d_skonto = 4\nvar an_d_skontobrutto = 4\nvar an_d_summe = 200\n"},
      {"rate 0", {{1, 100, 1, 2, "E", "N", 30}}, "set var an_d_waehrungskurs 0\nset var an_d_eksumme 12\n",
       {"an_d_waehrungskurs", "an_d_eksumme", "an_d_summe"},
       "var an_d_waehrungskurs = 1\nvar an_d_eksumme = 0\nvar an_d_summe = 100\n"},
      {"cost at rate 2 per hundred", {{1, 100, 1, 250, "H", "N", 4}}, "set var an_d_waehrungskurs 2\n",
       {"an_d_eksumme", "an_d_summe", "an_d_bruttosumme"},
       "var an_d_eksumme = 20\nvar an_d_summe = 200\nvar an_d_bruttosumme = 238\n"},
      {"deduction 0.5", {{1, 10}}, "set var an_d_skontoabzug 0,5\n", {"an_d_skontoabzug"}, "var an_d_skontoabzug = 0\n"},
      {"deduction 2", {{1, 10}}, "set var an_d_skontoabzug 2\n", {"an_d_skontoabzug"}, "var an_d_skontoabzug = 2\n"},
      {"credit note", {{1, 100, 1}, {2, 100, 3}}, "set var an_d_formularnr 12\n",
       {"an_d_mwstbetrag1", "an_d_mwstbetrag3", "an_d_summe", "an_d_bruttosumme"},
       "var an_d_mwstbetrag1 = -19\nvar an_d_mwstbetrag3 = -10\nvar an_d_summe = -200\nvar an_d_bruttosumme = -229\n"},
  };
  for (const char* database : kOfferDatabases)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(database) + ": " + c.name);
      Sql("DELETE FROM AN_POS");
      for (const OfferPos& p : c.positions) AddQuotationPosition(p);
      EXPECT_EQ(Quotation(database, c.header, c.dumps).output, c.expected);
    }
}

// Each position carries the header's customer, date, representatives, postcode and branch
// and takes the week and commission percentage where it has none; v_num1 and v_num2 come back.
TEST_P(OfferTotals, TheQuotationsHeaderGoesIntoItsPositions) {
  const std::string header =
      "set var an_d_kundennummer 4711\nset var an_d_vertreternr 3\nset var an_d_plz 70173\n"
      "set var an_d_posbranche O'Brien\nset var an_d_kw 51\nset var an_d_vertreterprozente 5\n"
      "set var v_num1 7\nset var v_num2 8\n";
  for (const char* database : kOfferDatabases) {
    SCOPED_TRACE(database);
    Sql("DELETE FROM AN_POS");
    AddQuotationPosition({1, 10});
    AddQuotationPosition({2, 20});
    EXPECT_EQ(Quotation(database, header, {"v_num1", "v_num2"}).output, "var v_num1 = 7\nvar v_num2 = 8\n");
    EXPECT_EQ(Rows("SELECT AN_D_POSKUNDENNUMMER, AN_D_POSVERTRETERNR, AN_D_POSPLZ, AN_D_POSBRANCHE, AN_D_POSKW, "
                   "AN_D_POSPROVISIONPROZENTE, AN_D_POSSUMME FROM AN_POS ORDER BY AN_D_POSNUMMER"),
              (std::vector<std::string>{"4711|3|70173|O'Brien|51|5|10", "4711|3|70173|O'Brien|51|5|20"}));
  }
}

// 80 at 7 percent: 85.60; the selling value is the priced quantity times the selling price
// (250 per thousand at 40: 10); a rate converts every amount; the header goes into the rows.
TEST_P(OfferTotals, TheStoredSumsGiveThePurchaseOrdersTotals) {
  for (const char* database : kOfferDatabases) {
    SCOPED_TRACE(database);
    Sql("DELETE FROM BE_POS");
    AddPurchasePosition({1, 80, 2, 250, "T", "N", 0, 40});
    AddPurchasePosition({2, 20, 1, 2, "E", "N", 0, 15});
    const std::string header =
        "set var be_d_lieferantennummer 7\nset var be_d_plz 10115\nset var be_d_formularnr 2\n"
        "set var be_d_formulargruppe 1\nset var be_d_kw 20\n";
    // v_stueckzahl as the last position's step leaves it: its priced quantity.
    EXPECT_EQ(Purchase(database, header, {"be_d_summe", "be_d_mwstbetrag1", "be_d_mwstbetrag2", "be_d_bruttosumme",
                                          "be_d_vksumme", "v_stueckzahl"})
                  .output,
              "var be_d_summe = 100\nvar be_d_mwstbetrag1 = 3,8\nvar be_d_mwstbetrag2 = 5,6\n"
              "var be_d_bruttosumme = 109,4\nvar be_d_vksumme = 40\nvar v_stueckzahl = 2\n");
    EXPECT_EQ(Rows("SELECT BE_D_POSLIEFERANTENNUMMER, BE_D_POSPLZ, BE_D_POSFORMULARNUMMER, BE_D_POSFORMULARGRUPPE, "
                   "BE_D_POSKW FROM BE_POS ORDER BY BE_D_POSNUMMER"),
              (std::vector<std::string>{"7|10115|2|1|20", "7|10115|2|1|20"}));
    Sql("DELETE FROM BE_POS WHERE BE_D_POSNUMMER = 2");
    EXPECT_EQ(Purchase(database, "set var be_d_waehrungskurs 0\n", {"be_d_summe", "be_d_bruttosumme", "be_d_waehrungskurs"})
                  .output,
              "var be_d_summe = 80\nvar be_d_bruttosumme = 85,6\nvar be_d_waehrungskurs = 1\n");
    EXPECT_EQ(Purchase(database, "set var be_d_waehrungskurs 1,5\n", {"be_d_summe", "be_d_bruttosumme", "be_d_vksumme"})
                  .output,
              "var be_d_summe = 120\nvar be_d_bruttosumme = 128,4\nvar be_d_vksumme = 15\n");
  }
}

// The positions of the documents numbered just below and above are neither counted nor
// written: the document's first row is counted once, its last is the last.
TEST_P(OfferTotals, OtherDocumentsPositionsStayOutOfTheTotals) {
  for (const char* database : kOfferDatabases) {
    SCOPED_TRACE(database);
    Sql("DELETE FROM AN_POS");
    Sql("DELETE FROM BE_POS");
    for (const int other : {76, 78})
      Sql("INSERT INTO AN_POS (AN_D_POSSCHLUESSEL, AN_D_POSAUFTRAGSNUMMER, AN_D_POSNUMMER, AN_D_POSSTUECKZAHL, "
          "AN_D_POSPREISGRUPPE, AN_D_POSMWST, AN_D_POSSKONTO, AN_D_POSSUMME, AN_D_POSKW) "
          "VALUES (?, ?, 1, 1, 'E', 1, 'N', 1000, 0)",
          {db::Value::Text(std::to_string(other) + "/1Z"), db::Value::Int(other)});
    for (const int other : {87, 89})
      Sql("INSERT INTO BE_POS (BE_D_POSSCHLUESSEL, BE_D_POSAUFTRAGSNUMMER, BE_D_POSNUMMER, BE_D_POSSTUECKZAHL, "
          "BE_D_POSPREISGRUPPE, BE_D_POSVKPREIS, BE_D_POSMWST, BE_D_POSSUMME, BE_D_POSKW) "
          "VALUES (?, ?, 1, 3, 'E', 9, 1, 1000, 0)",
          {db::Value::Text(std::to_string(other) + "/1Z"), db::Value::Int(other)});
    AddQuotationPosition({1, 100});
    AddQuotationPosition({2, 50, 2});
    AddPurchasePosition({1, 80, 2, 4, "E", "N", 0, 10});
    AddPurchasePosition({2, 20, 1, 5, "E", "N", 0, 2});
    EXPECT_EQ(Quotation(database, "set var an_d_kundennummer 4711\nset var an_d_kw 51\n",
                        {"an_d_summe", "an_d_mwstbetrag1", "an_d_mwstbetrag2"})
                  .output,
              "var an_d_summe = 150\nvar an_d_mwstbetrag1 = 19\nvar an_d_mwstbetrag2 = 3,5\n");
    EXPECT_EQ(Purchase(database, "set var be_d_lieferantennummer 7\nset var be_d_kw 20\n",
                       {"be_d_summe", "be_d_mwstbetrag1", "be_d_mwstbetrag2", "be_d_vksumme", "v_stueckzahl"})
                  .output,
              "var be_d_summe = 100\nvar be_d_mwstbetrag1 = 3,8\nvar be_d_mwstbetrag2 = 5,6\nvar be_d_vksumme = 50\n"
              "var v_stueckzahl = 5\n");
    EXPECT_EQ(Rows("SELECT AN_D_POSAUFTRAGSNUMMER, AN_D_POSKUNDENNUMMER, AN_D_POSKW FROM AN_POS "
                   "ORDER BY AN_D_POSAUFTRAGSNUMMER, AN_D_POSNUMMER"),
              (std::vector<std::string>{"76||0", "77|4711|51", "77|4711|51", "78||0"}));
    EXPECT_EQ(Rows("SELECT BE_D_POSAUFTRAGSNUMMER, BE_D_POSLIEFERANTENNUMMER, BE_D_POSKW FROM BE_POS "
                   "ORDER BY BE_D_POSAUFTRAGSNUMMER, BE_D_POSNUMMER"),
              (std::vector<std::string>{"87||0", "88|7|20", "88|7|20", "89||0"}));
  }
}

// On a server an empty week (null or 0) takes the header's, a null one even when the header's
// is 0; a week of its own stays; a row that holds the header's week already keeps it.
TEST_P(OfferTotals, AnEmptyWeekOnAServerTakesTheHeadersWeek) {
  struct Case {
    const char* headerWeek;
    std::vector<std::string> weeks;
  };
  const Case cases[] = {{"0", {"0", "0", "7", "0"}}, {"20", {"20", "20", "7", "20"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.headerWeek);
    Sql("DELETE FROM BE_POS");
    const char* stored[] = {nullptr, "0", "7", nullptr};
    for (int n = 1; n <= 4; ++n) {
      const char* week = stored[n - 1];
      Sql("INSERT INTO BE_POS (BE_D_POSSCHLUESSEL, BE_D_POSAUFTRAGSNUMMER, BE_D_POSNUMMER, BE_D_POSSTUECKZAHL, "
          "BE_D_POSPREISGRUPPE, BE_D_POSMWST, BE_D_POSSUMME, BE_D_POSKW) VALUES (?, 88, ?, 1, 'E', 1, 10, ?)",
          {db::Value::Text("88/" + std::to_string(n) + "Z"), db::Value::Int(n),
           week != nullptr ? db::Value::Int(std::atoi(week)) : db::Value()});
    }
    if (std::string(c.headerWeek) != "0") Sql("UPDATE BE_POS SET BE_D_POSKW = 20 WHERE BE_D_POSNUMMER = 4");
    EXPECT_EQ(Purchase("SQL-INTERBASE", std::string("set var be_d_kw ") + c.headerWeek + "\n", {"be_d_summe"}).output,
              "var be_d_summe = 40\n");
    EXPECT_EQ(Rows("SELECT BE_D_POSKW FROM BE_POS ORDER BY BE_D_POSNUMMER"), c.weeks);
  }
}

INSTANTIATE_TEST_SUITE_P(Drivers, OfferTotals, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace offertotalstest
