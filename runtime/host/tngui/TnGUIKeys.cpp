// Keys and clicks of TTnGUI's panel: the application's message hook while connected, the
// handlers of the host edits, the keys to the display, the host caret label and the
// blinking red texts.
#include <algorithm>
#include <tuple>

#include "base/Ebcdic.h"
#include "core/StrUtils.h"
#include "host/gui/GUIBtn.h"
#include "host/gui/GUIChoice.h"
#include "host/tngui/TnGUI.h"
#include "vcl/KeyboardLayout.h"
#include "vcl/Screen.h"

namespace kv {

namespace {

// Turns keyboard and mouse messages for the panel into edits of host fields, moves of the host
// caret and keys for the display. Messages enter at HostMessage and are sorted by kind in
// HandleHostMessage, which hands them to Click, CursorKey, the chain routines or SendKeyToDisplay.
// The display cursor and m_cursorOffset are one shared position: change them together through
// SetDisplayCursor and read them through ScreenCursor. The edits' own events come in at
// FieldEntered, FieldKeyPressed and FieldChanged, and FieldChanged relies on the caret position
// that the Char branch noted just before.
constexpr std::uint16_t kGuiVkBack = 8, kGuiVkTab = 9, kGuiVkReturn = 13, kGuiVkCtrl = 17, kGuiVkInsert = 45,
                        kGuiVkDelete = 46, kGuiVkLeft = 37, kGuiVkUp = 38, kGuiVkRight = 39, kGuiVkDown = 40,
                        kGuiVkF1 = 0x70, kGuiVkF10 = 0x79;
// Compared as a whole value, so Ctrl with any other key data does not count as right Ctrl.
constexpr std::uint32_t kGuiRightCtrlData = 0x11D0001;
constexpr std::uint32_t kGuiHebrewLayout = 0x040D;

bool GuiIsHostKey(std::uint16_t key) {
  return tn5250::Screen::IsAttentionKey(key) || key == tn5250::kVkEscape || key == tn5250::kVkPause;
}

// An edit's text filled with blanks to its length.
std::string GuiPadded(const TGUIEdit& edit) {
  // With a MaxLength of 10, "ABC" gets seven blanks; a text already that long comes back
  // unchanged. The chain routines need this so that a string index equals a cell of the field.
  std::string t = edit.Text();
  if (static_cast<int>(t.size()) < edit.MaxLength()) t.append(static_cast<std::size_t>(edit.MaxLength()) - t.size(), ' ');
  return t;
}

// The layout in use when an input field was first entered, for every field that is no Hebrew one.
std::uint32_t& GuiRememberedLayout() {
  // Zero means nothing is remembered yet. The value is static, so all TTnGUI objects of the
  // process share it.
  static std::uint32_t layout = 0;
  return layout;
}

}  // namespace

// The edit becomes the active control of its form (the owner form or its host window), which
// gives it the focus when that form is the active one.
void TTnGUI::FocusEdit(TGUIEdit& edit) {
  // BuildGUIPanel gives each edit either the owner form or a TGUIWindow as its owner, so the owner
  // tells which form must hold the focus.
  auto* form = dynamic_cast<vcl::TCustomForm*>(edit.Owner());
  if (form == nullptr) form = m_ownerForm;
  if (form != nullptr) form->SetActiveControl(&edit);
  m_focusedEdit = &edit;
}

TGUIWindow* TTnGUI::LastWindow() const { return m_hostWindows.empty() ? nullptr : m_hostWindows.back(); }

// The display cursor counted from a host window's origin (column X + 1, row Y), or from the
// screen's without a window; keys and look-ups take it back to the screen's first.
void TTnGUI::SetDisplayCursor(TDSP5250& d, int col, int row, const TGUIWindow* window) {
  // With a window at HostX 10 and HostY 5, the screen cell (15, 7) is stored as (4, 2) with the
  // offset (11, 5). Setting column and row without the offset would make ScreenCursor return the
  // wrong cell.
  d.CurCol = col;
  d.CurRow = row;
  if (window != nullptr) m_cursorOffset = std::pair<int, int>{window->HostX + 1, window->HostY};
  else m_cursorOffset.reset();
}

// Without an offset the display cursor already counts from the screen's origin; with one, (4, 2)
// plus (11, 5) gives (15, 7) again.
std::pair<int, int> TTnGUI::ScreenCursor(const TDSP5250& d) const {
  if (!m_cursorOffset) return {d.CurCol, d.CurRow};
  return {d.CurCol + m_cursorOffset->first, d.CurRow + m_cursorOffset->second};
}

// The offset is dropped with the conversion, so a second call changes nothing.
void TTnGUI::CursorToScreen(TDSP5250& d) {
  const auto [col, row] = ScreenCursor(d);
  SetDisplayCursor(d, col, row, nullptr);
}

// While a host window is open the display cursor counts from the window's origin.
void TTnGUI::SendKeyToDisplay(std::uint16_t key, bool shift, bool alt) {
  // The flags and the screen cursor must be set before KeyDown, which may act on them at once. Alt
  // travels in AltFlag alone, since the shift state passed on holds no more than ssShift.
  TDSP5250* d = Display();
  if (d == nullptr) return;
  d->ShiftFlag = shift;
  d->AltFlag = alt;
  CursorToScreen(*d);
  d->KeyDown(key, shift ? vcl::TShiftState{vcl::ssShift} : vcl::TShiftState{});
}

void TTnGUI::HostMessage(vcl::HookMessage& m, bool& handled) {
  try {
    // An exception from a key or click is shown here and does not reach the caller of the hook;
    // handled keeps the value it had when the exception was thrown.
    HandleHostMessage(m, handled);
  } catch (const std::exception& e) {
    vcl::Application().ShowException(e);
  }
}

void TTnGUI::HandleHostMessage(vcl::HookMessage& m, bool& handled) {
  vcl::TCustomForm* active = vcl::Screen().ActiveForm();
  auto* activeWindow = dynamic_cast<TGUIWindow*>(active);
  // No active form at all counts as ours, as does any active TGUIWindow.
  const bool ours = m_ownerForm != nullptr && (active == nullptr || active == m_ownerForm || activeWindow != nullptr);
  TDSP5250* d = Display();
  if (!ours || d == nullptr) {
    // Messages for other forms go on to the hook that was saved, as if this one were not there.
    handled = false;
    if (m_savedHook) m_savedHook(m, handled);
    return;
  }
  auto* edit = dynamic_cast<TGUIEdit*>(m.target);
  tn5250::TFieldC* f = edit != nullptr ? d->FieldOfEdit(edit) : nullptr;
  switch (m.kind) {
    case vcl::HookMessageKind::SysKeyDown:
      // Every system key counts as handled, whether or not it is sent on, so the saved hook is not
      // called for it.
      handled = true;
      if (m.key == kGuiVkF10) SendKeyToDisplay(kGuiVkF10, false, false);
      else if (m.key == kGuiVkF1) SendKeyToDisplay(kGuiVkF1, false, true);
      break;
    case vcl::HookMessageKind::LeftButtonDown:
      if (m.target != nullptr && m.target->Name() == "AS400Caret") SendKeyToDisplay(kGuiVkReturn, false, false);
      // A click in the top pixel row goes to the control untouched.
      if (m.keyData < 0xFFFF) {
        // The row sits in the high word of the key data, so a value under 0xFFFF means y is 0. A
        // click at x 20, y 1 gives 65556 and goes on to Click.
        handled = false;
        return;
      }
      Click(m, handled);
      break;
    case vcl::HookMessageKind::LeftButtonDblClick:
      // A double click stands for Enter on the panel, a host window, a screen text or a button of
      // a radio group, but not in an edit. It stays unhandled, so the saved hook sees it too.
      if (m.target != nullptr && (m.target == m_panel || dynamic_cast<TGUIWindow*>(m.target) != nullptr ||
                                  dynamic_cast<TGUILabel*>(m.target) != nullptr ||
                                  dynamic_cast<TGUIRadioGroup*>(m.target->Parent()) != nullptr))
        SendKeyToDisplay(kGuiVkReturn, false, false);
      break;
    case vcl::HookMessageKind::Char:
      // Characters below 32, Backspace among them, are no text and must not push out or shift
      // anything.
      if (edit != nullptr && !edit->ReadOnly() && m.key >= 32 && f != nullptr) {
        if (!m_insertMode) {
          // Overtype: the character after the caret gives way to the typed one.
          std::string t = edit->Text();
          const int at = edit->SelStart();
          // Typing X at caret 1 of "ABCD" first leaves "ACD", and the widget's own insert then
          // makes "AXCD". With a selection nothing is erased here, because the typed character
          // replaces the selection anyway.
          if (edit->SelLength() == 0 && at < static_cast<int>(t.size())) {
            t.erase(static_cast<std::size_t>(at), 1);
            edit->SetText(t);
            edit->SetSelStart(at);
          }
        } else if (f->Continued) {
          // The chain makes room before the widget inserts the character; when it cannot, the
          // message is marked handled.
          handled = !InsertIntoChain(*d, *f);
        }
        // The widget reports the typed text before its caret moves on: where it will stand.
        m_typedInto = edit;
        m_typedCaret = edit->SelStart() + 1;
      }
      break;
    case vcl::HookMessageKind::KeyDown: {
      std::uint16_t key = m.key;
      // Only a segment with a successor needs this; in the last one the key goes on below.
      if ((key == kGuiVkBack || key == kGuiVkDelete) && f != nullptr && f->Continued && f->NextContField != nullptr) {
        DeleteFromChain(*f, key == kGuiVkBack);
        handled = true;
        break;
      }
      if (key == kGuiVkInsert) m_insertMode = !m_insertMode;
      std::uint32_t keyData = m.keyData;
      // With m_enterAtReturn off, Return and right Ctrl trade places. Only the local copies
      // change, so the saved hook still gets the original message.
      if (!m_enterAtReturn) {
        if (key == kGuiVkReturn && keyData != kGuiRightCtrlData) {
          key = kGuiVkCtrl;
          keyData = kGuiRightCtrlData;
        } else if (key == kGuiVkCtrl && keyData == kGuiRightCtrlData) {
          key = kGuiVkReturn;
          keyData = 1;
        }
      }
      // Key data of 2 counts as Shift held down, whatever the shift state says.
      const bool shift = m.shift.Contains(vcl::ssShift) || keyData == 2;
      // The key is queued after the exchange of Return and right Ctrl. The test of
      // ReplayingTypeAhead keeps replayed keys from being queued again.
      if (Busy() && !d->ReplayingTypeAhead) {
        d->QueueTypeAhead(key, shift);
        handled = true;
        return;
      }
      TGUIWindow* editWindow = edit != nullptr ? dynamic_cast<TGUIWindow*>(edit->Owner()) : nullptr;
      // The display must know the caret's cell before any key reaches it. Caret 3 in a field at
      // column 20 is screen column 23; in a window with HostX 10 it is stored as 12 with the
      // column offset 11.
      if (f != nullptr) {
        if (editWindow != nullptr) SetDisplayCursor(*d, edit->SelStart() + f->Col - editWindow->HostX - 1, f->Row - editWindow->HostY, editWindow);
        else SetDisplayCursor(*d, edit->SelStart() + f->Col, f->Row, nullptr);
      }
      if ((key >= kGuiVkLeft && key <= kGuiVkDown) && (edit != nullptr || m_ownerForm->ActiveControl() == nullptr)) {
        CursorKey(*d, key, activeWindow, handled);
        return;
      }
      auto* caret = dynamic_cast<TGUILabel*>(ByName("AS400Caret"));
      // With no edit, no visible host caret and no active host window there is no host position
      // for the key, so it is left to the saved hook.
      if (edit == nullptr && (caret == nullptr || !caret->Visible()) && activeWindow == nullptr) break;
      if (f != nullptr && !edit->ReadOnly()) {
        // Field+ and Field- end a signed number with a blank or a minus; numeric-pad plus is
        // Field Exit elsewhere. Field Exit cuts the field at the caret and fills it on the left.
        const bool plus = key == 187 || key == 107, minus = key == 189 || key == 109;
        bool fieldExit = false;
        // In "123" with the caret at 3, minus gives "123-" and the caret moves to 4. An old sign
        // or trailing blank is removed first, so signs do not pile up. Setting blankFill makes the
        // exit below right-align the number: in a field of length 6 it becomes "  123-".
        if (edit->Flags.signedNumeric && (plus || minus)) {
          std::string t = edit->Text();
          if (!t.empty() && (t.back() == ' ' || t.back() == '-')) t.pop_back();
          const int caretAt = edit->SelStart();
          t = t.substr(0, std::min(static_cast<std::size_t>(std::max(caretAt, 0)), t.size())) + (plus ? " " : "-");
          edit->SetText(t);
          edit->SetSelStart(caretAt + 1);
          edit->Flags.blankFill = true;
          edit->SetModified(true);
          fieldExit = true;
        } else if (key == 107) {
          fieldExit = true;
        }
        if (fieldExit) {
          // Text to the right of the caret is dropped. "12345" with the caret at 2, in a
          // zero-filled field of length 5, becomes "00012"; zeroFill wins when both flags are set,
          // and without either the text stays "12".
          std::string t = edit->Text().substr(0, static_cast<std::size_t>(std::max(edit->SelStart(), 0)));
          const std::size_t len = f->Len;
          if (t.size() < len && (edit->Flags.zeroFill || edit->Flags.blankFill))
            t.insert(0, len - t.size(), edit->Flags.zeroFill ? '0' : ' ');
          edit->SetText(t);
          edit->SetModified(true);
          // The exit is completed by the branches below, which see the key as Return or Tab; this
          // step therefore has to come before them.
          key = edit->AutoEnter() ? kGuiVkReturn : kGuiVkTab;
        }
      }
      if (key == kGuiVkTab && f != nullptr) {
        // Key data of exactly 1 makes Tab go forwards even with Shift.
        const bool back = keyData != 1 && shift;
        if (tn5250::TFieldC* next = d->NextField(f, back))
          if (auto* to = dynamic_cast<TGUIEdit*>(next->FEdit)) {
            FocusEdit(*to);
            to->SetSelStart(0);
          }
        // Tab from a host field ends here even when there is no next field or it has no edit; the
        // focus then stays where it is.
        handled = true;
        return;
      }
      if (key == kGuiVkCtrl && keyData == kGuiRightCtrlData && !m_enterAtReturn) {
        handled = true;  // Return stands for right Ctrl: no host key
        return;
      }
      // A host key pressed together with Ctrl is not sent to the display but passed to the saved
      // hook.
      if (GuiIsHostKey(key) && !m.shift.Contains(vcl::ssCtrl)) {
        SendKeyToDisplay(key, shift, m.shift.Contains(vcl::ssAlt));
        handled = true;
      }
      break;
    }
  }
  if (!handled && m_savedHook) m_savedHook(m, handled);
}

// A click on the panel, a host window or a screen text puts the host caret at that cell.
void TTnGUI::Click(vcl::HookMessage& m, bool& handled) {
  TDSP5250& d = *Display();
  int x = m.x, y = m.y;
  // A click within the bounds of a TGUIBtn of the owner form leaves the caret alone and stays
  // unhandled.
  for (int i = 0; i < m_ownerForm->ComponentCount(); ++i)
    if (auto* b = dynamic_cast<TGUIBtn*>(m_ownerForm->Components(i)))
      if (x >= b->Left() && x < b->Left() + b->Width() && y >= b->Top() && y < b->Top() + b->Height()) return;
  vcl::TControl* target = m.target;
  auto* label = dynamic_cast<TGUILabel*>(target);
  if (target == nullptr || !(target == m_panel || dynamic_cast<TGUIWindow*>(target) != nullptr || label != nullptr)) return;
  if (m_charWidth <= 0 || m_rowHeight <= 0) return;
  // Clicks beyond the grid are pulled back to it. The last screen row is left out, as in the label
  // scan: with Rows() at 25 the lowest row reached is 23.
  if (x / m_charWidth > d.Cols()) x = d.Cols() * m_charWidth;
  if (y / m_rowHeight > d.Rows() - 2) y = (d.Rows() - 2) * m_rowHeight;
  // The panel shows column 0 one character width in from its left edge. With a width of 8, a click
  // at x 85 becomes 77, which is column 9.
  x -= m_charWidth;
  if (label != nullptr) {
    // A click on a text is counted from the label's own corner, so it is moved into the
    // coordinates of the label's parent, which then receives the caret.
    x += label->Left();
    y += label->Top();
    target = label->Parent();
    if (target == nullptr) return;
  }
  auto* control = dynamic_cast<vcl::TWinControl*>(target);
  if (control == nullptr) return;
  if (auto* w = dynamic_cast<TGUIWindow*>(control)) {
    // A window's columns count from HostX + 1, one cell further in than on the panel, hence a
    // second width is taken off. In a window with HostX 10, x 50 becomes 34, column 4, which is
    // screen column 15.
    x -= m_charWidth;
    w->SetActiveControl(nullptr);
  }
  PlaceHostCaret(*control, x, y, true);
  if (control->CanFocus()) control->SetFocus();
  // With no active control on the owner form, the next arrow key passes the test in
  // HandleHostMessage that leads to CursorKey.
  m_ownerForm->SetActiveControl(nullptr);
  handled = true;
}

// The cursor keys wrap within the screen, or within the window that is active.
void TTnGUI::CursorKey(TDSP5250& d, std::uint16_t key, TGUIWindow* activeWindow, bool& handled) {
  handled = true;
  // Window column 0 is the screen column HostX + 1, so the range is one less than HostWidth.
  const int cols = activeWindow != nullptr ? activeWindow->HostWidth - 1 : d.Cols();
  const int rows = activeWindow != nullptr ? activeWindow->HostHeight : d.Rows() - 1;
  // Going through screen coordinates gives the right start even if the cursor was last stored
  // against another origin.
  auto [col, row] = ScreenCursor(d);
  if (activeWindow != nullptr) {
    col -= activeWindow->HostX + 1;
    row -= activeWindow->HostY;
  }
  switch (key) {
    // On 80 columns, Right from 79 goes to 0 and Left from 0 goes to 79, both in the same row.
    case kGuiVkLeft: col = col <= 0 ? cols - 1 : col - 1; break;
    case kGuiVkUp: row = row <= 0 ? rows - 1 : row - 1; break;
    case kGuiVkRight: col = col + 1 >= cols ? 0 : col + 1; break;
    default: row = row + 1 >= rows ? 0 : row + 1; break;
  }
  SetDisplayCursor(d, col, row, activeWindow);
  vcl::TWinControl* reference = activeWindow != nullptr ? static_cast<vcl::TWinControl*>(activeWindow) : m_panel;
  const int absCol = activeWindow != nullptr ? col + activeWindow->HostX + 1 : col;
  const int absRow = activeWindow != nullptr ? row + activeWindow->HostY : row;
  m_caretCol = absCol;
  m_caretRow = absRow;
  vcl::TCustomForm* form = nullptr;
  // The bounds are checked before the look-up, and CurrentField is read only after FieldAt has
  // succeeded.
  if (absCol >= 0 && absRow >= 0 && absCol < d.Cols() && absRow < d.Rows() && d.FieldAt(absCol, absRow)) {
    auto* edit = dynamic_cast<TGUIEdit*>(d.CurrentField->FEdit);
    if (edit != nullptr) {
      form = dynamic_cast<vcl::TCustomForm*>(edit->Owner());
      if (edit->Visible() && edit->Enabled()) {
        if (form != nullptr && form->ActiveControl() == edit) {
          // The target cell lies in the edit that is already active, so the key must still reach
          // the widget.
          handled = false;  // the edit moves its own caret
          return;
        }
        if (form != nullptr) form->SetActiveControl(edit);
        edit->SetSelStart(absCol - d.CurrentField->Col);
        if (auto* caret = dynamic_cast<vcl::TControl*>(ByName("AS400Caret"))) caret->Hide();
        return;
      }
    }
  }
  if (reference == nullptr) return;
  // The position passed is a whole number of cells within the window or panel; the key tells
  // PlaceHostCaret which way to scroll.
  PlaceHostCaret(*reference, m_charWidth * col, m_rowHeight * row, false, key);
  if (form == nullptr) form = activeWindow != nullptr ? static_cast<vcl::TCustomForm*>(activeWindow) : m_ownerForm;
  form->SetActiveControl(nullptr);
}

// Typing in insert mode into a chain of continued fields: each segment gives its last
// character to the next one. When the last segment is full to its end the character is
// refused, and then no segment changes (nothing is pushed out and lost).
bool TTnGUI::InsertIntoChain(TDSP5250& d, tn5250::TFieldC& first) {
  std::vector<TGUIEdit*> chain;
  // The bound on the chain's length ends the walk even if the links form a ring.
  for (tn5250::TFieldC* f = &first; f != nullptr && chain.size() <= d.FieldList.size(); f = f->NextContField) {
    auto* e = dynamic_cast<TGUIEdit*>(f->FEdit);
    if (e == nullptr) break;
    chain.push_back(e);
  }
  // Without any edit there is nothing to shift, and the character may be typed as usual.
  if (chain.empty()) return true;
  const std::string last = GuiPadded(*chain.back());
  if (!last.empty() && last.back() != ' ') return false;
  // Typing X at caret 1 in the segments "ABC" and "DE" of length 3: the first becomes "AB" and
  // carries C, the second becomes "CDE" and carries a blank. The widget then inserts X, giving
  // "AXB".
  std::string carry;
  for (TGUIEdit* e : chain) {
    std::string t = GuiPadded(*e);
    if (t.empty()) continue;
    const int caret = e->SelStart();
    t.insert(0, carry);
    carry = t.substr(t.size() - 1);
    t.pop_back();
    e->SetText(t);
    e->SetSelStart(caret);
  }
  return true;
}

// Backspace and Delete in a chain of continued fields: the rest of the chain moves up one.
void TTnGUI::DeleteFromChain(tn5250::TFieldC& first, bool back) {
  tn5250::TFieldC* current = &first;
  bool focused = true;
  while (current != nullptr && current->NextContField != nullptr) {
    auto* e = dynamic_cast<TGUIEdit*>(current->FEdit);
    auto* n = dynamic_cast<TGUIEdit*>(current->NextContField->FEdit);
    if (e == nullptr || n == nullptr) break;
    std::string t = GuiPadded(*e), nt = GuiPadded(*n);
    int caret = e->SelStart();
    // Only the segment where the key was pressed loses a character at the caret. Delete at caret 1
    // of "ABC" followed by "DEF" gives "ACD" and "EF".
    if (focused) {
      if (back && caret > 0) {
        t.erase(static_cast<std::size_t>(caret - 1), 1);
        --caret;
      } else if (!back && caret < static_cast<int>(t.size())) {
        t.erase(static_cast<std::size_t>(caret), 1);
      }
    } else if (!t.empty()) {
      // The round before took this segment's first character, so its padded text ends in a blank.
      // That blank makes way: "EF " followed by "GHI" becomes "EFG" and "HI".
      t.pop_back();
    }
    if (!nt.empty()) {
      t += nt[0];
      nt.erase(0, 1);
    }
    e->SetText(t);
    n->SetText(nt);
    if (focused) e->SetSelStart(caret);
    focused = false;
    current = current->NextContField;
  }
}

// On a click, x and y are pixels in the visible part of the control; otherwise they are unscrolled
// cell positions and the caller has already set the display cursor.
void TTnGUI::PlaceHostCaret(vcl::TWinControl& control, int x, int y, bool click, std::uint16_t key) {
  TDSP5250* d = Display();
  if (d == nullptr || m_ownerForm == nullptr || m_charWidth <= 0 || m_rowHeight <= 0) return;
  auto* caret = dynamic_cast<TGUILabel*>(ByName("AS400Caret"));
  if (caret == nullptr) caret = MakeCaretLabel();
  auto* box = dynamic_cast<vcl::TScrollBox*>(&control);
  const int hx = box != nullptr ? box->HorzScrollBar()->Position() : 0;
  const int vy = box != nullptr ? box->VertScrollBar()->Position() : 0;
  caret->SetParent(&control);
  auto* window = dynamic_cast<TGUIWindow*>(&control);
  // These are the columns that Click took off: two in a window, one on the panel.
  const int cells = window != nullptr ? 2 : 1;
  if (click) {
    // With a width of 8 and the panel scrolled by 16, x 34 is content pixel 50, so column 6. The
    // caret goes to 7 * 8 - 16 = 40.
    caret->SetLeft(m_charWidth * ((x + hx) / m_charWidth + cells) - hx);
    caret->SetTop(((y + vy) / m_rowHeight) * m_rowHeight - vy);
    SetDisplayCursor(*d, (x + hx) / m_charWidth, (y + vy) / m_rowHeight, window);
  } else {
    caret->SetLeft(m_charWidth * (x / m_charWidth + cells) - hx);
    caret->SetTop((y / m_rowHeight) * m_rowHeight - vy);
    if (box != nullptr) {
      vcl::TControlScrollBar& h = *box->HorzScrollBar();
      vcl::TControlScrollBar& v = *box->VertScrollBar();
      // A caret that leaves the view in the direction of the key scrolls by one cell. One that
      // leaves on the opposite side has wrapped around, so the bar jumps to its start or end.
      if (caret->Left() < 0) h.SetPosition(key == kGuiVkLeft ? h.Position() - m_charWidth : 0);
      else if (caret->Left() > box->ClientWidth() - m_charWidth) h.SetPosition(key == kGuiVkRight ? h.Position() + m_charWidth : h.Range());
      if (caret->Top() < 0) v.SetPosition(key == kGuiVkUp ? v.Position() - m_rowHeight : 0);
      else if (caret->Top() > box->ClientHeight() - m_rowHeight) v.SetPosition(key == kGuiVkDown ? v.Position() + m_rowHeight : v.Range());
    }
  }
  caret->BringToFront();
  // Must follow SetDisplayCursor, since the cell, its attribute and the hint all come from the
  // cursor stored there.
  std::tie(m_caretCol, m_caretRow) = ScreenCursor(*d);
  std::uint8_t a = 0x20, b = 0;
  if (m_caretCol >= 0 && m_caretRow >= 0 && m_caretCol < d->Cols() && m_caretRow < d->Rows()) {
    a = d->AttrAt(m_caretCol, m_caretRow);
    b = d->CharAt(m_caretCol, m_caretRow);
  }
  std::string caption = " ";
  // The caret shows the character it covers, but a blank for rows that NoGUIRow names, for cells
  // with a hidden attribute, for nulls and for attribute bytes.
  if (!NoGUIRow(m_caretRow + 1) && !((a & 0x20) != 0 && (a & 7) == 7) && b != 0 && !tn5250::IsAttributeByte(b))
    caption = std::string(1, static_cast<char>(base::EbcdicToAsciiByte(b)));
  caret->SetCaption(caption);
  // The hint counts from 1: the cell (4, 2) reads "5,3".
  caret->SetHint(std::to_string(m_caretCol + 1) + "," + std::to_string(m_caretRow + 1));
  caret->SetShowHint(true);
  // The look of the text under the caret, bold.
  auto fontOf = [&](TGUIFonts& fonts, TGUIShadows& shadows) {
    if ((a & 0x20) == 0) {
      caret->Font()->Assign(*m_baseFont);
      return;
    }
    const int index = ClassIndex(a);
    if (index < 0) return;
    caret->Font()->Assign(*fonts.Font(index));
    caret->SetShadow(shadows.Shadow(index));
  };
  // ClassIndex gives -1 for these two attributes, so they take entry 4 here, and fontOf then
  // leaves that font in place.
  if (a == 0x2A || a == 0x2E) caret->Font()->Assign(*m_guiFonts->Font(4));
  fontOf(*m_guiFonts, *m_guiShadows);
  // Runs after the normal fonts so that the inverse look replaces them.
  if ((a & 0x20) != 0 && (a & 1) != 0) fontOf(*m_guiInversFonts, *m_guiInversShadows);
  // Bold is added last, because each Assign above replaces the whole font.
  vcl::TFontStyles style = caret->Font()->Style();
  style.Include(vcl::fsBold);
  caret->Font()->SetStyle(style);
  caret->Underline = (a & 0x20) != 0 && (a & 0x04) != 0 && caption != " ";
  caret->Show();
}

TGUILabel* TTnGUI::MakeCaretLabel() {
  // Owned by the owner form and found again by its name. It has no parent yet; PlaceHostCaret sets
  // one before showing it.
  auto* caret = new TGUILabel(m_ownerForm);
  caret->SetName("AS400Caret");
  caret->SetTransparent(true);
  caret->Font()->Assign(*m_baseFont);
  vcl::TFontStyles style = caret->Font()->Style();
  style.Include(vcl::fsBold);
  caret->Font()->SetStyle(style);
  caret->SetCaption("_");
  caret->SetBounds(0, 0, m_charWidth, m_charHeight);
  return caret;
}

void TTnGUI::FieldChanged(TGUIEdit& edit) {
  TDSP5250* d = Display();
  // BuildGUIPanel holds WaitingForHost true while it fills the edits, so its own texts neither
  // raise the change event nor advance the focus.
  if (d == nullptr || d->WaitingForHost || m_typing) return;
  m_onChange(this);
  // The caret noted by the Char branch serves for one change only. Without it, typing the fifth
  // character of a field of length 5 could still report caret 4, and the field would not count as
  // full.
  const int caret = m_typedInto == &edit ? std::max(m_typedCaret, edit.SelStart()) : edit.SelStart();
  m_typedInto = nullptr;
  if (edit.MaxLength() > 0 && static_cast<int>(edit.Text().size()) == edit.MaxLength() && caret == edit.MaxLength()) {
    tn5250::TFieldC* f = d->FieldOfEdit(&edit);
    if (f == nullptr) return;
    if (edit.AutoEnter()) {
      SendKeyToDisplay(kGuiVkReturn, false, false);
    } else if (!m_apiOnly && !edit.Flags.fieldExitRequired) {
      // The advance of a full field: Tab forwards.
      if (tn5250::TFieldC* next = d->NextField(f, false))
        if (auto* to = dynamic_cast<TGUIEdit*>(next->FEdit)) {
          FocusEdit(*to);
          to->SetSelStart(0);
        }
    } else if (caret > 0) {
      edit.SetSelStart(caret - 1);
    }
  }
}

void TTnGUI::FieldEntered(TGUIEdit& edit) {
  TDSP5250* d = Display();
  if (d == nullptr) return;
  if (tn5250::TFieldC* f = d->FieldOfEdit(&edit)) {
    if (TGUIWindow* w = LastWindow()) SetDisplayCursor(*d, edit.SelStart() + f->Col - w->HostX - 1, f->Row - w->HostY, w);
    else SetDisplayCursor(*d, edit.SelStart() + f->Col, f->Row, nullptr);
  }
  // Taken once, before this routine first switches to the Hebrew layout, so that there is a layout
  // to return to.
  if (GuiRememberedLayout() == 0) GuiRememberedLayout() = vcl::ActiveKeyboardLayout();
  // An empty Hebrew field counts as Hebrew, so typing starts in that layout; one holding only
  // other text keeps the remembered layout.
  if (m_rtl && edit.Hebrew() && (ContainsHebrew(edit.Text()) || edit.Text().empty())) {
    edit.SetExStyle(0x7200);
    vcl::ActivateKeyboardLayout(kGuiHebrewLayout);
  } else {
    edit.SetExStyle(0x200);
    vcl::ActivateKeyboardLayout(GuiRememberedLayout());
  }
  if (auto* caret = dynamic_cast<vcl::TControl*>(ByName("AS400Caret"))) caret->Hide();
}

void TTnGUI::FieldKeyPressed(TGUIEdit& edit, char& key) {
  if (!edit.Flags.numericOnly && !edit.Flags.signedNumeric) return;
  const char c = key;
  // Code 8 is Backspace, which must stay usable; a key set to 0 is dropped.
  if (c == 8 || c == ' ' || c == '+' || c == ',' || c == '-' || c == '.' || (c >= '0' && c <= '9')) return;
  key = 0;
}

// Red blinking texts and fields change every half second while no host window is open.
void TTnGUI::BlinkTick() {
  TDSP5250* d = Display();
  if (d == nullptr || !m_hostWindows.empty()) return;
  // Labels and host texts are paired by index, as BuildGUIPanel creates them in list order.
  // Entries are nulled rather than removed when their label goes, which keeps the pairing.
  for (std::size_t i = 0; i < d->LabelList.size() && i < m_labels.size(); ++i) {
    const std::uint8_t a = d->LabelList[i]->Attr;
    if ((a == 0x2A || a == 0x2B || a == 0x2E) && m_labels[i] != nullptr) {
      m_labels[i]->SetVisible(!m_labels[i]->Visible());
      m_labels[i]->Invalidate();
    }
  }
  for (const auto& f : d->FieldList) {
    auto* edit = dynamic_cast<TGUIEdit*>(f->FEdit);
    if (edit == nullptr || !(f->Attr == 0x2A || f->Attr == 0x2B || f->Attr == 0x2E)) continue;
    // The edit's present colour is the only record of the blink phase, so any colour other than
    // red turns red on the next tick.
    const bool red = edit->Color() == vcl::clRed;
    edit->SetColor(red ? vcl::clWindow : vcl::clRed);
    edit->Font()->SetColor(red ? vcl::clBlack : vcl::TColor(0x00FFFF));
    edit->Invalidate();
  }
}

}  // namespace kv
