// TScreen: the screen's size, the application-wide cursor and the forms that exist, with
// the active one. The toolkit side is in qt/QtScreen.cpp.
#pragma once

#include <vector>

#include "vcl/Forms.h"

namespace vcl {

class TScreen {
public:
  int Width() const;
  int Height() const;
  // A cursor other than crDefault overrides every control's own (crHourGlass while the
  // run-time works), as the class library's Screen.Cursor does.
  TCursor Cursor() const { return m_cursor; }
  void SetCursor(TCursor v);
  int FormCount() const { return static_cast<int>(m_forms.size()); }
  // In the order of creation.
  TCustomForm* Forms(int index) const { return m_forms.at(static_cast<std::size_t>(index)); }
  // The form whose window is active, or null.
  TCustomForm* ActiveForm() const;

  // Forms report themselves when made and freed.
  void AddForm(TCustomForm* form) { m_forms.push_back(form); }
  void RemoveForm(TCustomForm* form);

private:
  TCursor m_cursor = crDefault;
  std::vector<TCustomForm*> m_forms;
};

TScreen& Screen();

}  // namespace vcl
