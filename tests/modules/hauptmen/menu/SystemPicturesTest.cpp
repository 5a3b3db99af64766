// The system pictures in tov, on SQLite and on the Firebird test server: the sample address
// placed by the sticker offsets of the system row, the caller's row number kept, and a
// missing picture that ends in the error box.
#include <gtest/gtest.h>

#include <string>

#include "MenuInstallation.h"
#include "platform/vcl/TestImages.h"

namespace {

// Opens the form of system pictures from the main menu and checks where its sample address stands,
// what a missing picture does and that the form can be captured. The fixture puts two bitmaps into
// DATEN, and each test then hands RunMenu a script of steps and compares the transcript. Positions
// writes the steps that ask for the labels' places and Placed the answers expected, so both must
// go through the labels in the same order, left before top.
class SystemPictures : public kvtest::MenuInstallation {
protected:
  void SetUp() override {
    MenuInstallation::SetUp();
    // An empty root means there is no installation directory to write the pictures into.
    if (root.empty()) return;
    const auto bytes = vcltest::MakeBmp(41, 32);
    Write("DATEN/Paket.BMP", std::string(bytes.begin(), bytes.end()));
    Write("DATEN/Fax.BMP", std::string(bytes.begin(), bytes.end()));
  }
  static constexpr const char* kOpen = "raise hauptmenue___haupt_ml_systemgrafiken Click\n";
};

std::string Positions() {
  std::string steps;
  for (const char* label : {"ta_name", "ta_abteilung", "ta_partner", "ta_strasse", "ta_ort"})
    steps += std::string("dump prop sys_grafikkartei___") + label + " left\ndump prop sys_grafikkartei___" + label + " top\n";
  return steps;
}

std::string Placed(int left, int top) {
  std::string text;
  const struct {
    const char* label;
    // Distance from the first label's top: 22 for each line, but 34 before the last one.
    // Placed(142, 102) therefore expects ta_ort at 202.
    int below;
  } lines[] = {{"ta_name", 0}, {"ta_abteilung", 22}, {"ta_partner", 44}, {"ta_strasse", 66}, {"ta_ort", 100}};
  for (const auto& line : lines)
    text += std::string("prop sys_grafikkartei___") + line.label + " left = " + std::to_string(left) +
            "\nprop sys_grafikkartei___" + line.label + " top = " + std::to_string(top + line.below) + "\n";
  return text;
}

// Offsets cut towards zero and added to 130 and 105; no system row counts as no offset.
TEST_P(SystemPictures, TheAddressBlockStandsWhereTheStickerOffsetsPutIt) {
  // The offsets are cut before they are added: -3.9 becomes -3 and gives 102, where 105 - 3.9 cut
  // afterwards would give 101. -130.5 becomes -130 and puts the block at 0.
  const struct {
    bool row;
    double h, v;
    int left, top;
  } cases[] = {{false, 0, 0, 130, 105}, {true, 0, 0, 130, 105}, {true, 12.7, -3.9, 142, 102}, {true, -130.5, 40, 0, 145}};
  for (const auto& c : cases) {
    // All cases share one database, so the row of the case before has to go first.
    Db().ExecSql("DELETE FROM PROTAB WHERE PROTAB_NUMMER = 5");
    if (c.row) AddProtab(5, "PROTAB_ZAHL5, PROTAB_ZAHL6", {db::Value::Float(c.h), db::Value::Float(c.v)});
    // protab_nummer is set to 2 before the form opens and read after it closes, which shows that
    // work with row 5 leaves the caller's number alone.
    const kvtest::ProgramRun run = RunMenu("set var protab_nummer 2\n" + std::string(kOpen) + Positions() +
                                           "dump prop sys_grafikkartei___ta_ort caption\n"
                                           "click sys_grafikkartei___sys_b_verlassen\ndump var protab_nummer\n");
    ASSERT_EQ(run.status, 0) << run.errors << run.output;
    EXPECT_EQ(run.output, Placed(c.left, c.top) + "prop sys_grafikkartei___ta_ort caption = 70173 Stuttgart\n"
                                                  "var protab_nummer = 2\n")
        << c.h << " " << c.v;
  }
}

// The form is not shown; the entry can be chosen again.
TEST_P(SystemPictures, AMissingPictureEndsInTheErrorBoxWithoutTheForm) {
  std::filesystem::remove(root + "/DATEN/Fax.BMP");
  // The entry is raised twice, so the same error must appear twice, and the menu must be enabled
  // afterwards.
  const kvtest::ProgramRun run = RunMenu(std::string(kOpen) + kOpen + "dump prop hauptmenue enabled\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  const std::string missing = "error: Datei C:\\\\DATEN\\\\Fax.BMP nicht gefunden\n";
  EXPECT_EQ(run.output, missing + missing + "prop hauptmenue enabled = True\n");
}

TEST_P(SystemPictures, TheFormIsCapturedAsAPictureAndClosesByItsBox) {
  const std::string picture = dir + "/sys_grafikkartei.png";
  const kvtest::ProgramRun run =
      RunMenu(std::string(kOpen) + "capture sys_grafikkartei " + picture + "\nclose sys_grafikkartei\ndump prop hauptmenue enabled\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, "prop hauptmenue enabled = True\n");
  // A PNG file starts with one byte that is no letter, so its name is read from the second byte
  // on.
  EXPECT_EQ(kvtest::InstalledFileText(picture).substr(1, 3), "PNG");
}

INSTANTIATE_TEST_SUITE_P(Drivers, SystemPictures, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
