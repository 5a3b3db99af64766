// The order card's journals on paper: tov on a scratch installation (SQLite and the Firebird
// test server) with a cupsd of the test's own as the list printer; each journal runs from its
// menu item over a fixture of every kind (a delivery note after an internal invoice, a
// delivery note as the last row, a quotation, two currencies), and the job's PDF is read back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "db/QueryCursor.h"
#include "support/CapturedImage.h"
#include "support/CardProgram.h"
#include "support/PdfTools.h"
#include "support/PrivateCups.h"
#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class Journals : public kvtest::CardProgram {
protected:
  void SetUp() override {
    if (!SetUpCardProgram("kvjournal-", KV_ROVAZAD_JET, "Rovazad.JET")) return;
    CreateTables({"PLZ_DATEI", "KASSEN_DATEI"});
    Write("DATEN/FA-ZAL-D.TAB", "30 Tage netto\r\n");
    Write("DATEN/FA-VER-D.TAB", "frei Haus\r\n");
    AddProtab(3, "PROTAB_HAUPTZAEHLER, PROTAB_ZAHL1, PROTAB_ZAHL2",
              {db::Value::Int(815), db::Value::Float(19), db::Value::Float(7)});
    struct Document {
      int number, kind, group;
      const char* date;
      int customer;
      const char* name;
      double net, gross, vat1, vat2, cost, discount, discountGross, deducted, downPayment;
      int bank, week;
      const char* status;
      const char* currency;
    } const documents[] = {
        {1001, 1, 1, "02.03.2026", 100, "Anna", 100, 119, 19, 0, 0, 0, 0, 0, 0, 0, 12, "Offen", "EUR"},
        {1002, 4, 3, "03.03.2026", 100, "Anna", 1000, 1190, 190, 0, 600, 0, 0, 0, 0, 1200, 12, "", "EUR"},
        {1003, 5, 2, "04.03.2026", 200, "Bernd", 200, 238, 38, 0, 0, 0, 0, 0, 0, 1200, 13, "", "EUR"},
        {1004, 19, 2, "05.03.2026", 200, "Bernd", 50, 59.5, 9.5, 0, 0, 0, 0, 0, 0, 0, 13, "", "EUR"},
        {1005, 9, 2, "06.03.2026", 200, "Bernd", 10, 11.9, 1.9, 0, 0, 0, 0, 0, 0, 0, 13, "", "EUR"},
        {1006, 3, 2, "07.03.2026", 300, "Carla", 300, 328, 21, 7, 0, 6, 7.14, 0, 50, 1300, 14, "", "USD"},
        {1007, 12, 3, "08.03.2026", 300, "Carla", 100, 119, 19, 0, 0, 0, 0, 2, 0, 1300, 14, "", "EUR"},
        {1008, 10, 4, "09.03.2026", 400, "Dora", 999, 1188.81, 189.81, 0, 0, 0, 0, 0, 0, 0, 0, "", "EUR"},
        {1009, 9, 3, "10.03.2026", 400, "Dora", 20, 23.8, 3.8, 0, 0, 0, 0, 0, 0, 0, 0, "", "EUR"},
    };
    for (const Document& d : documents)
      Db().ExecSql(
          "INSERT INTO FA_DATEI (FA_D_NUMMER, FA_D_FORMULARNR, FA_D_FORMULARGRUPPE, FA_D_DATUM, FA_D_KUNDENNUMMER, "
          "FA_D_NAME, FA_D_SUMME, FA_D_BRUTTOSUMME, FA_D_MWSTBETRAG1, FA_D_MWSTBETRAG2, FA_D_EKSUMME, FA_D_SKONTO, "
          "FA_D_SKONTOBRUTTO, FA_D_SKONTOABZUG, FA_D_AKONTOZAHLUNG, FA_D_FIBUKONTOBANK, FA_D_KW, FA_D_STATUSVORGANG, "
          "FA_D_WAEHRUNG, FA_D_WAEHRUNGSKURS) VALUES (?, ?, ?, '" + std::string(d.date) +
              "', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)",
          {db::Value::Int(d.number), db::Value::Int(d.kind), db::Value::Int(d.group), db::Value::Int(d.customer),
           db::Value::Text(d.name), db::Value::Float(d.net), db::Value::Float(d.gross), db::Value::Float(d.vat1),
           db::Value::Float(d.vat2), db::Value::Float(d.cost), db::Value::Float(d.discount),
           db::Value::Float(d.discountGross), db::Value::Float(d.deducted), db::Value::Float(d.downPayment),
           db::Value::Int(d.bank), db::Value::Int(d.week), db::Value::Text(d.status), db::Value::Text(d.currency)});
    printing = cups.Start();
  }

  // The run on the card with the list printer set; every page's lines of every job.
  std::vector<std::string> Printed(const std::string& steps) {
    const kvtest::ProgramRun run =
        RunInstalled(LoginAndPress("hm_b_auftragswesen") + "set var v_druckkanal_listen Buero\n" + steps);
    EXPECT_EQ(run.status, 0) << run.errors << run.output;
    transcript = run.output;
    std::vector<std::string> lines;
    for (const fs::path& job : cups.JobDocuments())
      for (const std::string& page : kvtest::PdfPages(job, true))
        for (std::string line : kvtest::PdfPageLines(page)) {
          // The print date is the day of the run.
          if (const std::size_t at = line.find("Datum: "); at != std::string::npos && line.size() >= at + 17)
            line.replace(at + 7, 10, "-");
          lines.push_back(line);
        }
    return lines;
  }

  // Positions: a closing line and a position of VAT key 2 in the dollar invoice 1006 (rate 2,
  // its own second VAT rate 10), a bill of materials of 1.5 K-1 per ST-1 in order 1234 of tour
  // 7, and 250 subsidised pieces per hundred in the invoice 1002 and the credit note 1007.
  void AddPositions() {
    Db().ExecSql("UPDATE FA_DATEI SET FA_D_MWST1 = 19, FA_D_MWST2 = 10 WHERE FA_D_NUMMER = 1006");
    Db().ExecSql("INSERT INTO FA_DATEI (FA_D_NUMMER, FA_D_FORMULARNR, FA_D_FORMULARGRUPPE, FA_D_DATUM, FA_D_NAME, "
                 "FA_D_TOURENNUMMER, FA_D_HANDLINGSKOSTEN1) VALUES (1234, 1, 1, '11.03.2026', 'Emil', 7, 0)");
    Db().ExecSql("UPDATE FA_DATEI SET FA_D_HANDLINGSKOSTEN1 = 4.5 WHERE FA_D_NUMMER = 1002");
    struct Position {
      const char* key;
      int order;
      const char* article;
      const char* text;
      int pieces;
      double price, sum, rate;
      int vat;
      const char* unit;
      const char* type;
    } const positions[] = {
        {"1006/1Z", 1006, "P-1", "Pumpe", 5, 10, 50, 2, 2, "", ""},
        {"1006/2Z", 1006, "", "komplett erledigt mit Vorgang 1007", 0, 0, 0, 1, 1, "", ""},
        {"1234/1Z", 1234, "ST-1", "Gestell", 3, 0, 0, 1, 1, "", ""},
        {"1002/1Z", 1002, "SUB-1", "Katalog", 250, 8, 20, 1, 1, "H", "S"},
        {"1007/1Z", 1007, "SUB-1", "Katalog", 250, 8, 20, 1, 1, "H", "S"},
    };
    for (const Position& p : positions)
      Db().ExecSql("INSERT INTO FA_POS (FA_D_POSSCHLUESSEL, FA_D_POSAUFTRAGSNUMMER, FA_D_POSNUMMER, FA_D_POSARTIKELNUMMER, "
                   "FA_D_POSBEZEICHNUNG, FA_D_POSSTUECKZAHL, FA_D_POSPREIS, FA_D_POSSUMME, FA_D_POSWAEHRUNGSKURS, "
                   "FA_D_POSMWST, FA_D_POSPREISGRUPPE, FA_D_POSTYP, FA_D_POSKW, FA_D_POSDATUM) "
                   "VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, 11, '11.03.2026')",
                   {db::Value::Text(p.key), db::Value::Int(p.order), db::Value::Text(p.article), db::Value::Text(p.text),
                    db::Value::Int(p.pieces), db::Value::Float(p.price), db::Value::Float(p.sum), db::Value::Float(p.rate),
                    db::Value::Int(p.vat), db::Value::Text(p.unit), db::Value::Text(p.type)});
    for (const auto& [number, name, subsidy] : {std::tuple{"ST-1", "Gestell komplett", 0.0}, std::tuple{"K-1", "Rohr", 0.0},
                                                std::tuple{"SUB-1", "Katalog Winter", 12.0}})
      Db().ExecSql("INSERT INTO AK_DATEI (AK_D_NUMMER, AK_D_SUCHKODE, AK_D_ARTIKELINDEX, AK_D_ARTIKELBEZEICHNUNG, "
                   "AK_D_SUB_KUNDE_VK) VALUES (?, ?, ?, ?, ?)",
                   {db::Value::Text(number), db::Value::Text(number), db::Value::Text(std::string(number) + "Z-Z"),
                    db::Value::Text(name), db::Value::Float(subsidy)});
    Db().ExecSql("INSERT INTO RB_DATEI (RB_SCHLUESSEL, RB_WARENGRUPPE, RB_ARTIKELNUMMER, RB_RABATT3, RB_RABATTTYP) "
                 "VALUES ('ST-1.1', 'ST-1', 'K-1', 1.5, 'AS')");
    std::string letters(69, 'N');
    letters[56] = 'J';
    Db().ExecSql("UPDATE PROTAB SET PROTAB_EINSTELLUNGEN = ? WHERE PROTAB_NUMMER = 3", {db::Value::Text(letters)});
    AddProtab(10, "PROTAB_EINSTELLUNGEN", {db::Value::Text("NNNNNNJ")});
  }

  static std::string Selection() { return "click gl_sqlselektion___gl_bok_selektion\n"; }
  static std::string Preview() { return "click PreviewForm___SBPrint\nclick PreviewForm___SBDone\n"; }

  kvtest::PrivateCups cups;
  bool printing = false;
  std::string transcript;
};

#define SKIP_WITHOUT_CUPS() \
  if (!printing) GTEST_SKIP() << "no private cupsd (cups-daemon)"

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

// The invoice journals step over the internal invoice 1004, the delivery note 1005 after it
// and the delivery note 1009 that ends the data; the customer blocks carry their sums above
// the next block and the last block's in the summary; the booking journal pays group 3 only
// (2,38 gross discount of 2 net); the open items net and gross; the gross profit 400,00 with
// 66,67 and 40,00; the order-confirmation journal with its sum column. Run twice, the
// invoice journal prints the same, and so by date and number.
TEST_P(Journals, EveryDocumentJournalPrintsItsRowsAndTotals) {
  SKIP_WITHOUT_CUPS();
  const std::string invoices = "raise fa_kartei___fa_ml_rechungsbuch Click\n" + Selection();
  const std::vector<std::string> lines = Printed(
      "set var v_ausgabe Drucken\n" + invoices + invoices +
      "raise fa_kartei___fa_ml_rechnungsausgang_kundenblock Click\n" + Selection() + Preview() +
      "raise fa_kartei___fa_ml_buchungsliste_v Click\n" + Selection() + Preview() +
      "answer message Ja\nraise fa_kartei___fa_ml_rechnungoffen Click\n" +
      "answer message Nein\nraise fa_kartei___fa_ml_rechnungoffen Click\n" +
      "raise fa_kartei___fa_ml_rohgewinn Click\n" + Selection() +
      "raise fa_kartei___fa_ml_abinfoliste Click\n" +
      "answer message Nein\nraise fa_kartei___fa_ml_auftragsliste Click\n" + Selection() +
      "raise fa_kartei___fa_ml_rechnungsbuch_dat_nr_v Click\ndump prop gl_sqlselektion___gl_cb1_sortierung Enabled\n"
      "dump prop gl_sqlselektion___gl_cb1_reihenfolge Enabled\n" + Selection() + Preview() +
      "dump var v_sortorder\n");
  const std::string invoiceJournal =
      "Rechnungsausgangsbuch Datum: - Seite: 1\nNr. Datum Kunde Name Brutto Netto MwSt 1 MwSt 2\n"
      "1002 03.03.2026 100 Anna 1190,00 1000,00 190,00 0,00\n1003 04.03.2026 200 Bernd 238,00 200,00 38,00 0,00\n"
      "1006 07.03.2026 300 Carla 328,00 300,00 21,00 7,00\n1007 08.03.2026 300 Carla 119,00 100,00 19,00 0,00\n"
      "Gesamtsummen: (EUR) 1875,00 1600,00 268,00 7,00\n";
  EXPECT_EQ(Joined(lines),
            invoiceJournal + invoiceJournal +
                "Rechnungsausgang nach Kunden Datum: - Seite: 1\nNr. Datum Kunde Name Brutto Netto MwSt 1 MwSt 2\n"
                "1002 03.03.2026 100 Anna 1190,00 1000,00 190,00 0,00\nSumme Kunde 100: 1190,00 1000,00 190,00 0,00\n"
                "1003 04.03.2026 200 Bernd 238,00 200,00 38,00 0,00\nSumme Kunde 200: 238,00 200,00 38,00 0,00\n"
                "1006 07.03.2026 300 Carla 328,00 300,00 21,00 7,00\n1007 08.03.2026 300 Carla 119,00 100,00 19,00 0,00\n"
                "Summe letzter Kunde: 447,00 400,00 40,00 7,00\nGesamtsummen: (EUR) 1875,00 1600,00 268,00 7,00\n"
                "Buchungsjournal Datum: - Seite: 1\nNr. Datum Name Brutto MwSt 1 MwSt 2 Skonto Zahlung Anzahlung Bank\n"
                "1002 03.03.2026 Anna 1190,00 190,00 0,00 0,00 1190,00 0,00 1200\n"
                "1003 04.03.2026 Bernd 238,00 38,00 0,00 0,00 0,00 0,00 1200\n"
                "1006 07.03.2026 Carla 328,00 21,00 7,00 0,00 0,00 50,00 1300\n"
                "1007 08.03.2026 Carla 119,00 19,00 0,00 2,38 116,62 0,00 1300\n"
                "Betr\xE4ge in EUR ! 1875,00 268,00 7,00 2,38 1306,62 50,00\n4 Vorg\xE4nge\n"
                "Offene Posten Datum: - Seite: 1\nBruttobetr\xE4ge\nNr. Datum Kunde Name Art Offen Skonto\n"
                "1003 04.03.2026 200 Bernd Rechnung 238,00 0,00\n1006 07.03.2026 300 Carla Rechnung 278,00 7,14\n"
                "Gesamtsummen: (EUR) 516,00 7,14\n2 Vorg\xE4nge\n"
                "Offene Posten Datum: - Seite: 1\nNettobetr\xE4ge\nNr. Datum Kunde Name Art Offen Skonto\n"
                "1003 04.03.2026 200 Bernd Rechnung 200,00 0,00\n1006 07.03.2026 300 Carla Rechnung 250,00 6,00\n"
                "Gesamtsummen: (EUR) 450,00 6,00\n2 Vorg\xE4nge\n"
                "Rohgewinnjournal Datum: - Seite: 1\nNr. Datum Kunde Name Umsatz Rohgewinn Aufschlag % Abschlag %\n"
                "1002 03.03.2026 100 Anna 1000,00 400,00 66,67 40,00\nGesamtsummen: (EUR) 1000,00 400,00 66,67 40,00\n"
                "AB-Journal Auftragswesen Datum: - Seite: 1\nNr. Datum Name Kurzinhalt Status Summe KW\n"
                "1001 02.03.2026 Anna Offen 12 100,00\n1 Vorg\xE4nge\n"
                "Vorgangsjournal Datum: - Seite: 1\nNettobetr\xE4ge\n"
                "Nr. Datum Kunde Name Art Auftr\xE4ge Rechnungen Bezahlt Mahnungen\n"
                "1001 02.03.2026 100 Anna 1 100,00\n1002 03.03.2026 100 Anna 4 1000,00 1000,00\n"
                "1003 04.03.2026 200 Bernd 5\n1004 05.03.2026 200 Bernd 19\n1005 06.03.2026 200 Bernd 9 10,00\n"
                "1006 07.03.2026 300 Carla 3 300,00\n1007 08.03.2026 300 Carla 12 100,00 100,00\n"
                "1008 09.03.2026 400 Dora 10\n1009 10.03.2026 400 Dora 9 20,00 20,00\n"
                "Gesamtsummen: (EUR) 100,00 1430,00 1120,00 0,00\n9 Vorg\xE4nge\n" + invoiceJournal)
      << transcript;
  // By date and number: the sort boxes locked while the dialog is open, the sort used up.
  EXPECT_THAT(transcript, HasSubstr("prop gl_sqlselektion___gl_cb1_sortierung Enabled = False\n"
                                    "prop gl_sqlselektion___gl_cb1_reihenfolge Enabled = False\n"));
  EXPECT_THAT(transcript, HasSubstr("var v_sortorder = \n"));
  // The user's print-field row keeps the last list's values (the invoice journal's, which asks no
  // question): the last document's and the totals.
  db::QueryCursor row(*session, "LOCALDB");
  row.SetSql("SELECT PR_FELDINDEX, PR_ALPHA1, PR_WAEHRUNG2, PR_WAEHRUNG3, PR_WAEHRUNG5, PR_WAEHRUNG6, PR_WAEHRUNG7 "
             "FROM PR_FELD");
  row.Open();
  std::vector<std::string> rows;
  for (; !row.Eof(); row.Next()) {
    std::string text = std::to_string(row.Field(0).AsInt()) + "|" + row.Field(1).AsText();
    for (int i = 2; i < row.FieldCount(); ++i) text += "|" + std::to_string(static_cast<int>(row.Field(i).AsFloat()));
    rows.push_back(text);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"2||100|19|1875|1600|268"}));
}

// The article recipients in gross: the closing line stepped over, the dollar position at its
// rate 2 and its own document's second VAT rate; the bill of materials 1.5 x 3 cut to 4 on
// the order "1234/7" (tour numbers on, flag 57); the subsidy of 250 pieces per hundred at
// 12,00 is 30,00, on the credit note negated with its sums; the screen journal's rows and
// their total without the quotation; the delivery proposal of the order confirmations and the
// returns list of every document, each with its positions.
TEST_P(Journals, PositionReportsAndScreenSums) {
  SKIP_WITHOUT_CUPS();
  AddPositions();
  const std::string heading = "set text gl_infozeile___v_listeninhalt Winter\nraise gl_infozeile___v_listeninhalt Exit\n"
                              "click gl_infozeile___gl_b_infozeile_weiter\n";
  const std::vector<std::string> lines = Printed(
      "set var v_ausgabe Drucken\nanswer message Ja\nraise fa_kartei___fa_ml_artikelx Click\n" + Selection() +
      "raise fa_kartei___fa_ml_stuecklistenjournal Click\n" + Selection() + Preview() +
      "raise fa_kartei___fa_ml_subventionen_v Click\n" + Selection() + heading + Preview() +
      "raise fa_kartei___fa_ml_bildschirmjournal Click\n" + Selection() + Preview() +
      "raise fa_kartei___fa_ml_liefervorschlagsliste_v Click\n" + Selection() + Preview() +
      "dump var v_alpha1\nraise fa_kartei___fa_ml_liefervorschlagsliste Click\n" + Selection() + Preview());
  EXPECT_EQ(Joined(lines),
            "Artikelempf\xE4nger Datum: - Seite: 1\nBruttobetr\xE4ge\nAuftrag Artikel Kunde Name St\xFC" "ck E-Preis Summe\n"
            "1006 P-1 Carla 5 22,00 110,00\n1234 ST-1 Emil 3 0,00 0,00\n1002 SUB-1 Anna 250 8,00 20,00\n"
            "1007 SUB-1 Carla 250 8,00 20,00\nGesamtsummen: (EUR) 508 150,00\n4 Positionen\n"
            "Auftrags-St\xFC" "cklistenjournal Datum: - Seite: 1\nAuftrag Datum Artikel St\xFC" "ck KW Menge Komponente\n"
            "1234/7 11.03.2026 Gestell komplett 3 11.KW 4 K-1 - Rohr\n"
            "Subventionsabrechnung Datum: - Seite: 1\nWinter\n"
            "Auftrag Datum Name St\xFC" "ck Artikel PE Kat.-E Kat.-G Kd.-E Kd.-G Subv. Fracht\n"
            "1002 11.03.2026 Anna 250 SUB-1 H 8,00 20,00 12,00 30,00 10,00 4,50\n"
            "1007 11.03.2026 Carla 250 SUB-1 H -8,00 -20,00 12,00 -30,00 -10,00 0,00\n"
            "Endsummen in EUR 0,00 0,00 0,00 0,00 0,00 4,50\n"
            "Bildschirm-Summenjournal Datum: -\nBelegart Anzahl Netto Brutto\n"
            "Auftragsbest\xE4tigungen 2 100,00 119,00\nbezahlte und interne Rechnungen 2 250,00 297,50\n"
            "Rechnungen 2 1300,00 1518,00\nMusterrechnungen 0 0,00 0,00\nMahnungen 0 0,00 0,00\n"
            "Gutschriften 1 100,00 119,00\nbezahlte Gutschriften 0 0,00 0,00\nLieferscheine 2 30,00 35,70\n"
            "Vertretungs-Auftr\xE4ge 0 0,00 0,00\noffene Vertretungsrechnungen 0 0,00 0,00\n"
            "bezahlte Vertretungsrechnungen 0 0,00 0,00\nGesamt 9 1780,00 2089,20\n"
            "Liefer-Vorschlags-Liste Datum: - Seite: 1\nNr. Kunde Datum Art\n1001 100 Anna, , 02.03.2026 1\n"
            "1234 0 Emil, , 11.03.2026 1\nST-1 Gestell 3 0\n2 Vorg\xE4nge\n"
            "Retouren-Liste Datum: - Seite: 1\nNr. Kunde Datum Art\n1001 100 Anna, , 02.03.2026 1\n"
            "1002 100 Anna, , 03.03.2026 4\nSUB-1 Katalog 250 20\n1003 200 Bernd, , 04.03.2026 5\n"
            "1004 200 Bernd, , 05.03.2026 19\n1005 200 Bernd, , 06.03.2026 9\n1006 300 Carla, , 07.03.2026 3\n"
            "P-1 Pumpe 5 50\nkomplett erledigt mit Vorgang 1007 0 0\n1007 300 Carla, , 08.03.2026 12\n"
            "SUB-1 Katalog 250 20\n1008 400 Dora, , 09.03.2026 10\n1009 400 Dora, , 10.03.2026 9\n"
            "1234 0 Emil, , 11.03.2026 1\nST-1 Gestell 3 0\n10 Vorg\xE4nge\n")
      << transcript;
  // The proposal's variant is used up by its run.
  EXPECT_THAT(transcript, HasSubstr("var v_alpha1 = \n"));
}

// Bad amounts in the booking journal: a document of net 0 with a cash discount divides by
// nothing (its gross discount is 0), and an amount above 21,000,000 is not rounded.
TEST_P(Journals, BookingJournalOfNetZeroAndHugeAmounts) {
  SKIP_WITHOUT_CUPS();
  Db().ExecSql("DELETE FROM FA_DATEI");
  Db().ExecSql("INSERT INTO FA_DATEI (FA_D_NUMMER, FA_D_FORMULARNR, FA_D_FORMULARGRUPPE, FA_D_DATUM, FA_D_NAME, "
               "FA_D_SUMME, FA_D_BRUTTOSUMME, FA_D_SKONTOABZUG) VALUES (2001, 3, 3, '01.03.2026', 'Null', 0, 0, 5)");
  Db().ExecSql("INSERT INTO FA_DATEI (FA_D_NUMMER, FA_D_FORMULARNR, FA_D_FORMULARGRUPPE, FA_D_DATUM, FA_D_NAME, "
               "FA_D_SUMME, FA_D_BRUTTOSUMME, FA_D_SKONTOABZUG) VALUES (2002, 3, 3, '02.03.2026', 'Gross', "
               "25000000.125, 29750000.125, 0)");
  const std::vector<std::string> lines =
      Printed("raise fa_kartei___fa_ml_buchungsliste_v Click\n" + Selection() + Preview());
  // The huge amount's text is cut after two decimals, not rounded (,125 stays ,12).
  EXPECT_EQ(Joined(lines),
            "Buchungsjournal Datum: - Seite: 1\nNr. Datum Name Brutto MwSt 1 MwSt 2 Skonto Zahlung Anzahlung Bank\n"
            "2001 01.03.2026 Null 0,00 0,00 0,00 0,00 0,00 0,00 0\n"
            "2002 02.03.2026 Gross 29750000,12 0,00 0,00 0,0029750000,12 0,00 0\n"
            "Betr\xE4ge in EUR ! 29750000,12 0,00 0,00 0,0029750000,12 0,00\n2 Vorg\xE4nge\n")
      << transcript;
}

// The search lists from a card whose dates are empty: the follow-up date becomes today and the
// fixed date today plus four days (both stay on the card), week 0 the week of today; a
// representative restricts those two lists and names himself in their captions; the status
// list with no status points at the status box, with a quote in it finds nothing; the chosen
// row is read onto the card.
TEST_P(Journals, SearchListsOfTheCardsDocument) {
  Db().ExecSql("UPDATE FA_DATEI SET FA_D_WIEDERVORLAGE = '10.03.2026', FA_D_VERTRETERNR = 5, "
               "FA_D_FIXTERMIN = '16.03.2026' WHERE FA_D_NUMMER = 1001");
  Db().ExecSql("UPDATE FA_DATEI SET FA_D_WIEDERVORLAGE = '14.03.2026', FA_D_FIXTERMIN = '18.03.2026' "
               "WHERE FA_D_NUMMER = 1003");
  Db().ExecSql("UPDATE FA_DATEI SET FA_D_WIEDERVORLAGE = '20.03.2026', FA_D_FIXTERMIN = '25.03.2026', "
               "FA_D_TEILLIEFERUNG = 77 WHERE FA_D_NUMMER = 1006");
  Db().ExecSql("UPDATE FA_DATEI SET FA_D_TEILLIEFERUNG = 77 WHERE FA_D_NUMMER = 1007");
  const std::string list = "dump prop gl_sqlsuche Caption\ndump grid gl_sqlsuche___gl_br_sqlsuche\n";
  const std::string cancel = "click gl_sqlsuche___gl_b_suchenende\n";
  const kvtest::ProgramRun run = RunInstalled(
      LoginAndPress("hm_b_auftragswesen") +
      "set var v_systemdatum 15.03.2026\n"
      "raise fa_kartei___fa_b_wvliste Click\n" + list + cancel +
      "dump var fa_d_wiedervorlage\nraise fa_kartei___fa_b_fixterminliste Click\n" + list + cancel +
      "dump var fa_d_fixtermin\nset var fa_d_vertreternr 5\nraise fa_kartei___fa_b_wvliste Click\n" + list + cancel +
      "raise fa_kartei___fa_b_fixterminliste Click\n" + list + cancel +
      "set var fa_d_kw 12\nraise fa_kartei___fa_b_kwliste Click\n" + list + cancel +
      "set var fa_d_statusvorgang \nraise fa_kartei___fa_b_statusliste Click\n"
      "dump prop fa_kartei___fa_phinweis Caption\ndump prop fa_kartei ActiveControl\n"
      "set var fa_d_statusvorgang O'Brien\nraise fa_kartei___fa_b_statusliste Click\n"
      "set var fa_d_teillieferung 77\nraise fa_kartei___fa_ml_teillieferungsliste Click\n" + list +
      "click gl_sqlsuche___gl_b_suchenok\ndump var fa_d_nummer\ndump var fa_d_name\n"
      "set var fa_d_statusvorgang Offen\nraise fa_kartei___fa_b_statusliste Click\n" + list +
      "click gl_sqlsuche___gl_b_suchenok\ndump var fa_d_nummer\n"
      "set var fa_d_kw 0\nraise fa_kartei___fa_b_kwliste Click\ndump var fa_d_kw\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string columns = "grid gl_sqlsuche___gl_br_sqlsuche\n  |Nummer|Datum|Name|Kurzinhalt|Wiedervorl.|Fixtermin|KW|Netto\n";
  const std::string anna = "|1001|02.03.2026|Anna||10.03.2026|16.03.2026|12|100,00\n";
  const std::string both = columns + "  >|1003|04.03.2026|Bernd||14.03.2026|18.03.2026|13|200,00\n  " + anna;
  const std::string nothing = "message Information: Es wurden keine Daten gefunden.... -> OK\n";
  EXPECT_EQ(run.output,
            "prop gl_sqlsuche Caption = Liste der Wiedervorlagen bis zum 15.03.2026\n" + both +
                "var fa_d_wiedervorlage = 15.03.2026\n"
                "prop gl_sqlsuche Caption = Liste der Fixtermine vom 15.03.2026 bis 19.03.2026\n" + both +
                "var fa_d_fixtermin = 19.03.2026\n"
                "prop gl_sqlsuche Caption = Liste der Wiedervorlagen des Vertreters Nr.:  5 bis zum 15.03.2026\n" +
                columns + "  >" + anna +
                "prop gl_sqlsuche Caption = Liste der Fixtermine des Vertreters Nr.:  5 am 19.03.2026\n" + columns +
                "  >" + anna + "prop gl_sqlsuche Caption = Liste der laufenden Kundenauftr\xE4ge in der 12. KW\n" + columns +
                "  >" + anna +
                "prop fa_kartei___fa_phinweis Caption =  Bitte w\xE4hlen Sie einen Status aus, von der eine Liste "
                "ausgegeben werden soll.\nprop fa_kartei ActiveControl = fa_cb_status\n" + nothing +
                "prop gl_sqlsuche Caption = Liste der Vorg\xE4nge mit Teillieferungen des Auftrages 77\n"
                "grid gl_sqlsuche___gl_br_sqlsuche\n  |Nummer|Formulartyp|Datum|Ku-Nr|Name|Kurzinhalt|VK-Netto|Vertr.Nr|KW|"
                "Fixtermin|Wiedervorlage|Zahldatum|Mahndatum|Bruttosumme\n"
                "  >|1007||08.03.2026|300|Carla||100,00||14 KW|||||119,00\n"
                "  |1006||07.03.2026|300|Carla||300,00||14 KW|25.03.2026|20.03.2026|||328,00\n"
                "var fa_d_nummer = 1007\nvar fa_d_name = Carla\n"
                "prop gl_sqlsuche Caption = Statusliste aller Vorg\xE4nge mit dem Status: Offen\n" + columns + "  >" + anna +
                "var fa_d_nummer = 1001\n" + nothing + "var fa_d_kw = 11\n");
}

// The previews of the invoice journal and of the screen journal as pictures: the size of the
// preview window, and the page shows more than its ground.
TEST_P(Journals, ThePreviewsOfTheInvoiceAndScreenJournalsAreCaptured) {
  const std::string invoices = dir + "/rechnungsbuch.png", screen = dir + "/bildschirmjournal.png";
  const kvtest::ProgramRun run = RunInstalled(
      LoginAndPress("hm_b_auftragswesen") + "raise fa_kartei___fa_ml_rechnungsbuch_v Click\n" + Selection() +
      "capture PreviewForm " + invoices + "\nclick PreviewForm___SBDone\nraise fa_kartei___fa_ml_bildschirmjournal Click\n" +
      Selection() + "capture PreviewForm " + screen + "\nclick PreviewForm___SBDone\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  for (const std::string& file : {invoices, screen}) {
    SCOPED_TRACE(file);
    kvtest::CapturedImage image(file);
    ASSERT_GE(image.Width(), 400);
    ASSERT_GE(image.Height(), 300);
    std::set<vcl::TColor> colours;
    for (int y = 0; y < image.Height(); y += 3)
      for (int x = 0; x < image.Width(); x += 3) colours.insert(image.Pixel(x, y));
    EXPECT_GE(colours.size(), 3u);
  }
}

INSTANTIATE_TEST_SUITE_P(Drivers, Journals, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
