// The data-bound image: binding by name, its commands on the bound picture field with their
// write-back into every variable of the name, the picture files it refuses, and the unbound
// image whose commands name the missing field.
#include "core/KeywordList.h"
#include "data/controls/DialogImage.h"
#include "data/controls/Graphik.h"
#include "data/controls/DialogFeld.h"
#include "data/controls/KVLookupCombo.h"
#include "data/controls/ZuwachsSuchfeld.h"
#include "forms/DialogForm.h"
#include "vcl/Filer.h"
#include "vcl/TextForm.h"
#include "platform/vcl/TestImages.h"
#include "runtime/data/RecordFixture.h"
#include "vcl/PropAccess.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using datatest::ErrorText;
using kv::TDialogImage;

namespace {

// Drives an image control against real records and checks what reaches them. Each test builds
// images on one form, binds them by Loaded() or by setting record and field, then sends commands
// through the Order property. Two records, "Artikel" and "Kopie", both hold a variable FOTO, so
// one image bound to one of them shows whether the write-back reaches the other. Results are read
// from the records themselves, from the image's picture and from the shared exit counter.
class DialogImage : public datatest::RecordFixture {
protected:
  static void SetUpTestSuite() { kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE); }
  // The base fixture comes first, because the records and the form are built on what it provides.
  // The process id in the directory name keeps test programs that run at the same time out of each
  // other's files.
  void SetUp() override {
    RecordFixture::SetUp();
    dir = std::filesystem::temp_directory_path() / ("kv_dlgimage_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    article = Buffer(defs, "Artikel", {"FOTO;Graphik;0;", "NAME;alpha;20;"});
    copy = Buffer(sys, "Kopie", {"FOTO;Graphik;0;"});
    form = new vcl::TComponent(root.get());
    form->SetName("Artikelform");
    // Comes after both records exist, so that the name lookups of this test start without results
    // kept from an earlier one.
    kv::ClearFieldCache();
  }
  void TearDown() override {
    RecordFixture::TearDown();
    std::filesystem::remove_all(dir);
  }
  // The stream is a temporary and closes at the end of its statement, so the file is complete on
  // disk before the path is handed to a command. An empty vector gives an existing file of length
  // zero.
  std::string File(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  // The form is the owner, so no test deletes an image. Loaded() is left to the caller, since some
  // tests bind by name and others set record and field themselves.
  TDialogImage* Make(const std::string& name) {
    auto* image = new TDialogImage(form);
    image->SetName(name);
    image->OnExit() = vcl::TNotifyEvent([this](vcl::TObject*) { ++exits; });
    return image;
  }
  // Reads the record directly and not through the image, so a command that changed only the
  // picture on display would be noticed.
  std::string Bytes(kv::TSatz* buffer) { return buffer->DataSet().FieldByName("FOTO").Value().AsText(); }
  // Copies byte for byte, zero bytes included, so comparing the strings compares the full length
  // of a picture.
  static std::string AsText(const std::vector<std::uint8_t>& b) { return {b.begin(), b.end()}; }
  // Returns the message of the error the command raised, or an empty text when it went through.
  std::string Order(TDialogImage& image, const std::string& text) {
    return ErrorText([&] { vcl::SetPropText(image, "Order", text); });
  }

  std::filesystem::path dir;
  kv::TSatz* article = nullptr;
  kv::TSatz* copy = nullptr;
  vcl::TComponent* form = nullptr;
  int exits = 0;
};

TEST_F(DialogImage, BindsByNameAndItsCommandsWriteEveryVariableOfTheName) {
  // The two pictures differ in size as well as colour, so neither can pass for the other in the
  // comparisons below.
  const std::vector<std::uint8_t> red = vcltest::MakeBmp(4, 3);
  const std::vector<std::uint8_t> blue = vcltest::MakeBmp(2, 2, 0, 0, 0xFF);
  copy->DataSet().FieldByName("FOTO").SetValue(db::Value::Bytes(AsText(red)));
  TDialogImage* image = Make("FOTO");
  image->Loaded();
  EXPECT_EQ(image->DataSet(), "Kopie");  // the representative: the last found
  EXPECT_EQ(image->Buffer(), copy);
  EXPECT_EQ(image->Picture()->Graphic().bytes, red);

  // The image is bound to "Kopie" only; that "Artikel" receives the bytes too is the write-back by
  // name.
  EXPECT_EQ(Order(*image, "LadeDatei " + File("blau.bmp", blue)), "");
  EXPECT_EQ(Bytes(copy), AsText(blue));
  EXPECT_EQ(Bytes(article), AsText(blue));
  EXPECT_EQ(image->Picture()->Graphic().bytes, blue);

  const std::string saved = (dir / "aus.bmp").string();
  EXPECT_EQ(Order(*image, "SichereDatei " + saved), "");
  EXPECT_EQ(std::filesystem::file_size(saved), blue.size());

  // Clearing leaves both variables null, not merely holding an empty text.
  EXPECT_EQ(Order(*image, "Leeren"), "");
  EXPECT_TRUE(copy->DataSet().FieldByName("FOTO").Value().IsNull());
  EXPECT_TRUE(article->DataSet().FieldByName("FOTO").Value().IsNull());
  EXPECT_TRUE(image->Picture()->Empty());
  EXPECT_EQ(Order(*image, "SichereDatei " + saved), "Kein Bild zum Speichern vorhanden");
  // The ignored command still becomes the value of Order, which keeps the last text it was given.
  // The plain picture control reports such words as unknown instead.
  EXPECT_EQ(Order(*image, "Drehen 90"), "");  // other words are ignored
  EXPECT_EQ(vcl::GetPropText(*image, "Order"), "Drehen 90");
  EXPECT_EQ(exits, 0);  // commands write back without the form's exit
}

TEST_F(DialogImage, LeavingCopiesTheFieldAndRunsTheFormsExit) {
  const std::vector<std::uint8_t> red = vcltest::MakeBmp(4, 3);
  TDialogImage* image = Make("FOTO");
  image->SetAnDatenSatz(nullptr);  // ignored
  image->SetAnDatenSatz(article);
  EXPECT_TRUE(image->Stretch());
  image->SetDataField("FOTO");
  image->Loaded();  // bound already: no binding by name
  // A binding by name would have given "Kopie" here, as it does in the test above.
  EXPECT_EQ(image->DataSet(), "Artikel");
  // Sets the value through the image's link to "Artikel". "Kopie" is read only after DoExit, the
  // step that has to carry the bytes there.
  image->Link().SetFieldValue(db::Value::Bytes(AsText(red)));
  EXPECT_EQ(image->Picture()->Graphic().bytes, red);  // the image follows its field
  image->DoExit();
  EXPECT_EQ(Bytes(copy), AsText(red));
  EXPECT_EQ(exits, 1);
}

TEST_F(DialogImage, PicturesGoBetweenImagesAndPictureControls) {
  const std::vector<std::uint8_t> red = vcltest::MakeBmp(4, 3);
  TDialogImage* image = Make("FOTO");
  image->Loaded();
  auto* picture = new kv::TGraphik(form);
  picture->SetName("Vorschau");
  picture->Picture()->SetGraphic({vcl::GraphicKind::Bitmap, red});
  auto* other = Make("Zweitbild");
  // Bound by hand, because no variable is called Zweitbild and a lookup by name would find
  // nothing.
  other->SetAnDatenSatz(article);
  other->SetDataField("FOTO");

  EXPECT_EQ(Order(*image, "LeseAus Vorschau"), "");
  EXPECT_EQ(Bytes(copy), AsText(red));
  EXPECT_EQ(Bytes(article), AsText(red));  // written back
  // Emptied first, so the red picture found afterwards can only have come from the image.
  picture->Picture()->Clear();
  EXPECT_EQ(Order(*image, "SchreibeIn Vorschau"), "");
  EXPECT_EQ(picture->Picture()->Graphic().bytes, red);
  // Same precaution for the second image: its field is set to null, and the command has to fill
  // "Artikel" through that image's own binding. The first image still shows red, being bound to
  // "Kopie".
  article->DataSet().FieldByName("FOTO").SetValue(db::Value());
  EXPECT_EQ(Order(*image, "SchreibeIn Zweitbild"), "");
  EXPECT_EQ(Bytes(article), AsText(red));
  EXPECT_EQ(Order(*image, "SchreibeIn Fehlt"), "");  // nothing of that name: nothing happens
}

TEST_F(DialogImage, BadPicturesAndTheUnboundImage) {
  TDialogImage* image = Make("FOTO");
  image->Loaded();
  const std::vector<std::uint8_t> red = vcltest::MakeBmp(4, 3);
  copy->DataSet().FieldByName("FOTO").SetValue(db::Value::Bytes(AsText(red)));
  struct Row {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } rows[] = {
      {"kaputt.bmp", {'B', 'M', 1, 2, 3}},
      {"text.bmp", {'H', 'a', 'l', 'l', 'o'}},
      {"leer.bmp", {}},
  };
  // The empty file raises no error, and its effect on the field is not checked. It stands last
  // because the rows before it need the field to hold red still.
  for (const Row& r : rows) {
    EXPECT_EQ(Order(*image, "LadeDatei " + File(r.name, r.bytes)), r.bytes.empty() ? "" : "Ungültiges Bild") << r.name;
    if (!r.bytes.empty()) {
      EXPECT_EQ(Bytes(copy), AsText(red)) << r.name;  // nothing changed
    }
  }
  // Field bytes that are no picture show nothing and break nothing.
  copy->DataSet().FieldByName("FOTO").SetValue(db::Value::Bytes("keine Bilddaten"));
  EXPECT_TRUE(image->Picture()->Empty());

  TDialogImage* unbound = Make("Ohnefeld");
  unbound->Loaded();
  EXPECT_EQ(unbound->DataSet(), "");
  // No test creates x.bmp, and FOTO is an existing image, yet all four commands give the same
  // message: the missing field is reported ahead of anything about the argument.
  for (const char* order : {"Leeren", "AllesLöschen", "LadeDatei x.bmp", "LeseAus FOTO"})
    EXPECT_EQ(Order(*unbound, order), "Feld OHNEFELD nicht gefunden") << order;
  // The error comes before the form's handler runs, which is why the counter below stays at zero.
  EXPECT_EQ(ErrorText([&] { unbound->DoExit(); }), "Feld OHNEFELD nicht gefunden");
  EXPECT_EQ(exits, 0);
}

TEST_F(DialogImage, MetafileBytesInTheFieldShowAsAMetafile) {
  const std::vector<std::uint8_t> wmf = vcltest::MakeWmf(30, 20, {0, 0, 30, 20, 0x0000FF});
  TDialogImage* image = Make("FOTO");
  image->Loaded();
  // A field holds bytes without a file name, so the picture's kind has to be recognised from the
  // bytes alone.
  copy->DataSet().FieldByName("FOTO").SetValue(db::Value::Bytes(AsText(wmf)));
  EXPECT_EQ(image->Picture()->Graphic().kind, vcl::GraphicKind::Metafile);
  EXPECT_EQ(image->Picture()->Graphic().bytes, wmf);
  EXPECT_EQ(image->Picture()->Width(), 30);

  const std::vector<std::uint8_t> other = vcltest::MakeWmf(10, 10, {2, 2, 8, 8, 0x00FF00}, false);
  EXPECT_EQ(Order(*image, "LadeDatei " + File("neu.wmf", other)), "");
  EXPECT_EQ(Bytes(article), AsText(other));
  EXPECT_EQ(image->Picture()->Graphic().bytes, other);
  // The same metafile without its last 8 bytes is refused, and the field keeps the complete one.
  EXPECT_EQ(Order(*image, "LadeDatei " + File("kurz.wmf", {other.begin(), other.end() - 8})), "Ungültiges Bild");
  EXPECT_EQ(Bytes(copy), AsText(other));  // nothing changed
}

TEST_F(DialogImage, IsAStreamClassWithItsPublishedProperties) {
  TDialogImage* image = Make("FOTO");
  for (const char* name : {"DataSet", "DataField", "AnDatenSatz", "Order", "Stretch", "OnExit"})
    EXPECT_NE(TDialogImage::StaticClass().FindProp(name), nullptr) << name;
  // The record is a link made at run time, so it is left out when the form is streamed.
  EXPECT_FALSE(TDialogImage::StaticClass().FindProp("AnDatenSatz")->IsStored(*image));
}

// Written from a loaded form, the image names the module's exit handler (its own step is no
// handler), its picture part is no component of the form, and the search field and lookup
// combo keep what was stored.
TEST_F(DialogImage, TheNewControlsGoThroughAFormStreamUnchanged) {
  // Reading a stream creates objects by their class names, so the classes must be registered
  // before the text below is read.
  kv::RegisterDataControlClasses();
  vcl::RegisterClasses({&kv::TKVDialogForm::StaticClass()});
  const std::string text =
      "object Maske: TKVDialogForm\n"
      "  object FOTO: TDialogImage\n"
      "    DataField = 'FOTO'\n"
      "    Stretch = True\n"
      "    OnExit = CompExit\n"
      "  end\n"
      "  object Suche: TZuwachsSuchfeld\n"
      "    DataFileName = 'Kunden_Datei'\n"
      "    SearchField = 'NAME'\n"
      "  end\n"
      "  object Wahl: TKVLookupCombo\n"
      "    LookupFile = 'Kunden_Datei'\n"
      "    VisibleFields.Strings = (\n"
      "      'NAME;20'\n"
      "      'NR;5')\n"
      "    ShowTitles = False\n"
      "  end\n"
      "end\n";
  // The text goes to binary, to live components, back to binary and to text again, so a property
  // lost at any of these steps is missing from the result.
  std::unique_ptr<vcl::TComponent> loaded(vcl::ReadComponentStream(vcl::ObjectTextToBinary(text)));
  ASSERT_NE(loaded, nullptr);
  auto* image = dynamic_cast<TDialogImage*>(loaded->FindComponent("FOTO"));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->DataSet(), "Kopie");  // bound by name at the end of loading
  const std::string written = vcl::ObjectBinaryToText(vcl::WriteComponentStream(*loaded));
  for (const char* line : {"    OnExit = CompExit\n", "    DataField = 'FOTO'\n", "    Stretch = True\n",
                           "    SearchField = 'NAME'\n", "      'NR;5')\n", "    ShowTitles = False\n"})
    EXPECT_NE(written.find(line), std::string::npos) << line << written;
  std::size_t objects = 0;
  // Expects four objects: the form and its three controls. A fifth would mean that an inner part,
  // such as the image's picture, was written as a component.
  for (std::size_t at = written.find("object "); at != std::string::npos; at = written.find("object ", at + 1)) ++objects;
  EXPECT_EQ(objects, 4u) << written;
}

}  // namespace
