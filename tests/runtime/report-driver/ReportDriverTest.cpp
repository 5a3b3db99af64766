// A document as a module prints it: the test program "rep" (kvreport) loads the list model
// ("Lade"), calls its procedure by name, which sets Device and State, and deletes the model
// ("Lösche"); its handlers shape each record. Run by the test driver on alias TESTDB, once on
// SQLite and once on the Firebird test server.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/data/DriverProgramFixture.h"
#include "support/PdfTools.h"
#include "support/ProgramRun.h"

namespace {

using kvtest::ProgramRun;

// Articles 1 to 14 in groups A (1 to 3), B (4 to 7) and C (8 to 14), priced NR + 0,5.
class ReportThroughTheDriver : public datatest::DriverProgramFixture {
protected:
  void SetUp() override {
    DriverProgramFixture::SetUp();
    // A skip raised in the base SetUp only returns from that function, so without this check the
    // code below would still run and use a database that was never set up.
    if (IsSkipped()) return;
    db::TableDef def;
    def.name = "ARTIKEL";
    def.fields = {{"NR", db::ftInteger}, {"GRUPPE", db::ftString, 10}, {"NAME", db::ftString, 30}, {"PREIS", db::ftFloat}};
    db::IndexDef primary;
    primary.primary = primary.unique = true;
    primary.fields = {"NR"};
    def.indexes = {primary};
    Db().CreateTable(def);
    for (int nr = 1; nr <= 14; ++nr) {
      // The bounds are inclusive: 3 is still A, 4 starts B, 7 is still B and 8 starts C. The
      // expected sums and page breaks in the tests depend on this split.
      const char* group = nr <= 3 ? "A" : nr <= 7 ? "B" : "C";
      Db().ExecSql("INSERT INTO ARTIKEL (NR, GRUPPE, NAME, PREIS) VALUES (?, ?, ?, ?)",
                   {db::Value::Int(nr), db::Value::Text(group), db::Value::Text("Artikel " + std::to_string(nr)),
                    db::Value::Float(nr + 0.5)});
    }
    WriteEngineConfig();
  }
  ProgramRun Run(const std::string& script) { return RunOnTestDb(KV_REPORT, script); }
};

TEST_P(ReportThroughTheDriver, TheModelsProcedureSavesAThreePageListFedRecordByRecord) {
  const std::string pdf = dir + "/liste.pdf";
  // The model's procedure sets the status from v_status first and then replaces it with "Sichern"
  // plus the path, because v_pdf is not empty. The last click sets v_ende, which lets the
  // program's message loop end.
  const ProgramRun run = Run("set var v_status Vorschau\nset var v_pdf " + pdf +
                             "\nclick rep_main___b_drucken\nclick PreviewForm___SBDone\nclick rep_main___b_ende\n");
  EXPECT_EQ(run.status, 0) << run.output << run.errors;
  const std::vector<std::string> pages = kvtest::PdfPages(pdf, true);
  ASSERT_EQ(pages.size(), 3u) << run.output << run.errors;
  // Article 2 is missing because its detail band is held back, yet it still counts in the sum: 1,5
  // + 2,5 + 3,5 = 7,5. Article 5 is refused as a record, so group B gives 4,5 + 6,5 + 7,5 = 18,5.
  EXPECT_EQ(kvtest::PdfPageLines(pages[0]), (std::vector<std::string>{"Artikelliste", "Seite 1", "A", "Artikel 1", "Nr. 1",
                                                            "Artikel 3", "Nr. 3", "Summe 7,5 7,50", "B", "Artikel 4",
                                                            "Nr. 4", "Artikel 6", "Nr. 6", "Artikel 7", "Nr. 7",
                                                            "Summe 18,5 18,50", "Firma Muster"}));
  EXPECT_EQ(kvtest::PdfPageLines(pages[1]).front(), "Artikelliste");
  EXPECT_EQ(kvtest::PdfPageLines(pages[1])[1], "Seite 2");
  // Group C's sum covers articles 8 to 14 although only 14 stands on this page: 77 + 7 * 0,5 =
  // 80,5. The 13 is the 14 articles less the refused one.
  EXPECT_EQ(kvtest::PdfPageLines(pages[2]), (std::vector<std::string>{"Artikelliste", "Seite 3", "Artikel 14", "Nr. 14",
                                                            "Summe 80,5 80,50", "13", "Firma Muster"}));
}

TEST_P(ReportThroughTheDriver, ThePreviewIsPagedByTheScriptAndEndedWithEnde) {
  // This script gives v_pdf no path, so the status stays "Vorschau" and nothing is saved.
  const ProgramRun run = Run(
      "set var v_status Vorschau\nclick rep_main___b_drucken\n"
      "dump prop PreviewForm___PageLabel Caption\nclick PreviewForm___SBNextPage\n"
      "dump prop PreviewForm___PageLabel Caption\ndump prop PreviewForm___PageEdit Text\n"
      "click PreviewForm___SBZoomIn\ndump prop PreviewForm___ZoomEdit Text\n"
      "click PreviewForm___SBDone\nclick rep_main___b_ende\n");
  EXPECT_EQ(run.status, 0) << run.output << run.errors;
  // The whole output is compared, so a stray line fails the test too. Label and edit must both
  // follow the page change.
  EXPECT_EQ(run.output,
            "prop PreviewForm___PageLabel Caption = Seite 1 von 3\n"
            "prop PreviewForm___PageLabel Caption = Seite 2 von 3\n"
            "prop PreviewForm___PageEdit Text = 2\n"
            "prop PreviewForm___ZoomEdit Text = 125,0\n");
}

INSTANTIATE_TEST_SUITE_P(Drivers, ReportThroughTheDriver, ::testing::ValuesIn(datatest::DriverNames()),
                         datatest::DriverName);

}  // namespace
