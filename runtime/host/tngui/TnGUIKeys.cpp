// Keys and clicks of TTnGUI's panel: the application's message hook while connected, the
// handlers of the host edits, the keys to the display, the function-key buttons and the
// blinking red texts.
#include <algorithm>

#include "core/StrUtils.h"
#include "host/gui/GUIBtn.h"
#include "host/tngui/TnGUI.h"
#include "vcl/Screen.h"

namespace kv {

namespace {

constexpr std::uint16_t kGuiVkTab = 9, kGuiVkReturn = 13, kGuiVkCtrl = 17, kGuiVkInsert = 45, kGuiVkF1 = 0x70, kGuiVkF10 = 0x79;

bool GuiIsHostKey(std::uint16_t key) {
  return tn5250::Screen::IsAttentionKey(key) || key == tn5250::kVkEscape || key == tn5250::kVkPause;
}

}  // namespace

void TTnGUI::SendKeyToDisplay(std::uint16_t key, bool shift, bool alt) {
  TDSP5250* d = Display();
  if (d == nullptr) return;
  d->ShiftFlag = shift;
  d->AltFlag = alt;
  d->KeyDown(key, shift ? vcl::TShiftState{vcl::ssShift} : vcl::TShiftState{});
}

void TTnGUI::HostMessage(vcl::HookMessage& m, bool& handled) {
  vcl::TCustomForm* active = vcl::Screen().ActiveForm();
  const bool ours = m_ownerForm != nullptr && (active == nullptr || active == m_ownerForm || dynamic_cast<TGUIWindow*>(active));
  TDSP5250* d = Display();
  if (ours && d != nullptr) {
    auto* edit = dynamic_cast<TGUIEdit*>(m.target);
    switch (m.kind) {
      case vcl::HookMessageKind::SysKeyDown:
        handled = true;
        if (m.key == kGuiVkF10) SendKeyToDisplay(kGuiVkF10, false, false);
        else if (m.key == kGuiVkF1) SendKeyToDisplay(kGuiVkF1, false, true);
        break;
      case vcl::HookMessageKind::LeftButtonDblClick:
        if (m.target == m_panel || dynamic_cast<TGUILabel*>(m.target) != nullptr) SendKeyToDisplay(kGuiVkReturn, false, false);
        break;
      case vcl::HookMessageKind::Char:
        if (edit != nullptr && !edit->ReadOnly() && m.key >= 32 && !m_insertMode && d->FieldOfEdit(edit) != nullptr) {
          // Overtype: the character after the caret gives way to the typed one.
          std::string t = edit->Text();
          const int at = edit->SelStart();
          if (edit->SelLength() == 0 && at < static_cast<int>(t.size())) {
            t.erase(static_cast<std::size_t>(at), 1);
            edit->SetText(t);
            edit->SetSelStart(at);
          }
        }
        break;
      case vcl::HookMessageKind::KeyDown: {
        std::uint16_t key = m.key;
        if (key == kGuiVkInsert) m_insertMode = !m_insertMode;
        if (!m_enterAtReturn) {
          if (key == kGuiVkReturn && m.keyData != 0x11D0001) {
            key = kGuiVkCtrl;
          } else if (key == kGuiVkCtrl && m.keyData == 0x11D0001) {
            key = kGuiVkReturn;
          }
        }
        if (Busy() && !d->ReplayingTypeAhead) {
          d->QueueTypeAhead(key, m.shift.Contains(vcl::ssShift) || m.keyData == 2);
          handled = true;
          return;
        }
        tn5250::TFieldC* f = edit != nullptr ? d->FieldOfEdit(edit) : nullptr;
        if (f != nullptr) {
          d->CurCol = edit->SelStart() + f->Col;
          d->CurRow = f->Row;
        }
        // Field+ and Field- end a signed number with a blank or a minus; numeric-pad plus is
        // Field Exit elsewhere. Field Exit cuts the field at the caret and fills it on the left.
        if (f != nullptr && !edit->ReadOnly()) {
          const bool plus = key == 187 || key == 107, minus = key == 189 || key == 109;
          bool fieldExit = false;
          if (edit->Flags.signedNumeric && (plus || minus)) {
            std::string t = edit->Text();
            if (!t.empty() && (t.back() == ' ' || t.back() == '-')) t.pop_back();
            const int caret = edit->SelStart();
            t = t.substr(0, std::min(static_cast<std::size_t>(std::max(caret, 0)), t.size())) + (plus ? " " : "-");
            edit->SetText(t);
            edit->SetSelStart(caret + 1);
            edit->Flags.blankFill = true;
            edit->SetModified(true);
            fieldExit = true;
          } else if (key == 107) {
            fieldExit = true;
          }
          if (fieldExit) {
            std::string t = edit->Text().substr(0, static_cast<std::size_t>(std::max(edit->SelStart(), 0)));
            const std::size_t len = f->Len;
            if (t.size() < len && (edit->Flags.zeroFill || edit->Flags.blankFill))
              t.insert(0, len - t.size(), edit->Flags.zeroFill ? '0' : ' ');
            edit->SetText(t);
            edit->SetModified(true);
            key = edit->AutoEnter() ? kGuiVkReturn : kGuiVkTab;
          }
        }
        if (key == kGuiVkTab && f != nullptr) {
          const bool back = m.keyData != 1 && (m.shift.Contains(vcl::ssShift) || m.keyData == 2);
          if (tn5250::TFieldC* next = d->NextField(f, back))
            if (auto* to = dynamic_cast<TGUIEdit*>(next->FEdit)) {
              to->SetFocus();
              to->SetSelStart(0);
            }
          handled = true;
          return;
        }
        if (key == kGuiVkCtrl && !m_enterAtReturn) {
          handled = true;  // Return stands for right Ctrl: no host key
          return;
        }
        if (GuiIsHostKey(key) && !m.shift.Contains(vcl::ssCtrl)) {
          SendKeyToDisplay(key, m.shift.Contains(vcl::ssShift) || m.keyData == 2, m.shift.Contains(vcl::ssAlt));
          handled = true;
        }
        break;
      }
      case vcl::HookMessageKind::LeftButtonDown: break;
    }
  }
  if (!handled && m_savedHook) m_savedHook(m, handled);
}

void TTnGUI::FieldChanged(TGUIEdit& edit) {
  TDSP5250* d = Display();
  if (d == nullptr || d->WaitingForHost) return;
  m_onChange(this);
  if (edit.MaxLength() > 0 && static_cast<int>(edit.Text().size()) == edit.MaxLength() && edit.SelStart() == edit.MaxLength()) {
    tn5250::TFieldC* f = d->FieldOfEdit(&edit);
    if (f == nullptr) return;
    if (edit.AutoEnter()) {
      SendKeyToDisplay(kGuiVkReturn, false, false);
    } else if (!edit.Flags.fieldExitRequired) {
      if (tn5250::TFieldC* next = d->NextField(f, false))
        if (auto* to = dynamic_cast<TGUIEdit*>(next->FEdit)) {
          to->SetFocus();
          to->SetSelStart(0);
        }
    } else if (edit.SelStart() > 0) {
      edit.SetSelStart(edit.SelStart() - 1);
    }
  }
}

void TTnGUI::FieldEntered(TGUIEdit& edit) {
  TDSP5250* d = Display();
  if (d == nullptr) return;
  if (tn5250::TFieldC* f = d->FieldOfEdit(&edit)) {
    d->CurCol = edit.SelStart() + f->Col;
    d->CurRow = f->Row;
  }
  if (auto* caret = dynamic_cast<vcl::TControl*>(ByName("AS400Caret"))) caret->Hide();
}

void TTnGUI::FieldKeyPressed(TGUIEdit& edit, char& key) {
  if (!edit.Flags.numericOnly && !edit.Flags.signedNumeric) return;
  const char c = key;
  if (c == 8 || c == ' ' || c == '+' || c == ',' || c == '-' || c == '.' || (c >= '0' && c <= '9')) return;
  key = 0;
}


// Red blinking texts and fields change every half second while no host window is open.
void TTnGUI::BlinkTick() {
  TDSP5250* d = Display();
  if (d == nullptr) return;
  for (std::size_t i = 0; i < d->LabelList.size() && i < m_labels.size(); ++i) {
    const std::uint8_t a = d->LabelList[i]->Attr;
    if ((a == 0x2A || a == 0x2B || a == 0x2E) && m_labels[i] != nullptr) m_labels[i]->SetVisible(!m_labels[i]->Visible());
  }
  for (const auto& f : d->FieldList) {
    auto* edit = dynamic_cast<TGUIEdit*>(f->FEdit);
    if (edit == nullptr || !(f->Attr == 0x2A || f->Attr == 0x2B || f->Attr == 0x2E)) continue;
    const bool red = edit->Color() == vcl::clRed;
    edit->SetColor(red ? vcl::clWindow : vcl::clRed);
    edit->Font()->SetColor(red ? vcl::clBlack : vcl::TColor(0x00FFFF));
  }
}

}  // namespace kv
