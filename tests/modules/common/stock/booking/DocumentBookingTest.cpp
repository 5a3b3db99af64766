// The stock step of a document save through the helper program, as the save calls it:
// fa_la_stornieren, then fa_la_abbuchen, with the document's header in the variables and its
// positions in FA_POS, on both drivers. Each run walks several saves of several documents;
// the movement rows and the articles' stock figures are read back after it.
#include <string>
#include <vector>

#include "modules/common/helpers/HelperFixture.h"

namespace {

using helpertest::CallStep;

// Settings letters of row 3: "J" at the positions given, "N" elsewhere.
std::string Letters(std::initializer_list<int> on) {
  std::string flags(150, 'N');
  for (int p : on) flags[static_cast<std::size_t>(p - 1)] = 'J';
  return flags;
}

class DocumentBooking : public commontest::ProgramOnAlias {
protected:
  DocumentBooking()
      : ProgramOnAlias(KV_HELFER, "kvlager-",
                       {"PROTAB_DATEI", "DRUCKFELD_DATEI", "ARTIKEL_DATEI", "RABATT_DATEI", "LAGER_DATEI",
                        "ROVAZADPOS_DATEI", "KUNDEN_DATEI"}) {}

  void SetUp() override {
    ProgramOnAlias::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Sql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_USERNAME, PROTAB_ZAHL33) VALUES (2, 'Erika', 0)");
    Sql("INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_NAME, KU_D_PREISLISTE) VALUES (4711, 'Meier', '1')");
  }

  void Settings(const std::string& letters) {
    m_letters = letters;
    Sql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_EINSTELLUNGEN) VALUES (3, ?)", {db::Value::Text(letters)});
  }
  void Article(const std::string& number, const std::string& code, int stock, int orderStock = 0,
               const std::string& extra = "", const std::string& values = "") {
    Sql("INSERT INTO AK_DATEI (AK_D_NUMMER, AK_D_SUCHKODE, AK_D_ARTIKELINDEX, AK_D_ARTIKELBEZEICHNUNG, AK_D_LAGERCODE, "
        "AK_D_LAGERBESTAND, AK_D_AUFTRAGSBESTAND" + extra + ") VALUES (?, ?, ?, ?, ?, ?, ?" + values + ")",
        {db::Value::Text(number), db::Value::Text(number.substr(0, 8)), db::Value::Text(number + "Z-Z"),
         db::Value::Text("Artikel " + number), db::Value::Text(code), db::Value::Int(stock), db::Value::Int(orderStock)});
  }
  void Component(const std::string& composed, const std::string& component, double perUnit) {
    Sql("INSERT INTO RB_DATEI (RB_SCHLUESSEL, RB_WARENGRUPPE, RB_ARTIKELNUMMER, RB_RABATT3, RB_RABATTTYP) "
        "VALUES (?, ?, ?, ?, 'AS')",
        {db::Value::Text(composed + "." + component), db::Value::Text(composed), db::Value::Text(component),
         db::Value::Float(perUnit)});
  }
  void Position(int document, int n, const std::string& article, int quantity, double sum, int supplier = 0,
                int group = 1) {
    const std::string key = std::to_string(document) + "/" + std::to_string(n) + "Z";
    Sql("INSERT INTO FA_POS (FA_D_POSNUMMER, FA_D_POSSCHLUESSEL, FA_D_POSAUFTRAGSNUMMER, FA_D_POSKUNDENNUMMER, "
        "FA_D_POSARTIKELNUMMER, FA_D_POSSTUECKZAHL, FA_D_POSBEZEICHNUNG, FA_D_POSSUMME, FA_D_POSLIEFERANT, "
        "FA_D_POSFORMULARGRUPPE, FA_D_POSARCHIV) VALUES (?, ?, ?, 4711, ?, ?, ?, ?, ?, ?, '-')",
        {db::Value::Int(n), db::Value::Text(key), db::Value::Int(document), db::Value::Text(article),
         db::Value::Int(quantity), db::Value::Text("Text " + article), db::Value::Float(sum), db::Value::Int(supplier),
         db::Value::Int(group)});
  }

  // One save of document `number` as kind `kind`: the header variables, then the two steps.
  // Cancellations only reverse, as the save has it.
  static std::string Save(int number, int kind, bool changed, const std::string& searchCode = "") {
    return "set var fa_d_nummer " + std::to_string(number) + "\nset var fa_d_formularnr " + std::to_string(kind) +
           "\nset var fa_d_intsuchkode " + searchCode + "\nset var v_fa_statuspositionen " +
           (changed ? "GEÄNDERT" : "") + "\n" + CallStep("fa_la_stornieren") +
           (kind == 17 ? "" : CallStep("fa_la_abbuchen"));
  }
  // The header of a document on the card, with the settings the card has read.
  std::string Header() const {
    return "set var protab_einstellungen " + m_letters + "\nset var v_usernummerorg 2\nset var fa_d_datum 14.12.2026\nset var fa_d_erfasstam 01.12.2026 10:11:12\n"
           "set var fa_d_name Meier & O'Brien\nset var fa_d_plz 70173\nset var fa_d_ort Stuttgart\n"
           "set var fa_d_kundennummer 4711\nset var ku_d_preisliste\n";
  }

  std::vector<std::string> Movements() {
    return Rows("SELECT LA_D_NUMMER, LA_D_ARTIKELNUMMER, LA_D_VORGANGSNUMMER, LA_D_KUNDENNUMMER, LA_D_KUNDENNAME, "
                "LA_D_STUECKZAHL, LA_D_BEZEICHNUNG, CAST(LA_D_SUMME * 100 AS INTEGER), LA_D_ZUABGANG FROM LA_DATEI "
                "ORDER BY LA_D_NUMMER");
  }
  std::vector<std::string> Stock() {
    return Rows("SELECT AK_D_NUMMER, AK_D_LAGERBESTAND, AK_D_AUFTRAGSBESTAND FROM AK_DATEI ORDER BY AK_D_NUMMER");
  }

  std::string m_letters;
};

// An article booked at the confirmation: saved twice one row of 5 under a new number; as an
// invoice its issue stays; a cancellation puts everything back. "Immer Buchen" moves only with
// changed positions (a cancellation always); "KEIN Lager" and a missing article never move; a
// bill of materials books its components (3 × 0.5 rounded up) and not itself; a missing issue's
// article is said and its row stays; a drop shipment books no position with a supplier; credit
// notes book back (0 as 1); with letter 62 each position keeps its last booking number, and a
// save of changed positions that reverses sets them all to 0 first.
TEST_P(DocumentBooking, SavesReverseAndBookAgainByStockCodeAndKind) {
  Settings(Letters({8, 44, 62}));
  Article("AB-1", "Auftragsbestätigung", 100, 3);
  Article("IB-1", "Immer Buchen", 20);
  Article("KL-1", "KEIN Lager", 7);
  Article("RE-1", "Rechnung", 50);
  Article("SET", "Auftragsbestätigung", 10);
  Article("A-1", "Lieferschein", 100);
  Article("B-1", "Lieferschein", 100);
  Component("SET", "A-1", 2);
  Component("SET", "B-1", 0.5);
  Component("SET", "KL-1", 1);
  Component("SET", "NIX", 1);
  Position(815, 1, "AB-1", 5, 50);
  Position(815, 2, "KL-1", 3, 30);
  Position(815, 3, "IB-1", 2, 20);
  Position(815, 4, "GONE", 1, 10);
  Position(815, 5, "SET", 3, 90);
  Position(816, 1, "RE-1", 4, -40, 0, 2);
  Position(816, 2, "RE-1", 0, 0, 0, 2);
  Position(817, 1, "AB-1", 1, 10, 99);
  Position(817, 2, "AB-1", 2, 20);
  // A receipt of the document by another program is no issue; an issue of a deleted article stays.
  Sql("INSERT INTO LA_DATEI (LA_D_NUMMER, LA_D_ARTIKELNUMMER, LA_D_VORGANGSNUMMER, LA_D_STUECKZAHL, LA_D_ZUABGANG) "
      "VALUES (1, 'AB-1', 815, 9, 'Z')");
  Sql("INSERT INTO LA_DATEI (LA_D_NUMMER, LA_D_ARTIKELNUMMER, LA_D_VORGANGSNUMMER, LA_D_STUECKZAHL, LA_D_ZUABGANG) "
      "VALUES (2, 'WEG', 815, 4, 'A')");

  const kvtest::ProgramRun first = Run(Header() + Save(815, 1, true) + "dump var la_d_nummer\n");
  ASSERT_EQ(first.status, 0) << first.errors;
  const std::string lost =
      "message Information: Fehler: Die Sicherheitsüberprüfung ergab, das der Artikel WEG nicht (mehr) in der "
      "Artikelkartei vorhanden ist, bitte evtl. Vorgang nocheinmal speichern und Lagerkarte und/oder Artikelkartei "
      "überprüfen. -> OK\n";
  EXPECT_EQ(first.output, lost + "var la_d_nummer = 2000004\n");
  EXPECT_EQ(Movements(), (std::vector<std::string>{
                             "1|AB-1|815|||9|||Z",
                             "2|WEG|815|||4|||A",
                             "2000001|AB-1|815|4711|Meier & O'Brien|5|Artikel AB-1|5000|A",
                             "2000002|IB-1|815|4711|Meier & O'Brien|2|Artikel IB-1|2000|A",
                             "2000003|A-1|815|4711|Meier & O'Brien|6|Artikel A-1|0|A",
                             "2000004|B-1|815|4711|Meier & O'Brien|2|Artikel B-1|0|A",
                         }));
  // The order stock of the confirmation's articles is recomputed from the running orders.
  EXPECT_EQ(Stock(), (std::vector<std::string>{"A-1|94|0", "AB-1|95|8", "B-1|98|0", "IB-1|18|0", "KL-1|7|0",
                                               "RE-1|50|0", "SET|10|3"}));
  EXPECT_EQ(Rows("SELECT FA_D_POSSCHLUESSEL, FA_D_POSARCHIV FROM FA_POS WHERE FA_D_POSAUFTRAGSNUMMER = 815 "
                 "ORDER BY FA_D_POSNUMMER"),
            (std::vector<std::string>{"815/1Z|2000001", "815/2Z|0", "815/3Z|2000002", "815/4Z|0", "815/5Z|2000004"}));

  const kvtest::ProgramRun again = Run(Header() + Save(815, 1, false) + Save(815, 3, false));
  ASSERT_EQ(again.status, 0) << again.errors;
  EXPECT_EQ(again.output, lost + lost);
  EXPECT_EQ(Movements(), (std::vector<std::string>{
                             "1|AB-1|815|||9|||Z",
                             "2|WEG|815|||4|||A",
                             "2000002|IB-1|815|4711|Meier & O'Brien|2|Artikel IB-1|2000|A",
                             "2000005|AB-1|815|4711|Meier & O'Brien|5|Artikel AB-1|5000|A",
                             "2000006|A-1|815|4711|Meier & O'Brien|6|Artikel A-1|0|A",
                             "2000007|B-1|815|4711|Meier & O'Brien|2|Artikel B-1|0|A",
                         }));
  EXPECT_EQ(Stock(), (std::vector<std::string>{"A-1|94|0", "AB-1|95|8", "B-1|98|0", "IB-1|18|0", "KL-1|7|0",
                                               "RE-1|50|0", "SET|10|3"}));

  const kvtest::ProgramRun rest =
      Run(Header() + Save(815, 17, true) + Save(816, 12, true) + Save(817, 1, true, "STRECKE"));
  ASSERT_EQ(rest.status, 0) << rest.errors;
  EXPECT_EQ(rest.output, lost);
  EXPECT_EQ(Movements(), (std::vector<std::string>{
                             "1|AB-1|815|||9|||Z",
                             "2|WEG|815|||4|||A",
                             "2000008|RE-1|816|4711|Meier & O'Brien|-4|Artikel RE-1|-4000|A",
                             "2000009|RE-1|816|4711|Meier & O'Brien|-1|Artikel RE-1|0|A",
                             "2000010|AB-1|817|4711|Meier & O'Brien|2|Artikel AB-1|2000|A",
                         }));
  // The cancellation lowered the order stock by its reversed issue, the drop shipment's
  // confirmation recomputed it.
  EXPECT_EQ(Stock(), (std::vector<std::string>{"A-1|100|0", "AB-1|98|8", "B-1|100|0", "IB-1|20|0", "KL-1|7|0",
                                               "RE-1|55|0", "SET|10|3"}));
  EXPECT_EQ(Rows("SELECT FA_D_POSARCHIV FROM FA_POS WHERE FA_D_POSAUFTRAGSNUMMER = 815 ORDER BY FA_D_POSNUMMER"),
            (std::vector<std::string>{"0", "0", "0", "0", "0"}));
}

// Letter 32: the order stock follows each booked position (up for confirmations, down for
// the kinds after them, never below 0); credit notes without letter 44 neither reverse nor book.
TEST_P(DocumentBooking, TheOrderStockIsCountedWithLetter32) {
  Settings(Letters({32}));
  Article("AB-1", "Auftragsbestätigung", 100, 3);
  Article("RE-1", "Rechnung", 50, 0);
  Position(820, 1, "AB-1", 5, 50);
  Position(821, 1, "RE-1", 4, 40);
  const kvtest::ProgramRun run =
      Run(Header() + Save(820, 1, true) + Save(820, 3, true) + Save(820, 3, true) +
          Save(821, 3, true) + Save(821, 12, true));
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(Movements(), (std::vector<std::string>{"2000001|AB-1|820|4711|Meier & O'Brien|5|Artikel AB-1|5000|A",
                                                   "2000002|RE-1|821|4711|Meier & O'Brien|4|Artikel RE-1|4000|A"}));
  EXPECT_EQ(Stock(), (std::vector<std::string>{"AB-1|95|0", "RE-1|46|0"}));
}

// A walk of positions whose articles book nothing, then one of a document whose do, in one
// run: the second reads each booked position's quantity, text and sum, as the first read none.
TEST_P(DocumentBooking, ADocumentThatBooksAfterOneThatBookedNothingReadsItsPositions) {
  Settings(Letters({}));
  Article("KL-1", "KEIN Lager", 7);
  Article("KL-2", "KEIN Lager", 8);
  Article("RE-1", "Rechnung", 50);
  Article("RE-2", "Rechnung", 30);
  Position(830, 1, "KL-1", 1, 10);
  Position(830, 2, "KL-2", 2, 20);
  Position(831, 1, "RE-1", 4, 40);
  Position(831, 2, "RE-2", 2, 20);
  const kvtest::ProgramRun run = Run(Header() + Save(830, 3, true) + Save(831, 3, true));
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(Movements(), (std::vector<std::string>{"2000001|RE-1|831|4711|Meier & O'Brien|4|Artikel RE-1|4000|A",
                                                   "2000002|RE-2|831|4711|Meier & O'Brien|2|Artikel RE-2|2000|A"}));
  EXPECT_EQ(Stock(), (std::vector<std::string>{"KL-1|7|0", "KL-2|8|0", "RE-1|46|0", "RE-2|28|0"}));
}

// A component's value by the scale of its price row: prices 10, 9, 0, 8 from 100, 200, 500
// pieces; "H" prices per hundred.
TEST_P(DocumentBooking, ComponentsAreValuedByTheirScale) {
  Settings(Letters({}));
  Sql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_ZAHL2, PROTAB_ZAHL3, PROTAB_ZAHL4) VALUES (50, 100, 200, 500)");
  Article("SET2", "Auftragsbestätigung", 0);
  Article("SET3", "Auftragsbestätigung", 0);
  Article("P-1", "Rechnung", 0, 0, ", AK_D_VKPREIS1, AK_D_VKPREIS2, AK_D_VKPREIS3, AK_D_VKPREIS4, AK_D_STAFFELGRUPPE",
          ", 10, 9, 0, 8, 50");
  Article("H-1", "Rechnung", 0, 0, ", AK_D_VKPREIS1, AK_D_PREISGRUPPE", ", 4, 'H'");
  Component("SET2", "P-1", 1);
  Component("SET3", "H-1", 1);
  Position(830, 1, "SET2", 600, 0);
  Position(830, 2, "SET2", 150, 0);
  Position(830, 3, "SET2", 300, 0);
  Position(830, 4, "SET3", 250, 0);
  const kvtest::ProgramRun run = Run(Header() + Save(830, 1, true));
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(Rows("SELECT LA_D_ARTIKELNUMMER, LA_D_STUECKZAHL, CAST(LA_D_SUMME * 100 AS INTEGER) FROM LA_DATEI "
                 "ORDER BY LA_D_NUMMER"),
            (std::vector<std::string>{"P-1|600|480000", "P-1|150|135000", "P-1|300|270000", "H-1|250|800"}));
}

// An article number in other letters names the same article (its key is the number in
// capitals): each position books the article of its own number, whichever spelling and order
// the positions have, and a save again reverses each issue onto its article before booking.
TEST_P(DocumentBooking, EachSpellingOfANumberBooksItsOwnArticle) {
  Settings(Letters({}));
  Article("RE-1", "Rechnung", 50);
  Article("RE-2", "Rechnung", 30);
  Position(850, 1, "re-1", 2, 20);
  Position(850, 2, "RE-2", 5, 50);
  Position(850, 3, "RE-1", 3, 30);
  Position(850, 4, "re-2", 1, 10);
  const kvtest::ProgramRun run = Run(Header() + Save(850, 3, true));
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(Movements(), (std::vector<std::string>{"2000001|re-1|850|4711|Meier & O'Brien|2|Artikel RE-1|2000|A",
                                                   "2000002|RE-2|850|4711|Meier & O'Brien|5|Artikel RE-2|5000|A",
                                                   "2000003|RE-1|850|4711|Meier & O'Brien|3|Artikel RE-1|3000|A",
                                                   "2000004|re-2|850|4711|Meier & O'Brien|1|Artikel RE-2|1000|A"}));
  EXPECT_EQ(Stock(), (std::vector<std::string>{"RE-1|45|0", "RE-2|24|0"}));

  const kvtest::ProgramRun again = Run(Header() + Save(850, 3, true));
  ASSERT_EQ(again.status, 0) << again.errors;
  EXPECT_EQ(again.output, "");
  EXPECT_EQ(Movements(), (std::vector<std::string>{"2000005|re-1|850|4711|Meier & O'Brien|2|Artikel RE-1|2000|A",
                                                   "2000006|RE-2|850|4711|Meier & O'Brien|5|Artikel RE-2|5000|A",
                                                   "2000007|RE-1|850|4711|Meier & O'Brien|3|Artikel RE-1|3000|A",
                                                   "2000008|re-2|850|4711|Meier & O'Brien|1|Artikel RE-2|1000|A"}));
  EXPECT_EQ(Stock(), (std::vector<std::string>{"RE-1|45|0", "RE-2|24|0"}));
}

// Positions none of which gets past its article check (missing, "KEIN Lager", "Immer Buchen"
// of unchanged positions, a drop shipment's supplier position, no number, a bill of materials
// without stock) book nothing and leave the records as the walk over them does; with changed
// positions the "Immer Buchen" article books, and a later save of unchanged positions leaves
// its issue alone. The bill's component is never booked.
TEST_P(DocumentBooking, PositionsThatCannotBookLeaveTheRecordsAsTheWalkDoes) {
  Settings(Letters({}));
  Article("KL-1", "KEIN Lager", 7);
  Article("IB-1", "Immer Buchen", 20);
  Article("RE-1", "Rechnung", 50);
  Article("KL-SET", "KEIN Lager", 5);
  Article("C-1", "Lieferschein", 30);
  Component("KL-SET", "C-1", 2);
  Position(860, 1, "GONE", 1, 10);
  Position(860, 2, "IB-1", 2, 20);
  Position(860, 3, "KL-1", 3, 30);
  Position(860, 4, "", 1, 5);
  Position(860, 5, "RE-1", 4, 40, 7);
  Position(860, 6, "KL-SET", 2, 20);
  const std::string dumps = "dump var ak_d_nummer\ndump var ak_d_artikelindex\ndump var ak_d_lagercode\n"
                            "dump var fa_d_posartikelnummer\ndump var fa_d_poslieferant\ndump var protab_einstellungen\n";
  // The article and position records cleared, the settings of row 3 loaded.
  const std::string records = "var ak_d_nummer = \nvar ak_d_artikelindex = \nvar ak_d_lagercode = \n"
                              "var fa_d_posartikelnummer = \nvar fa_d_poslieferant = \nvar protab_einstellungen = " +
                              m_letters + "\n";
  struct Case {
    bool changed;
    std::vector<std::string> movements;
    std::vector<std::string> stock;
  };
  const Case cases[] = {
      {false, {}, {"C-1|30|0", "IB-1|20|0", "KL-1|7|0", "KL-SET|5|0", "RE-1|50|0"}},
      {true,
       {"2000001|IB-1|860|4711|Meier & O'Brien|2|Artikel IB-1|2000|A"},
       {"C-1|30|0", "IB-1|18|0", "KL-1|7|0", "KL-SET|5|0", "RE-1|50|0"}},
      {false,
       {"2000001|IB-1|860|4711|Meier & O'Brien|2|Artikel IB-1|2000|A"},
       {"C-1|30|0", "IB-1|18|0", "KL-1|7|0", "KL-SET|5|0", "RE-1|50|0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.changed ? "changed" : "unchanged");
    const kvtest::ProgramRun run = Run(Header() + Save(860, 3, c.changed, "STRECKE") + dumps);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output, records);
    EXPECT_EQ(Movements(), c.movements);
    EXPECT_EQ(Stock(), c.stock);
  }
}

// A save's reversal checks each earlier issue: those of articles without stock, of codes the
// kind does not reverse and of "Immer Buchen" articles of unchanged positions stay, a missing
// article is said, the others are put back. Whatever the order of the issues, the rows, the
// stock, the messages and the notice left behind are those of a check of each issue in turn.
TEST_P(DocumentBooking, TheReversalLeavesWhatEachIssueChecked) {
  Settings(Letters({}));
  Article("KL-1", "KEIN Lager", 7);
  Article("KL-2", "KEIN Lager", 8);
  Article("AB-1", "Auftragsbestätigung", 10);
  Article("IB-1", "Immer Buchen", 20);
  Article("RE-1", "Rechnung", 50);
  Article("RE-2", "Rechnung", 30);
  struct Issue {
    int document;
    const char* article;
    int quantity;
  };
  // Numbered 101 … in this order, stored the other way round: the reversal takes them by number.
  const Issue issues[] = {{880, "KL-1", 3}, {880, "RE-1", 4}, {880, "GONE", 1}, {880, "AB-1", 2}, {880, "IB-1", 2},
                          {880, "RE-2", 5}, {880, "KL-1", 1}, {880, "AB-1", 6}, {881, "RE-1", 1}, {881, "AB-1", 1},
                          {881, "KL-2", 2}, {881, "IB-1", 3}};
  for (int i = static_cast<int>(std::size(issues)) - 1; i >= 0; --i) {
    const Issue& issue = issues[i];
    Sql("INSERT INTO LA_DATEI (LA_D_NUMMER, LA_D_ARTIKELNUMMER, LA_D_VORGANGSNUMMER, LA_D_STUECKZAHL, LA_D_ZUABGANG) "
        "VALUES (?, ?, ?, ?, 'A')",
        {db::Value::Int(101 + i), db::Value::Text(issue.article), db::Value::Int(issue.document),
         db::Value::Int(issue.quantity)});
  }
  const std::string gone =
      "message Information: Fehler: Die Sicherheitsüberprüfung ergab, das der Artikel GONE nicht (mehr) in der "
      "Artikelkartei vorhanden ist, bitte evtl. Vorgang nocheinmal speichern und Lagerkarte und/oder Artikelkartei "
      "überprüfen. -> OK\n";
  struct Case {
    int document;
    bool changed;
    std::string output;
    std::vector<std::string> left;  // the document's issues after it
    std::vector<std::string> stock;
  };
  const Case cases[] = {
      // Repeated notices show once; the last issue changes nothing.
      {880, false, gone + "prop gl_na_fenster___gl_na_text Caption =  Suche/storniere bisherige Lagerbuchungen (RE-2).\n",
       {"101|KL-1", "103|GONE", "104|AB-1", "105|IB-1", "107|KL-1", "108|AB-1"},
       {"AB-1|10|0", "IB-1|20|0", "KL-1|7|0", "KL-2|8|0", "RE-1|54|0", "RE-2|35|0"}},
      // The notice of the last issues that change nothing is the one left.
      {881, false, "prop gl_na_fenster___gl_na_text Caption =  Suche/storniere bisherige Lagerbuchungen (KL-2).\n",
       {"110|AB-1", "111|KL-2", "112|IB-1"},
       {"AB-1|10|0", "IB-1|20|0", "KL-1|7|0", "KL-2|8|0", "RE-1|55|0", "RE-2|35|0"}},
      // Changed positions put the "Immer Buchen" issue back, and its notice is the last.
      {881, true, "prop gl_na_fenster___gl_na_text Caption =  Suche/storniere bisherige Lagerbuchungen (IB-1).\n",
       {"110|AB-1", "111|KL-2"},
       {"AB-1|10|0", "IB-1|23|0", "KL-1|7|0", "KL-2|8|0", "RE-1|55|0", "RE-2|35|0"}},
  };
  const std::string records = "var la_d_artikelnummer = \nvar ak_d_nummer = \nvar ak_d_lagercode = \n"
                              "prop gl_na_fenster Visible = False\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.document) + (c.changed ? " changed" : ""));
    const std::string document = std::to_string(c.document);
    const kvtest::ProgramRun run =
        Run(Header() + "set var fa_d_nummer " + document + "\nset var fa_d_formularnr 3\nset var fa_d_intsuchkode\n" +
            "set var v_fa_statuspositionen " + (c.changed ? "GEÄNDERT" : "") + "\n" + CallStep("fa_la_stornieren") +
            "dump prop gl_na_fenster___gl_na_text Caption\ndump var la_d_artikelnummer\ndump var ak_d_nummer\n"
            "dump var ak_d_lagercode\ndump prop gl_na_fenster Visible\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output, c.output + records);
    EXPECT_EQ(Rows("SELECT LA_D_NUMMER, LA_D_ARTIKELNUMMER FROM LA_DATEI WHERE LA_D_VORGANGSNUMMER = " + document +
                   " ORDER BY LA_D_NUMMER"),
              c.left);
    EXPECT_EQ(Stock(), c.stock);
  }
}

// Keys are the numbers in capitals, umlauts too; a number with trailing blanks keeps them in
// its key and finds no article. Each document books its own positions' articles.
TEST_P(DocumentBooking, KeysAreTheNumbersInCapitals) {
  Settings(Letters({}));
  Article("ÄB-1", "Rechnung", 40);
  Article("RE-1", "Rechnung", 50);
  Position(870, 1, "äb-1", 2, 20);
  Position(870, 2, "re-1", 3, 30);
  Position(870, 3, "ÄB-1", 1, 10);
  Position(871, 1, "RE-1  ", 4, 40);
  Position(871, 2, "äB-1", 5, 50);
  const kvtest::ProgramRun run =
      Run(Header() + Save(870, 3, true) + Save(871, 3, true) + "dump var ak_d_nummer\ndump var ak_d_artikelindex\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, "var ak_d_nummer = \nvar ak_d_artikelindex = \n");
  EXPECT_EQ(Movements(), (std::vector<std::string>{"2000001|äb-1|870|4711|Meier & O'Brien|2|Artikel ÄB-1|2000|A",
                                                   "2000002|re-1|870|4711|Meier & O'Brien|3|Artikel RE-1|3000|A",
                                                   "2000003|ÄB-1|870|4711|Meier & O'Brien|1|Artikel ÄB-1|1000|A",
                                                   "2000004|äB-1|871|4711|Meier & O'Brien|5|Artikel ÄB-1|5000|A"}));
  EXPECT_EQ(Stock(), (std::vector<std::string>{"ÄB-1|32|0", "RE-1|47|0"}));
}

// A movement that cannot be written (its number is taken by a row of another program) rolls
// the whole step back: reversals, movements and stock as before.
TEST_P(DocumentBooking, AFailureMidwayLeavesStockAndMovementsAsTheyWere) {
  Settings(Letters({}));
  Article("RE-1", "Rechnung", 50);
  Article("RE-2", "Rechnung", 30);
  Position(840, 1, "RE-1", 4, 40);
  Position(840, 2, "RE-2", 3, 30);
  Sql("INSERT INTO LA_DATEI (LA_D_NUMMER, LA_D_ARTIKELNUMMER, LA_D_VORGANGSNUMMER, LA_D_STUECKZAHL, LA_D_ZUABGANG) "
      "VALUES (1000, 'RE-1', 840, 2, 'A')");
  Sql("INSERT INTO LA_DATEI (LA_D_NUMMER, LA_D_ARTIKELNUMMER, LA_D_VORGANGSNUMMER, LA_D_STUECKZAHL, LA_D_ZUABGANG) "
      "VALUES (2000002, 'XX', 1, 1, 'Z')");
  const kvtest::ProgramRun run = Run(Header() + Save(840, 3, true));
  EXPECT_NE(run.output + run.errors, "");
  // The reversal is a step of its own here and stands; the booking's first movement is gone.
  EXPECT_EQ(Stock(), (std::vector<std::string>{"RE-1|52|0", "RE-2|30|0"}));
  EXPECT_EQ(Movements(), (std::vector<std::string>{"2000002|XX|1|||1|||Z"}));
}

INSTANTIATE_TEST_SUITE_P(Drivers, DocumentBooking, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
