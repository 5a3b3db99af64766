// The accounting posting of an order document (fa_fibu_schreiben) and its cash-book records
// (fa_kasse_schreiben) through the helper program, as the save calls them once the totals
// have filled the posting amounts: one run walks the cases in turn, the rows are read back.
#include <string>
#include <vector>

#include "modules/common/helpers/HelperFixture.h"

namespace {

using helpertest::CallStep;

class Postings : public commontest::ProgramOnAlias {
protected:
  Postings() : ProgramOnAlias(KV_HELFER, "kvfibu-", {"PROTAB_DATEI", "DRUCKFELD_DATEI", "FIBU_DATEI", "KASSEN_DATEI"}) {}

  // A document of kind and form number with the posting amounts of VAT keys 0 to 3 and the
  // revenue accounts of the keys; rate, bank account and posting state as given.
  struct Document {
    int number;
    const char* kind;
    int form;
    double amount[4];
    int account[4];
    double rate = 1;
    int bank = 0;
    const char* booked = "U";
  };
  static std::string Fill(const Document& d) {
    std::string s = "set var fa_d_nummer " + std::to_string(d.number) + "\nset var fa_d_formulartyp " + d.kind +
                    "\nset var fa_d_formularnr " + std::to_string(d.form) + "\nset var fa_d_waehrungskurs " +
                    std::to_string(d.rate) + "\nset var fa_d_fibukontobank " + std::to_string(d.bank) +
                    "\nset var fa_d_gebucht " + d.booked + "\n";
    for (int k = 0; k < 4; ++k)
      s += "set var fi_d_betrag" + std::to_string(k) + " " + std::to_string(d.amount[k]) + "\nset var fi_d_skontoabzug" +
           std::to_string(k) + " 1\nset var fa_d_fibukonto" + std::to_string(k) + " " + std::to_string(d.account[k]) +
           "\n";
    return s;
  }
  static std::string Header() {
    return "set var protab_text10 DATEV\nset var fa_d_name Meier & O'Brien\nset var fa_d_kundennummer 4711\n"
           "set var fa_d_fibukonto_kunde 0\nset var fa_d_datum 14.12.2026\nset var fa_d_skontoabzug 0\n"
           "set var v_landeswaehrung EUR\nset var v_alias_s_name TOVDATEN\nset var fa_d_mwst1 16\nset var fa_d_mwst2 7\nset var fa_d_mwst3 0\n";
  }
  static std::string Post(const Document& d) {
    return Fill(d) + CallStep("fa_fibu_schreiben") + "dump var fa_d_gebucht\n";
  }
  static std::string Cash(const Document& d) {
    return Fill(d) + CallStep("fa_kasse_schreiben") + "dump var fa_d_gebucht\n";
  }

  std::vector<std::string> Postings_() {
    return Rows("SELECT FI_D_SCHLUESSEL, FI_D_BUCHUNGSART, FI_D_KONTONUMMER, FI_D_BELEGNUMMER, FI_D_BUCHUNGSTEXT, "
                "FI_D_SOLLHABEN, FI_D_KREDITORDEBITOR, FI_D_WAEHRUNG, FI_D_WAEHRUNGSKURS, FI_D_FIBUKONTOBANK, "
                "FI_D_GEGENKONTO1, CAST(FI_D_BETRAG0 * 100 AS INTEGER), CAST(FI_D_BETRAG1 * 100 AS INTEGER), "
                "CAST(FI_D_SKONTOABZUG1 * 100 AS INTEGER), FI_D_BUCHUNGUEBERNOMMEN FROM FI_DATEI ORDER BY "
                "FI_D_SCHLUESSEL");
  }
  std::vector<std::string> CashBook() {
    return Rows("SELECT KA_D_BELEGSCHLUESSEL, KA_D_KASSENMONAT, KA_D_BELEGNUMMER, CAST(KA_D_BETRAG * 100 AS INTEGER), "
                "KA_D_MWST, KA_D_BELEGTEXT, KA_D_BELEGTYP FROM KA_DATEI ORDER BY KA_D_BELEGSCHLUESSEL");
  }
  std::vector<std::string> Counter() { return Rows("SELECT PROTAB_HAUPTZAEHLER FROM PROTAB WHERE PROTAB_NUMMER = 18"); }
};

// Each kind's key, text and side; the rate applied; a second save replaces the posting; a
// kind never posted and a cancellation remove it; the account messages write nothing; a
// posting accounting took over stays, and a change of its amounts is said.
TEST_P(Postings, EachKindPostsUnderItsKeyTextAndSide) {
  Sql("INSERT INTO FI_DATEI (FI_D_SCHLUESSEL, FI_D_BELEGNUMMER, FI_D_BETRAG1, FI_D_BUCHUNGUEBERNOMMEN) "
      "VALUES ('905EB', 905, 80, 'J')");
  const int accounts[4] = {8000, 8400, 8300, 8200};
  const int none[4] = {8000, 8400, 0, 8200};
  auto doc = [&](int number, const char* kind, int form, double a1, const int* acc = nullptr) {
    Document d{number, kind, form, {0, a1, 0, 0}, {}};
    for (int k = 0; k < 4; ++k) d.account[k] = (acc ? acc : accounts)[k];
    return d;
  };
  Document foreign = doc(900, "Rechnung", 3, 100);
  foreign.rate = 1.5;
  Document paidWithout = doc(902, "Rechnung bezahlt", 5, 116);
  Document paid = paidWithout;
  paid.bank = 1200;
  Document credit = doc(904, "Gutschrift bezahlt", 13, 20);
  credit.bank = 1210;
  Document agency = doc(906, "bezahlte Vertretungsrechnung", 16, 5);
  agency.bank = 1200;
  Document noAccount = doc(903, "Rechnung", 3, 0, none);
  noAccount.amount[2] = 50;
  const std::string script =
      Header() + "set var protab_einstellungen " + std::string(150, 'N') + "\n" + Post(doc(900, "Rechnung", 3, 10)) +
      Post(foreign) + Post(doc(901, "Gutschrift", 12, 58)) + Post(credit) +
      Post(paidWithout) + Post(paid) + Post(noAccount) + Post(agency) +
      Post(doc(901, "Lieferschein", 9, 58)) + Post(doc(902, "1.Mahnung", 6, 1)) + Post(doc(905, "Rechnung", 3, 100)) +
      Post(doc(905, "Rechnung", 3, 80)) + Post(doc(900, "Storniert", 17, 150)) +
      "set var protab_einstellungen " + std::string(50, 'N') + "J\n" + Post(doc(905, "Storniert", 17, 80)) +
      "set var protab_text10 Keine Finanzbuchhaltung\n" + Post(doc(907, "Rechnung", 3, 1));
  const kvtest::ProgramRun run = Run(script);
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            "var fa_d_gebucht = G\nvar fa_d_gebucht = G\nvar fa_d_gebucht = G\nvar fa_d_gebucht = G\n"
            "message Information: Sie haben keine Fibukontonummer der Bank eingegeben, auf die die Kundenzahlung "
            "geflossen ist. Rechnung wurde nicht gebucht, daher evtl. neu aufrufen und in den internen Informationen das "
            "Fibukonto der Bank nachtragen und erneut speichern ! -> OK\nvar fa_d_gebucht = U\n"
            "var fa_d_gebucht = G\n"
            "message Information: Sie haben keine Fibukontonummer für dem Mwst-Satz 2 eingegeben. Die Rechnung wurde "
            "nicht gebucht, daher evtl. neu aufrufen und auf der Zusatz-Datenseite die Fibukonten nachtragen und erneut "
            "speichern ! -> OK\nvar fa_d_gebucht = U\n"
            "var fa_d_gebucht = G\nvar fa_d_gebucht = U\nvar fa_d_gebucht = U\n"
            "message Information:  Achtung: die Buchung ist bereits an die FIBU übergeben, die Beträge wurden nicht "
            "geändert.... -> OK\nvar fa_d_gebucht = U\nvar fa_d_gebucht = U\nvar fa_d_gebucht = U\n"
            "message Information: ACHTUNG !  Dieser Vorgang ist bereits in der FIBU gebucht worden. Sie müssen diese "
            "Stonrnierung manuell (in Papier) der Buchhaltung mitteilen !!!! -> OK\nvar fa_d_gebucht = U\n"
            "var fa_d_gebucht = U\n");
  EXPECT_EQ(Postings_(), (std::vector<std::string>{
                             "902GB|GB|4711|902|AR Meier & O'Brien|S|D|EUR|1|1200|8400|0|11600|0|N",
                             "904GB|GB|4711|904|GU Meier & O'Brien|H|D|EUR|1|1210|8400|0|2000|0|N",
                             "905EB|||905|||||||||8000||J",
                             "906GB|GB|4711|906|PR Meier & O'Brien|S|D|EUR|1|1200|8400|0|500|0|N",
                         }));
}

// One record per VAT key with an amount, key 0 first, each with its own receipt number; the
// month record gets the last; the rate applied; receipt numbers keep their last four digits.
TEST_P(Postings, CashInvoicesGoIntoTheCashBookOneRecordPerVatKey) {
  Sql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_HAUPTZAEHLER, PROTAB_TEXT1) VALUES (18, 7, '12.2026')");
  Sql("INSERT INTO KA_DATEI (KA_D_BELEGSCHLUESSEL, KA_D_KASSENMONAT, KA_D_BELEGNUMMER) "
      "VALUES ('12.2026/0000', '12.2026', 6)");
  Document cash{910, "Rechnung", 3, {50, 116, 0, 0}, {0, 0, 0, 0}};
  Document foreign{911, "Rechnung", 3, {0, 0, 10, 0}, {0, 0, 0, 0}};
  foreign.rate = 2;
  const kvtest::ProgramRun run = Run(Header() + Cash(cash) + Cash(foreign));
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, "var fa_d_gebucht = N\nvar fa_d_gebucht = N\n");
  EXPECT_EQ(CashBook(), (std::vector<std::string>{
                            "12.2026/0000|12.2026|9||||",
                            "12.2026/0007|12.2026|7|5000|0|RE 910 Meier & O'Brien|E",
                            "12.2026/0008|12.2026|8|11600|16|RE 910 Meier & O'Brien|E",
                            "12.2026/0009|12.2026|9|2000|7|RE 911 Meier & O'Brien|E",
                        }));
  EXPECT_EQ(Counter(), std::vector<std::string>{"10"});

  // Past 9999 the key keeps the last four digits; a key the cash book holds refuses the
  // records, nothing drawn, the document not handed over; so does a cash month not set.
  Sql("UPDATE PROTAB SET PROTAB_HAUPTZAEHLER = 12345 WHERE PROTAB_NUMMER = 18");
  Sql("INSERT INTO KA_DATEI (KA_D_BELEGSCHLUESSEL, KA_D_KASSENMONAT, KA_D_BELEGNUMMER) "
      "VALUES ('12.2026/2346', '12.2026', 2346)");
  Document one{912, "Rechnung", 3, {0, 10, 0, 0}, {0, 0, 0, 0}};
  Document next{913, "Rechnung", 3, {0, 10, 0, 0}, {0, 0, 0, 0}};
  const kvtest::ProgramRun wrapped = Run(Header() + Cash(one) + Cash(next));
  ASSERT_EQ(wrapped.status, 0) << wrapped.errors;
  EXPECT_EQ(wrapped.output,
            "var fa_d_gebucht = N\nmessage Information: Der Kassenbeleg 12.2026/2346 ist im Kassenbuch schon vorhanden, "
            "die Rechnung wurde nicht in das Kassenbuch übergeben.... -> OK\nvar fa_d_gebucht = U\n");
  EXPECT_EQ(Counter(), std::vector<std::string>{"12346"});
  Sql("UPDATE PROTAB SET PROTAB_TEXT1 = '' WHERE PROTAB_NUMMER = 18");
  const kvtest::ProgramRun noMonth = Run(Header() + Cash(one));
  EXPECT_EQ(noMonth.output, "message Information: Im Kassenbuch ist kein Kassenmonat eingestellt, die Rechnung wurde "
                            "nicht in das Kassenbuch übergeben.... -> OK\nvar fa_d_gebucht = U\n");
  EXPECT_EQ(CashBook().size(), 6u);
}

INSTANTIATE_TEST_SUITE_P(Drivers, Postings, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
