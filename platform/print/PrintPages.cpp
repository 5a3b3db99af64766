#include "print/PrintPages.h"

namespace print {

void PageRecorder::NewPage() { m_document.pages.push_back(PrintPage{m_setup, {}}); }

PrintPage& PageRecorder::Page() {
  if (m_document.pages.empty()) NewPage();
  return m_document.pages.back();
}

}  // namespace print
