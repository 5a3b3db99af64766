// The picture control's file commands: the kind chosen by the extension while empty, a file
// of another kind refused, a metafile drawn, an empty picture that has nothing to save,
// unknown words.
#include "core/KeywordList.h"
#include "base/WinPath.h"
#include "data/controls/Graphik.h"
#include "platform/vcl/TestImages.h"
#include "runtime/data/RecordFixture.h"
#include "vcl/Canvas.h"
#include "vcl/Forms.h"
#include "vcl/PropAccess.h"
#include "vcl/WindowCapture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using datatest::ErrorText;

namespace {

// Drives a picture control that has no record behind it through its Order property and compares
// the error text, the kind and bytes held, and the files written. What a load accepts depends on
// the state before it: an empty picture picks the kind by the file's extension, a filled one reads
// every file as its own kind. Several tests therefore rely on the order of their commands. Files
// live in a directory per process, removed after each test.
class Graphik : public ::testing::Test {
protected:
  static void SetUpTestSuite() { kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE); }
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("kv_graphik_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    picture.SetName("Bild");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string File(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  // An empty result means that the command raised no error.
  std::string Order(const std::string& text) {
    return ErrorText([&] { vcl::SetPropText(picture, "Order", text); });
  }

  std::filesystem::path dir;
  // Built anew with the fixture object, so each test starts with an empty picture.
  kv::TGraphik picture{nullptr};
};

TEST_F(Graphik, LoadsBySuffixWhileEmptyThenOnlyItsOwnKind) {
  const std::vector<std::uint8_t> red = vcltest::MakeBmp(3, 2);
  const std::string bmp = File("rot.BMP", red);
  const std::string icoAsBmp = File("symbol.bmp", vcltest::MakeIco(16, 16));
  const std::string wmf = File("zeichnung.wmf", {0xD7, 0xCD, 0xC6, 0x9A, 0, 0});
  // The extension selects a bitmap and the content then fails as one. The picture stays empty, so
  // the next load chooses by extension again.
  EXPECT_EQ(Order("LadeDatei " + icoAsBmp), "Ungültiges Bild");  // an icon is no bitmap
  EXPECT_TRUE(picture.Picture()->Empty());
  // Covers two things at once: the extension counts in capitals too, and extra blanks before the
  // path are skipped. Order nevertheless returns the text with its blanks, as checked below.
  EXPECT_EQ(Order("LadeDatei   " + bmp), "");
  EXPECT_EQ(picture.Picture()->Graphic().kind, vcl::GraphicKind::Bitmap);
  EXPECT_EQ(picture.Picture()->Width(), 3);
  EXPECT_EQ(vcl::GetPropText(picture, "Order"), "LadeDatei   " + bmp);
  // A picture that holds a bitmap reads the metafile as a bitmap, and so refuses it.
  EXPECT_EQ(Order("loadfromfile " + wmf), "Ungültiges Bild");
  EXPECT_EQ(picture.Picture()->Graphic().bytes, red);

  const std::string saved = (dir / "kopie.bmp").string();
  EXPECT_EQ(Order("SichereDatei " + saved), "");
  EXPECT_EQ(std::filesystem::file_size(saved), red.size());
}

TEST_F(Graphik, LoadsAMetafileWhileEmptyAndShowsItsDrawing) {
  constexpr std::uint32_t kOrange = 0x0080FF;  // red FF, green 80
  // The drawing is 60 by 40 with an orange rectangle from (15, 10) to (45, 30); the sizes and
  // pixels checked below follow from these numbers.
  const std::vector<std::uint8_t> wmf = vcltest::MakeWmf(60, 40, {15, 10, 45, 30, kOrange});
  vcl::TForm form(nullptr);
  auto* shown = new kv::TGraphik(&form);
  shown->SetParent(&form);
  // Lets the control take its size from the picture, so loading alone must make it 60 by 40.
  shown->SetAutoSize(true);
  EXPECT_EQ(ErrorText([&] { vcl::SetPropText(*shown, "Order", "LadeDatei " + File("zeichnung.WMF", wmf)); }), "");
  EXPECT_EQ(shown->Picture()->Graphic().kind, vcl::GraphicKind::Metafile);
  EXPECT_EQ(shown->Width(), 60);
  EXPECT_EQ(shown->Height(), 40);
  form.Show();
  // The window has to handle its pending messages, painting among them, before its content is
  // captured.
  vcl::Application().ProcessMessages();
  std::unique_ptr<vcl::TBitmap> shot = vcl::CaptureWindowBitmap(*shown, vcl::Rect(0, 0, 60, 40));
  // (30, 20) is the middle of the rectangle, while (5, 5) lies outside it and shows the white
  // background.
  EXPECT_EQ(shot->Canvas()->Pixel(30, 20), static_cast<vcl::TColor>(kOrange));
  EXPECT_EQ(shot->Canvas()->Pixel(5, 5), vcl::clWhite);

  const std::string saved = (dir / "kopie.wmf").string();
  EXPECT_EQ(ErrorText([&] { vcl::SetPropText(*shown, "Order", "SichereDatei " + saved); }), "");
  std::ifstream in(saved, std::ios::binary);
  EXPECT_EQ((std::vector<std::uint8_t>{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}), wmf);
}

TEST_F(Graphik, AMetafilePictureTakesOnlyMetafiles) {
  const std::vector<std::uint8_t> first = vcltest::MakeWmf(20, 20, {0, 0, 20, 20, 0x00FF00});
  const std::vector<std::uint8_t> second = vcltest::MakeWmf(30, 10, {0, 0, 15, 10, 0xFF0000}, false);
  // The rows below depend on a metafile being held already, so the test stops here if this load
  // fails.
  ASSERT_EQ(Order("LadeDatei " + File("erste.wmf", first)), "");
  struct Row {
    std::string file;
    std::string error;
    std::vector<std::uint8_t> held;  // the picture's bytes after it
  } rows[] = {
      {File("rot.bmp", vcltest::MakeBmp(3, 2)), "Ungültiges Bild", first},  // a bitmap is no metafile
      {File("kurz.wmf", {first.begin(), first.end() - 8}), "Ungültiges Bild", first},
      {File("leer.wmf", {}), "Ungültiges Bild", first},
      {File("zweite.bmp", second), "", second},  // the picture's kind, whatever the extension
  };
  // The rows share one picture: three refusals in a row must leave the first metafile in place,
  // and only the last row replaces it. An empty file is an error here, whereas the data-bound
  // image accepts one silently.
  for (const Row& r : rows) {
    EXPECT_EQ(Order("LadeDatei " + r.file), r.error) << r.file;
    EXPECT_EQ(picture.Picture()->Graphic().kind, vcl::GraphicKind::Metafile) << r.file;
    EXPECT_EQ(picture.Picture()->Graphic().bytes, r.held) << r.file;
  }
}

TEST_F(Graphik, AnEmptyPictureAndUnknownWordsAreReported) {
  struct Row {
    std::string order;
    std::string error;
  } rows[] = {
      {"LadeDatei " + File("foto.gif", {'G', 'I', 'F'}), "Unbekannte Bilddateierweiterung (.gif)"},
      {"LadeDatei " + File("zeichnung.wmf", {0xD7, 0xCD}), "Ungültiges Bild"},
      {"LadeDatei " + File("kaputt.ico", {0, 0, 1, 0, 9}), "Ungültiges Bild"},
      {"LadeDatei " + (dir / "fehlt.bmp").string(), "Datei " + (dir / "fehlt.bmp").string() + " nicht gefunden"},
      {"SichereDatei " + (dir / "leer.bmp").string(), "Kein Bild zum Speichern vorhanden"},
      {"Leeren", "Befehl unbekannt"},
      {"", "Befehl unbekannt"},
  };
  // Each row must leave the picture empty, which also lets the next one start from the state where
  // the extension decides. "Leeren", a command of the data-bound image, is unknown to this
  // control.
  for (const Row& r : rows) {
    EXPECT_EQ(Order(r.order), r.error) << r.order;
    EXPECT_TRUE(picture.Picture()->Empty()) << r.order;
  }
  // The refused save must not leave an empty file behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "leer.bmp"));
  vcl::SetPropText(picture, "jURL", "http://example.invalid/bild");
  EXPECT_EQ(picture.JURL(), "http://example.invalid/bild");
}

}  // namespace

// A module names its pictures by Windows paths: they are read and written where the drive
// table puts them, and a missing one is reported by the name the module gave.
TEST(GraphikPaths, WindowsPathsAreMappedThroughTheDriveTable) {
  // This test uses no fixture, so it loads the command words itself.
  kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE);
  const std::filesystem::path root = std::filesystem::temp_directory_path() / ("kv_graphik_win_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "DATEN");
  // The path settings are shared by the whole process, so the present ones are kept and put back
  // at the end for the tests that follow.
  const auto saved = base::CurrentWinPathSettings();
  base::WinPathSettings settings;
  settings.installRoot = root.string();
  base::SetWinPathSettings(settings);
  const std::vector<std::uint8_t> bytes = vcltest::MakeBmp(3, 2);
  // Stored in small letters but asked for as SIGN-1.BMP, so the mapping has to find names
  // regardless of case as well as replace the drive by the root directory.
  std::ofstream(root / "DATEN" / "sign-1.bmp", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  kv::TGraphik picture{nullptr};
  EXPECT_EQ(ErrorText([&] { vcl::SetPropText(picture, "Order", "LadeDatei C:\\DATEN\\SIGN-1.BMP"); }), "");
  EXPECT_FALSE(picture.Picture()->Empty());
  // No such file exists yet, so the new one gets the spelling of the command, in the mapped
  // directory.
  EXPECT_EQ(ErrorText([&] { vcl::SetPropText(picture, "Order", "SichereDatei C:\\DATEN\\KOPIE.BMP"); }), "");
  EXPECT_TRUE(std::filesystem::exists(root / "DATEN" / "KOPIE.BMP"));
  EXPECT_EQ(ErrorText([&] { vcl::SetPropText(picture, "Order", "LadeDatei C:\\DATEN\\FEHLT.BMP"); }),
            "Datei C:\\DATEN\\FEHLT.BMP nicht gefunden");
  base::SetWinPathSettings(*saved);
  std::filesystem::remove_all(root);
}
