// Controls: TControl (bounds, parent, visibility, caption, font, colour, click) and
// TWinControl (child controls, tab order, focus, keys). A control owns its state; its
// widget, created lazily when the control is first shown (HandleNeeded), mirrors that
// state: every setter updates the widget when one exists, and creating the widget replays
// every property in one function, so a control read from a stream before it is shown ends
// up the same as one changed afterwards. The widgets live under qt/; nothing here knows Qt.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Graphics.h"

namespace vcl {

class TWinControl;
class TPopupMenu;
class WidgetMirror;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
extern const EnumName kAlignNames[6];
KV_ENUM_TYPE(TAlign, kAlignNames);

enum TCursor : std::int32_t {
  crDefault = 0,
  crNone = -1,
  crArrow = -2,
  crCross = -3,
  crIBeam = -4,
  crSize = -5,
  crSizeNESW = -6,
  crSizeNS = -7,
  crSizeNWSE = -8,
  crSizeWE = -9,
  crUpArrow = -10,
  crHourGlass = -11,
  crDrag = -12,
  crNoDrop = -13,
  crHSplit = -14,
  crVSplit = -15,
  crMultiDrag = -16,
  crSQLWait = -17,
  crNo = -18,
  crAppStart = -19,
  crHelp = -20,
  crHandPoint = -21,
};
extern const EnumName kCursorNames[22];
KV_IDENT_TYPE(TCursor, kCursorNames);

enum TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateFlag>;
extern const EnumName kShiftStateNames[7];
KV_ENUM_TYPE(TShiftStateFlag, kShiftStateNames);

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// Key events carry Windows virtual-key codes; a handler may change or clear the key.
using TKeyEvent = TEvent<TObject*, std::uint16_t&, TShiftState>;
using TKeyPressEvent = TEvent<TObject*, char&>;
using TMouseEvent = TEvent<TObject*, TMouseButton, TShiftState, int, int>;
using TMouseMoveEvent = TEvent<TObject*, TShiftState, int, int>;

// Dragging one control's item onto another (vcl/DragDrop.h runs the drag): with dmAutomatic
// a press of the left button begins it once the mouse has moved past the threshold.
enum TDragMode { dmManual, dmAutomatic };
extern const EnumName kDragModeNames[2];
KV_ENUM_TYPE(TDragMode, kDragModeNames);
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
// Sender, the drag object a handler may set.
using TStartDragEvent = TEvent<TObject*, TObject*&>;
// Sender, source, x, y, state, accept (true when the handler leaves it).
using TDragOverEvent = TEvent<TObject*, TObject*, int, int, TDragState, bool&>;
// Sender, source, x, y.
using TDragDropEvent = TEvent<TObject*, TObject*, int, int>;
// Sender, target (null when dropped nowhere), x, y.
using TEndDragEvent = TEvent<TObject*, TObject*, int, int>;

// What changed, so that a widget updates only that.
enum class Aspect {
  Bounds,
  Visible,
  Enabled,
  Text,
  Font,
  Color,
  Cursor,
  Hint,
  Parent,
  ZOrder,
  Direction,  // right-to-left reading order
  PopupMenu,  // whether a right click pops up the control's menu or the widget's own
  Specific,  // a property of the concrete class (MaxLength, Default, BorderStyle ...)
};

class TControl : public TComponent {
public:
  KV_CLASS(TControl)
  explicit TControl(TComponent* owner);
  ~TControl() override;

  TWinControl* Parent() const { return m_parent; }
  virtual void SetParent(TWinControl* parent);

  std::int32_t Left() const { return m_left; }
  std::int32_t Top() const { return m_top; }
  std::int32_t Width() const { return m_width; }
  std::int32_t Height() const { return m_height; }
  void SetLeft(std::int32_t v) { SetBounds(v, m_top, m_width, m_height); }
  void SetTop(std::int32_t v) { SetBounds(m_left, v, m_width, m_height); }
  void SetWidth(std::int32_t v) { SetBounds(m_left, m_top, v, m_height); }
  void SetHeight(std::int32_t v) { SetBounds(m_left, m_top, m_width, v); }
  virtual void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
  std::int32_t ClientWidth() const { return m_width; }
  std::int32_t ClientHeight() const { return m_height; }
  void SetClientWidth(std::int32_t v) { SetWidth(v); }
  void SetClientHeight(std::int32_t v) { SetHeight(v); }

  TAlign Align() const { return m_align; }
  void SetAlign(TAlign v);
  bool Visible() const { return m_visible; }
  virtual void SetVisible(bool v);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool v);
  // Caption and Text are one text, as in the class library; classes publish one of them.
  const std::string& Caption() const { return m_text; }
  void SetCaption(const std::string& v) { SetText(v); }
  const std::string& Text() const { return m_text; }
  virtual void SetText(const std::string& v);
  TFont* Font() const { return m_font.get(); }
  void SetFont(TFont* v) { m_font->Assign(*v); }
  TColor Color() const { return m_color; }
  void SetColor(TColor v);
  bool ParentFont() const { return m_parentFont; }
  void SetParentFont(bool v);
  bool ParentColor() const { return m_parentColor; }
  void SetParentColor(bool v);
  const std::string& Hint() const { return m_hint; }
  void SetHint(const std::string& v);
  bool ShowHint() const { return m_showHint; }
  void SetShowHint(bool v) { m_showHint = v; }
  TCursor Cursor() const { return m_cursor; }
  void SetCursor(TCursor v);
  // Right alignment and right-to-left reading order (the window's extended styles); not
  // published here, controls that offer it publish their own property.
  bool RightToLeft() const { return m_rightToLeft; }
  void SetRightToLeft(bool v);

  void BringToFront();
  void SendToBack();
  // Asks the widget to paint itself again (soon, or at once with Repaint).
  void Invalidate();
  void Repaint();
  // Whether the control and all its parents are visible.
  bool Showing() const;

  // Raises the click event (the widget calls it; so may the program).
  virtual void Click();
  TNotifyEvent& OnClick() { return m_onClick; }

  // The menu a right click or the context-menu key pops up; none: the widget's own menu.
  TPopupMenu* PopupMenu() const { return m_popupMenu; }
  void SetPopupMenu(TPopupMenu* menu);
  // A right click or the context-menu key at that screen point (the widget calls it): the
  // popup menu shows when it pops up by itself (AutoPopup). False when none showed.
  bool ContextPopup(int screenX, int screenY);

  TDragMode DragMode() const { return m_dragMode; }
  void SetDragMode(TDragMode v);
  TCursor DragCursor() const { return m_dragCursor; }
  void SetDragCursor(TCursor v) { m_dragCursor = v; }
  // Starts a drag from this control: at once, or once the mouse has moved past the
  // threshold with the button held.
  void BeginDrag(bool immediate);
  bool Dragging() const;
  // The drag calls them: whether the control takes the source here (OnDragOver; without a
  // handler it does not), the drop, and the source's end.
  virtual bool DragOver(TObject* source, int x, int y, TDragState state);
  virtual void DragDrop(TObject* source, int x, int y);
  virtual void DoEndDrag(TObject* target, int x, int y);
  virtual void DoStartDrag(TObject*& dragObject);
  TStartDragEvent& OnStartDrag() { return m_onStartDrag; }
  TDragOverEvent& OnDragOver() { return m_onDragOver; }
  TDragDropEvent& OnDragDrop() { return m_onDragDrop; }
  TEndDragEvent& OnEndDrag() { return m_onEndDrag; }

  // The widget: created on demand, replayed from the state, mirrored from then on.
  bool HasHandle() const { return m_mirror != nullptr; }
  virtual void HandleNeeded();
  void DestroyHandle();
  WidgetMirror& Mirror() const { return *m_mirror; }

  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;
  void Loaded() override;

protected:
  void Notification(TComponent* component, TOperation operation) override;
  // Implemented under qt/: the widget of this class.
  virtual std::unique_ptr<WidgetMirror> CreateMirror();
  void Sync(Aspect aspect);
  // The control's font changed (also when it follows its parent's).
  virtual void FontChanged();
  void ParentFontChanged();

  TNotifyEvent m_onClick;
  TNotifyEvent m_onDblClick;
  TMouseEvent m_onMouseDown;
  TMouseEvent m_onMouseUp;
  TMouseMoveEvent m_onMouseMove;
  TStartDragEvent m_onStartDrag;
  TDragOverEvent m_onDragOver;
  TDragDropEvent m_onDragDrop;
  TEndDragEvent m_onEndDrag;

private:
  friend class TWinControl;
  bool IsFontStored() const { return !m_parentFont; }
  bool IsColorStored() const { return !m_parentColor; }

  TWinControl* m_parent = nullptr;
  std::int32_t m_left = 0, m_top = 0, m_width = 0, m_height = 0;
  TAlign m_align = alNone;
  bool m_visible = true;
  bool m_enabled = true;
  std::string m_text;
  std::unique_ptr<TFont> m_font;
  TColor m_color = clBtnFace;
  bool m_parentFont = true;
  bool m_parentColor = false;
  bool m_updatingFromParent = false;
  std::string m_hint;
  bool m_showHint = false;
  TCursor m_cursor = crDefault;
  bool m_rightToLeft = false;
  TDragMode m_dragMode = dmManual;
  TCursor m_dragCursor = crDrag;
  TPopupMenu* m_popupMenu = nullptr;
  std::unique_ptr<WidgetMirror> m_mirror;
};

class TWinControl : public TControl {
public:
  KV_CLASS(TWinControl)
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(m_controls.size()); }
  TControl* Controls(int index) const { return m_controls.at(static_cast<std::size_t>(index)); }
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);

  int TabOrder() const;
  void SetTabOrder(int order);
  bool TabStop() const { return m_tabStop; }
  void SetTabStop(bool v) { m_tabStop = v; }
  bool CanFocus() const;
  void SetFocus();
  bool Focused() const;

  void HandleNeeded() override;
  void GetChildren(const std::function<void(TComponent&)>& proc, TComponent* root) const override;
  void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) override;
  void Loaded() override;
  // Places the aligned child controls (alTop, alBottom, alLeft, alRight, then alClient)
  // in the client area, as the class library does after every change of size or align.
  void AlignControls();
  // A child control moved, changed size, came or went (a scroll box follows its extent).
  virtual void ChildBoundsChanged() {}

  // Called by the widget; raise the events. A key handler may change or clear the key.
  virtual void KeyDown(std::uint16_t& key, TShiftState shift);
  virtual void KeyPress(char& key);
  virtual void KeyUp(std::uint16_t& key, TShiftState shift);
  virtual void DoEnter() { m_onEnter(this); }
  virtual void DoExit() { m_onExit(this); }

  TKeyEvent& OnKeyDown() { return m_onKeyDown; }
  TKeyPressEvent& OnKeyPress() { return m_onKeyPress; }
  TNotifyEvent& OnEnter() { return m_onEnter; }
  TNotifyEvent& OnExit() { return m_onExit; }

protected:
  std::unique_ptr<WidgetMirror> CreateMirror() override;

  TKeyEvent m_onKeyDown;
  TKeyPressEvent m_onKeyPress;
  TKeyEvent m_onKeyUp;
  TNotifyEvent m_onEnter;
  TNotifyEvent m_onExit;

private:
  friend class TControl;
  std::vector<TControl*> m_controls;
  std::vector<TWinControl*> m_tabList;
  bool m_tabStop = false;
  bool m_aligning = false;
};

// The widget side of a control (implemented under qt/). Replay sets every property from
// the control; Sync updates one aspect.
class WidgetMirror {
public:
  virtual ~WidgetMirror() = default;
  virtual void Replay() = 0;
  virtual void Sync(Aspect aspect) = 0;
  virtual void SetFocus() {}
  virtual bool Focused() const { return false; }
  virtual void Invalidate(bool now) { (void)now; }
  // Locked: the widget and its children do not repaint; unlocked they repaint once.
  virtual void SetUpdatesLocked(bool locked) { (void)locked; }
};

}  // namespace vcl
