// Pictures and bitmaps: stream data as the class library lays it out, files by extension.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestImages.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Filer.h"
#include "vcl/Forms.h"
#include "vcl/Picture.h"
#include "vcl/TextForm.h"

namespace {

using namespace vcl;
using vcltest::Hex;
using vcltest::MakeBmp;

std::vector<std::uint8_t> SizePrefixed(const std::vector<std::uint8_t>& bytes) {
  auto n = static_cast<std::uint32_t>(bytes.size());
  std::vector<std::uint8_t> out{static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                                static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 24)};
  out.insert(out.end(), bytes.begin(), bytes.end());
  return out;
}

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
  void SetUp() override { RegisterClasses({&TForm::StaticClass(), &TImage::StaticClass()}); }
};

TEST_F(Pictures, PictureDataNamesTheGraphicClassAndKeepsTheFileBytes) {
  std::vector<std::uint8_t> bmp = MakeBmp(3, 2);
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
  std::vector<std::uint8_t> longer{7, 'T', 'B', 'i', 't', 'm', 'a', 'p', 0xFF, 0xFF, 0, 0, 'B', 'M'};
  std::vector<std::uint8_t> unknown{4, 'T', 'F', 'o', 'o', 0, 0, 0, 0};
  std::vector<std::uint8_t> nameTooLong{40, 'T', 'B'};
  std::vector<std::uint8_t> noImage{7, 'T', 'B', 'i', 't', 'm', 'a', 'p', 3, 0, 0, 0, 'x', 'y', 'z'};
  for (const Case& c : {Case{"size beyond the data", longer}, Case{"unknown class", unknown},
                        Case{"class name beyond the data", nameTooLong}, Case{"no image", noImage}}) {
    SCOPED_TRACE(c.what);
    auto stream = ObjectTextToBinary(ImageForm(Hex(c.data)));
    EXPECT_THROW(delete ReadComponentStream(stream), std::exception);
  }
}

TEST_F(Pictures, LoadFromFileChoosesTheKindByExtension) {
  auto dir = std::filesystem::temp_directory_path();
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

  EXPECT_THROW(picture.LoadFromFile((dir / "kv_vcl_bild.xyz").string()), EInvalidGraphic);
  EXPECT_EQ(picture.Width(), 5);  // a refused file leaves the picture
  EXPECT_ANY_THROW(picture.LoadFromFile((dir / "kv_vcl_fehlt.bmp").string()));
}

TEST_F(Pictures, BitmapDataIsSizeAndFile) {
  auto bmp = MakeBmp(2, 3);
  TBitmap bitmap;
  bitmap.SetBytes(bmp);
  EXPECT_EQ(bitmap.Width(), 2);
  EXPECT_EQ(bitmap.Height(), 3);
  TPicture picture;
  picture.Assign(bitmap);
  EXPECT_EQ(picture.Graphic().kind, GraphicKind::Bitmap);
  EXPECT_EQ(picture.Graphic().bytes, bmp);
  EXPECT_THROW(bitmap.SetBytes({'B', 'M', 1, 2}), EInvalidGraphic);
  EXPECT_EQ(bitmap.Bytes(), bmp);
}

}  // namespace
