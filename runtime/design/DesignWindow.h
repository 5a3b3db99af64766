// The form designer's window: the form's components, the object inspector's properties and
// events (each through its property editor), a value line with the editor's value list and
// its dialog. A click on the form selects a control, a drag moves it, a drag of its lower
// right handle sizes it; arrow keys move the selected control, with Shift they size it.
// The model is FormDesignSession; the run-time opens the window with OpenFormDesigner.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "design/DesignSession.h"
#include "vcl/DesignSurface.h"
#include "vcl/StdCtrls.h"

namespace kv {

class TDesignWindow : public vcl::TForm {
public:
  TDesignWindow(vcl::TComponent* owner, vcl::TCustomForm& designed);
  ~TDesignWindow() override;

  FormDesignSession& Session() { return *m_session; }
  vcl::TListBox* ComponentList() const { return m_components; }
  vcl::TListBox* PropertyList() const { return m_properties; }
  vcl::TListBox* EventList() const { return m_events; }
  vcl::TComboBox* ValueBox() const { return m_value; }
  vcl::TButton* ApplyButton() const { return m_apply; }
  vcl::TButton* DialogButton() const { return m_dialog; }

  // Fills the lists again from the selection (after a change made elsewhere).
  void Refresh();
  void KeyDown(std::uint16_t& key, vcl::TShiftState shift) override;

private:
  void Mouse(const vcl::DesignMouse& mouse);
  void ComponentChosen();
  void RowChosen(vcl::TListBox& list, const std::vector<FormDesignSession::Row>& rows);
  void ApplyValue();
  void OpenDialog();
  void FillRows();

  std::unique_ptr<FormDesignSession> m_session;
  vcl::TListBox* m_components = nullptr;
  vcl::TListBox* m_properties = nullptr;
  vcl::TListBox* m_events = nullptr;
  vcl::TComboBox* m_value = nullptr;
  vcl::TButton* m_apply = nullptr;
  vcl::TButton* m_dialog = nullptr;
  std::vector<FormDesignSession::Row> m_propertyRows, m_eventRows;
  std::string m_currentPath;
};

// Opens the designer on form and returns when its window is closed (the System command
// "edit" calls it). The form is shown beside the window while it is designed.
void OpenFormDesigner(vcl::TCustomForm& form);

}  // namespace kv
