// The customer turnover lists of the shared library, started by gl_reportmodell as a card
// starts them: the selection over the documents, the preview, then the prepared pages saved
// and read back as text, through the test program "glib" in its installation on each driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LibraryInstallation.h"
#include "support/PdfTools.h"
#include "support/PrivateCups.h"
#include "support/ProgramRun.h"

namespace {

using libtest::CallByName;

class TurnoverLists : public libtest::GlibInstallation {
protected:
  void SetUp() override {
    GlibInstallation::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    for (const auto& [number, name, ort] : {std::tuple{1, "Mei", "Bonn"}, std::tuple{2, "Meier", "Celle"}})
      Db().ExecSql("INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_NAME, KU_D_ORT) VALUES (?, ?, ?)",
                   {db::Value::Int(number), db::Value::Text(name), db::Value::Text(ort)});
    // Customer 1: an invoice of 1000 with a discount of 20 and a quotation of 500; customer
    // 2: an invoice of 1000 that cost 800; customer 3, whom the customer file does not know,
    // one of 100 that cost 60 and one of 50 without a cost; a document without a customer.
    for (const auto& [nr, customer, kind, sum, discount, cost] :
         {std::tuple{1, 1, 1, 1000.0, 20.0, 0.0}, std::tuple{2, 1, 10, 500.0, 0.0, 0.0},
          std::tuple{3, 2, 1, 1000.0, 0.0, 800.0}, std::tuple{4, 3, 1, 100.0, 0.0, 60.0},
          std::tuple{6, 3, 1, 50.0, 0.0, 0.0},
          std::tuple{5, 0, 1, 700.0, 0.0, 0.0}})
      Db().ExecSql("INSERT INTO FA_DATEI (FA_D_NUMMER, FA_D_KUNDENNUMMER, FA_D_FORMULARNR, FA_D_SUMME, "
                   "FA_D_SKONTOABZUG, FA_D_EKSUMME, FA_D_NAME, FA_D_ORT) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                   {db::Value::Int(nr), db::Value::Int(customer), db::Value::Int(kind), db::Value::Float(sum),
                    db::Value::Float(discount), db::Value::Float(cost), db::Value::Text("Beleg"),
                    db::Value::Text("Ort")});
    // An old row of the statistics table goes before the list is built.
    session->OpenDatabase("LOCALDB").ExecSql("INSERT INTO PR_STATI (ST_D_INDEXZAHL, ST_D_NUM1, ST_D_NUM2) VALUES (?, ?, ?)",
                                             {db::Value::Int(99), db::Value::Float(1), db::Value::Float(5000)});
  }
  // The list of the model through the selection dialog and its preview, printed from there
  // when asked.
  static std::string List(const std::string& model, bool print = false) {
    return "set var v_drucker Vorschau\nset var v_modellname " + model + "\n" + CallByName("gl_reportmodell") +
           "dump prop gl_sqlselektion Caption\nclick gl_sqlselektion___gl_bok_selektion\n"
           "dump prop PreviewForm___PageLabel Caption\n" + (print ? "click PreviewForm___SBPrint\n" : "") +
           "click PreviewForm___SBDone\n";
  }
  // The pages last prepared as the file, then its lines.
  std::string Save(const std::string& file) const {
    return "set var v_alpha1 C:\\" + file + "\nclick hauptmenue___b_sichern\n";
  }
  std::vector<std::string> Lines(const std::string& file) const { return FirstPageLines(root + "/" + file); }
  static std::vector<std::string> FirstPageLines(const std::filesystem::path& pdf) {
    const std::vector<std::string> pages = kvtest::PdfPages(pdf, true);
    return pages.empty() ? std::vector<std::string>{} : kvtest::PdfPageLines(pages.front());
  }
};

// The old row of the table is gone; the quotation and the document without a customer do not
// count; the name and town from the customer file, else from the first document; a second
// list in the same program counts afresh.
TEST_P(TurnoverLists, OneRowPerCustomerByFallingTurnover) {
  const kvtest::ProgramRun run =
      Run(List("GM_FAKU_UListe") + Save("erste.pdf") + List("GM_FAKU_UListe") + Save("zweite.pdf"));
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output,
            "prop gl_sqlselektion Caption = Selektion f\xFCr Umsatz-Hitliste\n"
            "prop PreviewForm___PageLabel Caption = Seite 1 von 1\n"
            "prop gl_sqlselektion Caption = Selektion f\xFCr Umsatz-Hitliste\n"
            "prop PreviewForm___PageLabel Caption = Seite 1 von 1\n");
  const std::vector<std::string> expected = {"Kunde Name, Ort Belege Umsatz",  "Umsatz-Hitliste",
                                             "2 Meier, Celle 1 1000,00",       "1 Mei, Bonn 1 980,00",
                                             "3 Beleg, Ort 2 150,00",          "Gesamtsummen: (DM) 3 Kunden 4 2130,00"};
  EXPECT_EQ(Lines("erste.pdf"), expected);
  EXPECT_EQ(Lines("zweite.pdf"), expected);
}

// A turnover partly without purchase cost is marked. Printed from the preview, the list holds
// the totals the preview showed.
TEST_P(TurnoverLists, GrossProfitMarkupAndMargin) {
  kvtest::PrivateCups cups;
  const bool printing = cups.Start();
  const kvtest::ProgramRun run = Run(List("GM_FAKU_UHRListe", printing) + Save("rohgewinn.pdf"));
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output,
            "prop gl_sqlselektion Caption = Selektion f\xFCr Umsatz-Hitliste mit Rohgewinn\n"
            "prop PreviewForm___PageLabel Caption = Seite 1 von 1\n");
  EXPECT_EQ(Lines("rohgewinn.pdf"),
            (std::vector<std::string>{"Kunde Name, Ort Belege Umsatz Rohgewinn Aufschlag Abschlag",
                                      "Umsatz-Hitliste mit Rohgewinn", "2 Meier, Celle 1 1000,00 200,00 25,00% 20,00%",
                                      "1 Mei, Bonn 1 980,00 0,00 0,00% 0,00%", "3 Beleg, Ort 2 150,00 90,00 150,00% 60,00% !!",
                                      "Gesamtsummen: (DM) 3 Kunden 4 2130,00 290,00 15,76% 13,62%"}));
  if (!printing) GTEST_SKIP() << "no private cupsd (cups-daemon): the print from the preview is not tried";
  const std::vector<std::filesystem::path> jobs = cups.JobDocuments();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(FirstPageLines(jobs.front()), Lines("rohgewinn.pdf"));
}

INSTANTIATE_TEST_SUITE_P(Drivers, TurnoverLists, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
