// An order document's totals (gm_fa_summe) through the helper test program on both drivers:
// the cash-discount percentage of the terms, the position sums stored back, VAT and cash
// discount per class, the posting amounts, the exchange rate, credit notes, commissions, the
// header values copied into the positions, on a server and on the tables.
#include <string>
#include <vector>

#include "modules/common/ProgramOnAlias.h"

namespace {

struct Pos {
  int number;
  int quantity;
  const char* unit;
  double price;
  int vat = 1;
  const char* cashDiscount = "J";
  double discounts[3] = {};
  double cost = 0;
  const char* commission = "N";
  double commissionPercent = 0;
  double storedSum = 0;
};

class Totals : public commontest::ProgramOnAlias {
protected:
  Totals() : ProgramOnAlias(KV_HELFER, "kvtotals-", {"ROVAZADPOS_DATEI", "DRUCKFELD_DATEI"}) {}

  void Add(const Pos& p) {
    Sql("INSERT INTO FA_POS (FA_D_POSSCHLUESSEL, FA_D_POSAUFTRAGSNUMMER, FA_D_POSNUMMER, FA_D_POSSTUECKZAHL, "
        "FA_D_POSPREISGRUPPE, FA_D_POSPREIS, FA_D_POSRABATT, FA_D_POSRABATT2, FA_D_POSRABATT3, FA_D_POSEKPREIS, "
        "FA_D_POSMWST, FA_D_POSSKONTO, FA_D_POSPROVISION, FA_D_POSPROVISIONPROZENTE, FA_D_POSSUMME) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {db::Value::Text("815/" + std::to_string(p.number) + "Z"), db::Value::Int(815), db::Value::Int(p.number),
         p.quantity == 0 ? db::Value() : db::Value::Int(p.quantity), db::Value::Text(p.unit),
         db::Value::Float(p.price), db::Value::Float(p.discounts[0]), db::Value::Float(p.discounts[1]),
         db::Value::Float(p.discounts[2]), db::Value::Float(p.cost), db::Value::Int(p.vat),
         db::Value::Text(p.cashDiscount), db::Value::Text(p.commission), db::Value::Float(p.commissionPercent),
         db::Value::Float(p.storedSum)});
  }

  // The header of document 815 as the card leaves it, then the sum.
  static std::string Summed(const std::string& header) {
    return "set var fa_d_nummer 815\nset var fa_d_mwst1 19\nset var fa_d_mwst2 7\nset var fa_d_mwst3 0\n"
           "set var fa_d_waehrungskurs 1\nset var fa_d_formularnr 3\nset var fa_d_datum 14.12.2026\n" +
           header + commontest::CallStep("helfer_main", "gm_fa_summe");
  }

  static std::string Dumps(const std::vector<std::string>& vars) {
    std::string dumps;
    for (const std::string& var : vars) dumps += "dump var " + var + "\n";
    return dumps;
  }

  kvtest::ProgramRun Checked(const std::string& script) {
    kvtest::ProgramRun run = Run(script);
    EXPECT_EQ(run.status, 0) << run.errors;
    return run;
  }
};

// The percentage is the number before the first "%": the Part's 2, 3.5 and 10, none without a
// "%", and the whole number where the three characters before it would cut it (2.25, 12.5).
// Only the positions marked for cash discount count, net for class 0 and gross for the others.
TEST_P(Totals, TheTermsGiveTheCashDiscountOnTheEligibleNetAndGross) {
  Add({1, 1, "E", 100, 0});
  Add({2, 1, "E", 200, 1});
  Add({3, 1, "E", 50, 1, "N"});
  struct Case {
    const char* terms;
    const char* skonto;
    const char* skontobrutto;
    const char* abzug0;
    const char* abzug1;
  };
  const Case cases[] = {
      {"14 Tage 2% Skonto, 30 Tage netto", "6", "6,76", "2", "4,76"},
      {"3,5% Skonto", "10,5", "11,83", "3,5", "8,33"},
      {"10% Skonto, 5% bei Abholung", "30", "33,8", "10", "23,8"},
      {"30 Tage netto", "0", "0", "0", "0"},
      {"2,25% Skonto", "6,75", "7,61", "2,25", "5,36"},
      {"12,5% Skonto", "37,5", "42,25", "12,5", "29,75"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.terms);
    const kvtest::ProgramRun run = Checked(
        Summed(std::string("set var fa_d_zahlungsbedingungen ") + c.terms + "\n") +
        Dumps({"fa_d_skonto", "fa_d_skontobrutto", "fi_d_skontoabzug0", "fi_d_skontoabzug1", "fa_d_summe",
               "fa_d_mwstbetrag1", "fa_d_bruttosumme", "fi_d_betrag0", "fi_d_betrag1"}));
    EXPECT_EQ(run.output, std::string("var fa_d_skonto = ") + c.skonto + "\nvar fa_d_skontobrutto = " +
                              c.skontobrutto + "\nvar fi_d_skontoabzug0 = " + c.abzug0 +
                              "\nvar fi_d_skontoabzug1 = " + c.abzug1 +
                              "\nvar fa_d_summe = 350\nvar fa_d_mwstbetrag1 = 47,5\nvar fa_d_bruttosumme = 397,5\n"
                              "var fi_d_betrag0 = 100\nvar fi_d_betrag1 = 297,5\n");
  }
}

// 250 per hundred at 40 is 100, per thousand 10; discounts 10, 0 and 5 on 200 give 171; a
// quantity of 0 counts as 1; a sum of 0 leaves the stored one. Each VAT class sums apart.
TEST_P(Totals, EachPositionsSumIsStoredAndCountsInItsClass) {
  Add({1, 250, "H", 40, 1});
  Add({2, 250, "T", 40, 2});
  Pos discounted{3, 1, "E", 200, 3};
  discounted.discounts[0] = 10;
  discounted.discounts[2] = 5;
  Add(discounted);
  Add({4, 0, "E", 7, 0});
  Pos free{5, 3, "E", 0, 1};
  free.storedSum = 99;
  Add(free);
  const kvtest::ProgramRun run =
      Checked(Summed("set var fa_d_mwst3 10\n") + Dumps({"fa_d_summe", "fa_d_mwstbetrag1", "fa_d_mwstbetrag2",
                                                        "fa_d_mwstbetrag3", "fa_d_bruttosumme", "fi_d_betrag0",
                                                        "fi_d_betrag1", "fi_d_betrag2", "fi_d_betrag3"}));
  EXPECT_EQ(run.output,
            "var fa_d_summe = 288\nvar fa_d_mwstbetrag1 = 19\nvar fa_d_mwstbetrag2 = 0,7\nvar fa_d_mwstbetrag3 = 17,1\n"
            "var fa_d_bruttosumme = 324,8\nvar fi_d_betrag0 = 7\nvar fi_d_betrag1 = 119\nvar fi_d_betrag2 = 10,7\n"
            "var fi_d_betrag3 = 188,1\n");
  EXPECT_EQ(Rows("SELECT FA_D_POSSCHLUESSEL, FA_D_POSSUMME FROM FA_POS ORDER BY FA_D_POSNUMMER"),
            (std::vector<std::string>{"815/1Z|100", "815/2Z|10", "815/3Z|171", "815/4Z|7", "815/5Z|99"}));
}

// A credit note ends negative but for its position sums and posting amounts; its cash
// deduction stays negative however often it is summed. Rate 0 is stored as 1, another rate
// converts all but the posting amounts. The caller's v_num1 and v_num2 come back.
TEST_P(Totals, CreditNotesAndRatesChangeTheHeaderTotalsOnly) {
  Add({1, 1, "E", 100, 1});
  const std::string dumps = Dumps({"fa_d_summe", "fa_d_mwstbetrag1", "fa_d_bruttosumme", "fa_d_skonto",
                                   "fa_d_skontobrutto", "fa_d_skontoabzug", "fa_d_waehrungskurs", "fi_d_betrag1",
                                   "fi_d_skontoabzug1", "v_num1", "v_num2"});
  const std::string terms = "set var fa_d_zahlungsbedingungen 2% Skonto\nset var v_num1 7\nset var v_num2 8\n";
  const kvtest::ProgramRun credit = Checked(Summed(terms + "set var fa_d_formularnr 12\nset var fa_d_skontoabzug 5\n") +
                                            commontest::CallStep("helfer_main", "gm_fa_summe") + dumps);
  EXPECT_EQ(credit.output,
            "var fa_d_summe = -100\nvar fa_d_mwstbetrag1 = -19\nvar fa_d_bruttosumme = -119\nvar fa_d_skonto = -2\n"
            "var fa_d_skontobrutto = -2,38\nvar fa_d_skontoabzug = -5\nvar fa_d_waehrungskurs = 1\n"
            "var fi_d_betrag1 = 119\nvar fi_d_skontoabzug1 = 2,38\nvar v_num1 = 7\nvar v_num2 = 8\n");
  EXPECT_EQ(Rows("SELECT FA_D_POSSUMME FROM FA_POS"), (std::vector<std::string>{"100"}));
  const kvtest::ProgramRun zero = Checked(Summed(terms + "set var fa_d_waehrungskurs 0\nset var fa_d_skontoabzug 5\n") + dumps);
  EXPECT_EQ(zero.output,
            "var fa_d_summe = 100\nvar fa_d_mwstbetrag1 = 19\nvar fa_d_bruttosumme = 119\nvar fa_d_skonto = 2\n"
            "var fa_d_skontobrutto = 2,38\nvar fa_d_skontoabzug = 5\nvar fa_d_waehrungskurs = 1\n"
            "var fi_d_betrag1 = 119\nvar fi_d_skontoabzug1 = 2,38\nvar v_num1 = 7\nvar v_num2 = 8\n");
  const kvtest::ProgramRun rate = Checked(Summed(terms + "set var fa_d_waehrungskurs 2,5\n") + dumps);
  EXPECT_EQ(rate.output,
            "var fa_d_summe = 250\nvar fa_d_mwstbetrag1 = 47,5\nvar fa_d_bruttosumme = 297,5\nvar fa_d_skonto = 5\n"
            "var fa_d_skontobrutto = 5,95\nvar fa_d_skontoabzug = 0\nvar fa_d_waehrungskurs = 2,5\n"
            "var fi_d_betrag1 = 119\nvar fi_d_skontoabzug1 = 2,38\nvar v_num1 = 7\nvar v_num2 = 8\n");
}

// With cost prices the commission is the positions': on margin and on turnover, below kind 14
// and above 13. A position without a percentage gets the representative's stored; on a server
// it earns from the next run on, on the tables at once. Without cost prices the margin
// commission is the header's formula on the net total less the cost.
TEST_P(Totals, CommissionsFollowTheKindAndTheDatabaseKind) {
  Pos with{1, 1, "E", 100, 1, "J", {}, 60, "J", 5};
  Add(with);
  Pos without{2, 1, "E", 200, 1, "J", {}, 100, "J", 0};
  Add(without);
  const std::string header = "set var fa_d_vertreterprozente 10\nset var fa_d_vertretungsprozente 20\n";
  const std::string dumps =
      Dumps({"fa_d_eksumme", "fa_d_provisionssumme", "fa_d_provsummevertreter_r", "fa_d_provsummevertreter_g"});
  const kvtest::ProgramRun first = Checked(Summed(header) + dumps);
  EXPECT_EQ(first.output,
            "var fa_d_eksumme = 160\nvar fa_d_provisionssumme = 300\nvar fa_d_provsummevertreter_r = 2\n"
            "var fa_d_provsummevertreter_g = 5\n");
  EXPECT_EQ(Rows("SELECT FA_D_POSPROVISIONPROZENTE FROM FA_POS ORDER BY FA_D_POSNUMMER"),
            (std::vector<std::string>{"5", "10"}));
  const kvtest::ProgramRun second = Checked(Summed(header) + dumps);
  EXPECT_EQ(second.output,
            "var fa_d_eksumme = 160\nvar fa_d_provisionssumme = 300\nvar fa_d_provsummevertreter_r = 12\n"
            "var fa_d_provsummevertreter_g = 25\n");
  const kvtest::ProgramRun agency = Checked(Summed(header + "set var fa_d_formularnr 14\n") + dumps);
  EXPECT_EQ(agency.output,
            "var fa_d_eksumme = 240\nvar fa_d_provisionssumme = 300\nvar fa_d_provsummevertreter_r = 5\n"
            "var fa_d_provsummevertreter_g = 25\n");
  Sql("UPDATE FA_POS SET FA_D_POSEKPREIS = 0, FA_D_POSPROVISION = 'N'");
  const kvtest::ProgramRun noCost = Checked(Summed(header + "set var fa_d_eksumme 120\n") + dumps);
  EXPECT_EQ(noCost.output,
            "var fa_d_eksumme = 120\nvar fa_d_provisionssumme = 0\nvar fa_d_provsummevertreter_r = 18\n"
            "var fa_d_provsummevertreter_g = 0\n");
  Sql("UPDATE FA_POS SET FA_D_POSPROVISIONPROZENTE = 0, FA_D_POSPROVISION = 'J', FA_D_POSEKPREIS = 50");
  const kvtest::ProgramRun tables = Checked("set var v_database NOSQL-PARADOX\n" + Summed(header) + dumps);
  EXPECT_EQ(tables.output,
            "var fa_d_eksumme = 100\nvar fa_d_provisionssumme = 300\nvar fa_d_provsummevertreter_r = 20\n"
            "var fa_d_provsummevertreter_g = 30\n");
}

// On a server the walk leaves the position file on the row of the last position by number
// (stored out of order here); the record is cleared.
TEST_P(Totals, OnAServerThePositionFileEndsOnTheLastPosition) {
  Add({3, 1, "E", 30});
  Add({1, 1, "E", 10});
  Add({2, 1, "E", 20});
  const std::string read = "order RovazadPOS_Datei LeseIn RovazadPOS_Satz\n";
  const kvtest::ProgramRun run = Checked(Summed("") + Dumps({"fa_d_posschluessel"}) + read +
                                         Dumps({"fa_d_posschluessel", "fa_d_posnummer", "fa_d_summe"}));
  EXPECT_EQ(run.output,
            "var fa_d_posschluessel = \nvar fa_d_posschluessel = 815/3Z\nvar fa_d_posnummer = 3\nvar fa_d_summe = 60\n");
}

// The header's values reach every position: on a server in one update after the sums, the
// empty entry date already the document date; on the tables row by row before it, so an empty
// entry date arrives empty the first time. Texts keep their quotes.
TEST_P(Totals, TheHeaderIsCopiedIntoThePositions) {
  Add({1, 1, "E", 10});
  Add({2, 2, "E", 20});
  const std::string header =
      "set var fa_d_kundennummer 4711\nset var fa_d_vertreternr 3\nset var fa_d_plz 70173\n"
      "set var fa_d_branche O'Brien & Co\nset var fa_d_kw 51\nset var fa_d_formulargruppe 2\n"
      "set var fa_d_erfasstam \n";
  const std::string select =
      "SELECT FA_D_POSKUNDENNUMMER, FA_D_POSVERTRETERNR, FA_D_POSPLZ, FA_D_POSBRANCHE, FA_D_POSKW, "
      "FA_D_POSFORMULARNR, FA_D_POSFORMULARGRUPPE, FA_D_POSDATUM, FA_D_POSERFASSTAM FROM FA_POS ORDER BY FA_D_POSNUMMER";
  const kvtest::ProgramRun server = Checked(Summed(header) + Dumps({"fa_d_erfasstam"}));
  EXPECT_EQ(server.output, "var fa_d_erfasstam = 14.12.2026\n");
  // Dates come as their day numbers: 46370 is 14.12.2026.
  const std::string copied = "4711|3|70173|O'Brien & Co|51|3|2|46370|";
  EXPECT_EQ(Rows(select), (std::vector<std::string>{copied + "46370", copied + "46370"}));
  Sql("UPDATE FA_POS SET FA_D_POSERFASSTAM = NULL, FA_D_POSKW = 0");
  Checked("set var v_database NOSQL-PARADOX\n" + Summed(header));
  EXPECT_EQ(Rows(select), (std::vector<std::string>{copied, copied}));
  // The second sum of the same card: the first filled the entry date.
  Checked("set var v_database NOSQL-PARADOX\n" + Summed(header) + commontest::CallStep("helfer_main", "gm_fa_summe"));
  EXPECT_EQ(Rows(select), (std::vector<std::string>{copied + "46370", copied + "46370"}));
}

// On the tables a blank week, commission percentage or stored sum is filled even with the
// value 0 of the header (a 0 already there is left); a filled percentage counts at once.
TEST_P(Totals, OnTheTablesABlankNumberIsFilledEvenWithZero) {
  Add({1, 1, "E", 10, 1, "J", {}, 4, "J", 0, 10});
  Add({2, 2, "E", 20, 1, "J", {}, 6, "J", 0, 40});
  Add({3, 3, "E", 30, 1, "J", {}, 8, "J", 7, 90});
  Sql("UPDATE FA_POS SET FA_D_POSPROVISIONPROZENTE = NULL, FA_D_POSSUMME = NULL WHERE FA_D_POSNUMMER = 1");
  Sql("UPDATE FA_POS SET FA_D_POSKW = 0 WHERE FA_D_POSNUMMER = 2");
  Sql("UPDATE FA_POS SET FA_D_POSKW = 12 WHERE FA_D_POSNUMMER = 3");
  const std::string select =
      "SELECT FA_D_POSKW, FA_D_POSPROVISIONPROZENTE, FA_D_POSSUMME FROM FA_POS ORDER BY FA_D_POSNUMMER";
  Checked("set var v_database NOSQL-PARADOX\n" + Summed("set var fa_d_kw 0\nset var fa_d_vertreterprozente 0\n"));
  EXPECT_EQ(Rows(select), (std::vector<std::string>{"0|0|10", "0|0|40", "12|7|90"}));
  Sql("UPDATE FA_POS SET FA_D_POSKW = NULL, FA_D_POSPROVISIONPROZENTE = NULL WHERE FA_D_POSNUMMER = 1");
  const kvtest::ProgramRun filled =
      Checked("set var v_database NOSQL-PARADOX\n" +
              Summed("set var fa_d_kw 51\nset var fa_d_vertreterprozente 10\n") + Dumps({"fa_d_provsummevertreter_r"}));
  EXPECT_EQ(Rows(select), (std::vector<std::string>{"51|10|10", "51|10|40", "12|7|90"}));
  // 10 % of 10 - 4 and of 40 - 12, 7 % of 90 - 24.
  EXPECT_EQ(filled.output, "var fa_d_provsummevertreter_r = 8,02\n");
}

// An empty internal delivery date takes the header's, on the tables row by row and on a server
// by the row's update; a date of its own stays, whatever the header says the next time.
TEST_P(Totals, AnEmptyInternalDateTakesTheHeadersOnBothKinds) {
  const std::string select = "SELECT FA_D_POSINTLIEFERTERMIN FROM FA_POS ORDER BY FA_D_POSNUMMER";
  for (const char* database : {"SQL-INTERBASE", "NOSQL-PARADOX"}) {
    SCOPED_TRACE(database);
    Sql("DELETE FROM FA_POS");
    Add({1, 1, "E", 10});
    Add({2, 2, "E", 20});
    const std::string kind = std::string("set var v_database ") + database + "\n";
    Checked(kind + Summed("set var fa_d_internerliefertermin 14.12.2026\n"));
    EXPECT_EQ(Rows(select), (std::vector<std::string>{"46370", "46370"}));
    Sql("UPDATE FA_POS SET FA_D_POSINTLIEFERTERMIN = NULL WHERE FA_D_POSNUMMER = 2");
    const kvtest::ProgramRun run =
        Checked(kind + Summed("set var fa_d_internerliefertermin 15.12.2026\n") + Dumps({"fa_d_summe"}));
    EXPECT_EQ(Rows(select), (std::vector<std::string>{"46370", "46371"}));
    EXPECT_EQ(run.output, "var fa_d_summe = 50\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Drivers, Totals, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
