/*
 * Builds a small fixed dialog in code and redraws it as a report run reports its page and record.
 * The bar is a coloured panel inside a lowered one, and its width is the percentage. Calls that
 * change neither page nor percentage return early, so a long run does not repaint for each record.
 */
#include "print/ReportProgress.h"

#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace print {
namespace {

// Full width of the bar in pixels, shared by the frame and the labels so that 100 % fills the
// frame exactly.
constexpr int kProgressBarWidth = 260;

}  // namespace

const vcl::TMetaClass& TQRProgressForm::StaticClass() {
  static const vcl::TMetaClass meta = vcl::MetaClassOf<TQRProgressForm, vcl::TForm>("TQRProgressForm");
  return meta;
}

TQRProgressForm::TQRProgressForm(const std::string& title) : vcl::TForm(nullptr) {
  SetName("QRProgress");
  SetCaption(title.empty() ? "Bericht" : title);
  SetBorderStyle(vcl::bsDialog);
  SetPosition(vcl::poScreenCenter);
  SetBounds(0, 0, 300, 100);
  m_pageLabel = new vcl::TLabel(this);
  m_pageLabel->SetName("PageLabel");
  m_pageLabel->SetParent(this);
  m_pageLabel->SetBounds(20, 12, kProgressBarWidth, 16);
  m_frame = new vcl::TPanel(this);
  m_frame->SetName("BarFrame");
  m_frame->SetParent(this);
  m_frame->SetCaption("");
  m_frame->SetBevelOuter(vcl::bvLowered);
  m_frame->SetBounds(20, 36, kProgressBarWidth, 18);
  m_bar = new vcl::TPanel(this);
  m_bar->SetName("Bar");
  m_bar->SetParent(m_frame);
  m_bar->SetCaption("");
  m_bar->SetBevelOuter(vcl::bvNone);
  m_bar->SetColor(vcl::clNavy);
  // Placed relative to the frame, its parent; width 0 until the first progress.
  m_bar->SetBounds(0, 0, 0, 18);
  m_percentLabel = new vcl::TLabel(this);
  m_percentLabel->SetName("PercentLabel");
  m_percentLabel->SetParent(this);
  m_percentLabel->SetBounds(20, 62, kProgressBarWidth, 16);
  m_percentLabel->SetAlignment(vcl::taCenter);
}

void TQRProgressForm::Progressed(int page, int record, int recordCount) {
  // Multiplied as long long, since an int would overflow beyond about 21 million records. A count
  // of 0 or less gives 0 %. Record 150 of 400 gives 37 %, a bar of 96 pixels.
  int percent = recordCount > 0 ? static_cast<int>(static_cast<long long>(record) * 100 / recordCount) : 0;
  if (percent > 100) percent = 100;
  if (page == m_page && percent == m_percent) return;
  m_page = page;
  m_percent = percent;
  m_pageLabel->SetCaption("Seite " + std::to_string(page));
  m_percentLabel->SetCaption(std::to_string(percent) + " %");
  m_bar->SetWidth(kProgressBarWidth * percent / 100);
  Repaint();
}

}  // namespace print
