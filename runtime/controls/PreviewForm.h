// TPreviewForm "KV Preview": the pages of a job on screen, zoomed and paged, and printed on
// request. It shows recorded pages (print/PrintPages.h) painted by the printing layer, so it
// previews the printer component's pages and reports' alike.
#pragma once

#include <functional>
#include <memory>

#include "print/PrintPages.h"
#include "vcl/Forms.h"

namespace vcl {
class TBitmap;
class TButton;
class TEdit;
class TLabel;
class TPaintBox;
class TPanel;
class TScrollBox;
}  // namespace vcl

namespace kv {

class TPreviewForm : public vcl::TForm {
public:
  KV_CLASS(TPreviewForm)
  using PrintProc = std::function<void(const print::PrintDocument&)>;
  TPreviewForm(vcl::TComponent* owner, print::PrintDocument pages, PrintProc print);
  ~TPreviewForm() override;

  int CurrentPage() const { return m_page; }  // 1-based
  int PageCount() const { return static_cast<int>(m_pages.pages.size()); }
  void SetCurrentPage(int page);
  double Zoom() const { return m_zoom; }  // percent
  void SetZoom(double percent);
  void ZoomIn() { SetZoom(m_zoom * 1.25); }
  void ZoomOut() { SetZoom(m_zoom / 1.25); }
  void ZoomPageWidth();
  void ZoomPage();
  void PrintPages();
  void KeyDown(std::uint16_t& key, vcl::TShiftState shift) override;

private:
  vcl::TButton* Button(const char* name, const char* hint, const char* caption, int left);
  void PageChanged();
  void ZoomChanged();
  void ZoomEditDone();
  void PageEditDone();
  void PaintShownPage();
  const vcl::TBitmap* ShownImage();
  const print::PrintPage& Shown() const { return m_pages.pages[static_cast<std::size_t>(m_page - 1)]; }

  print::PrintDocument m_pages;
  PrintProc m_print;
  int m_page = 1;
  double m_zoom = 100;
  vcl::TPanel* m_toolbar = nullptr;
  vcl::TEdit* m_zoomEdit = nullptr;
  vcl::TEdit* m_pageEdit = nullptr;
  vcl::TLabel* m_pageLabel = nullptr;
  vcl::TScrollBox* m_scrollBox = nullptr;
  vcl::TPaintBox* m_view = nullptr;
  // The shown page rendered once at the shown zoom: a paint (scrolling, an uncovered part)
  // copies from it instead of laying out all the page's texts again.
  std::unique_ptr<vcl::TBitmap> m_image;
  int m_imagePage = 0;
  double m_imageZoom = 0;
};

// Shows the pages modally until "Ende" closes the form. A run without a person only shows it
// while a test script drives the run; otherwise the preview closes at once.
void ShowPreview(print::PrintDocument pages, TPreviewForm::PrintProc print);

}  // namespace kv
