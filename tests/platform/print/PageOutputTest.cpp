#include <gtest/gtest.h>

#include <filesystem>

#include "print/PrintOutput.h"
#include "support/PdfTools.h"
#include "support/ScratchDir.h"

namespace {

using namespace print;

PrintDocument TwoPages() {
  PrintDocument doc;
  doc.title = "Liste";
  PageRecorder rec(doc);
  rec.Add(TextOp{20, 30, "Erste Seite Grüße", TextAlign::Left, TextAnchor::Baseline});
  rec.Add(SetPenOp{PagePen{0, 1.0, false, false}});
  rec.Add(RectangleOp{10, 10, 200, 287});
  rec.NewPage();
  rec.Add(TextOp{105, 30, "Zweite Seite", TextAlign::Center, TextAnchor::Top});
  return doc;
}

TEST(PageOutput, PdfHoldsEachPageText) {
  kvtest::ScratchDir dir;
  const std::string pdf = dir.Path() + "/liste.pdf";
  SavePdf(TwoPages(), pdf);
  const auto pages = kvtest::PdfPages(pdf);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_NE(pages[0].find("Erste Seite Grüße"), std::string::npos);
  EXPECT_NE(pages[1].find("Zweite Seite"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(pdf + ".part"));
}

TEST(PageOutput, FrameLinesLieWhereRecorded) {
  kvtest::ScratchDir dir;
  const std::string pdf = dir.Path() + "/rahmen.pdf";
  SavePdf(TwoPages(), pdf);
  // 1 mm wide frame at 10 mm: at 254 dpi one millimetre is 10 pixels.
  const kvtest::RgbImage page = kvtest::PdfPageImage(pdf, 1, 254);
  ASSERT_NEAR(page.width, 2100, 1);
  EXPECT_TRUE(page.Dark(100, 1000));
  EXPECT_TRUE(page.Dark(2000, 1000));
  EXPECT_TRUE(page.Dark(1000, 100));
  EXPECT_FALSE(page.Dark(150, 1000));
  EXPECT_FALSE(page.Dark(50, 1000));
}

TEST(PageOutput, LandscapePageIsWide) {
  kvtest::ScratchDir dir;
  PrintDocument doc;
  PageSetup setup;
  setup.orientation = Orientation::Landscape;
  PageRecorder rec(doc, setup);
  rec.Add(LineOp{0, 100, 297, 100});
  const std::string pdf = dir.Path() + "/quer.pdf";
  SavePdf(doc, pdf);
  const kvtest::RgbImage page = kvtest::PdfPageImage(pdf, 1, 254);
  EXPECT_NEAR(page.width, 2970, 1);
  EXPECT_NEAR(page.height, 2100, 1);
  EXPECT_TRUE(page.Dark(1500, 1000));
}

TEST(PageOutput, PngOfOnePage) {
  kvtest::ScratchDir dir;
  const std::string png = dir.Path() + "/seite.png";
  SavePng(TwoPages(), 0, png, 96);
  EXPECT_TRUE(std::filesystem::exists(png));
  EXPECT_THROW(SavePng(TwoPages(), 2, png, 96), PrintError);
}

TEST(PageOutput, FailingPdfLeavesNoFile) {
  kvtest::ScratchDir dir;
  const std::string pdf = dir.Path() + "/fehlt/liste.pdf";
  EXPECT_THROW(SavePdf(TwoPages(), pdf), PrintError);
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST(PageOutput, TextWidthGrowsWithText) {
  PageFont font;
  font.size = 12;
  const double one = TextWidthMM(font, "a");
  EXPECT_GT(one, 1.0);
  EXPECT_NEAR(TextWidthMM(font, "aaaaaaaa"), 8 * one, 0.01);
  EXPECT_GT(TextHeightMM(font), 4.0);
}

}  // namespace
