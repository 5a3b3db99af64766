// The order program's letters on paper and to the fax device: tov on a scratch installation
// (SQLite and the Firebird test server) with a cupsd of the test's own, whose spool keeps
// every job's PDF; the card reads a stored invoice and prints its dunning letter on the shared
// letter form, and the PDFs are read back. The fax device's program records its arguments and
// keeps the PDF it was given.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/AwaitFile.h"
#include "support/CapturedImage.h"
#include "support/CardProgram.h"
#include "support/PdfTools.h"
#include "support/PrivateCups.h"
#include "support/ProgramRun.h"

namespace letterprint {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A picture file of one white pixel, 24 bits.
std::string OnePixelBitmap() {
  std::string bmp("BM", 2);
  const auto le32 = [&](unsigned v) {
    for (int i = 0; i < 4; ++i) bmp.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  const auto le16 = [&](unsigned v) {
    bmp.push_back(static_cast<char>(v & 0xFF));
    bmp.push_back(static_cast<char>(v >> 8));
  };
  le32(58), le32(0), le32(54), le32(40), le32(1), le32(1), le16(1), le16(24), le32(0), le32(4), le32(2835),
      le32(2835), le32(0), le32(0);
  bmp += std::string("\xFF\xFF\xFF\x00", 4);
  return bmp;
}

class LetterPrint : public kvtest::CardProgram {
protected:
  void SetUp() override {
    if (!SetUpCardProgram("kvbrief-", KV_ROVAZAD_JET, "Rovazad.JET")) return;
    CreateTables({"PLZ_DATEI", "KASSEN_DATEI"});
    Write("DATEN/FA-ZAL-D.TAB", "30 Tage netto\r\n");
    Write("DATEN/FA-VER-D.TAB", "frei Haus\r\n");
    AddProtab(3, "PROTAB_HAUPTZAEHLER, PROTAB_ZAHL1, PROTAB_ZAHL2, PROTAB_EINSTELLUNGEN, PROTAB_ZAHL7",
              {db::Value::Int(815), db::Value::Float(19), db::Value::Float(7), db::Value::Text(std::string(69, 'N')),
               db::Value::Float(12)});
    AddProtab(12, "PROTAB_MEMO2", {db::Value::Text("leider ist Ihre Zahlung noch nicht eingegangen.")});
    // The pictures of the letterhead and the logged-in user's signature (user 2).
    for (const char* picture : {"DATEN/LEER.BMP", "DATEN/FAX.BMP", "DATEN/SIGN-2.BMP"}) Write(picture, OnePixelBitmap());
    Write("send.sh", "#!/bin/sh\nkind=\"$1\"; shift\nline=\"$kind\"\n"
                     "for a in \"$@\"; do line=\"$line|$a\"; case \"$a\" in *.pdf) pdf=\"$a\";; esac; done\n"
                     "cp \"$pdf\" \"" + root + "/sent-$kind.pdf\"\nprintf '%s\\n' \"$line\" >> \"" + root +
                         "/sent.log\"\n");
    fs::permissions(root + "/send.sh", fs::perms::owner_all);
    Write("kvwin32.cfg", "[PRINTERS]\nFaxGeraet=@FAX\nMailGeraet=@MAIL\n[PROGRAMS]\nFAX=" + root +
                             "/send.sh fax\nMAILTO=" + root + "/send.sh mail\n");
    Write("TOV.INI", Settings("WAEHRUNG=EUR\r\nFAXDEVICE=FaxGeraet\r\nEMAILDEVICE=MailGeraet\r\nFAXVORSPANN=@@NR\r\n"
                              "FAXNACHSPANN=##\r\n"));
    // Signatures on faxes only, in the workstation's own settings file.
    Write("LOKAL/TOV.INI", "[lokal]\r\nnur_fax_sign=wahr\r\n");
    printing = cups.Start();
  }

  // A second dunning letter to Meier KG of the channel given, its fax number 0221 4711.
  void AddInvoice(int number, const char* channel) {
    Db().ExecSql("INSERT INTO FA_DATEI (FA_D_NUMMER, FA_D_FORMULARTYP, FA_D_FORMULARNR, FA_D_FORMULARGRUPPE, "
                 "FA_D_DATUM, FA_D_MAHNDATUM, FA_D_KUNDENNUMMER, FA_D_NAME, FA_D_STRASSE, FA_D_PLZ, FA_D_ORT, "
                 "FA_D_SPRACHE, FA_D_SUMME, FA_D_BRUTTOSUMME, FA_D_WAEHRUNG, FA_D_WAEHRUNGSKURS, FA_D_BRIEFFAX, "
                 "FA_D_TELEFAX) VALUES (?, '2.Mahnung', 7, 2, '03.12.2026', '10.12.2026', 4711, 'Meier KG', "
                 "'Ringstr. 5', '50667', 'K\xF6ln', 'Deutsch', 100, 119, 'EUR', 1, ?, '0221 4711')",
                 {db::Value::Int(number), db::Value::Text(channel)});
  }

  static std::string Letter(int number) {
    return "set var fa_d_nummer " + std::to_string(number) + "\nclick fa_kartei___fa_b_lesen\ncall fa_druckmahnung\n";
  }

  kvtest::ProgramRun Run(const std::string& steps) { return RunInstalled(LoginAndPress("hm_b_auftragswesen") + steps); }

  std::vector<std::vector<std::string>> PrintedPages() const {
    std::vector<std::vector<std::string>> pages;
    for (const fs::path& job : cups.JobDocuments())
      for (const std::string& page : kvtest::PdfPages(job, true)) pages.push_back(kvtest::PdfPageLines(page));
    return pages;
  }

  kvtest::PrivateCups cups;
  bool printing = false;
};

bool Shows(const std::vector<std::string>& page, const std::string& text) {
  for (const std::string& line : page)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// Twelve copies asked print nine: the first with the writer's name and telephone, then "1.
// Kopie" to "8. Kopie", the dialog once. The fax letter's paper prints show the number alone;
// after the yes its one print goes to the fax device with the number inside lead-in and
// lead-out, and the device's program gets the number from the clipboard.
TEST_P(LetterPrint, CopiesOnPaperThenTheFaxWithTheFramedNumber) {
  if (!printing) GTEST_SKIP() << "no private cupsd (cups-daemon)";
  AddInvoice(890, "Brief");
  AddInvoice(891, "Fax");
  const kvtest::ProgramRun run =
      Run("set var v_ausgabe Drucken\n" + Letter(890) + "answer message Ja\n" + Letter(891));
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_NE(run.output.find("M\xF6" "chten Sie den eben ausgedruckten Vorgang nun per Computer-Fax versenden ? -> Ja"),
            std::string::npos)
      << run.output;
  // The print dialog once per letter, the copies on its printer.
  std::size_t dialogs = 0;
  for (std::size_t at = 0; (at = run.output.find("input Drucken", at)) != std::string::npos; ++at) ++dialogs;
  EXPECT_EQ(dialogs, 2u) << run.output;
  // The paper letter asks no sending question: one question in the whole run.
  EXPECT_EQ(run.output.find("versenden ?"), run.output.rfind("versenden ?"));
  const auto pages = PrintedPages();
  ASSERT_EQ(pages.size(), 18u) << run.output;
  for (std::size_t letter = 0; letter < 2; ++letter)
    for (std::size_t print = 0; print < 9; ++print) {
      const auto& page = pages[letter * 9 + print];
      SCOPED_TRACE(std::to_string(letter) + "/" + std::to_string(print));
      EXPECT_TRUE(Shows(page, "2. Mahnung"));
      EXPECT_TRUE(Shows(page, "Zahlungsziel bis zum 17.12.2026"));
      EXPECT_TRUE(Shows(page, "leider ist Ihre Zahlung noch nicht eingegangen."));
      EXPECT_TRUE(Shows(page, "0221 4711"));
      EXPECT_FALSE(Shows(page, "@@NR"));
      if (print == 0)
        EXPECT_FALSE(Shows(page, "Kopie"));
      else
        EXPECT_TRUE(Shows(page, std::to_string(print) + ". Kopie"));
    }
  ASSERT_TRUE(kvtest::AwaitInFolder(root, [&] { return fs::exists(root + "/sent.log"); }));
  EXPECT_THAT(Read("sent.log"), HasSubstr("fax|0221 4711|"));
  ASSERT_TRUE(kvtest::AwaitInFolder(root, [&] { return fs::exists(root + "/sent-fax.pdf"); }));
  const std::vector<std::string> fax = kvtest::PdfPages(root + "/sent-fax.pdf", true);
  ASSERT_EQ(fax.size(), 1u);
  const std::vector<std::string> faxLines = kvtest::PdfPageLines(fax[0]);
  EXPECT_TRUE(Shows(faxLines, "0221 4711@@NR 0221 4711##"));
  EXPECT_FALSE(Shows(faxLines, "Kopie"));
}

// The local setting puts the signature on faxes only: the paper letter's picture is blank
// again, the fax's the writer's signature (shown while each previews). An e-mail letter without
// an e-mail device asks nothing after its print; the clipboard holds address and subject.
TEST_P(LetterPrint, TheSignatureGoesOnFaxesOnly) {
  AddInvoice(890, "Brief");
  AddInvoice(891, "Fax");
  Db().ExecSql("UPDATE PROTAB SET PROTAB_ZAHL7 = 1 WHERE PROTAB_NUMMER = 3");
  AddInvoice(893, "eMail");
  Db().ExecSql("UPDATE FA_DATEI SET FA_D_EMAIL = 'info@meier.de' WHERE FA_D_NUMMER = 893");
  const std::string picture = "dump prop gl_briefdruck___unterschrift_grafik Order\nclick PreviewForm___SBDone\n";
  // The e-mail letter without an e-mail device: its paper print, no question.
  const std::string mail = "set var fa_d_nummer 893\nclick fa_kartei___fa_b_lesen\nset var v_emaildevice\n"
                           "set var fa_d_brieffax eMail\ncall fa_druckmahnung\nclick PreviewForm___SBDone\n"
                           "dump prop System Clipboard\n";
  const kvtest::ProgramRun run = Run("set var v_ausgabe Vorschau\n" + Letter(890) + picture +
                                     "answer message Abbrechen\n" + Letter(891) + picture + mail);
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  const std::size_t paper = run.output.find("unterschrift_grafik Order = ");
  const std::size_t fax = run.output.find("unterschrift_grafik Order = ", paper + 1);
  ASSERT_NE(fax, std::string::npos) << run.output;
  const auto file = [&](std::size_t at) {
    const std::size_t end = run.output.find('\n', at);
    const std::string line = run.output.substr(at, end - at);
    return line.substr(line.find_last_of("/\\") + 1);
  };
  EXPECT_EQ(file(paper), "LEER.BMP") << run.output;
  EXPECT_EQ(file(fax), "SIGN-2.BMP") << run.output;
  EXPECT_EQ(run.output.find("per eMail versenden"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("prop System Clipboard = \xB5info@meier.de\xB5Mahnung Nr. 893"), std::string::npos)
      << run.output;
}

// A short message: 25 copies asked print 20 on paper; as a fax it prints once and goes to the
// fax device with the framed number, as an e-mail once and to the mail device with the
// address; the editor as a picture.
TEST_P(LetterPrint, AShortMessageOnPaperByFaxAndByEMail) {
  if (!printing) GTEST_SKIP() << "no private cupsd (cups-daemon)";
  const std::string editor = dir + "/kurznachricht.png";
  const kvtest::ProgramRun run = Run(
      "set var v_ausgabe Drucken\nset var v_kunde Muster GmbH\norder system Lade GL_Kurznachricht_Eingeben\n"
      "order system Lade GL_Kurznachricht_Drucken\nset var v_alpha1 Sehr geehrter Herr Meier,\n"
      "set var v_alpha5 0221 4711\nset var pr_alpha_lang1 info@meier.de\ncall gl_kurznachricht\n"
      "capture gl_kurznachricht_eingeben " + editor + "\n"
      "set var v_druckanzahl 25\nclick gl_kurznachricht_eingeben___gl_b_kn_drucken\n"
      "select gl_kurznachricht_eingeben___kn_rg_brief_fax 1\nanswer message Ja\n"
      "click gl_kurznachricht_eingeben___gl_b_kn_drucken\n"
      "select gl_kurznachricht_eingeben___kn_rg_brief_fax 2\nraise gl_kurznachricht_eingeben___kn_rg_brief_fax Click\n"
      "answer message Ja\nclick gl_kurznachricht_eingeben___gl_b_kn_drucken\n"
      "click gl_kurznachricht_eingeben___gl_b_kurznachricht_schliessen\n"
      "order system L\xF6sche GL_Kurznachricht_Eingeben\norder system L\xF6sche GL_Kurznachricht_Drucken\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_NE(run.output.find("Kurznachricht nun per Computer-Fax versenden ? -> Ja"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Kurznachricht nun per eMail versenden ? -> Ja"), std::string::npos) << run.output;
  const auto pages = PrintedPages();
  ASSERT_EQ(pages.size(), 22u) << run.output;
  for (std::size_t print = 0; print < pages.size(); ++print) {
    SCOPED_TRACE(print);
    EXPECT_TRUE(Shows(pages[print], "Sehr geehrter Herr Meier,"));
    EXPECT_TRUE(Shows(pages[print], "Muster GmbH"));
    const std::size_t copy = print < 20 ? print : 0;
    if (copy == 0)
      EXPECT_FALSE(Shows(pages[print], "Kopie"));
    else
      EXPECT_TRUE(Shows(pages[print], std::to_string(copy) + ". Kopie"));
  }
  ASSERT_TRUE(kvtest::AwaitInFolder(root, [&] { return fs::exists(root + "/sent-mail.pdf"); }));
  ASSERT_TRUE(kvtest::AwaitInFolder(root, [&] { return fs::exists(root + "/sent-fax.pdf"); }));
  const std::string sent = Read("sent.log");
  EXPECT_THAT(sent, HasSubstr("fax|0221 4711|"));
  EXPECT_THAT(sent, HasSubstr("|info@meier.de"));
  // One fax and one e-mail: the e-mail's paper print does not go to the fax device again.
  EXPECT_EQ(std::count(sent.begin(), sent.end(), '\n'), 2) << sent;
  const std::vector<std::string> fax = kvtest::PdfPages(root + "/sent-fax.pdf", true);
  ASSERT_EQ(fax.size(), 1u);
  EXPECT_TRUE(Shows(kvtest::PdfPageLines(fax[0]), "0221 4711@@NR 0221 4711##"));
  kvtest::CapturedImage image(editor);
  EXPECT_GE(image.Width(), 600);
  EXPECT_GE(image.Height(), 500);
}

// A body of 500 lines, one of them over 255 characters with tabs, in the letter's row.
std::string LongBody() {
  std::string body;
  for (int line = 1; line <= 500; ++line)
    body += line == 250 ? "Lang\t" + std::string(300, 'x') + "\r\n" : "Zeile " + std::to_string(line) + "\r\n";
  return body;
}

// A long body starts on the first page; an empty body prints the letter's lines alone.
TEST_P(LetterPrint, LongAndEmptyBodiesPrint) {
  if (!printing) GTEST_SKIP() << "no private cupsd (cups-daemon)";
  Db().ExecSql("UPDATE PROTAB SET PROTAB_MEMO2 = ? WHERE PROTAB_NUMMER = 12", {db::Value::Text(LongBody())});
  Db().ExecSql("UPDATE PROTAB SET PROTAB_ZAHL7 = 1 WHERE PROTAB_NUMMER = 3");
  AddInvoice(890, "Brief");
  const kvtest::ProgramRun first = Run("set var v_ausgabe Drucken\n" + Letter(890));
  ASSERT_EQ(first.status, 0) << first.errors << first.output;
  const auto pages = PrintedPages();
  ASSERT_GE(pages.size(), 1u);
  EXPECT_TRUE(Shows(pages.front(), "Zeile 1"));
  Db().ExecSql("UPDATE PROTAB SET PROTAB_MEMO2 = '' WHERE PROTAB_NUMMER = 12");
  const kvtest::ProgramRun second = Run("set var v_ausgabe Drucken\n" + Letter(890));
  ASSERT_EQ(second.status, 0) << second.errors << second.output;
  const auto all = PrintedPages();
  ASSERT_EQ(all.size(), pages.size() + 1);
  EXPECT_TRUE(Shows(all.back(), "Zahlungsziel bis zum 17.12.2026"));
  EXPECT_FALSE(Shows(all.back(), "Zeile"));
}

// A body longer than a page goes on on the next pages: every line on paper once, in order.
TEST_P(LetterPrint, ABodyLongerThanAPageGoesOnOnTheNextPage) {
  if (!printing) GTEST_SKIP() << "no private cupsd (cups-daemon)";
  Db().ExecSql("UPDATE PROTAB SET PROTAB_MEMO2 = ? WHERE PROTAB_NUMMER = 12", {db::Value::Text(LongBody())});
  Db().ExecSql("UPDATE PROTAB SET PROTAB_ZAHL7 = 1 WHERE PROTAB_NUMMER = 3");
  AddInvoice(890, "Brief");
  const kvtest::ProgramRun run = Run("set var v_ausgabe Drucken\n" + Letter(890));
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  const auto pages = PrintedPages();
  ASSERT_GE(pages.size(), 2u);
  std::vector<int> numbers;
  for (const auto& page : pages)
    for (const std::string& line : page)
      if (line.rfind("Zeile ", 0) == 0) numbers.push_back(std::stoi(line.substr(6)));
  ASSERT_EQ(numbers.size(), 499u);
  EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
  EXPECT_EQ(numbers.back(), 500);
  EXPECT_TRUE(Shows(pages.back(), "Zeile 500"));
}

// A letter printer that is a sending device of the printer table takes all nine prints: the
// copies stay on the first print's device instead of going to the queue its name reads back as.
TEST_P(LetterPrint, CopiesOnASendingLetterPrinterAllGoThere) {
  if (!printing) GTEST_SKIP() << "no private cupsd (cups-daemon)";
  AddInvoice(890, "Brief");
  const kvtest::ProgramRun run =
      Run("set var v_ausgabe Drucken\nset var v_druckkanal_briefbogen FaxGeraet\n" + Letter(890));
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output.find("error"), std::string::npos) << run.output;
  const auto sent = [&] {
    const std::string log = fs::exists(root + "/sent.log") ? Read("sent.log") : std::string();
    return std::count(log.begin(), log.end(), '\n');
  };
  ASSERT_TRUE(kvtest::AwaitInFolder(root, [&] { return sent() >= 9; })) << run.output;
  EXPECT_EQ(sent(), 9);
  EXPECT_THAT(Read("sent.log"), HasSubstr("fax|0221 4711|"));
  EXPECT_TRUE(PrintedPages().empty());
}

// The skip dialog closed by its window's close box ends the wait with the count typed: four
// empty strips before the positions' one; the dialog as a picture.
TEST_P(LetterPrint, ClosingTheSkipDialogKeepsTheCount) {
  AddProtab(5, "PROTAB_ZAHL16, PROTAB_ZAHL17", {db::Value::Float(3), db::Value::Float(40)});
  AddInvoice(892, "Brief");
  Db().ExecSql("INSERT INTO FA_POS (FA_D_POSSCHLUESSEL, FA_D_POSAUFTRAGSNUMMER, FA_D_POSNUMMER, FA_D_POSARTIKELNUMMER, "
               "FA_D_POSSTUECKZAHL, FA_D_POSPREIS, FA_D_POSSUMME) VALUES ('892/1Z', 892, 1, 'A-1', 1, 10, 10)");
  const std::string picture = dir + "/etikettensprung.png";
  const kvtest::ProgramRun run =
      Run("set var v_ausgabe Vorschau\nset var fa_d_nummer 892\nclick fa_kartei___fa_b_lesen\ncall fa_artikeletikett\n"
          "set var v_druckanzahl 4\ncapture gl_etikettensprung " + picture + "\nclose gl_etikettensprung\n"
          "dump rows TOVLOKAL PR_FELD\nclick PreviewForm___SBDone\ndump var v_druckanzahl\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_NE(run.output.find("\n  4||0|"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("\n  5||10|"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("\n  6|"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("var v_druckanzahl = 4"), std::string::npos) << run.output;
  kvtest::CapturedImage image(picture);
  EXPECT_GE(image.Width(), 400);
  EXPECT_GE(image.Height(), 100);
}

INSTANTIATE_TEST_SUITE_P(Drivers, LetterPrint, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace letterprint
