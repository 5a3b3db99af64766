// TControl and TWinControl: state, property tables, parents and tab order. The widgets
// are in qt/: QtMirror.cpp holds what every control's widget shares.
#include "vcl/Controls.h"

#include <algorithm>

#include "vcl/DragDrop.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"

namespace vcl {

const EnumName kDragModeNames[2] = {{dmManual, "dmManual"}, {dmAutomatic, "dmAutomatic"}};
const EnumName kAlignNames[6] = {{alNone, "alNone"}, {alTop, "alTop"},     {alBottom, "alBottom"},
                                 {alLeft, "alLeft"}, {alRight, "alRight"}, {alClient, "alClient"}};
const EnumName kCursorNames[22] = {
    {crDefault, "crDefault"},     {crNone, "crNone"},           {crArrow, "crArrow"},
    {crCross, "crCross"},         {crIBeam, "crIBeam"},         {crSize, "crSize"},
    {crSizeNESW, "crSizeNESW"},   {crSizeNS, "crSizeNS"},       {crSizeNWSE, "crSizeNWSE"},
    {crSizeWE, "crSizeWE"},       {crUpArrow, "crUpArrow"},     {crHourGlass, "crHourGlass"},
    {crDrag, "crDrag"},           {crNoDrop, "crNoDrop"},       {crHSplit, "crHSplit"},
    {crVSplit, "crVSplit"},       {crMultiDrag, "crMultiDrag"}, {crSQLWait, "crSQLWait"},
    {crNo, "crNo"},               {crAppStart, "crAppStart"},   {crHelp, "crHelp"},
    {crHandPoint, "crHandPoint"},
};
const EnumName kShiftStateNames[7] = {{ssShift, "ssShift"}, {ssAlt, "ssAlt"},       {ssCtrl, "ssCtrl"},
                                      {ssLeft, "ssLeft"},   {ssRight, "ssRight"},   {ssMiddle, "ssMiddle"},
                                      {ssDouble, "ssDouble"}};

// ---- TControl ----

const TMetaClass& TControl::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TControl, TComponent>("TControl")
      .Props({
          Prop("Left", &TControl::Left, &TControl::SetLeft),
          Prop("Top", &TControl::Top, &TControl::SetTop),
          Prop("Width", &TControl::Width, &TControl::SetWidth),
          Prop("Height", &TControl::Height, &TControl::SetHeight),
          Prop("Align", &TControl::Align, &TControl::SetAlign, Default{alNone}),
          Prop("Color", &TControl::Color, &TControl::SetColor, Default{clBtnFace},
               Stored<TControl>{&TControl::IsColorStored}),
          Prop("Cursor", &TControl::Cursor, &TControl::SetCursor, Default{crDefault}),
          Prop("Enabled", &TControl::Enabled, &TControl::SetEnabled, Default{true}),
          Prop("Font", &TControl::Font, &TControl::SetFont, Stored<TControl>{&TControl::IsFontStored}),
          Prop("Hint", &TControl::Hint, &TControl::SetHint),
          Prop("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, Default{false}),
          Prop("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, Default{true}),
          Prop("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu),
          Prop("ShowHint", &TControl::ShowHint, &TControl::SetShowHint, Default{false}),
          Prop("Visible", &TControl::Visible, &TControl::SetVisible, Default{true}),
          Event("OnClick", &TControl::m_onClick),
          Event("OnDblClick", &TControl::m_onDblClick),
          Event("OnMouseDown", &TControl::m_onMouseDown, "TMouseEvent"),
          Event("OnMouseMove", &TControl::m_onMouseMove, "TMouseMoveEvent"),
          Event("OnMouseUp", &TControl::m_onMouseUp, "TMouseEvent"),
          Prop("DragMode", &TControl::DragMode, &TControl::SetDragMode, Default{dmManual}),
          Prop("DragCursor", &TControl::DragCursor, &TControl::SetDragCursor, Default{crDrag}),
          Event("OnStartDrag", &TControl::m_onStartDrag, "TStartDragEvent"),
          Event("OnDragOver", &TControl::m_onDragOver, "TDragOverEvent"),
          Event("OnDragDrop", &TControl::m_onDragDrop, "TDragDropEvent"),
          Event("OnEndDrag", &TControl::m_onEndDrag, "TEndDragEvent"),
      })
      .Skip({
          {"Ctl3D", "3D-Rahmen von Windows 3.1; die Oberfläche zeichnet ihre Rahmen selbst"},
          {"ParentCtl3D", "3D-Rahmen von Windows 3.1; die Oberfläche zeichnet ihre Rahmen selbst"},
          {"ParentShowHint", "Hinweise zeigt jedes Steuerelement nach ShowHint"},
          {"HelpContext", "Windows-Hilfedateien gibt es hier nicht"},
          {"IsControl", "Entwurfszeit-Eigenschaft"},
      });
  return meta;
}

TControl::TControl(TComponent* owner) : TComponent(owner), m_font(std::make_unique<TFont>()) {
  m_font->SetOwner(this);
  m_font->OnChange() = TNotifyEvent([this](TObject*) { FontChanged(); });
}

TControl::~TControl() {
  Destroying();
  ForgetDragControl(*this);
  DestroyHandle();
  SetParent(nullptr);
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == m_parent) return;
  if (parent == this) throw EInvalidOperation("Ein Steuerelement kann nicht sein eigenes Vorfahrelement sein");
  for (TWinControl* p = parent; p; p = p->Parent())
    if (p == this) throw EInvalidOperation("Ein Steuerelement kann nicht sein eigenes Vorfahrelement sein");
  DestroyHandle();  // the widget moves by being made again under the new parent
  TWinControl* old = m_parent;
  if (m_parent) m_parent->RemoveControl(this);
  if (parent) parent->InsertControl(this);
  if (m_align != alNone) {
    if (old && !old->IsDestroying()) old->AlignControls();
    if (parent) parent->AlignControls();
  }
  if (old && !old->IsDestroying()) old->ChildBoundsChanged();
  if (parent) parent->ChildBoundsChanged();
  ParentFontChanged();
  if (m_parent && m_parent->HasHandle()) HandleNeeded();
}

void TControl::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  if (left == m_left && top == m_top && width == m_width && height == m_height) return;
  m_left = left;
  m_top = top;
  m_width = width;
  m_height = height;
  Sync(Aspect::Bounds);
  if (m_parent && m_align != alNone) m_parent->AlignControls();
  if (m_parent) m_parent->ChildBoundsChanged();
}

void TControl::SetAlign(TAlign v) {
  if (v == m_align) return;
  m_align = v;
  if (m_parent) m_parent->AlignControls();
}

void TControl::SetVisible(bool v) {
  if (v == m_visible) return;
  m_visible = v;
  Sync(Aspect::Visible);
  if (m_parent && m_align != alNone) m_parent->AlignControls();
}

void TControl::SetEnabled(bool v) {
  if (v == m_enabled) return;
  m_enabled = v;
  Sync(Aspect::Enabled);
}

void TControl::SetText(const std::string& v) {
  if (v == m_text) return;
  m_text = v;
  Sync(Aspect::Text);
}

void TControl::SetColor(TColor v) {
  if (v == m_color) return;
  m_color = v;
  if (!m_updatingFromParent) m_parentColor = false;
  Sync(Aspect::Color);
}

void TControl::SetParentColor(bool v) {
  m_parentColor = v;
  if (v && m_parent && !IsLoading()) {
    m_updatingFromParent = true;
    SetColor(m_parent->Color());
    m_updatingFromParent = false;
  }
}

void TControl::FontChanged() {
  if (!m_updatingFromParent) m_parentFont = false;
  Sync(Aspect::Font);
  if (auto* win = dynamic_cast<TWinControl*>(this))
    for (TControl* c : win->m_controls) c->ParentFontChanged();
}

void TControl::ParentFontChanged() {
  if (!m_parentFont || !m_parent || IsLoading()) return;
  m_updatingFromParent = true;
  m_font->Assign(*m_parent->Font());
  m_updatingFromParent = false;
}

void TControl::SetParentFont(bool v) {
  const bool was = m_parentFont;
  m_parentFont = v;
  ParentFontChanged();
  if (was && !v) Sync(Aspect::Font);  // a widget that inherited the parent's font holds its own
}

void TControl::SetPopupMenu(TPopupMenu* menu) {
  if (menu == m_popupMenu) return;
  if (m_popupMenu) m_popupMenu->RemoveFreeNotification(this);
  m_popupMenu = menu;
  if (m_popupMenu) m_popupMenu->FreeNotification(this);
  Sync(Aspect::PopupMenu);
}

bool TControl::ContextPopup(int screenX, int screenY) {
  if (!m_popupMenu || !m_popupMenu->AutoPopup() || !Enabled()) return false;
  m_popupMenu->Popup(screenX, screenY);
  return true;
}

void TControl::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == m_popupMenu) {
    m_popupMenu = nullptr;
    Sync(Aspect::PopupMenu);
  }
}

void TControl::SetHint(const std::string& v) {
  // The toolkit takes a tip again as a change (an event and a new text each): cards set the
  // hint of their hint line's fields at every sheet, mostly to the one they have.
  if (v == m_hint) return;
  m_hint = v;
  Sync(Aspect::Hint);
}

void TControl::SetCursor(TCursor v) {
  m_cursor = v;
  Sync(Aspect::Cursor);
}

void TControl::SetRightToLeft(bool v) {
  if (v == m_rightToLeft) return;
  m_rightToLeft = v;
  Sync(Aspect::Direction);
}

void TControl::BringToFront() {
  if (m_parent) {
    auto& list = m_parent->m_controls;
    list.erase(std::find(list.begin(), list.end(), this));
    list.push_back(this);
  }
  Sync(Aspect::ZOrder);
}

void TControl::SendToBack() {
  if (m_parent) {
    auto& list = m_parent->m_controls;
    list.erase(std::find(list.begin(), list.end(), this));
    list.insert(list.begin(), this);
  }
  Sync(Aspect::ZOrder);
}

bool TControl::Showing() const {
  for (const TControl* c = this; c; c = c->m_parent)
    if (!c->m_visible) return false;
  return true;
}

void TControl::Click() { m_onClick(this); }

void TControl::SetDragMode(TDragMode v) {
  m_dragMode = v;
  if (v == dmAutomatic) WatchMouseForDrags();
}

void TControl::BeginDrag(bool immediate) {
  WatchMouseForDrags();
  StartDragFrom(*this, immediate);
}
bool TControl::Dragging() const { return DragSource() == this && DragActive(); }

bool TControl::DragOver(TObject* source, int x, int y, TDragState state) {
  if (!m_onDragOver) return false;
  bool accept = true;
  m_onDragOver(this, source, x, y, state, accept);
  return accept;
}

void TControl::DragDrop(TObject* source, int x, int y) { m_onDragDrop(this, source, x, y); }
void TControl::DoEndDrag(TObject* target, int x, int y) { m_onEndDrag(this, target, x, y); }
void TControl::DoStartDrag(TObject*& dragObject) { m_onStartDrag(this, dragObject); }

void TControl::Invalidate() {
  if (m_mirror && !IsDestroying()) m_mirror->Invalidate(false);
}

void TControl::Repaint() {
  if (m_mirror && !IsDestroying()) m_mirror->Invalidate(true);
}

void TControl::Sync(Aspect aspect) {
  if (m_mirror && !IsDestroying()) m_mirror->Sync(aspect);
}

void TControl::HandleNeeded() {
  if (m_mirror || IsDestroying()) return;
  if (m_parent) m_parent->HandleNeeded();
  if (m_mirror) return;  // the parent made ours with its children
  Application().Initialize();
  m_mirror = CreateMirror();
  m_mirror->Replay();
}

void TControl::DestroyHandle() {
  if (auto* win = dynamic_cast<TWinControl*>(this))
    for (TControl* c : win->m_controls) c->DestroyHandle();
  m_mirror.reset();
}

TComponent* TControl::GetParentComponent() const { return m_parent; }

void TControl::SetParentComponent(TComponent* parent) {
  if (auto* win = dynamic_cast<TWinControl*>(parent)) SetParent(win);
}

void TControl::Loaded() {
  TComponent::Loaded();
  // Values read while loading take effect now: inherited font and colour, the widget.
  ParentFontChanged();
  if (m_parentColor) SetParentColor(true);
  if (m_mirror) m_mirror->Replay();
}

// ---- TWinControl ----

const TMetaClass& TWinControl::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TWinControl, TControl>("TWinControl").Props({
      Prop("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder, Default{-1}),
      Prop("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, Default{false}),
      Event("OnEnter", &TWinControl::m_onEnter),
      Event("OnExit", &TWinControl::m_onExit),
      Event("OnKeyDown", &TWinControl::m_onKeyDown, "TKeyEvent"),
      Event("OnKeyPress", &TWinControl::m_onKeyPress, "TKeyPressEvent"),
      Event("OnKeyUp", &TWinControl::m_onKeyUp, "TKeyEvent"),
  });
  return meta;
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
  Destroying();
  // Child controls go first, wherever they are owned, as the class library does.
  while (!m_controls.empty()) delete m_controls.back();
}

void TWinControl::InsertControl(TControl* control) {
  m_controls.push_back(control);
  control->m_parent = this;
  if (auto* win = dynamic_cast<TWinControl*>(control)) m_tabList.push_back(win);
}

void TWinControl::RemoveControl(TControl* control) {
  auto it = std::find(m_controls.rbegin(), m_controls.rend(), control);  // mostly the last
  if (it != m_controls.rend()) m_controls.erase(std::next(it).base());
  if (auto* win = dynamic_cast<TWinControl*>(control)) std::erase(m_tabList, win);
  control->m_parent = nullptr;
}

int TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  const auto& list = Parent()->m_tabList;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int order) {
  if (!Parent()) return;
  auto& list = Parent()->m_tabList;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  order = std::clamp(order, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + order, this);
}

bool TWinControl::CanFocus() const {
  for (const TControl* c = this; c; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

void TWinControl::SetFocus() {
  if (!CanFocus()) throw EInvalidOperation("Ein deaktiviertes oder unsichtbares Fenster kann nicht den Fokus erhalten");
  HandleNeeded();
  Mirror().SetFocus();
}

bool TWinControl::Focused() const { return HasHandle() && Mirror().Focused(); }

void TWinControl::HandleNeeded() {
  if (HasHandle() || IsDestroying()) return;
  TControl::HandleNeeded();
  for (TControl* c : std::vector<TControl*>(m_controls)) c->HandleNeeded();
}

void TWinControl::GetChildren(const std::function<void(TComponent&)>& proc, TComponent* root) const {
  TComponent::GetChildren(proc, root);
  for (TControl* c : std::vector<TControl*>(m_controls))
    if (c->Owner() == root) proc(*c);
}

void TWinControl::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  bool resized = width != Width() || height != Height();
  TControl::SetBounds(left, top, width, height);
  if (resized) AlignControls();
}

void TWinControl::Loaded() {
  TControl::Loaded();
  AlignControls();
}

void TWinControl::AlignControls() {
  if (m_aligning || IsLoading() || IsDestroying()) return;
  m_aligning = true;
  std::int32_t l = 0, t = 0, r = ClientWidth(), b = ClientHeight();
  // Within one alignment the designed position decides the order: the topmost alTop
  // first, the lowest alBottom first, and so on.
  auto before = [](TAlign a, const TControl* x, const TControl* y) {
    switch (a) {
      case alTop: return x->Top() < y->Top();
      case alBottom: return x->Top() + x->Height() > y->Top() + y->Height();
      case alLeft: return x->Left() < y->Left();
      case alRight: return x->Left() + x->Width() > y->Left() + y->Width();
      default: return false;
    }
  };
  for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) {
    std::vector<TControl*> list;
    for (TControl* c : m_controls)
      if (c->Align() == a && c->Visible()) list.push_back(c);
    std::stable_sort(list.begin(), list.end(), [&](const TControl* x, const TControl* y) { return before(a, x, y); });
    for (TControl* c : list) {
      std::int32_t w = c->Width(), h = c->Height();
      switch (a) {
        case alTop: c->SetBounds(l, t, r - l, h), t += h; break;
        case alBottom: c->SetBounds(l, b - h, r - l, h), b -= h; break;
        case alLeft: c->SetBounds(l, t, w, b - t), l += w; break;
        case alRight: c->SetBounds(r - w, t, w, b - t), r -= w; break;
        default: c->SetBounds(l, t, r - l, b - t); break;
      }
    }
  }
  m_aligning = false;
}

void TWinControl::KeyDown(std::uint16_t& key, TShiftState shift) { m_onKeyDown(this, key, shift); }
void TWinControl::KeyPress(char& key) { m_onKeyPress(this, key); }
void TWinControl::KeyUp(std::uint16_t& key, TShiftState shift) { m_onKeyUp(this, key, shift); }

}  // namespace vcl
