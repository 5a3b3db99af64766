// The order card's documents on paper: tov on a scratch installation (SQLite and the Firebird
// test server) with a cupsd of the test's own, whose spool keeps every job's PDF; the card
// reads a stored document and prints it through its kind's report models, and the PDFs are
// read back. The print status of the header row is read after the run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "db/QueryCursor.h"
#include "support/AwaitFile.h"
#include "support/CardProgram.h"
#include "support/PdfTools.h"
#include "support/PrivateCups.h"
#include "platform/vcl/TestImages.h"
#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::Not;

class DocumentPrint : public kvtest::CardProgram {
 protected:
  void SetUp() override {
    if (!SetUpCardProgram("kvdruck-", KV_ROVAZAD_JET, "Rovazad.JET")) return;
    CreateTables({"PLZ_DATEI", "KASSEN_DATEI"});
    Write("DATEN/FA-ZAL-D.TAB", "30 Tage netto\r\n");
    Write("DATEN/FA-VER-D.TAB", "frei Haus\r\n");
    Write("DATEN/FA_UEB_D.TAB", "Ihr Auftrag\r\n");
    // One print of each kind (copies settings 3 to 6).
    AddProtab(3,
              "PROTAB_HAUPTZAEHLER, PROTAB_ZAHL1, PROTAB_ZAHL2, PROTAB_EINSTELLUNGEN, PROTAB_ZAHL3, PROTAB_ZAHL4, "
              "PROTAB_ZAHL5, PROTAB_ZAHL6",
              {db::Value::Int(815), db::Value::Float(19), db::Value::Float(7), db::Value::Text(Letters({})),
               db::Value::Float(1), db::Value::Float(1), db::Value::Float(1), db::Value::Float(1)});
    // The head's blocks apart: the address at 40/100, the date block at 450/100.
    AddProtab(5, "PROTAB_ZAHL1, PROTAB_ZAHL2, PROTAB_ZAHL3, PROTAB_ZAHL4, PROTAB_TEXT9",
              {db::Value::Float(40), db::Value::Float(100), db::Value::Float(450), db::Value::Float(100),
               db::Value::Text("Versand GmbH, Hafenstr. 1, 20457 Hamburg")});
    printing = cups.Start();
  }

  // The order row's settings letters: "N" but at the positions given.
  static std::string Letters(const std::vector<int>& on) {
    std::string letters(69, 'N');
    for (int p : on) letters[static_cast<std::size_t>(p - 1)] = 'J';
    return letters;
  }
  void SetLetters(const std::vector<int>& on) {
    Db().ExecSql("UPDATE PROTAB SET PROTAB_EINSTELLUNGEN = ? WHERE PROTAB_NUMMER = 3", {db::Value::Text(Letters(on))});
  }

  // A stored document of two positions (or of positions, see AddPosition); columns and values
  // after the common ones.
  void AddDocument(int number, int kind, const std::string& columns, const std::string& values,
                   bool twoPositions = true) {
    Db().ExecSql(
        "INSERT INTO FA_DATEI (FA_D_NUMMER, FA_D_FORMULARNR, FA_D_FORMULARGRUPPE, FA_D_DATUM, FA_D_KUNDENNUMMER, "
        "FA_D_NAME, FA_D_STRASSE, FA_D_PLZ, FA_D_ORT, FA_D_SUMME, FA_D_BRUTTOSUMME, FA_D_SKONTOBRUTTO, "
        "FA_D_WAEHRUNG, FA_D_WAEHRUNGSKURS, FA_D_AUSDRUCKSTATUS, FA_D_MAXPOSITIONEN" +
        columns + ") VALUES (" + std::to_string(number) + ", " + std::to_string(kind) + ", " +
        (kind == 10 ? "4" : "2") +
        ", '03.12.2026', 4711, 'Meier KG', 'Ringstr. 5', '50667', 'Köln', 100, 119, 2.38, 'EUR', 1, 'J', 2" + values +
        ")");
    if (!twoPositions) return;
    for (int pos : {1, 2})
      Db().ExecSql(
          "INSERT INTO FA_POS (FA_D_POSSCHLUESSEL, FA_D_POSAUFTRAGSNUMMER, FA_D_POSNUMMER, "
          "FA_D_POSARTIKELNUMMER, FA_D_POSSTUECKZAHL, FA_D_POSPREIS, FA_D_POSSUMME) VALUES (?, ?, ?, ?, ?, ?, ?)",
          {db::Value::Text(std::to_string(number) + "/" + std::to_string(pos) + "Z"), db::Value::Int(number),
           db::Value::Int(pos), db::Value::Text("ART-" + std::to_string(pos)), db::Value::Float(pos * 5),
           db::Value::Float(10), db::Value::Float(pos * 50)});
  }

  // A position of the document: article "ART-<pos>", quantity, price and line sum, and columns
  // with SQL values after them.
  void AddPosition(int number, int pos, double quantity, double price, const std::string& columns = "",
                   const std::string& values = "") {
    Db().ExecSql(
        "INSERT INTO FA_POS (FA_D_POSSCHLUESSEL, FA_D_POSAUFTRAGSNUMMER, FA_D_POSNUMMER, FA_D_POSARTIKELNUMMER, "
        "FA_D_POSSTUECKZAHL, FA_D_POSPREIS, FA_D_POSSUMME" +
        columns + ") VALUES ('" + std::to_string(number) + "/" + std::to_string(pos) + "Z', " + std::to_string(number) +
        ", " + std::to_string(pos) + ", 'ART-" + std::to_string(pos) + "', " + Decimal(quantity) + ", " +
        Decimal(price) + ", " + Decimal(quantity * price) + values + ")");
  }
  static std::string Decimal(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
  }
  void SetCopies(const char* field, int copies) {
    Db().ExecSql(std::string("UPDATE PROTAB SET ") + field + " = " + std::to_string(copies) +
                 " WHERE PROTAB_NUMMER = 3");
  }

  // The card reads each document and prints it (Drucken) or previews it; every question
  // answered yes.
  static std::string PrintSteps(int number, bool preview = false) {
    return "set var fa_d_nummer " + std::to_string(number) + "\nclick fa_kartei___fa_b_lesen\n" +
           (preview ? "raise fa_kartei___fa_ml_druckvorschau Click\nclick PreviewForm___SBDone\n"
                    : "set var v_ausgabe Drucken\nraise fa_kartei___fa_ml_druck_vorgang Click\n");
  }

  kvtest::ProgramRun Run(const std::string& steps) { return RunInstalled(LoginAndPress("hm_b_auftragswesen") + steps); }

  // Every printed page's lines, job after job.
  std::vector<std::vector<std::string>> PrintedPages() const {
    std::vector<std::vector<std::string>> pages;
    for (const fs::path& job : cups.JobDocuments())
      for (const std::string& page : kvtest::PdfPages(job, true)) pages.push_back(kvtest::PdfPageLines(page));
    return pages;
  }

  std::string Status(int number) {
    db::QueryCursor cursor(*session, "TESTDB");
    cursor.SetSql("SELECT FA_D_AUSDRUCKSTATUS FROM FA_DATEI WHERE FA_D_NUMMER = " + std::to_string(number));
    cursor.Open();
    return cursor.Eof() ? "(keine Zeile)" : cursor.Field(0).AsText();
  }

  // The fax and mail devices of the printer table, each with a program that records its
  // arguments and keeps the PDF it was given.
  void InstallSendingDevices() {
    Write("send.sh",
          "#!/bin/sh\nkind=\"$1\"; shift\nline=\"$kind\"\n"
          "for a in \"$@\"; do line=\"$line|$a\"; case \"$a\" in *.pdf) pdf=\"$a\";; esac; done\n"
          "ln -f \"$pdf\" \"" +
              root + "/sent-$kind.pdf\" 2>/dev/null || cp \"$pdf\" \"" + root +
              "/sent-$kind.pdf\"\nprintf '%s\\n' \"$line\" >> \"" + root + "/sent.log\"\n");
    fs::permissions(root + "/send.sh", fs::perms::owner_all);
    Write("kvwin32.cfg", "[PRINTERS]\nFaxGeraet=@FAX\nMailGeraet=@MAIL\n[PROGRAMS]\nFAX=" + root +
                             "/send.sh fax\nMAILTO=" + root + "/send.sh mail\n");
    Write("TOV.INI", Settings("WAEHRUNG=EUR\r\nFAXDEVICE=FaxGeraet\r\nEMAILDEVICE=MailGeraet\r\nFAXVORSPANN=@@NR\r\n"));
  }

  kvtest::PrivateCups cups;
  bool printing = false;
};

#define SKIP_WITHOUT_CUPS() \
  if (!printing) GTEST_SKIP() << "no private cupsd (cups-daemon)"

// An invoice and its payment sentence with due dates moved off the weekend, the domestic
// shipping line, the address block; printed, it is no longer waiting. A preview alone leaves
// the invoice waiting.
TEST_P(DocumentPrint, AnInvoiceWithItsPaymentSentencePrintsAndIsNoLongerWaiting) {
  SKIP_WITHOUT_CUPS();
  const std::string terms = ", FA_D_ZAHLUNGSBEDINGUNGEN, FA_D_VERSANDBEDINGUNGEN, FA_D_SPRACHE, FA_D_ABTEILUNG";
  AddDocument(815, 3, terms, ", '14 Tage 2% Skonto 30 Tage netto', 'Lieferung erfolgt frei Haus', 'Deutsch', ''");
  AddDocument(816, 3, terms, ", '14 Tage 2% Skonto 30 Tage netto', 'frei Haus', 'Deutsch', ''");
  const kvtest::ProgramRun run = Run(PrintSteps(815) + PrintSteps(816, true));
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  const auto pages = PrintedPages();
  ASSERT_EQ(pages.size(), 1u) << run.output;
  const std::vector<std::string>& page = pages[0];
  EXPECT_THAT(page, Contains("Rechnung Nr.: 815"));
  EXPECT_THAT(page, Contains("Zahlbar mit 2% Skonto= 2,38 EUR (Zahlung 116,62 EUR) bis 17.12.2026 oder bis 04.01.2027 "
                             "ohne Abzug."));
  EXPECT_THAT(page, Contains("Lieferung erfolgte frei Haus"));
  EXPECT_THAT(page, Contains("Versand GmbH, Hafenstr. 1, 20457 Hamburg"));
  EXPECT_EQ(Status(815), "N");
  EXPECT_EQ(Status(816), "J");
}

// Times the run's output holds the text.
int Count(const std::string& output, const std::string& text) {
  int count = 0;
  for (std::size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) ++count;
  return count;
}

// The first page's title of every job, in the order printed.
std::vector<std::string> Titles(const std::vector<std::vector<std::string>>& pages) {
  std::vector<std::string> titles;
  for (const auto& page : pages)
    for (const std::string& line : page)
      if (line.find(" Nr.: ") != std::string::npos || line.find(" No: ") != std::string::npos) {
        titles.push_back(line);
        break;
      }
  return titles;
}

// Kind 4 prints the invoice, then the delivery note; kind 2 the order confirmation first; a
// quotation; a sample delivery note under letter 42 once more as the pick-up copy.
TEST_P(DocumentPrint, EachKindPrintsItsModelsInOrder) {
  SKIP_WITHOUT_CUPS();
  SetLetters({42});
  AddDocument(820, 4, "", "");
  AddDocument(821, 2, "", "");
  AddDocument(822, 10, "", "");
  AddDocument(823, 9, ", FA_D_STATUSVORGANG", ", 'Muster'");
  const kvtest::ProgramRun run = Run(PrintSteps(820) + PrintSteps(821) + PrintSteps(822) + PrintSteps(823));
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  // The second document of a run and the pick-up copy go to the printer chosen for the first.
  EXPECT_EQ(Count(run.output, "input Drucken"), 4) << run.output;
  EXPECT_EQ(Titles(PrintedPages()),
            (std::vector<std::string>{"Rechnung Nr.: 820", "Lieferschein Nr.: 820", "Auftragsbest\xE4tigung Nr.: 821",
                                      "Lieferschein Nr.: 821", "Angebot Nr.: 822", "Musterlieferschein Nr.: 823",
                                      "Abhollieferschein Nr.: 823"}));
  for (int number : {820, 821, 822, 823}) EXPECT_EQ(Status(number), "N") << number;
}

// The batch print reads every waiting document again in number order and prints it by its
// kind, leaving it no longer waiting; the delivery notes' batch takes only those. Paid,
// cancelled and internal invoices asked to be printed again print nothing.
TEST_P(DocumentPrint, TheBatchPrintsEveryWaitingDocumentInNumberOrder) {
  SKIP_WITHOUT_CUPS();
  AddDocument(817, 3, "", "");
  AddDocument(815, 3, "", "");
  AddDocument(816, 9, "", "");
  AddDocument(818, 3, "", "");
  Db().ExecSql("UPDATE FA_DATEI SET FA_D_AUSDRUCKSTATUS = 'N' WHERE FA_D_NUMMER = 818");
  const kvtest::ProgramRun run =
      Run("set var v_ausgabe Drucken\nanswer message Ja\nraise fa_kartei___fa_ml_stapeldruck Click\n"
          "answer message Ja\nraise fa_kartei___fa_ml_stapeldrucklieferschein Click\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_NE(run.output.find("Es wurden keine zum Druck anstehenden Lieferscheine gefunden !!"), std::string::npos)
      << run.output;
  EXPECT_EQ(Titles(PrintedPages()),
            (std::vector<std::string>{"Rechnung Nr.: 815", "Lieferschein Nr.: 816", "Rechnung Nr.: 817"}));
  for (int number : {815, 816, 817, 818}) EXPECT_EQ(Status(number), "N") << number;
}

TEST_P(DocumentPrint, PaidCancelledAndInternalInvoicesAreNotPrintedAgain) {
  SKIP_WITHOUT_CUPS();
  AddDocument(815, 5, "", "");
  AddDocument(816, 17, "", "");
  AddDocument(817, 19, "", "");
  const kvtest::ProgramRun run = Run(PrintSteps(815) + PrintSteps(816) + PrintSteps(817) +
                                     "dump var fa_d_nummer\ndump var v_ausgabe\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output.find("nocheinmal"), std::string::npos) << run.output;
  // The card is cleared: a fresh sheet proposes the counter's number again.
  EXPECT_NE(run.output.find("var fa_d_nummer = 815"), std::string::npos) << run.output;
  EXPECT_TRUE(PrintedPages().empty());
  for (int number : {815, 816, 817}) EXPECT_EQ(Status(number), "J") << number;
}

// The dunning texts of the four language rows previewed and printed from the preview: each
// language under its heading with its three texts; a missing row says so.
TEST_P(DocumentPrint, TheDunningTextsOfEveryLanguageArePreviewed) {
  SKIP_WITHOUT_CUPS();
  Db().ExecSql("DELETE FROM PROTAB WHERE PROTAB_NUMMER IN (10, 11, 12, 13)");
  Db().ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_MEMO1, PROTAB_MEMO2, PROTAB_MEMO3) VALUES (12, 'Erinnerung', "
               "'Zweite Mahnung', 'Letzte Mahnung')");
  Db().ExecSql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_MEMO1, PROTAB_MEMO2, PROTAB_MEMO3) VALUES (10, 'Reminder', "
               "'Second reminder', 'Final reminder')");
  const kvtest::ProgramRun run =
      Run("raise fa_kartei___fa_ml_mahntexte Click\nclick PreviewForm___SBPrint\nclick PreviewForm___SBDone\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  std::vector<std::string> lines;
  for (const auto& page : PrintedPages()) lines.insert(lines.end(), page.begin(), page.end());
  for (const char* line : {"Deutsch (Zeile 12)", "Erinnerung", "Letzte Mahnung", "Englisch (Zeile 10)", "Final reminder",
                           "Franz\xF6sisch (Zeile 11)", "Die Zeile 11 fehlt in der Systemtabelle.",
                           "Niederl\xE4ndisch (Zeile 13)", "Die Zeile 13 fehlt in der Systemtabelle."})
    EXPECT_THAT(lines, Contains(line)) << run.output;
}

// Each printed page whose lines hold the title.
std::vector<std::string> PageWith(const std::vector<std::vector<std::string>>& pages, const std::string& title) {
  for (const auto& page : pages)
    for (const std::string& line : page)
      if (line == title) return page;
  return {};
}

// English, French and Dutch invoices and English order confirmations: the credit note's own
// title whatever letters 18 and 19 say, the German sentence on a French invoice, the Dutch
// sentence, terms without a discount as entered; the confirmation's delivery line under letter
// 31 only with a shipping name, its price note with "+ VAT" only when VAT is charged.
TEST_P(DocumentPrint, DocumentsInTheirLanguages) {
  SKIP_WITHOUT_CUPS();
  SetLetters({18, 19, 31});
  const std::string columns = ", FA_D_SPRACHE, FA_D_ZAHLUNGSBEDINGUNGEN, FA_D_BUCHUNGSNUMMER, FA_D_FIBUKONTO_KUNDE";
  AddDocument(830, 12, columns, ", 'Englisch', '', 77, 10000");
  AddDocument(831, 3, columns, ", 'Französisch', '14 Tage 2% Skonto 30 Tage netto', 0, 0");
  AddDocument(832, 3, columns, ", 'Niederlande', '8 dagen 2% korting 30 dagen netto', 0, 0");
  AddDocument(833, 3, columns, ", 'englisch', '30 Tage netto', 0, 0");
  const std::string confirmation =
      ", FA_D_SPRACHE, FA_D_MWSTBETRAG1, FA_D_VERSANDNAME, FA_D_VERSANDSTRASSE, "
      "FA_D_VERSANDPLZ, FA_D_VERSANDORT";
  AddDocument(834, 1, confirmation, ", 'Englisch', 0, '', '', '', ''");
  AddDocument(835, 1, confirmation, ", 'Englisch', 19, 'Lager Süd', 'Hof 2', '1010', 'Wien'");
  const kvtest::ProgramRun run =
      Run(PrintSteps(830) + PrintSteps(831) + PrintSteps(832) + PrintSteps(833) + PrintSteps(834) + PrintSteps(835));
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  const auto pages = PrintedPages();
  ASSERT_EQ(pages.size(), 6u);
  EXPECT_THAT(PageWith(pages, "Credit Note No: 830"), Contains("Client code: 4711"));
  const std::vector<std::string> french = PageWith(pages, "Facture No.: 831");
  EXPECT_THAT(french, Contains("Merci de votre confiance !"));
  EXPECT_THAT(french, Contains("Zahlbar mit 2% Skonto= 2,38 EUR (Zahlung 116,62 EUR) bis 17.12.2026 oder bis "
                               "04.01.2027 ohne Abzug."));
  EXPECT_THAT(
      PageWith(pages, "FACTUUR nr. 832"),
      Contains("Betalinscondities: 2% korting= 2,38 EUR bij betaling v\xF3\xF3r 11.12.2026 of netto bij betaling "
               "v\xF3\xF3r 04.01.2027"));
  const std::vector<std::string> german = PageWith(pages, "Rechnung Nr.: 833");
  EXPECT_THAT(german, Contains("30 Tage netto"));
  EXPECT_THAT(german, Contains("Vielen Dank f\xFCr Ihren Auftrag."));
  const std::vector<std::string> withoutVat = PageWith(pages, "Order Confirmation No: 834");
  EXPECT_THAT(withoutVat, Contains("All prices are quoted in EUR/pc or unit indicated."));
  EXPECT_THAT(withoutVat, Not(Contains(::testing::StartsWith("Delivery to"))));
  const std::vector<std::string> withVat = PageWith(pages, "Order Confirmation No: 835");
  EXPECT_THAT(withVat, Contains("All prices are quoted in EUR/pc or unit indicated, + VAT."));
  EXPECT_THAT(withVat, Contains("Delivery to : Lager S\xFC"
                                "d, Hof 2, 1010 Wien"));
  EXPECT_THAT(withVat, Contains("Best regards,"));
}

// The program's lines with the PDF's path (in the run's private directory) as "<pdf>".
std::vector<std::string> SentLines(const std::string& log) {
  std::vector<std::string> lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    const std::size_t pdf = line.find("/fax-") != std::string::npos ? line.find("/fax-") : line.find("/email-");
    if (pdf != std::string::npos) {
      const std::size_t start = line.rfind('|', pdf) + 1, end = line.find('|', pdf);
      line.replace(start, (end == std::string::npos ? line.size() : end) - start, "<pdf>");
    }
    lines.push_back(line);
  }
  return lines;
}

// An order confirmation goes out by fax and a quotation by e-mail after their paper print: the
// device's program gets the number or the address and subject, each as one argument, and the
// PDF, whose fax page shows the number framed for the driver. A preview to the fax device
// stays a preview and sends nothing.
TEST_P(DocumentPrint, FaxAndMailGoToTheirDevicesProgram) {
  SKIP_WITHOUT_CUPS();
  InstallSendingDevices();
  const std::string channel = ", FA_D_BRIEFFAX, FA_D_TELEFAX, FA_D_EMAIL";
  AddDocument(840, 1, channel, ", 'Fax', '0221 4711', ''");
  AddDocument(841, 10, channel, ", 'eMail', '', 'info@meier.de'");
  AddDocument(842, 9, channel, ", 'Fax', '0221 999', ''");
  const kvtest::ProgramRun run =
      Run(PrintSteps(840) + PrintSteps(841) + PrintSteps(842, true) + "click PreviewForm___SBDone\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_NE(run.output.find("message Best\xE4tigen: M\xF6"
                            "chten Sie den eben ausgedruckte Auftragsbest\xE4tigung nun per "
                            "Computer-Fax versenden ? -> Ja"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("M\xF6"
                            "chten Sie das eben ausgedruckte Angebot nun per eMail versenden ? -> Ja"),
            std::string::npos);
  EXPECT_NE(run.output.find("M\xF6"
                            "chten Sie den eben ausgedruckten Lieferschein nun per Computer-Fax versenden ? -> Ja"),
            std::string::npos);
  ASSERT_TRUE(kvtest::AwaitInFolder(root, [&] { return SentLines(Read("sent.log")).size() >= 2; }));
  EXPECT_EQ(
      SentLines(Read("sent.log")),
      (std::vector<std::string>{"fax|0221 4711|<pdf>",
                                "mail|--subject|Angebot Nr. 841|--attach|<pdf>|info@meier.de"}));
  EXPECT_EQ(Titles(PrintedPages()), (std::vector<std::string>{"Auftragsbest\xE4tigung Nr.: 840", "Angebot Nr.: 841"}));
  const std::vector<std::string> faxPages = kvtest::PdfPages(root + "/sent-fax.pdf", true);
  ASSERT_FALSE(faxPages.empty());
  EXPECT_THAT(kvtest::PdfPageLines(faxPages[0]), Contains(::testing::HasSubstr("0221 4711@@NR 0221 4711")));
  EXPECT_FALSE(kvtest::PdfPages(root + "/sent-mail.pdf", true).empty());
}

// Whether a line of the page holds the text.
bool Shows(const std::vector<std::string>& page, const std::string& text) {
  for (const std::string& line : page)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// The pages whose lines hold the title, in the order printed.
std::vector<std::vector<std::string>> PagesWith(const std::vector<std::vector<std::string>>& pages,
                                                const std::string& title) {
  std::vector<std::vector<std::string>> found;
  for (const auto& page : pages)
    if (Shows(page, title)) found.push_back(page);
  return found;
}

// A document printed and what one of its pages must and must not show.
struct Expected {
  std::string title;
  std::vector<std::string> shown;
  std::vector<std::string> notShown;
};

void ExpectPages(const std::vector<std::vector<std::string>>& pages, const std::vector<Expected>& table) {
  for (const Expected& e : table) {
    SCOPED_TRACE(e.title);
    const std::vector<std::string> page = PageWith(pages, e.title);
    ASSERT_FALSE(page.empty()) << "no page titled " << e.title;
    std::string lines;
    for (const std::string& line : page) lines += line + "\n";
    for (const std::string& text : e.shown) EXPECT_TRUE(Shows(page, text)) << text << "\n" << lines;
    for (const std::string& text : e.notShown) EXPECT_FALSE(Shows(page, text)) << text << "\n" << lines;
  }
}

// Invoices: a foreign currency at rate 2 prints its totals divided by it and one VAT rate
// only; the credit note's signs, title and VAT identification on a domestic postcode; the
// booking number before the number; the prepayment title; discounts 10, 5 and 2 over two
// lines, 2.567 cut to one decimal, gross prices with the line's rate; a third VAT rate prints
// its own net and VAT lines.
TEST_P(DocumentPrint, InvoicesPrintTheirTotalsTitlesAndLines) {
  SKIP_WITHOUT_CUPS();
  SetLetters({18});
  const std::string totals =
      ", FA_D_MWST1, FA_D_MWST2, FA_D_MWST3, FA_D_MWSTBETRAG1, FA_D_MWSTBETRAG2, FA_D_MWSTBETRAG3, FA_D_IDENTNR";
  AddDocument(850, 3, totals + ", FA_D_BUCHUNGSNUMMER", ", 19, 7, 0, 38, 0, 0, 'DE111', 0");
  Db().ExecSql("UPDATE FA_DATEI SET FA_D_WAEHRUNGSKURS = 2, FA_D_BRUTTOSUMME = 200, FA_D_SUMME = 168 WHERE "
               "FA_D_NUMMER = 850");
  AddDocument(851, 12, totals + ", FA_D_BUCHUNGSNUMMER", ", 19, 7, 0, 19, 0, 0, 'DE222', 815");
  AddDocument(123, 3, totals + ", FA_D_BUCHUNGSNUMMER", ", 19, 7, 0, 19, 0, 0, '', 815");
  AddDocument(853, 3, totals + ", FA_D_STATUSVORGANG", ", 19, 7, 0, 19, 0, 0, '', 'wartet auf Vorkasse'");
  AddDocument(854, 3, totals, ", 19, 7, 0, 19, 0, 0, ''", false);
  AddPosition(854, 1, 3, 10, ", FA_D_POSMWST, FA_D_POSRABATT, FA_D_POSRABATT2, FA_D_POSRABATT3", ", 1, 10, 5, 2");
  AddPosition(854, 2, 1, 4, ", FA_D_POSMWST, FA_D_POSRABATT", ", 1, 2.567");
  AddDocument(855, 3, totals, ", 19, 7, 5, 19, 7, 5, ''", false);
  AddPosition(855, 1, 1, 100, ", FA_D_POSMWST", ", 1");
  AddPosition(855, 2, 1, 100, ", FA_D_POSMWST", ", 2");
  AddPosition(855, 3, 1, 100, ", FA_D_POSMWST", ", 3");
  const std::string gross = "set var fa_d_nummer 854\nclick fa_kartei___fa_b_lesen\nset var v_ausgabe Drucken\n"
                            "set var v_wahlbruttoausgabe Wahr\nraise fa_kartei___fa_ml_druck_vorgang Click\n";
  const kvtest::ProgramRun run =
      Run(PrintSteps(850) + PrintSteps(851) + PrintSteps(123) + PrintSteps(853) + gross + PrintSteps(855));
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  const auto pages = PrintedPages();
  ASSERT_EQ(pages.size(), 6u) << run.output;
  ExpectPages(pages, {
                         {"Rechnung Nr.: 850", {"Bruttobetrag EUR 100,00", "19,00 % Mwstbetrag 19,00"},
                          {"7,00 % Mwstbetrag", "DE111"}},
                         {"Gutschrift Nr.: 851", {"-119,00", "-100,00", "DE222"}, {"Vielen Dank"}},
                         {"Rechnung Nr.: 815/123", {"Vielen Dank f\xFCr Ihren Auftrag."}, {}},
                         {"Vorkasse-Rechnung Nr.: 853", {}, {}},
                         {"Rechnung Nr.: 854", {"11,90", "35,70", "10,0 5,0", "2,0", "2,5", "4,76"}, {"30,00"}},
                         {"Rechnung Nr.: 855",
                          {"19,00 % Mwstbetrag 19,00", "7,00 % Mwstbetrag 7,00", "5,00 % Mwstbetrag 5,00",
                           "Nettobetrag 100,00"},
                          {}},
                     });
}

// Three copies of an invoice: the clerk line first, then "1. Kopie" and "2. Kopie", all on
// the printer of the first print, chosen once; the representative's number on the first
// page of each, "Seite: 2" on the second page of a long document instead.
TEST_P(DocumentPrint, CopiesGoToTheFirstPrintsPrinterAndTheFirstPageCarriesTheRepresentative) {
  SKIP_WITHOUT_CUPS();
  SetLetters({35});
  SetCopies("PROTAB_ZAHL4", 3);
  AddDocument(860, 3, ", FA_D_VERTRETERNR", ", 7", false);
  for (int pos = 1; pos <= 60; ++pos) AddPosition(860, pos, 1, 2);
  const kvtest::ProgramRun run = Run(PrintSteps(860));
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(Count(run.output, "input Drucken"), 1) << run.output;
  const auto pages = PrintedPages();
  const auto printed = PagesWith(pages, "Rechnung Nr.: 860");
  // Each copy's pages: its first with the representative's number, then "Seite: 2" on.
  std::vector<std::vector<std::string>> firsts;
  int expectedPage = 0;
  for (const auto& page : printed) {
    if (Shows(page, "Vertreter-Nr.: 7")) {
      EXPECT_FALSE(Shows(page, "Seite:"));
      firsts.push_back(page);
      expectedPage = 2;
      continue;
    }
    EXPECT_TRUE(Shows(page, "Seite: " + std::to_string(expectedPage++)));
  }
  ASSERT_EQ(firsts.size(), 3u) << run.output;
  EXPECT_GT(printed.size(), 3u);
  EXPECT_FALSE(Shows(firsts[0], "Kopie"));
  EXPECT_TRUE(Shows(firsts[1], "1. Kopie"));
  EXPECT_TRUE(Shows(firsts[2], "2. Kopie"));
}

// Order confirmations: lines with weeks 12 and 14 print their own week under the delivery
// heading and no delivery line; equal weeks keep the order's delivery line; a fixed date wins;
// letter 56 prints the totals, with a third rate's line.
TEST_P(DocumentPrint, ConfirmationsPrintTheirWeeksAndTotals) {
  SKIP_WITHOUT_CUPS();
  SetLetters({56});
  const std::string week = ", FA_D_KW, FA_D_FIXTERMIN, FA_D_MWSTBETRAG1, FA_D_MWSTBETRAG2, FA_D_MWSTBETRAG3, "
                           "FA_D_MWST1, FA_D_MWST2, FA_D_MWST3";
  AddDocument(870, 1, week, ", 0, '', 19, 0, 0, 19, 7, 0", false);
  AddPosition(870, 1, 1, 10, ", FA_D_POSKW", ", 12");
  AddPosition(870, 2, 1, 10, ", FA_D_POSKW", ", 14");
  AddDocument(871, 1, week, ", 20, '', 19, 0, 0, 19, 7, 0", false);
  AddPosition(871, 1, 1, 10, ", FA_D_POSKW", ", 12");
  AddPosition(871, 2, 1, 10, ", FA_D_POSKW", ", 12");
  AddPosition(871, 3, 1, 10, ", FA_D_POSKW", ", 0");
  AddDocument(872, 1, week, ", 20, '24.12.2026', 19, 0, 0, 19, 7, 0", false);
  AddPosition(872, 1, 1, 10, ", FA_D_POSKW", ", 12");
  AddPosition(872, 2, 1, 10, ", FA_D_POSKW", ", 14");
  AddDocument(873, 1, week, ", 0, '', 19, 7, 5, 19, 7, 5");
  const kvtest::ProgramRun run = Run(PrintSteps(870) + PrintSteps(871) + PrintSteps(872) + PrintSteps(873));
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  const auto pages = PrintedPages();
  ExpectPages(pages, {
                         {"Auftragsbest\xE4tigung Nr.: 870",
                          {"ca. 12. KW", "ca. 14. KW", "Preis Lieferung", "Bruttobetrag EUR 119,00",
                           "19 % Mwstbetrag 19,00"},
                          {"Lieferung erfolgt"}},
                         {"Auftragsbest\xE4tigung Nr.: 871", {"Lieferung erfolgt ca. 20. KW abgehend"}, {"ca. 12. KW"}},
                         {"Auftragsbest\xE4tigung Nr.: 872", {"Lieferung erfolgt fix zum 24.12.2026", "ca. 14. KW"}, {}},
                         {"Auftragsbest\xE4tigung Nr.: 873", {"% Mwstbetrag 5,00", "% Mwstbetrag 7,00"}, {}},
                     });
}

// Quotations: letter 7 tells the week as weeks after the order is settled, a fixed date wins;
// the salutation prints on the first page; the languages' texts as they stand.
TEST_P(DocumentPrint, QuotationsPrintTheirDeliveryTimeAndLanguages) {
  SKIP_WITHOUT_CUPS();
  SetLetters({7});
  const std::string columns = ", FA_D_KW, FA_D_FIXTERMIN, FA_D_SPRACHE, FA_D_MWSTBETRAG1";
  AddDocument(880, 10, columns, ", 6, '', 'Deutsch', 19");
  AddDocument(881, 10, columns, ", 6, '', 'Englisch', 0");
  AddDocument(882, 10, columns, ", 0, '01.02.2027', 'Französisch', 0");
  AddDocument(883, 10, columns, ", 0, '', 'Niederlande', 0");
  const kvtest::ProgramRun run = Run(PrintSteps(880) + PrintSteps(881) + PrintSteps(882) + PrintSteps(883));
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  const auto pages = PrintedPages();
  ExpectPages(
      pages,
      {
          {"Angebot Nr.: 880",
           {"Lieferung erfolgt ca. 6 Wochen nach Auftragsklarheit.", "Sehr geehrte Damen und Herren,",
            "Preise in EUR/St\xFC"
            "ck oder angegebener Einheit, zzgl Mwst, vorbehaltlich unserer endg\xFCltigen Best\xE4tigung."},
           {}},
          {"Offer No: 881",
           {"Lieferung erfolgt ca. 6 Wochen nach Auftragsklarheit.", "best regards,", "Client code: 4711"},
           {}},
          {"Offre No.: 882",
           {"Lieferung erfolgt fix zum 01.02.2027", "nos salutions sin\xE0res.",
            "Toux les prix s'entendent en EUR/pc. ou unit\xE9 indiqu\xE9"
            "e \xE1 r\xE9serve de notre confirmation de commande."},
           {}},
          {"OFFERTE nr. 883", {"voorheboudend onze definitiefe bevesteging.", "met vriendelijke groeten."}, {}},
      });
}

// Delivery notes: English, positions marked "N" left out (also at the end), the replacement
// delivery with its pick-up note under letter 42, the packing list of form 2 under letter 58
// after its confirmation without totals, the full-service note, the delivering head text.
TEST_P(DocumentPrint, DeliveryNotesPrintTheirVariants) {
  SKIP_WITHOUT_CUPS();
  SetLetters({42, 58});
  AddDocument(890, 9, ", FA_D_SPRACHE", ", 'Englisch'");
  AddDocument(891, 9, ", FA_D_AUFTRAGVOM", ", 'Wir best\xE4tigen Ihnen die Ware'", false);
  AddPosition(891, 1, 1, 10);
  AddPosition(891, 2, 2, 10, ", FA_D_POSLIEFERSCHEIN", ", 'N'");
  AddPosition(891, 3, 3, 10);
  AddDocument(892, 9, ", FA_D_STATUSVORGANG", ", 'Ersatz'");
  AddDocument(893, 2, ", FA_D_MWSTBETRAG1", ", 19");
  AddDocument(894, 9, "", "", false);
  AddPosition(894, 1, 1, 10);
  AddPosition(894, 2, 2, 10, ", FA_D_POSLIEFERSCHEIN", ", 'N'");
  AddDocument(895, 20, "", "");
  const kvtest::ProgramRun run = Run(PrintSteps(890) + PrintSteps(891) + PrintSteps(892) + PrintSteps(893) +
                                     PrintSteps(894) + PrintSteps(895));
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  const auto pages = PrintedPages();
  EXPECT_EQ(Titles(pages), (std::vector<std::string>{"Delivery Note No: 890", "Lieferschein Nr.: 891",
                                                     "Ersatzlieferung Nr.: 892", "Abhollieferschein Nr.: 892",
                                                     "Auftragsbest\xE4tigung Nr.: 893", "Packzettel Nr.: 893",
                                                     "Lieferschein Nr.: 894", "Lieferschein Nr.: FS-895"}));
  ExpectPages(pages, {
                         {"Delivery Note No: 890", {"Client code 4711", "All goods remain our property"}, {}},
                         {"Lieferschein Nr.: 891", {"ART-1", "ART-3", "Wir liefern Ihnen die Ware"}, {"ART-2"}},
                         {"Lieferschein Nr.: 894", {"ART-1"}, {"ART-2"}},
                         {"Auftragsbest\xE4tigung Nr.: 893", {}, {"Bruttobetrag"}},
                     });
}

// The works order: asked first, then the running order's positions numbered without the one
// marked "N"; to the lists printer without a dialog; "Nein" prints nothing.
TEST_P(DocumentPrint, TheWorksOrderNumbersItsPositions) {
  SKIP_WITHOUT_CUPS();
  AddDocument(900, 1, "", "", false);
  Db().ExecSql("UPDATE FA_DATEI SET FA_D_FORMULARGRUPPE = 1 WHERE FA_D_NUMMER = 900");
  AddPosition(900, 1, 1, 10, ", FA_D_POSBEZEICHNUNG", ", 'Teil A'");
  AddPosition(900, 2, 2, 10, ", FA_D_POSBEZEICHNUNG, FA_D_POSLIEFERSCHEIN", ", 'Teil B', 'N'");
  AddPosition(900, 3, 3, 10, ", FA_D_POSBEZEICHNUNG", ", 'Teil C'");
  const std::string works = "set var fa_d_nummer 900\nclick fa_kartei___fa_b_lesen\nset var v_ausgabe Drucken\n";
  const kvtest::ProgramRun run =
      Run(works + "answer message Nein\nraise fa_kartei___fa_ml_werksauftrag1 Click\n" + works +
          "set var v_druckkanal_listen Roh\nraise fa_kartei___fa_ml_werksauftrag1 Click\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(Count(run.output, "M\xF6"
                              "chten Sie einen Montageauftrag vom den angezeigten Vorgang Nr. 900 ausdrucken ?"),
            2)
      << run.output;
  EXPECT_EQ(Count(run.output, "input Drucken"), 0) << run.output;
  const auto pages = PrintedPages();
  ASSERT_EQ(pages.size(), 1u) << run.output;
  EXPECT_TRUE(Shows(pages[0], "Auftrag Nr. 900"));
  EXPECT_TRUE(Shows(pages[0], "Position 1 1 Teil A"));
  EXPECT_TRUE(Shows(pages[0], "Position 2 3 Teil C"));
  EXPECT_FALSE(Shows(pages[0], "Teil B"));
  EXPECT_TRUE(Shows(pages[0], "Kundennummer 4711"));
}

// A job's attributes as the spool keeps them (its title among them).
std::string JobAttributes(const kvtest::PrivateCups& cups, int job) {
  return kvtest::ReadWholeFile(cups.Spool(job, 'c'));
}

// Fax and e-mail documents print once whatever the copies say and leave the recipient for the
// devices in the clipboard and the job's title (the delivery note under letter 69 the second
// address of the settings); the delivery note's lines in storage order with "_____", location
// and week; the neutral note opens the sender dialog prefilled and prints that sender framed.
TEST_P(DocumentPrint, SendingKindsPrintOnceAndTheNeutralNoteCarriesItsSender) {
  SKIP_WITHOUT_CUPS();
  InstallSendingDevices();
  SetLetters({16, 21, 63, 69});
  for (const char* copies : {"PROTAB_ZAHL3", "PROTAB_ZAHL5", "PROTAB_ZAHL6"}) SetCopies(copies, 3);
  const std::string channel = ", FA_D_BRIEFFAX, FA_D_TELEFAX, FA_D_EMAIL, FA_D_KW, FA_D_SPRACHE";
  AddDocument(910, 1, channel, ", 'eMail', '', 'info@meier.de', 0, 'Deutsch'");
  AddDocument(911, 9, channel, ", 'eMail', '', 'info@meier.de', 22, 'Deutsch'", false);
  AddPosition(911, 1, 4, 10, ", FA_D_POSSELEKTIONSKODE2", ", 'B-2'");
  AddPosition(911, 2, 5, 10, ", FA_D_POSSELEKTIONSKODE2", ", 'A-1'");
  AddDocument(912, 10, channel, ", 'Fax', '0221 1', '', 0, 'Deutsch'");
  AddDocument(913, 9, channel, ", 'Brief', '0221 2', '', 0, 'Deutsch'");
  const std::string clipboard = "dump prop definitionen___system clipboard\n";
  const std::string neutral = "set var fa_d_nummer 913\nclick fa_kartei___fa_b_lesen\nset var v_ausgabe Drucken\n"
                              "set var v_wahldialog1 Wahr\nraise fa_kartei___fa_ml_druck_vorgang Click\n"
                              "dump var v_abs_name\ndump var v_abs_strasse\ndump var v_abs_plz_ort\n"
                              "click gl_paket_fremdabsender___gl_fremdabsender_weiter\n";
  const kvtest::ProgramRun run = Run("set var v_lf_emailadresse lager@firma.de\nset var v_druckkanal_faxbogen Roh\n" +
                                     PrintSteps(910) + clipboard +
                                     PrintSteps(911) + clipboard + PrintSteps(912) + clipboard + neutral);
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  // The fax goes to the fax forms' printer without a dialog.
  EXPECT_EQ(Count(run.output, "input Drucken"), 3) << run.output;
  for (const char* clip : {"\xB5info@meier.de\xB5"
                           "Auftragsbest\xE4tigung Nr. 910",
                           "\xB5lager@firma.de\xB5Lieferschein Nr. 911", "0221 1"})
    EXPECT_NE(run.output.find(std::string("prop definitionen___system clipboard = ") + clip + "\n"), std::string::npos)
        << clip << run.output;
  EXPECT_NE(run.output.find("var v_abs_name = Meier KG\nvar v_abs_strasse = Ringstr. 5\nvar v_abs_plz_ort = 50667 K\xF6ln\n"),
            std::string::npos)
      << run.output;
  const auto pages = PrintedPages();
  EXPECT_EQ(Titles(pages), (std::vector<std::string>{"Auftragsbest\xE4tigung Nr.: 910", "Lieferschein Nr.: 911",
                                                     "Angebot Nr.: 912", "Lieferschein Nr.: 913",
                                                     "Lieferschein Nr.: 913", "Lieferschein Nr.: 913"}));
  EXPECT_NE(JobAttributes(cups, 1).find("info@meier.de"), std::string::npos);
  EXPECT_EQ(JobAttributes(cups, 1).find("\xC2\xB5info@meier.de"), std::string::npos);
  EXPECT_NE(JobAttributes(cups, 2).find("\xC2\xB5lager@firma.de"), std::string::npos);
  EXPECT_NE(JobAttributes(cups, 3).find("0221 1"), std::string::npos);
  const std::vector<std::string> note = PageWith(pages, "Lieferschein Nr.: 911");
  std::vector<std::string> lines;
  for (const std::string& line : note)
    if (line.find("ART-") != std::string::npos) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"_____ ART-2 A-1 22. KW", "_____ ART-1 B-2 22. KW"}));
  ExpectPages(pages, {{"Lieferschein Nr.: 913",
                       {"Meier KG", "Ringstr. 5", "50667 K\xF6ln", "Mit freundlichen Gr\xFC\xDF"
                                                                   "en"},
                       {"Ihre Kundennummer", "Die gelieferte Ware", "0221 2"}}});
}

// Bad input prints all the same, without an error box: pictures missing, empty or damaged,
// a customer-group code outside KUG1 to KUG5, a currency rate of 0 (read as 1), settings row 9
// missing; the works order of a customer without a record shows the telephone the card held.
// Only an unknown output word stops, with the report's error.
TEST_P(DocumentPrint, BadInputPrintsWithoutAnErrorBox) {
  SKIP_WITHOUT_CUPS();
  Write("DATEN/LEER.BMP", "");
  Write("DATEN/KUG2.BMP", "kein Bild");
  Write("DATEN/FAX.BMP", std::string("BM\x00\x01", 4));
  InstallSendingDevices();
  const std::string columns = ", FA_D_CODE2, FA_D_BRIEFFAX, FA_D_TELEFAX";
  AddDocument(930, 3, columns, ", 'KUG2', 'Brief', ''");
  Db().ExecSql("UPDATE FA_DATEI SET FA_D_WAEHRUNGSKURS = 0 WHERE FA_D_NUMMER = 930");
  AddDocument(931, 3, columns, ", 'KUG9', 'Brief', ''");
  AddDocument(932, 1, columns, ", '', 'Fax', '0221 3'");
  AddDocument(933, 9, columns, ", 'KUG2', 'Brief', ''");
  AddDocument(934, 1, "", "");
  Db().ExecSql("UPDATE FA_DATEI SET FA_D_FORMULARGRUPPE = 1, FA_D_KUNDENNUMMER = 999 WHERE FA_D_NUMMER = 934");
  const kvtest::ProgramRun run =
      Run(PrintSteps(930) + PrintSteps(931) + PrintSteps(932) + PrintSteps(933) +
          "set var fa_d_nummer 934\nclick fa_kartei___fa_b_lesen\nset var v_ausgabe Drucken\n"
          "set var ku_d_telefon 0221 555\nraise fa_kartei___fa_ml_werksauftrag1 Click\n"
          // An output word the report does not know: the report's own error, nothing printed.
          "set var fa_d_nummer 931\nclick fa_kartei___fa_b_lesen\nset var v_ausgabe Faxen\n"
          "raise fa_kartei___fa_ml_druck_vorgang Click\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(Count(run.output, "error:"), 1) << run.output;
  EXPECT_EQ(Count(run.output, "error: Befehl unbekannt"), 1) << run.output;
  const auto pages = PrintedPages();
  ExpectPages(pages, {{"Rechnung Nr.: 930", {"Bruttobetrag EUR 119,00"}, {}},
                      {"Rechnung Nr.: 931", {}, {}},
                      {"Auftragsbest\xE4tigung Nr.: 932", {}, {}},
                      {"Lieferschein Nr.: 933", {}, {}},
                      {"Auftrag Nr. 934", {"Telefon 0221 555"}, {}}});
}

// The letterhead and signature pictures the documents load print on their bands: the
// customer group's picture on the invoice and the delivery note, the blank letterhead and the
// clerk's signature on the order confirmation and the quotation; each job's pictures read back,
// the group's picture in the page's top right corner.
TEST_P(DocumentPrint, LetterheadAndSignaturePicturesPrintOnTheirBands) {
  SKIP_WITHOUT_CUPS();
  const auto bitmap = [](int width, int height, std::uint8_t gray) {
    const std::vector<std::uint8_t> bytes = vcltest::MakeBmp(width, height, gray, gray, gray);
    return std::string(bytes.begin(), bytes.end());
  };
  Write("DATEN/LEER.BMP", bitmap(3, 3, 255));
  Write("DATEN/KUG1.BMP", bitmap(30, 10, 0));
  Write("DATEN/SIGN-2.BMP", bitmap(20, 10, 64));
  const std::string columns = ", FA_D_CODE2, FA_D_BRIEFFAX";
  AddDocument(960, 3, columns, ", 'KUG1', 'Brief'");
  AddDocument(961, 1, columns, ", '', 'Brief'");
  AddDocument(962, 10, columns, ", '', 'Brief'");
  AddDocument(963, 9, columns, ", 'KUG1', 'Brief'");
  const kvtest::ProgramRun run = Run(PrintSteps(960) + PrintSteps(961) + PrintSteps(962) + PrintSteps(963));
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  const std::vector<fs::path> jobs = cups.JobDocuments();
  ASSERT_EQ(jobs.size(), 4u) << run.output;
  const std::vector<kvtest::PdfImage> group{{1, 30, 10}}, signed_{{1, 3, 3}, {1, 20, 10}};
  const std::vector<std::vector<kvtest::PdfImage>> expected{group, signed_, signed_, group};
  for (std::size_t j = 0; j < jobs.size(); ++j) EXPECT_EQ(kvtest::PdfImages(jobs[j]), expected[j]) << jobs[j];
  const kvtest::RgbImage page = kvtest::PdfPageImage(jobs[0], 1, 40);
  ASSERT_GT(page.width, 0);
  int dark = 0;
  for (int y = 0; y < page.height * 7 / 100; ++y)
    for (int x = page.width * 6 / 10; x < page.width; ++x) dark += page.Dark(x, y) ? 1 : 0;
  EXPECT_GT(dark, 100);
}

// Page 1 of each form as a picture: an A4 page with the address block on the left and the
// date block on the right of the letterhead, the title below them and the positions below
// that; nothing drawn in the page's lower third of a short document but the foot.
TEST_P(DocumentPrint, PageOneOfEachFormHasItsLayout) {
  SKIP_WITHOUT_CUPS();
  AddDocument(940, 3, "", "");
  AddDocument(941, 1, "", "");
  AddDocument(942, 10, "", "");
  AddDocument(943, 9, "", "");
  AddDocument(944, 1, "", "");
  Db().ExecSql("UPDATE FA_DATEI SET FA_D_FORMULARGRUPPE = 1 WHERE FA_D_NUMMER = 944");
  const kvtest::ProgramRun run =
      Run(PrintSteps(940) + PrintSteps(941) + PrintSteps(942) + PrintSteps(943) +
          "set var fa_d_nummer 944\nclick fa_kartei___fa_b_lesen\nset var v_ausgabe Drucken\n"
          "raise fa_kartei___fa_ml_werksauftrag1 Click\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  const std::vector<fs::path> jobs = cups.JobDocuments();
  ASSERT_EQ(jobs.size(), 5u) << run.output;
  // Ink in a part of the page, given in fractions of its width and height.
  const auto ink = [](const kvtest::RgbImage& image, double x0, double x1, double y0, double y1) {
    int dark = 0;
    for (int y = static_cast<int>(y0 * image.height); y < static_cast<int>(y1 * image.height); ++y)
      for (int x = static_cast<int>(x0 * image.width); x < static_cast<int>(x1 * image.width); ++x)
        dark += image.Dark(x, y) ? 1 : 0;
    return dark;
  };
  for (std::size_t j = 0; j < jobs.size(); ++j) {
    const fs::path& job = jobs[j];
    SCOPED_TRACE(job.string());
    const kvtest::RgbImage page = kvtest::PdfPageImage(job, 1, 40);
    // The works order's letterhead is shorter: its positions begin higher up.
    const double positions = j + 1 == jobs.size() ? 0.245 : 0.30;
    ASSERT_GT(page.width, 0);
    EXPECT_NEAR(static_cast<double>(page.width) / page.height, 210.0 / 297.0, 0.01);
    EXPECT_GT(ink(page, 0.0, 0.5, 0.08, 0.22), 0) << "address block";
    EXPECT_GT(ink(page, 0.55, 1.0, 0.08, 0.16), 0) << "date block";
    EXPECT_GT(ink(page, 0.0, 0.5, 0.20, 0.245), 0) << "title";
    EXPECT_GT(ink(page, 0.0, 1.0, positions, 0.40), 0) << "positions";
    EXPECT_EQ(ink(page, 0.0, 1.0, 0.62, 0.95), 0) << "empty lower third";
  }
}

// Descriptions of several lines print one below the other, the line's band growing to hold
// them; page breaks keep the foot line on every page below the last line of the page.
TEST_P(DocumentPrint, DescriptionsOfManyLinesGrowTheirLineAndKeepTheFoot) {
  SKIP_WITHOUT_CUPS();
  Db().ExecSql("UPDATE PROTAB SET PROTAB_TEXT9 = 'Bank: Sparkasse' WHERE PROTAB_NUMMER = 3");
  AddDocument(950, 3, "", "", false);
  const std::string newline = std::string(GetParam()) == "firebird" ? " || ascii_char(13) || ascii_char(10) || "
                                                                     : " || char(13) || char(10) || ";
  for (int pos = 1; pos <= 20; ++pos)
    AddPosition(950, pos, 1, 2, ", FA_D_POSBEZEICHNUNG",
                ", 'Teil " + std::to_string(pos) + "'" + newline + "'zweite Zeile'" + newline + "'dritte Zeile " +
                    std::to_string(pos) + "'");
  const kvtest::ProgramRun run = Run(PrintSteps(950));
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  const auto pages = PrintedPages();
  ASSERT_GE(pages.size(), 2u) << run.output;
  std::vector<std::string> descriptions;
  for (const auto& page : pages) {
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(page.back(), "Bank: Sparkasse");
    for (const std::string& line : page)
      if (line.find("Zeile") != std::string::npos || line.find("Teil ") != std::string::npos)
        descriptions.push_back(line);
  }
  ASSERT_EQ(descriptions.size(), 60u);
  EXPECT_TRUE(descriptions[0].find("Teil 1") != std::string::npos) << descriptions[0];
  EXPECT_EQ(descriptions[1], "zweite Zeile");
  EXPECT_EQ(descriptions[2], "dritte Zeile 1");
  EXPECT_TRUE(descriptions[57].find("Teil 20") != std::string::npos) << descriptions[57];
  EXPECT_EQ(descriptions[59], "dritte Zeile 20");
}

// The representative's number on the first page stands in the page number's place, below the
// customer-number line; under letter 34 at the clerk line's height above it, the clerk line of
// the first print empty.
TEST_P(DocumentPrint, TheRepresentativesNumberTakesTheClerkLinesPlaceUnderLetter34) {
  SKIP_WITHOUT_CUPS();
  const auto lineOf = [](const std::vector<std::string>& page, const std::string& text) {
    for (std::size_t i = 0; i < page.size(); ++i)
      if (page[i].find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
  };
  SetLetters({35});
  AddDocument(960, 10, ", FA_D_VERTRETERNR", ", 7");
  AddDocument(961, 10, ", FA_D_VERTRETERNR", ", 7");
  kvtest::ProgramRun run = Run(PrintSteps(960));
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  SetLetters({34, 35});
  run = Run(PrintSteps(961));
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  const auto pages = PrintedPages();
  const std::vector<std::string> plain = PageWith(pages, "Angebot Nr.: 960");
  const std::vector<std::string> moved = PageWith(pages, "Angebot Nr.: 961");
  ASSERT_FALSE(plain.empty());
  ASSERT_FALSE(moved.empty());
  EXPECT_GT(lineOf(plain, "Vertreter-Nr.: 7"), lineOf(plain, "Ihre Kundennummer: 4711"));
  EXPECT_GE(lineOf(moved, "Vertreter-Nr.: 7"), 0);
  EXPECT_LT(lineOf(moved, "Vertreter-Nr.: 7"), lineOf(moved, "Ihre Kundennummer: 4711"));
}

// What a form changes on the card's document stays its own: the invoice of form 4 drops the
// attention line under letter 20, its delivery note keeps it. Letter 60 addresses a
// confirmation to the shipping address the print choice asks for, the ordering customer in the
// shipping line whatever the language.
TEST_P(DocumentPrint, AFormsChangesStayItsOwnAndTheConfirmationGoesToTheShippingAddress) {
  SKIP_WITHOUT_CUPS();
  SetLetters({20, 60});
  AddDocument(970, 4, ", FA_D_ZUHAENDEN", ", 'Herrn Schulz'");
  const std::string shipping = ", FA_D_SPRACHE, FA_D_VERSANDNAME, FA_D_VERSANDSTRASSE, FA_D_VERSANDPLZ, FA_D_VERSANDORT";
  AddDocument(971, 1, shipping, ", 'Englisch', 'Lager S\xFC" "d', 'Hof 2', '1010', 'Wien'");
  const kvtest::ProgramRun run =
      Run(PrintSteps(970) +
          "set var fa_d_nummer 971\nclick fa_kartei___fa_b_lesen\nset var v_ausgabe Drucken\n"
          "set var v_wahldialog1 Wahr\nraise fa_kartei___fa_ml_druck_vorgang Click\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  const auto pages = PrintedPages();
  ExpectPages(pages, {{"Rechnung Nr.: 970", {}, {"Herrn Schulz"}},
                      {"Lieferschein Nr.: 970", {"Herrn Schulz"}, {}},
                      {"Order Confirmation No: 971", {"Lager S\xFC" "d", "Hof 2", "4711: Meier KG , Ringstr. 5, 50667 K\xF6ln"},
                       {"Delivery to"}}});
}

// A position's amounts round as every amount does, halves of a cent away from nothing as the
// run-time rounds them; above 21,000,000 they are cut to their text's two decimals instead;
// a discount is cut to one decimal; a zero price prints neither price nor discount.
TEST_P(DocumentPrint, PositionAmountsRoundAndAreCutAboveTwentyOneMillion) {
  SKIP_WITHOUT_CUPS();
  AddDocument(860, 3, "", "", false);
  Db().ExecSql("INSERT INTO FA_POS (FA_D_POSSCHLUESSEL, FA_D_POSAUFTRAGSNUMMER, FA_D_POSNUMMER, FA_D_POSARTIKELNUMMER, "
               "FA_D_POSSTUECKZAHL, FA_D_POSPREIS, FA_D_POSSUMME, FA_D_POSMWST) "
               "VALUES ('860/1Z', 860, 1, 'ART-1', 1, 25000000.557, 25000000.557, 1)");
  AddPosition(860, 2, 2, 0.125, ", FA_D_POSMWST, FA_D_POSRABATT", ", 1, 3.75");
  AddPosition(860, 3, 4, 0, ", FA_D_POSMWST, FA_D_POSRABATT", ", 1, 10");
  AddPosition(860, 4, 1, -2.345, ", FA_D_POSMWST", ", 1");
  const kvtest::ProgramRun run = Run(PrintSteps(860));
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  const auto pages = PrintedPages();
  ASSERT_EQ(pages.size(), 1u) << run.output;
  ExpectPages(pages, {{"Rechnung Nr.: 860",
                       {"1 ART-1 25000000,55 Rabatt 25000000,55", "2 ART-2 0,13 3,7 0,25", "4 ART-3",
                        "1 ART-4 -2,35 -2,35"},
                       {"25000000,56", "0,12", "10,0"}}});
}

INSTANTIATE_TEST_SUITE_P(Drivers, DocumentPrint, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
