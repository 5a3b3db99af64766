// Pictures and bitmaps: stream data as the class library lays it out, files by extension,
// metafiles drawn and refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>

#include "TestImages.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Filer.h"
#include "vcl/Forms.h"
#include "vcl/Picture.h"
#include "vcl/TextForm.h"
#include "vcl/WindowCapture.h"

namespace {

using namespace vcl;
using vcltest::Hex;
using vcltest::MakeBmp;
using vcltest::MakeWmf;

// Puts the length in front as four bytes, lowest first, whatever the byte order of the machine.
// For 300 bytes (0x12C) the prefix is 2C 01 00 00.
std::vector<std::uint8_t> SizePrefixed(const std::vector<std::uint8_t>& bytes) {
  auto n = static_cast<std::uint32_t>(bytes.size());
  std::vector<std::uint8_t> out{static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                                static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 24)};
  out.insert(out.end(), bytes.begin(), bytes.end());
  return out;
}

// The 20 x 10 given here differs from the size of the pictures the tests load, so an image that
// ends up at the picture's size can only have got it through AutoSize. That property comes before
// the data, so the size must still be adjusted when the picture arrives.
std::string ImageForm(const std::string& pictureData) {
  return "object F: TForm\n"
         "  object Logo: TImage\n"
         "    Left = 4\n"
         "    Top = 6\n"
         "    Width = 20\n"
         "    Height = 10\n"
         "    AutoSize = True\n"
         "    Picture.Data = {" + pictureData + "}\n"
         "  end\n"
         "end\n";
}

class Pictures : public ::testing::Test {
protected:
  // Without these registrations the reader could not create the form and image named in the stream
  // text.
  void SetUp() override { RegisterClasses({&TForm::StaticClass(), &TImage::StaticClass()}); }
};

// The low byte is red. All three channels differ, so a mix-up of red and blue would give 0x2080C0
// and fail the comparison.
constexpr std::uint32_t kSteelBlue = 0xC08020;  // red 20, green 80, blue C0

// The stream is a temporary that closes at the end of its statement, so the file is complete when
// the path is returned. The name is fixed, so an older file is overwritten, and the caller removes
// it.
std::string WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const std::string path = (std::filesystem::temp_directory_path() / name).string();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  return path;
}

// The pixels an image on a shown form draws of the picture.
std::unique_ptr<TBitmap> Shown(const TPicture& picture) {
  // The form owns the image and both go when the function returns; the captured bitmap belongs to
  // the caller and outlives them.
  TForm form(nullptr);
  auto* image = new TImage(&form);
  image->SetParent(&form);
  // Makes the image as large as the picture, so the capture below holds the whole picture, and a
  // pixel of the capture is the same pixel of the picture.
  image->SetAutoSize(true);
  image->Picture()->Assign(picture);
  form.Show();
  Application().ProcessMessages();
  return CaptureWindowBitmap(*image, Rect(0, 0, image->Width(), image->Height()));
}

TEST_F(Pictures, PictureDataNamesTheGraphicClassAndKeepsTheFileBytes) {
  std::vector<std::uint8_t> bmp = MakeBmp(3, 2);
  // The class name comes first, with its length in one byte: 7 for TBitmap. The size and the file
  // follow.
  std::vector<std::uint8_t> data{7, 'T', 'B', 'i', 't', 'm', 'a', 'p'};
  auto sized = SizePrefixed(bmp);
  data.insert(data.end(), sized.begin(), sized.end());
  std::string text = ImageForm(Hex(data));

  std::unique_ptr<TComponent> root(ReadComponentStream(ObjectTextToBinary(text)));
  auto* image = static_cast<TImage*>(root->FindComponent("Logo"));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Picture()->Graphic().kind, GraphicKind::Bitmap);
  EXPECT_EQ(image->Picture()->Graphic().bytes, bmp);
  EXPECT_EQ(image->Picture()->Width(), 3);
  EXPECT_EQ(image->Picture()->Height(), 2);
  // AutoSize takes the picture's size, whatever order the stream gave.
  EXPECT_EQ(image->Width(), 3);
  EXPECT_EQ(image->Height(), 2);

  std::string written = ObjectBinaryToText(WriteComponentStream(*root));
  // The 16 bytes compared are 8 for the name with its length, 4 for the size and the first 4 of
  // the file. Reading the text again below covers the rest.
  EXPECT_NE(written.find(Hex(data).substr(0, 32)), std::string::npos);
  std::unique_ptr<TComponent> again(ReadComponentStream(ObjectTextToBinary(written)));
  EXPECT_EQ(static_cast<TImage*>(again->FindComponent("Logo"))->Picture()->Graphic().bytes, bmp);
}

TEST_F(Pictures, DamagedPictureDataFailsWithoutReadingPastIt) {
  std::vector<std::uint8_t> bmp = MakeBmp(2, 2);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> data;
  };
  // The size field says 0xFFFF, or 65535 bytes, but only two follow.
  std::vector<std::uint8_t> longer{7, 'T', 'B', 'i', 't', 'm', 'a', 'p', 0xFF, 0xFF, 0, 0, 'B', 'M'};
  // Well formed with an empty body, so only the class name can be the reason for refusing it.
  std::vector<std::uint8_t> unknown{4, 'T', 'F', 'o', 'o', 0, 0, 0, 0};
  // Announces a name of 40 letters and has two.
  std::vector<std::uint8_t> nameTooLong{40, 'T', 'B'};
  // The size of 3 is true here, so the failure has to come from the contents.
  std::vector<std::uint8_t> noImage{7, 'T', 'B', 'i', 't', 'm', 'a', 'p', 3, 0, 0, 0, 'x', 'y', 'z'};
  for (const Case& c : {Case{"size beyond the data", longer}, Case{"unknown class", unknown},
                        Case{"class name beyond the data", nameTooLong}, Case{"no image", noImage}}) {
    SCOPED_TRACE(c.what);
    // Converted outside the expectation, because the text itself is valid and the error has to
    // come from reading the component.
    auto stream = ObjectTextToBinary(ImageForm(Hex(c.data)));
    // The delete matters only if no exception comes: the component would otherwise leak.
    EXPECT_THROW(delete ReadComponentStream(stream), std::exception);
  }
}

TEST_F(Pictures, LoadFromFileChoosesTheKindByExtension) {
  auto dir = std::filesystem::temp_directory_path();
  // The upper case extension shows that case plays no part in choosing the kind.
  auto path = (dir / "kv_vcl_bild.BMP").string();
  {
    auto bmp = MakeBmp(5, 4);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()),
                                                static_cast<std::streamsize>(bmp.size()));
  }
  TPicture picture;
  picture.LoadFromFile(path);
  EXPECT_EQ(picture.Graphic().kind, GraphicKind::Bitmap);
  EXPECT_EQ(picture.Width(), 5);
  EXPECT_EQ(picture.Height(), 4);
  std::filesystem::remove(path);

  // Neither this file nor the next is created by the test. An unknown extension gives
  // EInvalidGraphic, while for the missing bitmap any exception will do.
  EXPECT_THROW(picture.LoadFromFile((dir / "kv_vcl_bild.xyz").string()), EInvalidGraphic);
  EXPECT_EQ(picture.Width(), 5);  // a refused file leaves the picture
  EXPECT_ANY_THROW(picture.LoadFromFile((dir / "kv_vcl_fehlt.bmp").string()));
}

TEST_F(Pictures, MetafilesDrawTheirRecordsInTheirBoundsOrAtTheSizeOfTheDrawing) {
  struct Case {
    bool placeable;
    bool cornerFilled;  // without bounds the picture is what is drawn
  };
  for (const Case& c : {Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(c.placeable ? "placeable" : "standard header only");
    // The filled box runs from 50,25 to 150,75 in a 200 x 100 drawing. The middle at 100,50 lies
    // inside it and the pixel at 2,2 outside. Without bounds the picture shrinks to the box
    // itself, so 2,2 is filled as well.
    const std::vector<std::uint8_t> wmf = MakeWmf(200, 100, {50, 25, 150, 75, kSteelBlue}, c.placeable);
    const std::string path = WriteFile("kv_vcl_zeichnung.WMF", wmf);
    TPicture picture;
    picture.LoadFromFile(path);
    std::filesystem::remove(path);
    EXPECT_EQ(picture.Graphic().kind, GraphicKind::Metafile);
    EXPECT_EQ(picture.Graphic().bytes, wmf);  // kept as they came
    if (c.placeable) {  // 96 units per inch on a screen of 96 dots per inch
      EXPECT_EQ(picture.Width(), 200);
      EXPECT_EQ(picture.Height(), 100);
    }
    // The pixel at 2,2 is read further down. Without bounds the test expects no exact size, so it
    // has to make sure that this pixel exists.
    ASSERT_GT(picture.Width(), 2);
    ASSERT_GT(picture.Height(), 2);
    std::unique_ptr<TBitmap> shown = Shown(picture);
    // The middle is worked out from the picture but read from the capture, so a different width
    // would make the colour checks meaningless.
    ASSERT_EQ(shown->Width(), picture.Width());
    EXPECT_EQ(shown->Canvas()->Pixel(picture.Width() / 2, picture.Height() / 2), static_cast<TColor>(kSteelBlue));
    EXPECT_EQ(shown->Canvas()->Pixel(2, 2), c.cornerFilled ? static_cast<TColor>(kSteelBlue) : clWhite);
  }
}

TEST_F(Pictures, AMetafilesTextIsDrawn) {
  auto darkPixels = [](const std::string& text) {
    TPicture picture;
    // The box is filled with white, so anything dark in the capture comes from the text.
    picture.SetGraphic({GraphicKind::Metafile, MakeWmf(200, 40, {10, 10, 190, 30, 0xFFFFFF}, true, text)});
    std::unique_ptr<TBitmap> shown = Shown(picture);
    int dark = 0;
    // Looks at the low byte, the red channel, which is enough to tell black from white.
    for (int y = 0; y < shown->Height(); ++y)
      for (int x = 0; x < shown->Width(); ++x) dark += (shown->Canvas()->Pixel(x, y) & 0xFF) < 0x80 ? 1 : 0;
    return dark;
  };
  EXPECT_EQ(darkPixels(""), 0);
  // A lower limit instead of an exact count, since the number of dark pixels depends on the font
  // and its smoothing.
  EXPECT_GT(darkPixels("Hallo Welt"), 40);  // black letters on white
}

// A 20 x 20 metafile filled with a pattern brush of an 8 x 8 one-bit bitmap of black and
// white squares, whose header can be made to lie.
std::vector<std::uint8_t> CheckeredWmf(std::uint32_t headerSize, int rows, int bits) {
  // The three parameters change only header fields. The data stays eight rows of one bit a pixel,
  // so 40, 8 and 1 are the only true values. The block has 40 bytes of header, 8 of colours and 32
  // of rows, 80 in all.
  std::vector<std::uint8_t> dib;
  // Appends the n lowest bytes of v, lowest first.
  auto put = [&](std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) dib.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  put(headerSize, 4);
  put(8, 4);
  put(static_cast<std::uint32_t>(rows), 4);
  put(1, 2);
  put(static_cast<std::uint32_t>(bits), 2);
  for (std::uint32_t v : {0u, 32u, 0u, 0u, 2u, 0u}) put(v, 4);  // coding, size, resolution, colours
  // The colour table: bit 0 stands for black and bit 1 for white.
  put(0x000000, 4);
  put(0xFFFFFF, 4);
  // A row needs one byte but is padded to four. 0xAA is 10101010 and 0x55 is 01010101, so each row
  // is the one before it shifted by a pixel, which gives the squares.
  for (int row = 0; row < 8; ++row) put(row % 2 ? 0x55 : 0xAA, 4);
  std::vector<int> brush{5, 0};  // BS_DIBPATTERN, RGB colours
  // Record parameters are 16-bit words, so two bytes are joined, the lower first: 0x28 and 0x00
  // become 0x0028. The block has an even length, so i + 1 stays inside it.
  for (std::size_t i = 0; i < dib.size(); i += 2) brush.push_back(dib[i] | dib[i + 1] << 8);
  return vcltest::MakeWmfOf(20, 20,
                            {{0x020B, {0, 0}}, {0x020C, {20, 20}}, {0x0142, brush}, {0x012D, {0}},
                             {0x02FA, {5, 0, 0, 0, 0}}, {0x012D, {1}}, {0x041B, {20, 20, 0, 0}}},
                            2);
}

TEST_F(Pictures, BitmapsInAMetafileAreDrawnWhenTheirHeadersHoldTrue) {
  TPicture picture;
  picture.SetGraphic({GraphicKind::Metafile, CheckeredWmf(40, 8, 1)});
  std::unique_ptr<TBitmap> shown = Shown(picture);
  // Where the pattern starts is left open, so the test asks only that two neighbours differ, one
  // black and one white.
  const TColor a = shown->Canvas()->Pixel(10, 10);
  const TColor b = shown->Canvas()->Pixel(11, 10);
  EXPECT_TRUE((a == clBlack && b == clWhite) || (a == clWhite && b == clBlack)) << a << " " << b;

  struct Case {
    const char* what;
    std::uint32_t headerSize;
    // 100 rows of 4 bytes would need 400 bytes where the record has 32.
    int rows;
    int bits;
  } cases[] = {{"no header size", 0, 8, 1}, {"rows beyond the record", 40, 100, 1}, {"three bits a pixel", 40, 8, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW(picture.SetGraphic({GraphicKind::Metafile, CheckeredWmf(c.headerSize, c.rows, c.bits)}), EInvalidGraphic);
  }
}

TEST_F(Pictures, APenWiderThanThePictureIsDrawnNarrower) {
  // A 400 x 400 square with a black outline 30000 units wide round a blue one from 50 to 350.
  TPicture picture;
  // The words 0x8020 and 0xC0 are kSteelBlue split in two, low word first. The pen is 75 times as
  // wide as the picture.
  picture.SetGraphic({GraphicKind::Metafile,
                      vcltest::MakeWmfOf(400, 400,
                                         {{0x020B, {0, 0}}, {0x020C, {400, 400}}, {0x02FC, {0, 0x8020, 0xC0, 0}},
                                          {0x012D, {0}}, {0x02FA, {0, 30000, 0, 0, 0}}, {0x012D, {1}},
                                          {0x041B, {350, 350, 50, 50}}},
                                         2)});
  std::unique_ptr<TBitmap> shown = Shown(picture);
  EXPECT_EQ(shown->Canvas()->Pixel(50, 200), clBlack);                             // on the outline
  // The middle is 150 units from every edge of the square. At its full width the pen would cover
  // it, so blue here proves that the width was limited.
  EXPECT_EQ(shown->Canvas()->Pixel(200, 200), static_cast<TColor>(kSteelBlue));  // far inside it
}

TEST_F(Pictures, ABitmapTakesAGraphicAndAMetafileAsItsDrawing) {
  const std::vector<std::uint8_t> bmp = MakeBmp(3, 2);
  TBitmap bitmap;
  // A bitmap file is kept byte for byte, whereas the metafile below is drawn and leaves only its
  // pixels.
  bitmap.SetGraphic({GraphicKind::Bitmap, bmp});
  EXPECT_EQ(bitmap.Bytes(), bmp);
  bitmap.SetGraphic({GraphicKind::Metafile, MakeWmf(40, 20, {10, 5, 30, 15, kSteelBlue})});
  EXPECT_EQ(bitmap.Width(), 40);
  EXPECT_EQ(bitmap.Height(), 20);
  EXPECT_EQ(bitmap.Canvas()->Pixel(20, 10), static_cast<TColor>(kSteelBlue));
  // Outside the box from 10,5 to 30,15, so this is the background the metafile is drawn on.
  EXPECT_EQ(bitmap.Canvas()->Pixel(2, 2), clWhite);
  const std::vector<std::uint8_t> drawn = bitmap.Bytes();
  // Just the key, without the header and records that should follow. The bitmap must still hold
  // the earlier drawing afterwards.
  EXPECT_THROW(bitmap.SetGraphic({GraphicKind::Metafile, {0xD7, 0xCD, 0xC6, 0x9A}}), EInvalidGraphic);
  EXPECT_EQ(bitmap.Bytes(), drawn);
}

TEST_F(Pictures, MetafileDataIsSizeAndFile) {
  const std::vector<std::uint8_t> wmf = MakeWmf(40, 30, {0, 0, 40, 30, kSteelBlue});
  // The same layout as for a bitmap, with 9 as the length of TMetafile.
  std::vector<std::uint8_t> data{9, 'T', 'M', 'e', 't', 'a', 'f', 'i', 'l', 'e'};
  auto sized = SizePrefixed(wmf);
  data.insert(data.end(), sized.begin(), sized.end());

  std::unique_ptr<TComponent> root(ReadComponentStream(ObjectTextToBinary(ImageForm(Hex(data)))));
  auto* image = static_cast<TImage*>(root->FindComponent("Logo"));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Picture()->Graphic().kind, GraphicKind::Metafile);
  EXPECT_EQ(image->Picture()->Graphic().bytes, wmf);
  EXPECT_EQ(image->Width(), 40);
  EXPECT_EQ(image->Height(), 30);
  // Goes from binary to binary without the text form in between.
  std::unique_ptr<TComponent> again(ReadComponentStream(WriteComponentStream(*root)));
  // Refers into the component that again owns, so it must not be used once that is gone.
  const auto& graphic = static_cast<TImage*>(again->FindComponent("Logo"))->Picture()->Graphic();
  EXPECT_EQ(graphic.kind, GraphicKind::Metafile);
  EXPECT_EQ(graphic.bytes, wmf);
}

TEST_F(Pictures, DamagedMetafilesAreRefusedQuietlyAndLeaveThePicture) {
  const std::vector<std::uint8_t> wmf = MakeWmf(20, 10, {5, 2, 15, 8, kSteelBlue});
  // Overwrites bytes in a copy, so the length stays the same. Offsets count from the start of the
  // file: the placeable header takes bytes 0 to 21 and the standard header 22 to 39. So 24 is the
  // size of that header, 34 its largest record and 40 the start of the first record.
  auto changed = [&](std::size_t at, std::initializer_list<std::uint8_t> bytes) {
    std::vector<std::uint8_t> out = wmf;
    std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
    return out;
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"cut in the records", {wmf.begin(), wmf.end() - 9}},
      {"cut after the end record's size", {wmf.begin(), wmf.end() - 2}},
      {"placeable header only", {wmf.begin(), wmf.begin() + 22}},
      {"no units per inch", changed(14, {0, 0})},
      {"empty bounds", changed(10, {0, 0})},
      {"header of another size", changed(24, {10})},
      {"largest record beyond the file", changed(34, {0xFF, 0xFF, 0xFF, 0x0F})},
      {"a record larger than the largest", changed(40, {0x40})},
      {"garbage behind the key", {0xD7, 0xCD, 0xC6, 0x9A, 'k', 'e', 'i', 'n', ' ', 'B', 'i', 'l', 'd'}},
  };
  const std::vector<std::uint8_t> bmp = MakeBmp(3, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = WriteFile("kv_vcl_kaputt.wmf", c.bytes);
    TPicture picture;
    // Something valid has to be there first, or the test could not tell a picture left alone from
    // an emptied one.
    picture.SetGraphic({GraphicKind::Bitmap, bmp});
    ::testing::internal::CaptureStderr();
    // Loading a file and setting bytes are separate ways in, and both have to refuse with the same
    // exception.
    EXPECT_THROW(picture.LoadFromFile(path), EInvalidGraphic);
    EXPECT_THROW(picture.SetGraphic({GraphicKind::Metafile, c.bytes}), EInvalidGraphic);
    // Reading the captured output also ends the capture, so each round of the loop needs this call
    // before it can start another.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");  // libwmf keeps quiet
    EXPECT_EQ(picture.Graphic(), (EncodedImage{GraphicKind::Bitmap, bmp}));
    std::filesystem::remove(path);
  }
}

TEST_F(Pictures, BitmapDataIsSizeAndFile) {
  auto bmp = MakeBmp(2, 3);
  TBitmap bitmap;
  bitmap.SetBytes(bmp);
  EXPECT_EQ(bitmap.Width(), 2);
  EXPECT_EQ(bitmap.Height(), 3);
  TPicture picture;
  // A picture takes over a bitmap's kind along with its file bytes.
  picture.Assign(bitmap);
  EXPECT_EQ(picture.Graphic().kind, GraphicKind::Bitmap);
  EXPECT_EQ(picture.Graphic().bytes, bmp);
  // Begins like a bitmap but is too short to hold a header. The bytes set before must survive the
  // refusal.
  EXPECT_THROW(bitmap.SetBytes({'B', 'M', 1, 2}), EInvalidGraphic);
  EXPECT_EQ(bitmap.Bytes(), bmp);
}

}  // namespace
