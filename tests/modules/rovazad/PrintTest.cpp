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

  // A stored document of two positions; columns and values after the common ones.
  void AddDocument(int number, int kind, const std::string& columns, const std::string& values) {
    Db().ExecSql(
        "INSERT INTO FA_DATEI (FA_D_NUMMER, FA_D_FORMULARNR, FA_D_FORMULARGRUPPE, FA_D_DATUM, FA_D_KUNDENNUMMER, "
        "FA_D_NAME, FA_D_STRASSE, FA_D_PLZ, FA_D_ORT, FA_D_SUMME, FA_D_BRUTTOSUMME, FA_D_SKONTOBRUTTO, "
        "FA_D_WAEHRUNG, FA_D_WAEHRUNGSKURS, FA_D_AUSDRUCKSTATUS, FA_D_MAXPOSITIONEN" +
        columns + ") VALUES (" + std::to_string(number) + ", " + std::to_string(kind) + ", " +
        (kind == 10 ? "4" : "2") +
        ", '03.12.2026', 4711, 'Meier KG', 'Ringstr. 5', '50667', 'Köln', 100, 119, 2.38, 'EUR', 1, 'J', 2" + values +
        ")");
    for (int pos : {1, 2})
      Db().ExecSql(
          "INSERT INTO FA_POS (FA_D_POSSCHLUESSEL, FA_D_POSAUFTRAGSNUMMER, FA_D_POSNUMMER, "
          "FA_D_POSARTIKELNUMMER, FA_D_POSSTUECKZAHL, FA_D_POSPREIS, FA_D_POSSUMME) VALUES (?, ?, ?, ?, ?, ?, ?)",
          {db::Value::Text(std::to_string(number) + "/" + std::to_string(pos) + "Z"), db::Value::Int(number),
           db::Value::Int(pos), db::Value::Text("ART-" + std::to_string(pos)), db::Value::Float(pos * 5),
           db::Value::Float(10), db::Value::Float(pos * 50)});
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
  EXPECT_EQ(Titles(PrintedPages()),
            (std::vector<std::string>{"Rechnung Nr.: 820", "Lieferschein Nr.: 820", "Auftragsbest\xE4tigung Nr.: 821",
                                      "Lieferschein Nr.: 821", "Angebot Nr.: 822", "Musterlieferschein Nr.: 823",
                                      "Abhollieferschein Nr.: 823"}));
  for (int number : {820, 821, 822, 823}) EXPECT_EQ(Status(number), "N") << number;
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

INSTANTIATE_TEST_SUITE_P(Drivers, DocumentPrint, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
