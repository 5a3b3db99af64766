// The designer's selection, its moves and the object inspector over the property editors.
#include "design/DesignSession.h"

#include <algorithm>

#include "base/AnsiCase.h"
#include "forms/DialogForm.h"
#include "vcl/ExtCtrls.h"

namespace kv {

FormDesignSession::FormDesignSession(vcl::TCustomForm& form)
    : m_form(form), m_selected(&form), m_handles(std::make_unique<vcl::TComponent>(nullptr)) {}

FormDesignSession::~FormDesignSession() = default;

std::vector<vcl::TComponent*> FormDesignSession::Components() const {
  std::vector<vcl::TComponent*> out{&m_form};
  for (int i = 0; i < m_form.ComponentCount(); ++i) out.push_back(m_form.Components(i));
  return out;
}

void FormDesignSession::Select(vcl::TComponent* component) {
  m_selected = component ? component : &m_form;
  PlaceHandles();
}

namespace {

vcl::TControl* MovableControl(vcl::TComponent* c, const vcl::TCustomForm& form) {
  auto* control = dynamic_cast<vcl::TControl*>(c);
  if (!control || control == &form || !control->Parent()) return nullptr;
  return control;
}

}  // namespace

int FormDesignSession::StepX() const {
  auto* dialog = dynamic_cast<TKVDialogForm*>(&m_form);
  return dialog && dialog->UseGrid() && dialog->HorStep() > 0 ? dialog->HorStep() : 1;
}

int FormDesignSession::StepY() const {
  auto* dialog = dynamic_cast<TKVDialogForm*>(&m_form);
  return dialog && dialog->UseGrid() && dialog->VerStep() > 0 ? dialog->VerStep() : 1;
}

bool FormDesignSession::MoveBy(int stepsX, int stepsY) {
  vcl::TControl* control = MovableControl(m_selected, m_form);
  if (!control) return false;
  control->SetBounds(control->Left() + stepsX * StepX(), control->Top() + stepsY * StepY(), control->Width(),
                     control->Height());
  PlaceHandles();
  return true;
}

bool FormDesignSession::SizeBy(int stepsX, int stepsY) {
  vcl::TControl* control = MovableControl(m_selected, m_form);
  if (!control) return false;
  control->SetBounds(control->Left(), control->Top(), std::max(1, control->Width() + stepsX * StepX()),
                     std::max(1, control->Height() + stepsY * StepY()));
  PlaceHandles();
  return true;
}

void FormDesignSession::PlaceHandles() {
  while (m_handles->ComponentCount() > 0) delete m_handles->Components(0);
  vcl::TControl* control = MovableControl(m_selected, m_form);
  if (!control) return;
  auto* dialog = dynamic_cast<TKVDialogForm*>(&m_form);
  const int size = 2 * (dialog ? std::max(1, dialog->SelRectSize()) : 3);
  const vcl::TColor color = dialog ? dialog->SelRectColor() : vcl::clBlack;
  const int left = control->Left() - size / 2, top = control->Top() - size / 2;
  const int right = control->Left() + control->Width() - size / 2, bottom = control->Top() + control->Height() - size / 2;
  for (auto [x, y] : {std::pair{left, top}, {right, top}, {left, bottom}, {right, bottom}}) {
    auto* handle = new vcl::TPanel(m_handles.get());
    handle->SetBevelOuter(vcl::bvNone);
    handle->SetColor(color);
    handle->SetBounds(x, y, size, size);
    handle->SetParent(control->Parent());
    handle->BringToFront();
  }
}

void FormDesignSession::MouseDown(vcl::TControl* control, int x, int y) {
  m_drag = {};
  const bool handle = control && control->Owner() == m_handles.get();
  if (handle) {
    // Only the lower right handle sizes; the others keep the selection as it is.
    if (control->ComponentIndex() != 3) return;
    m_drag.sizing = true;
  } else {
    Select(control);
  }
  vcl::TControl* selected = MovableControl(m_selected, m_form);
  if (!selected) return;
  m_drag.active = true;
  m_drag.startX = x;
  m_drag.startY = y;
  m_drag.left = selected->Left();
  m_drag.top = selected->Top();
  m_drag.width = selected->Width();
  m_drag.height = selected->Height();
}

void FormDesignSession::MouseMove(int x, int y) {
  vcl::TControl* control = MovableControl(m_selected, m_form);
  if (!m_drag.active || !control) return;
  const int dx = (x - m_drag.startX) / StepX() * StepX();
  const int dy = (y - m_drag.startY) / StepY() * StepY();
  if (m_drag.sizing)
    control->SetBounds(m_drag.left, m_drag.top, std::max(1, m_drag.width + dx), std::max(1, m_drag.height + dy));
  else
    control->SetBounds(m_drag.left + dx, m_drag.top + dy, m_drag.width, m_drag.height);
  PlaceHandles();
}

void FormDesignSession::MouseUp(int x, int y) {
  MouseMove(x, y);
  m_drag = {};
}

std::vector<std::array<int, 4>> FormDesignSession::HandleBounds() const {
  std::vector<std::array<int, 4>> out;
  for (int i = 0; i < m_handles->ComponentCount(); ++i) {
    auto* h = static_cast<vcl::TControl*>(m_handles->Components(i));
    out.push_back({h->Left(), h->Top(), h->Width(), h->Height()});
  }
  return out;
}

// ---- the object inspector ----------------------------------------------------------------

void FormDesignSession::Collect(vcl::TPropertyEditor& editor, const std::string& path, int depth,
                                std::vector<Row>& rows) {
  Row row{path, {}, depth, editor.GetAttributes()};
  try {
    row.value = editor.GetValue();
  } catch (const std::exception& e) {
    row.value = std::string("(") + e.what() + ")";  // a value that needs state the component lacks
  }
  rows.push_back(row);
  if (!row.attributes.Contains(vcl::paSubProperties)) return;
  editor.GetProperties([&](vcl::TPropertyEditorPtr sub) { Collect(*sub, path + "." + sub->GetName(), depth + 1, rows); });
}

std::vector<FormDesignSession::Row> FormDesignSession::Properties() {
  std::vector<Row> rows;
  vcl::TFormDesigner& designer = vcl::RunDesigner();
  designer.SetEditedComponent(m_selected);
  vcl::GetComponentProperties(*m_selected, designer, [&](vcl::TPropertyEditorPtr e) {
    if (e->Prop().kind != vcl::TypeKind::Method) Collect(*e, e->GetName(), 0, rows);
  });
  return rows;
}

std::vector<FormDesignSession::Row> FormDesignSession::Events() {
  std::vector<Row> rows;
  vcl::TFormDesigner& designer = vcl::RunDesigner();
  designer.SetEditedComponent(m_selected);
  vcl::GetComponentProperties(*m_selected, designer,
                              [&](vcl::TPropertyEditorPtr e) { Collect(*e, e->GetName(), 0, rows); },
                              {vcl::TypeKind::Method});
  return rows;
}

vcl::TPropertyEditorPtr FormDesignSession::EditorAt(const std::string& path) {
  vcl::TFormDesigner& designer = vcl::RunDesigner();
  designer.SetEditedComponent(m_selected);
  std::size_t dot = path.find('.');
  vcl::TPropertyEditorPtr editor = vcl::FindPropertyEditor(designer, *m_selected, path.substr(0, dot));
  std::string_view rest = path;
  while (editor && dot != std::string::npos) {
    rest.remove_prefix(dot + 1);
    dot = rest.find('.');
    const std::string_view part = rest.substr(0, dot);
    vcl::TPropertyEditorPtr next;
    editor->GetProperties([&](vcl::TPropertyEditorPtr sub) {
      if (!next && base::AnsiSameText(sub->GetName(), part)) next = std::move(sub);
    });
    editor = std::move(next);
  }
  if (!editor) throw vcl::EPropertyError("Eigenschaft " + path + " von " + m_selected->ClassName() + " existiert nicht");
  return editor;
}

void FormDesignSession::SetValue(const std::string& path, const std::string& text) {
  EditorAt(path)->SetValue(text);
  PlaceHandles();  // Left, Width ... may have moved the control
}

std::vector<std::string> FormDesignSession::Values(const std::string& path) {
  vcl::TPropertyEditorPtr editor = EditorAt(path);
  if (!editor->GetAttributes().Contains(vcl::paValueList)) return {};
  return editor->Values();
}

bool FormDesignSession::Edit(const std::string& path) {
  vcl::TPropertyEditorPtr editor = EditorAt(path);
  if (!editor->GetAttributes().Contains(vcl::paDialog)) return false;
  editor->Edit();
  PlaceHandles();
  return true;
}

}  // namespace kv
