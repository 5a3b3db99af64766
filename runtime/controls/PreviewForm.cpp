// The preview window: a toolbar of buttons and edits above a scroll box whose paint box
// holds the current page at the zoom factor. Sizes follow the class library's 96 pixels per
// inch, so 100 % shows the page in its size on such a screen.
#include "controls/PreviewForm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/NumberText.h"
#include "core/Finder.h"
#include "print/PrintOutput.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/PaintBox.h"
#include "vcl/Picture.h"
#include "vcl/ScrollBox.h"
#include "vcl/StdCtrls.h"

namespace kv {
namespace {

constexpr std::uint16_t kPreviewKeyUp = 38;
constexpr std::uint16_t kPreviewKeyDown = 40;
constexpr std::uint16_t kPreviewKeyEnter = 13;
constexpr double kMinZoom = 10, kMaxZoom = 1000;
constexpr int kSheetGap = 10;  // pixels around the sheet
// Above this many pixels (A4 at about 400 %) the page is painted directly, part by part,
// rather than kept whole in memory.
constexpr long long kMaxImagePixels = 16LL * 1024 * 1024;

// Turns a zoom in percent into pixels per millimetre. At 100 % and 96 pixels per inch that is 96 /
// 25.4, about 3.78, so a sheet 210 mm wide takes about 794 pixels.
double ScreenPixelsPerMM(double zoom) { return zoom / 100.0 * print::kPixelsPerInch / print::kMMPerInch; }

// One decimal with a decimal comma: 125 gives "125,0". Within the zoom limits the longest text is
// "1000,0", so the cut to ten characters does not shorten it.
std::string ZoomText(double zoom) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", zoom);
  std::string result(text);
  std::replace(result.begin(), result.end(), '.', ',');
  return result.substr(0, 10);
}

// The control belongs to the owner, which frees it, and appears inside the parent. The plain
// pointers the form keeps are therefore never deleted by hand.
template <class C>
C* AddControl(vcl::TComponent& owner, vcl::TWinControl& parent, const char* name, int left, int top, int width, int height) {
  auto* c = new C(&owner);
  c->SetName(name);
  c->SetParent(&parent);
  c->SetBounds(left, top, width, height);
  return c;
}

}  // namespace

const vcl::TMetaClass& TPreviewForm::StaticClass() {
  static const vcl::TMetaClass meta = vcl::MetaClassOf<TPreviewForm, vcl::TForm>("TPreviewForm");
  return meta;
}

TPreviewForm::TPreviewForm(vcl::TComponent* owner, print::PrintDocument pages, PrintProc print)
    : vcl::TForm(owner), m_pages(std::move(pages)), m_print(std::move(print)) {
  // Keeps at least one page in the job: Shown() indexes the list without a check, and
  // SetCurrentPage clamps to 1..PageCount(), which needs an upper end of at least 1.
  if (m_pages.pages.empty()) m_pages.pages.emplace_back();
  SetName("PreviewForm");
  SetCaption("KV Preview");
  SetPosition(vcl::poScreenCenter);
  SetBounds(0, 0, 800, 600);
  SetWindowState(vcl::wsMaximized);
  Font()->SetName("Arial");
  // Lets the form's KeyDown see a key before the focused edit does; the arrow keys and Enter
  // depend on it.
  SetKeyPreview(true);

  m_toolbar = AddControl<vcl::TPanel>(*this, *this, "Panel1", 0, 0, 800, 32);
  m_toolbar->SetAlign(vcl::alTop);
  m_toolbar->SetCaption("");
  m_toolbar->SetShowHint(true);
  // The handlers capture the form itself. That holds because the form owns the buttons, so they do
  // not outlive it.
  Button("SBZoomIn", "Zoom", "+", 4)->OnClick() = vcl::TNotifyEvent([this](vcl::TObject*) { ZoomIn(); });
  Button("SBZoomOut", "Zoom", "-", 32)->OnClick() = vcl::TNotifyEvent([this](vcl::TObject*) { ZoomOut(); });
  Button("SBZoomPageWidth", "Seitenbreite", "<>", 60)->OnClick() =
      vcl::TNotifyEvent([this](vcl::TObject*) { ZoomPageWidth(); });
  Button("SBZoomPage", "Ganze Seite", "[]", 88)->OnClick() = vcl::TNotifyEvent([this](vcl::TObject*) { ZoomPage(); });
  Button("SBPrevPage", "vorherige Seite", "<", 124)->OnClick() =
      vcl::TNotifyEvent([this](vcl::TObject*) { SetCurrentPage(m_page - 1); });
  Button("SBNextPage", "Nächste Seite", ">", 152)->OnClick() =
      vcl::TNotifyEvent([this](vcl::TObject*) { SetCurrentPage(m_page + 1); });
  Button("SBPrint", "Drucken", "Drucken", 188)->OnClick() = vcl::TNotifyEvent([this](vcl::TObject*) { PrintPages(); });
  Button("SBDone", "Ende", "Ende", 252)->OnClick() = vcl::TNotifyEvent([this](vcl::TObject*) { Close(); });

  AddControl<vcl::TLabel>(*this, *m_toolbar, "Label1", 320, 8, 48, 16)->SetCaption("Zoom %");
  m_zoomEdit = AddControl<vcl::TEdit>(*this, *m_toolbar, "ZoomEdit", 370, 4, 60, 22);
  m_zoomEdit->OnExit() = vcl::TNotifyEvent([this](vcl::TObject*) { ZoomEditDone(); });
  AddControl<vcl::TLabel>(*this, *m_toolbar, "Label2", 440, 8, 36, 16)->SetCaption("Seite");
  m_pageEdit = AddControl<vcl::TEdit>(*this, *m_toolbar, "PageEdit", 478, 4, 40, 22);
  m_pageEdit->OnExit() = vcl::TNotifyEvent([this](vcl::TObject*) { PageEditDone(); });
  m_pageLabel = AddControl<vcl::TLabel>(*this, *m_toolbar, "PageLabel", 528, 8, 140, 16);
  m_pageLabel->SetCaption("Seite 1 von 1");

  m_scrollBox = AddControl<vcl::TScrollBox>(*this, *this, "ScrollBox1", 0, 32, 800, 568);
  m_scrollBox->SetAlign(vcl::alClient);
  m_view = AddControl<vcl::TPaintBox>(*this, *m_scrollBox, "FilePreview1", kSheetGap, kSheetGap, 10, 10);
  m_view->OnPaint() = vcl::TNotifyEvent([this](vcl::TObject*) { PaintShownPage(); });
  // These two come last because they write to the edits, the page label and the paint box, which
  // must all exist by then. They bring the controls in line with the starting values, page 1 and
  // 100 %.
  PageChanged();
  ZoomChanged();
}

TPreviewForm::~TPreviewForm() = default;

// Needs m_toolbar to be set and a caption of at least one character. One or two characters ("+",
// "<>") make a button 26 wide, longer ones ("Ende") 60; testing caption[1] first keeps caption[2]
// from being read past the end of a one-character caption.
vcl::TButton* TPreviewForm::Button(const char* name, const char* hint, const char* caption, int left) {
  auto* button = AddControl<vcl::TButton>(*this, *m_toolbar, name, left, 4, caption[1] == '\0' || caption[2] == '\0' ? 26 : 60, 24);
  button->SetCaption(caption);
  button->SetHint(hint);
  button->SetShowHint(true);
  return button;
}

// Clamping makes the page buttons do nothing at either end of the job. ZoomChanged follows
// PageChanged because the new page may have another sheet size, which the paint box has to take
// on.
void TPreviewForm::SetCurrentPage(int page) {
  page = std::clamp(page, 1, PageCount());
  if (page == m_page) return;
  m_page = page;
  PageChanged();
  ZoomChanged();
}

// ZoomChanged runs even when the value was clamped or is unchanged, so the edit shows what is in
// force: typing 5000 ends as "1000,0".
void TPreviewForm::SetZoom(double percent) {
  m_zoom = std::clamp(percent, kMinZoom, kMaxZoom);
  ZoomChanged();
}

// Divides the free width by the sheet's width at 100 %. With a client width of 1000, 980 pixels
// are free; a 210 mm sheet needs about 794, which gives about 123.5 %. The floor of 50 keeps the
// result positive in a tiny window.
void TPreviewForm::ZoomPageWidth() {
  const double available = std::max(m_scrollBox->ClientWidth() - 2 * kSheetGap, 50);
  SetZoom(available / (Shown().setup.WidthMM() * ScreenPixelsPerMM(100)) * 100);
}

// The smaller of the two ratios wins, so the sheet fits both ways. For 210 x 297 mm in a client
// area of 1000 x 700 they are about 1.23 and 0.61, so the height decides and the zoom becomes
// about 61 %.
void TPreviewForm::ZoomPage() {
  const double width = std::max(m_scrollBox->ClientWidth() - 2 * kSheetGap, 50);
  const double height = std::max(m_scrollBox->ClientHeight() - 2 * kSheetGap, 50);
  const double byWidth = width / (Shown().setup.WidthMM() * ScreenPixelsPerMM(100));
  const double byHeight = height / (Shown().setup.HeightMM() * ScreenPixelsPerMM(100));
  SetZoom(std::min(byWidth, byHeight) * 100);
}

// Hands over the whole job, not just the shown page. The test is needed because calling an empty
// std::function throws.
void TPreviewForm::PrintPages() {
  if (m_print) m_print(m_pages);
}

void TPreviewForm::PageChanged() {
  m_pageEdit->SetText(std::to_string(m_page));
  m_pageLabel->SetCaption("Seite " + std::to_string(m_page) + " von " + std::to_string(PageCount()));
}

void TPreviewForm::ZoomChanged() {
  m_zoomEdit->SetText(ZoomText(m_zoom));
  const double scale = ScreenPixelsPerMM(m_zoom);
  m_view->SetBounds(kSheetGap, kSheetGap, static_cast<int>(std::lround(Shown().setup.WidthMM() * scale)),
                    static_cast<int>(std::lround(Shown().setup.HeightMM() * scale)));
  // Asks for a paint even where the bounds stay the same, as when paging between sheets of equal
  // size. The kept image needs no reset here, since ShownImage compares page, zoom and size
  // itself.
  m_view->Invalidate();
}

// Runs when the edit loses the focus and on Enter. Text that is no number leaves the zoom alone.
void TPreviewForm::ZoomEditDone() {
  long double value = 0;
  if (!base::TryStrToFloat(m_zoomEdit->Text(), value) || static_cast<double>(value) == m_zoom) return;
  SetZoom(static_cast<double>(value));
}

void TPreviewForm::PageEditDone() {
  std::int32_t value = 0;
  if (!base::TryStrToInt(m_pageEdit->Text(), value) || value == m_page) return;
  SetCurrentPage(value);
}

void TPreviewForm::PaintShownPage() {
  if (const vcl::TBitmap* image = ShownImage()) {
    m_view->Canvas()->Draw(0, 0, *image);
    return;
  }
  print::PaintPage(Shown(), *m_view->Canvas(), 0, 0, ScreenPixelsPerMM(m_zoom));
}

// The image has the paint box's size, so it holds every pixel the page paints there.
const vcl::TBitmap* TPreviewForm::ShownImage() {
  // Returns the kept image, renders a new one when page, zoom or size differ, or gives null when
  // the caller must paint directly. The product is formed in long long so that large sizes cannot
  // overflow an int. A 210 x 297 mm sheet is about 3175 x 4490 pixels at 400 %, some 14.3 million
  // and still kept; at 1000 % it is about 89 million and is not.
  const int width = m_view->Width(), height = m_view->Height();
  if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxImagePixels) {
    // Frees the image of an earlier, smaller zoom too, so it does not take up memory while pages
    // are painted directly.
    m_image.reset();
    return nullptr;
  }
  if (m_image && m_imagePage == m_page && m_imageZoom == m_zoom && m_image->Width() == width &&
      m_image->Height() == height)
    return m_image.get();
  m_image = std::make_unique<vcl::TBitmap>();
  m_image->SetSize(width, height);
  print::PaintPage(Shown(), *m_image->Canvas(), 0, 0, ScreenPixelsPerMM(m_zoom));
  m_imagePage = m_page;
  m_imageZoom = m_zoom;
  return m_image.get();
}

void TPreviewForm::KeyDown(std::uint16_t& key, vcl::TShiftState shift) {
  vcl::TControlScrollBar& bar = *m_scrollBox->VertScrollBar();
  if (key == kPreviewKeyUp || key == kPreviewKeyDown) {
    const int step = std::max(bar.Increment(), 1);
    const int next = bar.Position() + (key == kPreviewKeyUp ? -step : step);
    // Stays within 0 and Range - 1; the inner max keeps the upper end from falling below 0 when
    // the range is 0, which std::clamp does not allow.
    bar.SetPosition(std::clamp(next, 0, std::max(bar.Range() - 1, 0)));
    // Zero marks the key as used up, so the focused control does not act on it as well.
    key = 0;
    return;
  }
  if (key == kPreviewKeyEnter) {
    // Enter leaves the focus where it is, so OnExit does not fire; the edit's value is taken over
    // here instead.
    if (ActiveControl() == m_zoomEdit) ZoomEditDone();
    if (ActiveControl() == m_pageEdit) PageEditDone();
  }
  vcl::TForm::KeyDown(key, shift);
}

void ShowPreview(print::PrintDocument pages, TPreviewForm::PrintProc print) {
  // Unattended without a script there is nobody to close it.
  if (vcl::ModalDialogsAnswered() && !vcl::Application().HasOnIdle()) return;
  TFinder* finder = Finder();
  // The form lives until ShowModal returns and is then deleted by the unique_ptr, whether or not a
  // finder gave it an owner.
  auto form = std::make_unique<TPreviewForm>(finder ? finder->Root() : nullptr, std::move(pages), std::move(print));
  form->ShowModal();
}

}  // namespace kv
