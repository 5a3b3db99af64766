// The preview's page on screen: what its paint box shows is the page painted at the shown
// zoom, after paging, zooming and scrolling alike.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/PreviewForm.h"
#include "print/PrintOutput.h"
#include "vcl/Forms.h"
#include "vcl/PaintBox.h"
#include "vcl/Picture.h"
#include "vcl/ScrollBox.h"
#include "vcl/WindowCapture.h"

namespace controlstest {
namespace {

// Texts, lines and a frame at places between pixels, so a page shifted or scaled by a pixel
// shows.
print::PrintPage TestPage(const std::string& caption) {
  print::PrintPage page;
  print::PageFont font;
  font.size = 11;
  page.ops.push_back(print::SetFontOp{font});
  for (int row = 0; row < 30; ++row) {
    // Rows run from 20.3 to 272.6 millimetres in steps of 8.7, so their pixel positions round
    // differently from row to row.
    const double y = 20.3 + row * 8.7;
    // The three escaped bytes are Ä, Ö and Ü in Windows-1252.
    page.ops.push_back(print::TextOp{15.25, y, caption + " Zeile " + std::to_string(row) + " \xC4\xD6\xDC"});
    // The amounts grow from "0,50" to "493,50", so where each one starts depends on its measured
    // width.
    page.ops.push_back(print::TextOp{190.0, y, std::to_string(row * 17) + ",50", print::TextAlign::Right});
    page.ops.push_back(print::LineOp{15.25, y + 1.4, 190.0, y + 1.4});
  }
  page.ops.push_back(print::RectangleOp{10.1, 10.1, 200.4, 287.6});
  return page;
}

print::PrintDocument TestDocument() {
  print::PrintDocument document;
  // The captions differ, so showing the wrong page changes the pixels.
  document.pages = {TestPage("Erste Seite"), TestPage("Zweite Seite")};
  return document;
}

// The page painted straight onto a bitmap of the paint box's size.
std::vector<std::uint8_t> PaintedPage(const print::PrintPage& page, double zoom, const vcl::TControl& view) {
  // The size is read from the view, so the new zoom must already have reached the paint box before
  // this is called. The scale turns percent into pixels per millimetre: zoom 200 gives twice the
  // value of 100.
  vcl::TBitmap bitmap;
  bitmap.SetSize(view.Width(), view.Height());
  print::PaintPage(page, *bitmap.Canvas(), 0, 0, zoom / 100.0 * print::kPixelsPerInch / print::kMMPerInch);
  return bitmap.Bytes();
}

std::vector<std::uint8_t> Shown(vcl::TControl& view) {
  // The rectangle spans the whole control in its own coordinates. The bytes are copied out before
  // the temporary bitmap is destroyed.
  return vcl::CaptureWindowBitmap(view, vcl::Rect(0, 0, view.Width(), view.Height()))->Bytes();
}

class PreviewPaint : public ::testing::Test {
protected:
  void SetUp() override {
    vcl::Application().Initialize();
    // The application has to be initialized before the form is made. The print callback stays
    // empty, as no test here prints.
    preview = std::make_unique<kv::TPreviewForm>(nullptr, document, kv::TPreviewForm::PrintProc{});
    preview->Show();
    vcl::Application().ProcessMessages();
    view = dynamic_cast<vcl::TPaintBox*>(preview->FindComponent("FilePreview1"));
    ASSERT_NE(view, nullptr);
  }

  // Declared before `preview`, so it is built first and destroyed after the form that was given
  // it.
  print::PrintDocument document = TestDocument();
  std::unique_ptr<kv::TPreviewForm> preview;
  // Found by name inside the form and not owned here.
  vcl::TPaintBox* view = nullptr;
};

TEST_F(PreviewPaint, ShowsThePageAtTheZoom) {
  // No zoom was set, so this also fixes 100 percent and the first page as the starting state.
  const auto first = PaintedPage(document.pages[0], 100, *view);
  EXPECT_EQ(Shown(*view), first);
  // Shown again unchanged: the same pixels.
  EXPECT_EQ(Shown(*view), first);
  // Proves that the comparison can tell the two pages apart.
  EXPECT_NE(PaintedPage(document.pages[1], 100, *view), first);
}

TEST_F(PreviewPaint, FollowsPagingAndZooming) {
  struct Step {
    int page;
    double zoom;
  };
  // Starting from page 1 at 100, each step changes either the page or the zoom, so a stale picture
  // is caught for both kinds of change.
  for (const Step step : {Step{2, 100}, Step{2, 125}, Step{1, 125}, Step{1, 80}, Step{2, 80}}) {
    preview->SetCurrentPage(step.page);
    preview->SetZoom(step.zoom);
    // Pending messages are handled first, because the expected picture takes its size from the
    // view.
    vcl::Application().ProcessMessages();
    EXPECT_EQ(Shown(*view), PaintedPage(document.pages[static_cast<std::size_t>(step.page - 1)], step.zoom, *view))
        << "Seite " << step.page << " bei " << step.zoom << " %";
  }
}

TEST_F(PreviewPaint, ScrolledTheSamePage) {
  auto* box = dynamic_cast<vcl::TScrollBox*>(preview->FindComponent("ScrollBox1"));
  ASSERT_NE(box, nullptr);
  preview->SetZoom(150);
  vcl::Application().ProcessMessages();
  // Scrolls down and then most of the way back, handling messages after each move so that both are
  // really carried out. The expected page is unshifted, since scrolling must not alter the box's
  // own content.
  box->VertScrollBar()->SetPosition(200);
  vcl::Application().ProcessMessages();
  box->VertScrollBar()->SetPosition(40);
  vcl::Application().ProcessMessages();
  EXPECT_EQ(Shown(*view), PaintedPage(document.pages[0], 150, *view));
}

}  // namespace
}  // namespace controlstest
