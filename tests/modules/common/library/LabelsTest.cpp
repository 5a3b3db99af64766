// Address labels, parcel stickers and envelopes of the shared library: the layout procedures
// on the loaded forms from PROTAB row 5 and the local TOV.INI, and whole runs as a card starts
// them (the test program's glib_aufkleber), previewed and the pages saved and read back as
// text, through the test program "glib" in its installation on each driver.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LibraryInstallation.h"
#include "support/CapturedImage.h"
#include "support/PdfTools.h"
#include "support/ProgramRun.h"

namespace {

using libtest::CallByName;
using ::testing::Contains;
using ::testing::ElementsAre;

// Each test builds a script of test program steps as one string, runs it in the installation and
// compares the program's whole output with an expected text. Printed results are not in that
// output. They go through the preview into PDF files, which Pages reads back as lines.
class Labels : public libtest::GlibInstallation {
 protected:
  // Row 5 is removed so that each test starts from the same state: it adds exactly the columns it
  // needs, or runs without the row.
  void SetUp() override {
    GlibInstallation::SetUp();
    // A skip or a fatal failure in the base SetUp only leaves that function, so it has to be asked
    // for here before the database is used.
    if (IsSkipped() || HasFatalFailure()) return;
    Db().ExecSql("DELETE FROM PROTAB WHERE PROTAB_NUMMER = 5");
  }
  // Row 5 with the sticker at 30/130 (height 240, sender block at 55, letters 7 and 8 on), the
  // envelope without values, labels at 12/30 of 36 mm in 3 columns under a 10 mm head.
  void AddSystemRow() {
    // Columns and values are paired by position, so a new column needs its value at the same
    // place. In PROTAB_EINSTELLUNGEN a setting is found by its place in the string: "NNNNNNJJN"
    // has J at places 7 and 8.
    AddProtab(5,
              "PROTAB_ZAHL5, PROTAB_ZAHL6, PROTAB_ZAHL37, PROTAB_ZAHL38, PROTAB_ZAHL7, PROTAB_ZAHL8, PROTAB_ZAHL9, "
              "PROTAB_ZAHL10, PROTAB_ZAHL11, PROTAB_TEXT7, PROTAB_EINSTELLUNGEN",
              {db::Value::Float(30), db::Value::Float(130), db::Value::Float(240), db::Value::Float(55),
               db::Value::Float(12), db::Value::Float(30), db::Value::Float(36), db::Value::Float(3),
               db::Value::Float(10), db::Value::Text("Versand GmbH, Hafenstr. 1"), db::Value::Text("NNNNNNJJN")});
  }
  // The property must belong to a loaded or shown form, so the dumps stand between the step that
  // loads or opens the form and the one that removes it.
  static std::string Dump(const std::string& control, const std::string& property) {
    return "dump prop " + control + " " + property + "\n";
  }
  // Both layout tests run these same steps, so their expected texts differ only through row 5 and
  // the local switch. The envelope procedure works on the GL_Paket form that the sticker procedure
  // has already moved, so its dumps also show that it sets its own positions. The number 3 is set
  // first and dumped after the sticker and label procedures: they read row 5 but must leave
  // protab_nummer as the caller had it.
  static std::string LayoutSteps() {
    std::string s = "set var protab_nummer 3\norder system Lade GL_Paket\n" + CallByName("gl_stand_paketadresse");
    for (const char* p : {"orientation"}) s += Dump("gl_paket___gl_paketaufkleber", p);
    s += Dump("gl_paket___ta_name", "left") + Dump("gl_paket___ta_name", "top") + Dump("gl_paket___ta_ort", "top") +
         Dump("gl_paket___paket_detailband", "height") + Dump("gl_paket___paket_detailband", "forcenewpage") +
         Dump("gl_paket___gl_paketaufkleber_rahmen1", "visible") + Dump("gl_paket___tabs_name", "left") +
         "dump var protab_nummer\n" + CallByName("gl_stand_adressequer") +
         Dump("gl_paket___gl_paketaufkleber", "orientation") + Dump("gl_paket___ta_name", "left") +
         Dump("gl_paket___ta_name", "top") + Dump("gl_paket___ta_ort", "top") + "order system L\xF6sche GL_Paket\n" +
         "order system Lade GL_Etikett\n" + CallByName("gl_stand_etikettadresse") +
         Dump("gl_etikett___et_band_kopf", "height") + Dump("gl_etikett___et_band_detail", "height") +
         Dump("gl_etikett___etiketten_report", "columns") + Dump("gl_etikett___ta_et_absadresse", "caption") +
         Dump("gl_etikett___ta_et_absadresse", "top") + Dump("gl_etikett___ta_ort", "left") +
         Dump("gl_etikett___ta_ort", "top") + "dump var protab_nummer\norder system L\xF6sche GL_Etikett\n";
    return s;
  }
  // The address as a card hands it over, then the run.
  static std::string RunSteps(const std::string& kind, const std::vector<std::string>& lines, int count,
                              const std::string& language = "") {
    // The order is name, department, contact, street, postcode, town, P.O. box number and P.O. box
    // postcode. A caller's list has to keep it and give "" for a line in between that is empty.
    static const char* const kVariables[] = {"v_alpha_1_1", "v_alpha_1_2", "v_alpha_2_1", "v_alpha_2_2",
                                             "v_alpha_3_1", "v_alpha_3_2", "v_alpha_4_1", "v_alpha_4_2"};
    // The language is set even when it is empty, so that "Englisch" from one run does not reach
    // the next run of the same script.
    std::string s = "set var v_alpha1 " + kind + "\nset var v_zahl1 " + std::to_string(count) + "\nset var v_alpha5 " +
                    language + "\n";
    // All eight variables are written in every run. Six lines leave v_alpha_4_1 and v_alpha_4_2
    // empty, which clears the P.O. box of an earlier run; entries after the eighth would be
    // ignored.
    for (std::size_t i = 0; i < std::size(kVariables); ++i)
      s += std::string("set var ") + kVariables[i] + " " + (i < lines.size() ? lines[i] : "") + "\n";
    // The call comes last because the run reads the variables set above. It can stop in a dialog
    // or in the preview, and the steps a caller appends then work on that window.
    return s + CallByName("glib_aufkleber");
  }
  // The preview is closed first, as the save button is on the main form. v_alpha1 carries the file
  // name here and the kind of print in RunSteps, so it may be set only after the run. Drive C: is
  // the installation itself in kvwin32.cfg, so "C:\etikett.pdf" is the file that Pages finds under
  // root.
  static std::string SaveShown(const std::string& file) {
    return "click PreviewForm___SBDone\nset var v_alpha1 C:\\" + file + "\nclick hauptmenue___b_sichern\n";
  }
  // The outer vector has one entry for each page and the inner one the text lines of that page, so
  // a test can check page breaks and line order separately.
  std::vector<std::vector<std::string>> Pages(const std::string& file) const {
    std::vector<std::vector<std::string>> pages;
    for (const std::string& page : kvtest::PdfPages(root + "/" + file, true))
      pages.push_back(kvtest::PdfPageLines(page));
    return pages;
  }
};

TEST_P(Labels, TheLayoutFollowsTheSystemRowAndTheLocalSwitch) {
  AddSystemRow();
  // This is the TOV.INI in LOKAL, beside the one that the installation writes to its root. Its
  // switch turns the sticker to landscape; the envelope is landscape in both layout tests.
  Write("LOKAL/TOV.INI", "[korvane TOV]\r\npaket_quer=wahr\r\n");
  const kvtest::ProgramRun run = Run(LayoutSteps());
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  // The town stands 100 below the name: 130 gives 230, and 575 gives 675 on the envelope. Letter 7
  // turns the forced new page off and letter 8 hides the frame. On the label sheet millimetres
  // become pixels at 96 per inch with the fraction cut off: 10 mm are 37.8 and give 37, 36 mm are
  // 136.06 and give 136. The sender line is 17 above the label's 30, so 13, and the town 70 below
  // it, so 100.
  EXPECT_EQ(run.output,
            "prop gl_paket___gl_paketaufkleber orientation = poLandscape\n"
            "prop gl_paket___ta_name left = 30\nprop gl_paket___ta_name top = 130\nprop gl_paket___ta_ort top = 230\n"
            "prop gl_paket___paket_detailband height = 240\nprop gl_paket___paket_detailband forcenewpage = False\n"
            "prop gl_paket___gl_paketaufkleber_rahmen1 visible = False\nprop gl_paket___tabs_name left = 55\n"
            "var protab_nummer = 3\n"
            "prop gl_paket___gl_paketaufkleber orientation = poLandscape\n"
            "prop gl_paket___ta_name left = 425\nprop gl_paket___ta_name top = 575\nprop gl_paket___ta_ort top = 675\n"
            "prop gl_etikett___et_band_kopf height = 37\nprop gl_etikett___et_band_detail height = 136\n"
            "prop gl_etikett___etiketten_report columns = 3\n"
            "prop gl_etikett___ta_et_absadresse caption = Versand GmbH, Hafenstr. 1\n"
            "prop gl_etikett___ta_et_absadresse top = 13\nprop gl_etikett___ta_ort left = 12\n"
            "prop gl_etikett___ta_ort top = 100\nvar protab_nummer = 3\n");
}

// Without row 5 and with the switch off the form's own height and page breaks stay, the
// envelope takes 425/575, the label sheet a head of 1 and one column (the report takes no 0).
TEST_P(Labels, WithoutTheSystemRowTheDefaultsHold) {
  Write("LOKAL/TOV.INI", "PAKET_QUER=FALSCH\r\n");
  const kvtest::ProgramRun run = Run(LayoutSteps());
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  // The same offsets apply to a start of 0: the sticker's town is at 100, the label's sender line
  // at -17 and its town at 70. The envelope has the values of the test above, because AddSystemRow
  // gives none for it.
  EXPECT_EQ(run.output,
            "prop gl_paket___gl_paketaufkleber orientation = poPortrait\n"
            "prop gl_paket___ta_name left = 0\nprop gl_paket___ta_name top = 0\nprop gl_paket___ta_ort top = 100\n"
            "prop gl_paket___paket_detailband height = 380\nprop gl_paket___paket_detailband forcenewpage = True\n"
            "prop gl_paket___gl_paketaufkleber_rahmen1 visible = True\nprop gl_paket___tabs_name left = 20\n"
            "var protab_nummer = 3\n"
            "prop gl_paket___gl_paketaufkleber orientation = poLandscape\n"
            "prop gl_paket___ta_name left = 425\nprop gl_paket___ta_name top = 575\nprop gl_paket___ta_ort top = 675\n"
            "prop gl_etikett___et_band_kopf height = 1\nprop gl_etikett___et_band_detail height = 0\n"
            "prop gl_etikett___etiketten_report columns = 1\n"
            "prop gl_etikett___ta_et_absadresse caption = \n"
            "prop gl_etikett___ta_et_absadresse top = -17\nprop gl_etikett___ta_ort left = 0\n"
            "prop gl_etikett___ta_ort top = 70\nvar protab_nummer = 3\n");
}

// A label of name, street and town; stickers with the P.O. box in English and a foreign
// sender, their count typed; an envelope; no address at all. The count and sender dialogs as
// pictures.
TEST_P(Labels, StickersEnvelopesAndLabelsOfOneAddress) {
  AddSystemRow();
  const std::string count = dir + "/anzahl.png", sender = dir + "/absender.png";
  // One script holds all four runs, so switches set for one run, such as v_wahl3 for the foreign
  // sender, are set back before the next. An answer to a message is given before the run that
  // asks, since the message opens inside that run. Each sender field gets an Exit event after its
  // text, as when a user leaves the field. The envelope goes to the preview without a count
  // dialog, and the last run ends before any window, so nothing is clicked or saved after it.
  const kvtest::ProgramRun run = Run(
      "set var v_ausgabe Vorschau\n" +
      RunSteps("Etikett", {"Meier KG", "", "", "Ringstr. 5", "50667", "K\xF6ln"}, 150) +
      "dump var v_druckzaehler\ncapture gl_druckanzahl " + count +
      "\nset text gl_druckanzahl___v_druckzaehler 0\n"
      "click gl_druckanzahl___gl_b_druckanzahl_weiter\n" +
      SaveShown("etikett.pdf") + "dump var v_druckzaehler\nset var v_wahl3 Wahr\nanswer message Nein\n" +
      RunSteps("Paket", {"Meier KG", "Einkauf", "z. Hd. Herrn Lange", "Ringstr. 5", "50667", "K\xF6ln", "12", "50600"},
               2, "Englisch") +
      "dump prop gl_druckanzahl___v_wahl2 visible\nclick gl_druckanzahl___v_wahl2\n"
      "click gl_druckanzahl___gl_b_druckanzahl_weiter\ncapture gl_paket_fremdabsender " +
      sender +
      "\n"
      "set text gl_paket_fremdabsender___v_abs_name Fremd GmbH\nraise gl_paket_fremdabsender___v_abs_name Exit\n"
      "set text gl_paket_fremdabsender___v_abs_strasse Weg 9\nraise gl_paket_fremdabsender___v_abs_strasse Exit\n"
      "set text gl_paket_fremdabsender___v_abs_plz_ort 12345 Irgendwo\n"
      "raise gl_paket_fremdabsender___v_abs_plz_ort Exit\n"
      "click gl_paket_fremdabsender___gl_fremdabsender_weiter\n" +
      SaveShown("paket.pdf") + "set var v_wahl3 Falsch\nanswer message Nein\n" +
      RunSteps("Umschlag", {"Meier KG", "", "", "Ringstr. 5", "50667", "K\xF6ln"}, 5) + SaveShown("umschlag.pdf") +
      RunSteps("Paket", {"", "Einkauf", "", "Ringstr. 5", "", ""}, 1) + "dump var v_alpha3\n");
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  // The first two lines show the count kept in range: 150 handed over stands as 1 in the dialog,
  // and a typed 0 is 1 after the run. The refused address has neither name nor postcode nor town,
  // and its message is left in v_alpha3.
  EXPECT_EQ(run.output,
            "var v_druckzaehler = 1\nvar v_druckzaehler = 1\n"
            "message Best\xE4tigen: Soll der Paketaufkleber mit Grafik ausgedruckt werden ? -> Nein\n"
            "prop gl_druckanzahl___v_wahl2 visible = True\n"
            "message Best\xE4tigen: Soll der Paketaufkleber mit Grafik ausgedruckt werden ? -> Nein\n"
            "var v_alpha3 =  Keine Adresse angezeigt, Paketaufkleberdruck abgebrochen....\n");
  // The empty department and contact leave no gap, and postcode and town share one line. The first
  // line is the sender from PROTAB_TEXT7.
  EXPECT_EQ(Pages("etikett.pdf"), (std::vector<std::vector<std::string>>{
                                      {"Versand GmbH, Hafenstr. 1", "Meier KG", "Ringstr. 5", "50667 K\xF6ln"}}));
  const auto stickers = Pages("paket.pdf");
  ASSERT_EQ(stickers.size(), 1u);  // letter 7: no new page for each
  EXPECT_THAT(stickers[0], Contains("Fremd GmbH"));
  EXPECT_THAT(stickers[0], Contains("Weg 9"));
  EXPECT_THAT(stickers[0], Contains("12345 Irgendwo"));
  // These lines are counted because both stickers stand on the one page: the count of 2 gives each
  // line twice. The box number goes with its own postcode, 50600, and not with the street's 50667.
  EXPECT_EQ(std::count(stickers[0].begin(), stickers[0].end(), "P.O. Box 12"), 2);
  EXPECT_EQ(std::count(stickers[0].begin(), stickers[0].end(), "50600 K\xF6ln"), 2);
  EXPECT_EQ(std::count(stickers[0].begin(), stickers[0].end(), "z. Hd. Herrn Lange"), 2);
  // The nested matchers demand exactly one page with exactly these lines. So the 5 handed over
  // gives a single envelope, and the sender line of the label is absent.
  EXPECT_THAT(Pages("umschlag.pdf"), ElementsAre(ElementsAre("Meier KG", "Ringstr. 5", "50667 K\xF6ln")));
  // Only a least size is asked of the two dialog pictures; what they show is not compared.
  for (const std::string& picture : {count, sender}) {
    kvtest::CapturedImage image(picture);
    EXPECT_GE(image.Width(), 300) << picture;
    EXPECT_GE(image.Height(), 120) << picture;
  }
}

// A serial run: every label closes its own empty lines, whatever the label before it showed
// (a contact after none, none after one), with the department and without.
TEST_P(Labels, EachLabelOfASerialRunShowsItsOwnLines) {
  // One column puts the labels below each other, so the lines read from the page come in label
  // order.
  AddProtab(5, "PROTAB_ZAHL9, PROTAB_ZAHL10", {db::Value::Float(36), db::Value::Float(1)});
  // Here v_alpha_N_1 is the name and v_alpha_N_2 the contact of label N, unlike in RunSteps.
  // Contacts alternate between empty and filled, which gives both changes from one label to the
  // next.
  const std::string withDepartment =
      "set var v_alpha5 Einkauf\nset var v_alpha_1_1 Erste KG\nset var v_alpha_1_2 \nset var v_alpha_2_1 Zweite AG\n"
      "set var v_alpha_2_2 Frau Lange\nset var v_alpha_3_1 Dritte OHG\nset var v_alpha_3_2 \n"
      "set var v_alpha_4_1 Vierte eG\nset var v_alpha_4_2 Herr Kurz\n";
  // The second run changes only v_alpha5; names and contacts are still those set at the start of
  // the script.
  const kvtest::ProgramRun run =
      Run("set var v_ausgabe Vorschau\n" + withDepartment + CallByName("glib_etikettenreihe") + SaveShown("mit.pdf") +
          "set var v_alpha5 \n" + CallByName("glib_etikettenreihe") + SaveShown("ohne.pdf"));
  ASSERT_EQ(run.status, 0) << run.errors << run.output;
  const struct {
    const char* file;
    std::vector<std::string> lines;
  } kCases[] = {
      {"mit.pdf",
       {"Erste KG", "Einkauf", "Weg 1", "10001 Ort", "Zweite AG", "Einkauf", "Frau Lange", "Weg 2", "10002 Ort",
        "Dritte OHG", "Einkauf", "Weg 3", "10003 Ort", "Vierte eG", "Einkauf", "Herr Kurz", "Weg 4", "10004 Ort"}},
      {"ohne.pdf",
       {"Erste KG", "Weg 1", "10001 Ort", "Zweite AG", "Frau Lange", "Weg 2", "10002 Ort", "Dritte OHG", "Weg 3",
        "10003 Ort", "Vierte eG", "Herr Kurz", "Weg 4", "10004 Ort"}},
  };
  for (const auto& c : kCases) {
    std::vector<std::string> shown;
    // The pages are joined before the comparison, so it does not matter where a page ends. With
    // the department the labels have 4, 5, 4 and 5 lines, without it 3, 4, 3 and 4.
    for (const auto& page : Pages(c.file)) shown.insert(shown.end(), page.begin(), page.end());
    EXPECT_EQ(shown, c.lines) << c.file;
  }
}

// A document's recipient block packed to the bottom, and with letter 9 of row 5 to the top;
// the P.O. box in French; the person first for a contact line with "Herr ", without one of the
// words the fields stay.
TEST_P(Labels, TheDocumentsAddressBlockAndThePersonFirst) {
  // The five fields are dumped from top to bottom, so the output shows which of them stays empty.
  const std::string block = Dump("gl_paket___ta_name", "caption") + Dump("gl_paket___ta_abteilung", "caption") +
                            Dump("gl_paket___ta_partner", "caption") + Dump("gl_paket___ta_strasse", "caption") +
                            Dump("gl_paket___ta_ort", "caption");
  const std::string address =
      "set var fa_d_name Meier KG\nset var fa_d_abteilung\nset var fa_d_zuhaenden z. Hd. Herr Meier\n"
      "set var fa_d_strasse Ringstr. 5\nset var fa_d_plz 50667\nset var fa_d_ort K\xF6ln\nset var fa_d_postfachnr 12\n"
      "set var fa_d_plzpostfach 50600\nset var fa_d_sprache Franz\xF6sisch\n";
  // The person-first call comes after both blocks because it rewrites the name, department and
  // contact that the blocks are made from. The second such call starts from the rewritten fields:
  // "Einkauf" has none of the words, so the name is still "Herrn Meier".
  const std::string steps = "order system Lade GL_Paket\n" + address + CallByName("fa_adresse_strasse") + block +
                            CallByName("fa_adresse_postfach") + block + CallByName("fa_adresse_serien_co") +
                            "dump var fa_d_name\ndump var fa_d_abteilung\ndump var fa_d_zuhaenden\n" +
                            "set var fa_d_zuhaenden Einkauf\n" + CallByName("fa_adresse_serien_co") +
                            "dump var fa_d_name\norder system L\xF6sche GL_Paket\n";
  const kvtest::ProgramRun bottom = Run(steps);
  ASSERT_EQ(bottom.status, 0) << bottom.errors << bottom.output;
  // Four filled lines in five fields leave the top one empty. The P.O. box call replaces the
  // street and the town line together, with 50600 for 50667. Person first turns "Herr Meier" into
  // "Herrn Meier", moves the firm to the department and empties the contact.
  EXPECT_EQ(bottom.output,
            "prop gl_paket___ta_name caption = \nprop gl_paket___ta_abteilung caption = Meier KG\n"
            "prop gl_paket___ta_partner caption = z. Hd. Herr Meier\nprop gl_paket___ta_strasse caption = Ringstr. 5\n"
            "prop gl_paket___ta_ort caption = 50667 K\xF6ln\n"
            "prop gl_paket___ta_name caption = \nprop gl_paket___ta_abteilung caption = Meier KG\n"
            "prop gl_paket___ta_partner caption = z. Hd. Herr Meier\nprop gl_paket___ta_strasse caption = P.O. Box 12\n"
            "prop gl_paket___ta_ort caption = 50600 K\xF6ln\n"
            "var fa_d_name = Herrn Meier\nvar fa_d_abteilung = Meier KG\nvar fa_d_zuhaenden = \n"
            "var fa_d_name = Herrn Meier\n");
  // The first run had no row 5 and packed downwards. The J at place 9 now leaves the bottom field
  // empty instead.
  AddProtab(5, "PROTAB_EINSTELLUNGEN", {db::Value::Text("NNNNNNNNJ")});
  // A new run is a new program start, so the form is loaded and the address set again.
  const kvtest::ProgramRun top = Run("order system Lade GL_Paket\n" + address + CallByName("fa_adresse_strasse") + block);
  ASSERT_EQ(top.status, 0) << top.errors << top.output;
  EXPECT_EQ(top.output,
            "prop gl_paket___ta_name caption = Meier KG\nprop gl_paket___ta_abteilung caption = z. Hd. Herr Meier\n"
            "prop gl_paket___ta_partner caption = Ringstr. 5\nprop gl_paket___ta_strasse caption = 50667 K\xF6ln\n"
            "prop gl_paket___ta_ort caption = \n");
}

// Each test runs once for each driver. The last argument makes the driver's name the end of the
// test name; GoogleTest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Drivers, Labels, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
