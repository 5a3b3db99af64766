// The window a report shows while it lays out its pages (ShowProgress): the report's title,
// the page being laid out and how much of the records is done, as a bar and in per cent.
#pragma once

#include <string>

#include "vcl/Forms.h"

namespace vcl {
class TLabel;
class TPanel;
}  // namespace vcl

namespace print {

class TQRProgressForm : public vcl::TForm {
public:
  KV_CLASS(TQRProgressForm)
  explicit TQRProgressForm(const std::string& title);

  // Repaints at once: the run holds the message loop until it ends.
  void Progressed(int page, int record, int recordCount);
  int Percent() const { return m_percent; }
  vcl::TLabel* PageLabel() const { return m_pageLabel; }
  vcl::TLabel* PercentLabel() const { return m_percentLabel; }
  vcl::TPanel* Bar() const { return m_bar; }

private:
  vcl::TLabel* m_pageLabel = nullptr;
  vcl::TLabel* m_percentLabel = nullptr;
  vcl::TPanel* m_frame = nullptr;
  vcl::TPanel* m_bar = nullptr;
  int m_page = 0;
  int m_percent = -1;
};

}  // namespace print
