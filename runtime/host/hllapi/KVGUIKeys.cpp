// Keys and clicks of TKVGUI's panel form (KVGUI.h): the application's message hook while
// connected, the form's key-press handler, the key codes as HLLAPI mnemonics and the click
// handlers of the function-key buttons and menu items.
#include <algorithm>

#include "core/ConversionServices.h"
#include "core/ProcessUtils.h"
#include "host/hllapi/KVGUI.h"
#include "vcl/Buttons.h"
#include "vcl/Screen.h"

namespace kv {

namespace {

// Turns the panel form's key presses and clicks into mnemonic text and passes it to SendKey.
// AppMessage sees keys first: it translates the code, builds the shift state and hands the key to
// SendKeyCode, while printable characters arrive later through FormKeyPress. Function-key buttons
// reuse SendKeyCode with a computed key code, and menu items send their text directly. SendKeyCode
// clears m_typed and FormKeyPress sets it. m_rightCtrl must be set before a Ctrl reaches
// SendKeyCode.
constexpr std::uint16_t kVkBack = 8, kVkTab = 9, kVkReturn = 13, kVkCtrl = 17, kVkEscape = 27, kVkDelete = 46,
                        kVkF1 = 112, kVkF10 = 121, kVkF12 = 123;

// An exact match over Shift, Alt and Ctrl: Shift+Ctrl fails for {ssShift}. Other flags in the
// state are ignored.
bool Only(vcl::TShiftState s, std::initializer_list<vcl::TShiftStateFlag> kinds) {
  for (vcl::TShiftStateFlag k : {vcl::ssShift, vcl::ssAlt, vcl::ssCtrl}) {
    const bool wanted = std::find(kinds.begin(), kinds.end(), k) != kinds.end();
    if (s.Contains(k) != wanted) return false;
  }
  return true;
}

// Delete (46) is absent because AppMessage treats it separately, depending on the selection.
bool ForwardedKey(std::uint16_t k) {
  return k == 8 || k == 9 || k == 13 || k == 17 || k == 27 || (k >= 33 && k <= 40) || k == 45 || k == 107 || k == 109 ||
         (k >= 112 && k <= 123);
}

}  // namespace

void TKVGUI::SendKeyCode(std::uint16_t key, vcl::TShiftState shift) {
  m_typed = false;
  std::string text;
  switch (key) {
    case kVkBack: text = "@<"; break;
    case kVkTab: text = Only(shift, {vcl::ssShift}) ? "@B" : "@T"; break;
    case kVkReturn: text = m_enterAtReturn ? "@E" : "@A@E"; break;
    // The right Ctrl complements Return: with m_enterAtReturn set, Return is Enter and right Ctrl
    // New Line; otherwise Return is Field Exit and right Ctrl Enter. The left Ctrl is Reset.
    case kVkCtrl: text = m_rightCtrl ? (m_enterAtReturn ? "@N" : "@E") : "@R"; break;
    case kVkEscape: text = Only(shift, {vcl::ssShift}) ? "@A@H" : "@A@Q"; break;
    case 33: text = "@u"; break;
    case 34: text = "@v"; break;
    case 35: text = "@q"; break;
    case 36: text = "@0"; break;
    case 37: text = "@L"; break;
    case 38: text = "@U"; break;
    case 39: text = "@Z"; break;
    case 40: text = "@V"; break;
    case 45: text = "@I"; break;
    case kVkDelete: text = "@D"; break;
    case 107: text = "@A@+"; break;
    case 109: text = "@A@-"; break;
    default:
      // Shift+F3 is 114 - 12 = 102, the letter f, hence PF15; plain F9 gives '9' and F10 gives
      // 'a'. Alt+F1 is tested first, since it means Help and not PF1.
      if (key >= kVkF1 && key <= kVkF12) {
        m_rebuild = true;
        if (key == kVkF1 && Only(shift, {vcl::ssAlt})) text = "@H";
        else if (Only(shift, {vcl::ssShift}) || Only(shift, {vcl::ssShift, vcl::ssAlt}))
          text = std::string("@") + static_cast<char>(key - 12);  // PF13 to PF24: the letters d to o
        else if (key < kVkF10) text = std::string("@") + static_cast<char>('1' + (key - kVkF1));
        else text = std::string("@") + static_cast<char>('a' + (key - kVkF10));
      }
      break;
  }
  if (text.empty()) return;
  SendKey(text);
  // AppMessage swallows the key, so the form's own handler is called from here. It gets a copy,
  // and the tests below still see the key that was sent.
  if (m_panelForm != nullptr && m_panelForm->OnKeyDown()) {
    std::uint16_t k = key;
    m_panelForm->OnKeyDown()(m_panelForm, k, shift);
  }
  if (key == kVkEscape && m_delayEsc >= 1) {
    BusyWait(m_delayEsc);
    BuildPanel(false);
  }
  if (key == kVkTab || key == kVkCtrl || (key >= 33 && key <= 40)) BuildPanel(true);
}

void TKVGUI::AppMessage(vcl::HookMessage& m, bool& handled) {
  vcl::TControl* target = m.target;
  vcl::TCustomForm* active = vcl::Screen().ActiveForm();
  const bool ignored = target != nullptr && (target->ClassType().Name() == "TBitBtn" || target->Tag() == 1000);
  const bool onPanel = m_panelForm != nullptr && (active == nullptr || active == m_panelForm);
  if (!ignored && onPanel) {
    const bool sysKey = m.kind == vcl::HookMessageKind::SysKeyDown;
    if (m.kind == vcl::HookMessageKind::KeyDown || (sysKey && (m.key == kVkF1 || m.key == kVkF10))) {
      std::uint16_t key = m.key;
      bool fromKeyCodes = false;
      // An entry such as 19=17 in m_keyCodes makes key 19 act as Ctrl.
      const int at = m_keyCodes->IndexOfName(std::to_string(key));
      if (at >= 0) {
        key = static_cast<std::uint16_t>(services::StrToInt(m_keyCodes->Values(std::to_string(key)).c_str()));
        fromKeyCodes = true;
      }
      vcl::TShiftState shift;
      if (m.shift.Contains(vcl::ssShift)) shift.Include(vcl::ssShift);
      if (m.shift.Contains(vcl::ssCtrl)) shift.Include(vcl::ssCtrl);
      if (sysKey) shift.Include(vcl::ssAlt);
      // Bit 24 of the key data marks the extended key: 0x011D0001 gives 1 for the right Ctrl,
      // 0x001D0001 gives 0 for the left. A Ctrl that comes from m_keyCodes counts as the right
      // one.
      if (key == kVkCtrl) m_rightCtrl = ((m.keyData >> 24) & 0xFF) == 1 || fromKeyCodes;
      if (ForwardedKey(key)) {
        SendKeyCode(key, shift);
        m.key = 0;
        handled = true;
      } else if (key == kVkDelete) {
        auto* edit = dynamic_cast<vcl::TEdit*>(target);
        if (edit != nullptr && edit->SelLength() > 0) {
          const int count = edit->SelLength();
          // The cursor goes behind the selection first, because Backspace erases leftwards. With
          // SelStart 2, m_currentStart 85, width 80 and 3 selected characters this is 2 + 5 + 3 +
          // 1 = 11, followed by three Backspaces.
          SetCursorX(edit->SelStart() + m_currentStart % m_screenWidth + count + 1);
          for (int i = 0; i < count; ++i) SendKeyCode(kVkBack, {});
        } else {
          SendKeyCode(kVkDelete, {});
        }
        m.key = 0;
        handled = true;
      }
    } else if (m.kind == vcl::HookMessageKind::LeftButtonDown && target != nullptr && target->Tag() != 0 &&
               target->Tag() != -28 && (target->Parent() == nullptr || target->Parent()->Tag() != -28)) {
      m_active = false;
      int x = m.x, y = m.y;
      // The click is relative to the control hit; adding the offsets of its parents makes it
      // relative to the panel.
      for (vcl::TControl* c = target; c != nullptr && c != m_mainPanel && c != m_panelForm; c = c->Parent()) {
        x += c->Left();
        y += c->Top();
      }
      // The column counts from 0, the row from 1. With cells of 8 by 20, a click at 85, 50 is
      // column 10, row 3, hence position 2 * 80 + 10 = 170, or 171 in an edit.
      int column = x / std::max(1, m_charWidth);
      const int row = y / std::max(1, m_rowHeight) + 1;
      if (dynamic_cast<vcl::TEdit*>(target) != nullptr) ++column;
      std::string none;
      Hllapi(40, none, m_length, (row - 1) * m_screenWidth + column);
      SetActive(true);
    } else if (m.kind == vcl::HookMessageKind::LeftButtonDblClick && target != nullptr && target->Tag() < 0) {
      SendKey("@E");
    }
  }
  // Clicks are not marked as handled, so the previously installed hook still gets them.
  if (!handled && m_savedHook) m_savedHook(m, handled);
}

void TKVGUI::FormKeyPress(vcl::TObject* sender, char& key) {
  (void)sender;
  if (m_panelForm == nullptr) return;
  vcl::TWinControl* active = m_panelForm->ActiveControl();
  if (active != nullptr && active->ClassType().Name() == "TEdit") {
    auto* edit = static_cast<vcl::TEdit*>(active);
    if (edit->SelLength() > 0) {
      const int count = edit->SelLength();
      // A typed character replaces the selection, which is erased as for Delete before the
      // character is sent.
      SetCursorX(edit->SelStart() + m_currentStart % m_screenWidth + count + 1);
      for (int i = 0; i < count; ++i) SendKeyCode(kVkBack, {});
    }
  }
  // Unsigned, so that characters from 0x80 up do not turn negative and fail the test for 32.
  const auto code = static_cast<unsigned char>(key);
  if ((active == nullptr || active->Tag() == -1) && code >= 32) {
    SendKey(std::string(1, key));
    if (m_panelForm->OnKeyDown()) {
      std::uint16_t k = code;
      m_panelForm->OnKeyDown()(m_panelForm, k, {});
    }
    // Set last, because the Backspaces above clear it through SendKeyCode.
    m_typed = true;
  }
}

void TKVGUI::PFButtonClick(vcl::TObject* sender) {
  auto* button = dynamic_cast<vcl::TControl*>(sender);
  if (button == nullptr) return;
  const std::string& caption = button->Caption();
  const std::size_t first = caption.find_first_of("0123456789");
  if (first == std::string::npos) return;  // no key stands for it: the click does nothing
  button->SetEnabled(false);
  std::size_t end = first;
  while (end < caption.size() && caption[end] >= '0' && caption[end] <= '9') ++end;
  int n = services::StrToInt(caption.substr(first, end - first).c_str());
  vcl::TShiftState shift;
  // "F15" gives 15, so Shift and 3, which is key code 114. Numbers outside 1 to 24 send nothing.
  if (n > 12) {
    shift.Include(vcl::ssShift);
    n -= 12;
  }
  if (n < 1 || n > 12) return;
  if (m_panelForm != nullptr) m_panelForm->SetActiveControl(nullptr);
  SendKeyCode(static_cast<std::uint16_t>(111 + n), shift);
  m_rebuild = true;
}

void TKVGUI::MenuItemClick(vcl::TObject* sender) {
  auto* item = dynamic_cast<vcl::TComponent*>(sender);
  if (item == nullptr) return;
  if (m_panelForm != nullptr) m_panelForm->SetActiveControl(nullptr);
  // Tag 7 sends "7@A@E@E": the digit, Field Exit, then Enter.
  SendKey(std::to_string(item->Tag()) + "@A@E@E");
  m_rebuild = true;
}

}  // namespace kv
