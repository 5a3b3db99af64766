// The designer window's controls and how they drive the session.
#include "design/DesignWindow.h"

#include <algorithm>

#include "vcl/DesignSurface.h"

namespace kv {

namespace {

constexpr std::uint16_t kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28;

template <class C>
C* Add(vcl::TForm& window, const char* name, int left, int top, int width, int height) {
  auto* c = new C(&window);
  c->SetName(name);
  c->SetParent(&window);
  c->SetBounds(left, top, width, height);
  return c;
}

vcl::TLabel* Heading(vcl::TForm& window, const char* name, const char* text, int top) {
  auto* label = Add<vcl::TLabel>(window, name, 8, top, 200, 16);
  label->SetCaption(text);
  return label;
}

std::string RowText(const FormDesignSession::Row& row) {
  const std::size_t dot = row.path.rfind('.');
  const std::string name = dot == std::string::npos ? row.path : row.path.substr(dot + 1);
  return std::string(static_cast<std::size_t>(row.depth) * 3, ' ') + name + " = " + row.value;
}

}  // namespace

TDesignWindow::TDesignWindow(vcl::TComponent* owner, vcl::TCustomForm& designed)
    : vcl::TForm(owner), m_session(std::make_unique<FormDesignSession>(designed)) {
  SetName("Formulardesigner");
  SetCaption("Formulardesigner - " + designed.Name());
  SetBounds(designed.Left() + designed.Width() + 8, designed.Top(), 360, 560);
  SetKeyPreview(true);
  Heading(*this, "KomponentenTitel", "Komponenten", 4);
  m_components = Add<vcl::TListBox>(*this, "Komponenten", 8, 22, 344, 110);
  Heading(*this, "EigenschaftenTitel", "Eigenschaften", 138);
  m_properties = Add<vcl::TListBox>(*this, "Eigenschaften", 8, 156, 344, 230);
  Heading(*this, "EreignisseTitel", "Ereignisse", 392);
  m_events = Add<vcl::TListBox>(*this, "Ereignisse", 8, 410, 344, 90);
  m_value = Add<vcl::TComboBox>(*this, "Wert", 8, 508, 220, 24);
  m_apply = Add<vcl::TButton>(*this, "Uebernehmen", 234, 508, 84, 24);
  m_apply->SetCaption("Übernehmen");
  m_apply->SetDefault(true);
  m_dialog = Add<vcl::TButton>(*this, "Dialog", 324, 508, 28, 24);
  m_dialog->SetCaption("...");

  m_components->OnClick() = vcl::TNotifyEvent([this](vcl::TObject*) { ComponentChosen(); });
  m_properties->OnClick() = vcl::TNotifyEvent([this](vcl::TObject*) { RowChosen(*m_properties, m_propertyRows); });
  m_events->OnClick() = vcl::TNotifyEvent([this](vcl::TObject*) { RowChosen(*m_events, m_eventRows); });
  m_apply->OnClick() = vcl::TNotifyEvent([this](vcl::TObject*) { ApplyValue(); });
  m_dialog->OnClick() = vcl::TNotifyEvent([this](vcl::TObject*) { OpenDialog(); });

  vcl::SetDesignMouseHook(designed, [this](const vcl::DesignMouse& mouse) { Mouse(mouse); });
  for (vcl::TComponent* c : m_session->Components())
    m_components->Items()->Add(c->Name() + ": " + c->ClassName());
  m_components->SetItemIndex(0);
  FillRows();
}

TDesignWindow::~TDesignWindow() {
  Destroying();
  vcl::SetDesignMouseHook(m_session->Form(), nullptr);
}

void TDesignWindow::Mouse(const vcl::DesignMouse& mouse) {
  switch (mouse.phase) {
    case vcl::DesignMousePhase::Press: {
      m_session->MouseDown(mouse.control, mouse.x, mouse.y);
      // The chosen component shows in the list, as if chosen there.
      const std::vector<vcl::TComponent*> components = m_session->Components();
      const auto at = std::find(components.begin(), components.end(), m_session->Selected());
      m_components->SetItemIndex(at == components.end() ? -1 : static_cast<int>(at - components.begin()));
      break;
    }
    case vcl::DesignMousePhase::Move: m_session->MouseMove(mouse.x, mouse.y); return;
    case vcl::DesignMousePhase::Release: m_session->MouseUp(mouse.x, mouse.y); break;
  }
  FillRows();
}

void TDesignWindow::Refresh() { FillRows(); }

void TDesignWindow::FillRows() {
  m_propertyRows = m_session->Properties();
  m_eventRows = m_session->Events();
  m_properties->Items()->Clear();
  for (const auto& row : m_propertyRows) m_properties->Items()->Add(RowText(row));
  m_events->Items()->Clear();
  for (const auto& row : m_eventRows) m_events->Items()->Add(RowText(row));
  m_currentPath.clear();
  m_value->Items()->Clear();
  m_value->SetText({});
  m_dialog->SetEnabled(false);
}

void TDesignWindow::ComponentChosen() {
  const std::vector<vcl::TComponent*> components = m_session->Components();
  const int index = m_components->ItemIndex();
  if (index < 0 || index >= static_cast<int>(components.size())) return;
  m_session->Select(components[static_cast<std::size_t>(index)]);
  FillRows();
}

void TDesignWindow::RowChosen(vcl::TListBox& list, const std::vector<FormDesignSession::Row>& rows) {
  const int index = list.ItemIndex();
  if (index < 0 || index >= static_cast<int>(rows.size())) return;
  const FormDesignSession::Row& row = rows[static_cast<std::size_t>(index)];
  m_currentPath = row.path;
  m_value->Items()->Clear();
  try {
    for (const std::string& v : m_session->Values(row.path)) m_value->Items()->Add(v);
  } catch (const std::exception& e) {
    vcl::Application().ShowException(e);  // a list whose source is missing (an alias ...)
  }
  m_value->SetText(row.value);
  m_dialog->SetEnabled(row.attributes.Contains(vcl::paDialog));
}

void TDesignWindow::ApplyValue() {
  if (m_currentPath.empty()) return;
  const std::string path = m_currentPath;
  try {
    m_session->SetValue(path, m_value->Text());
  } catch (const std::exception& e) {
    vcl::Application().ShowException(e);
  }
  FillRows();
}

void TDesignWindow::OpenDialog() {
  if (m_currentPath.empty()) return;
  try {
    m_session->Edit(m_currentPath);
  } catch (const std::exception& e) {
    vcl::Application().ShowException(e);
  }
  FillRows();
}

void TDesignWindow::KeyDown(std::uint16_t& key, vcl::TShiftState shift) {
  int dx = 0, dy = 0;
  switch (key) {
    case kVkLeft: dx = -1; break;
    case kVkRight: dx = 1; break;
    case kVkUp: dy = -1; break;
    case kVkDown: dy = 1; break;
    default: return vcl::TForm::KeyDown(key, shift);
  }
  const bool done = shift.Contains(vcl::ssShift) ? m_session->SizeBy(dx, dy) : m_session->MoveBy(dx, dy);
  if (!done) return vcl::TForm::KeyDown(key, shift);
  key = 0;
  FillRows();
}

void OpenFormDesigner(vcl::TCustomForm& form) {
  form.Show();
  TDesignWindow window(nullptr, form);
  window.ShowModal();
}

}  // namespace kv
