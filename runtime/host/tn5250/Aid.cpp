// The attention reply: cursor, AID and the fields the host wants back (Screen.h). A field
// with an edit control gives the edit's text and state; one without (the terminal window
// alone) gives its own text, state and FFW flags.
#include <algorithm>

#include "base/Ebcdic.h"
#include "core/StrUtils.h"
#include "host/tn5250/Screen.h"

namespace kv::tn5250 {
namespace {

// Collects the user's input and hands it to the host as one record. SendAid starts InboundData
// with the cursor and the AID, then goes one of two ways: after a format clear the fields follow
// as bare text of fixed length, otherwise fields and selection fields follow as an address and a
// value. ValueOf reads a field, HostValue shapes it for the host, and SendAid also writes the
// result back to the field's Text and the screen cells. ReplyOpcode and RecordFlags have to be set
// before SendInbound.
struct FieldValue {
  std::string text;  // ASCII
  EditFlags flags;
  bool readOnly = false;
  bool changed = false;
};

FieldValue ValueOf(const TFieldC& f) {
  if (f.FEdit != nullptr)
    return {f.FEdit->FieldText(), f.FEdit->FieldFlags(), f.FEdit->FieldReadOnly(), f.FEdit->FieldChangedByUser()};
  std::string text = base::EbcdicToAscii(f.Text);
  // The length 2 keeps the NUL in the search set, as a plain literal would end there. Trailing
  // blanks and NULs are cut and inner NULs become blanks, so A NUL B NUL gives "A B".
  const std::size_t end = text.find_last_not_of(std::string(" \0", 2));
  text.erase(end == std::string::npos ? 0 : end + 1);
  std::replace(text.begin(), text.end(), '\0', ' ');
  return {text, EditFlagsOfFfw(f.FFW), f.Bypass(), f.Modified};
}

// The field's Text onto its cells of the screen.
void TextOntoScreen(Screen& s, const TFieldC& f) {
  for (int i = 0; i < f.Len && i < static_cast<int>(f.Text.size()) && f.StartOffset + i < s.ScreenSize(); ++i)
    s.ScreenChars[static_cast<std::size_t>(f.StartOffset + i)] = static_cast<std::uint8_t>(f.Text[static_cast<std::size_t>(i)]);
}

std::string PadLeft(std::string text, std::size_t len, char fill) {
  if (text.size() < len) text.insert(0, len - text.size(), fill);
  return text;
}

std::string PadRight(std::string text, std::size_t len, char fill) {
  if (text.size() < len) text.append(len - text.size(), fill);
  return text;
}

// The value of a field in EBCDIC as the host takes it (its padding by the edit flags).
std::string HostValue(const TFieldC& f, const FieldValue& v) {
  // Hebrew text is turned to visual order and padded on the left; the other edit flags are then
  // not looked at.
  if (v.flags.hebrew) return PadLeft(base::AsciiToEbcdic(HebrewToVisual(v.text)), f.Len, '\x40');
  std::string t = v.text;
  if (v.flags.numericOnly) {
    if (v.flags.blankFill) t = PadLeft(t, f.Len, ' ');
    // With Len 5, "12" becomes "00012". A text already as long as the field stays as it is.
    if (v.flags.zeroFill) t = PadLeft(t, f.Len, '0');
  }
  if (v.flags.signedNumeric) t = PadLeft(TrimBlanks(t), f.Len > 0 ? f.Len - 1u : 0u, ' ');
  // A blank first segment sends nothing; any other is filled to Len, so that the text of the next
  // segment starts after the full width.
  if (f.Continued) t = TrimBlanks(t).empty() ? std::string() : PadRight(t, f.Len, ' ');
  return base::AsciiToEbcdic(t);
}

// The value code of a selection field without a control of its own, from its states.
std::string ChoiceCode(const TSelectionField& sel) {
  if (sel.SelType == 0x11) {
    const std::size_t chosen = sel.States.find('1');
    if (chosen == std::string::npos) return std::string(2, '\0');
    // The second byte is 32 plus the 0-based choice: States "010" gives 0x00 0x21.
    return std::string{'\0', static_cast<char>(32 + chosen)};
  }
  std::string code;
  for (char st : sel.States) code += st == '1' ? '\xF1' : '\0';
  return code;
}

}  // namespace

void Screen::SendAid(std::uint8_t aid) {
  WaitingForHost = true;
  InboundData = std::string{static_cast<char>(CursorLine()), static_cast<char>(CursorColumn()), static_cast<char>(aid)};
  if (FormatCleared) {
    for (const auto& f : FieldList) {
      std::string value = ValueOf(*f).text;
      value = PadRight(value.substr(0, f->Len), f->Len, ' ');
      InboundData += base::AsciiToEbcdic(value);
    }
    // The short form holds for one reply; later ones carry addresses again.
    FormatCleared = false;
    ReplyOpcode = 3;
    RecordFlags = 0x8000;
    return SendInbound();
  }
  std::vector<const TFieldC*> visited;
  for (const auto& owned : FieldList) {
    TFieldC& f = *owned;
    // A later segment of a continued field has already gone out with its first one.
    if (std::find(visited.begin(), visited.end(), &f) != visited.end()) continue;
    const FieldValue v = ValueOf(f);
    std::string value = HostValue(f, v);
    f.Text = std::string(f.Len, '\x40').replace(0, std::min<std::size_t>(value.size(), f.Len), value, 0, f.Len);
    TextOntoScreen(*this, f);
    f.Modified = !v.readOnly && v.changed;
    // Skipped fields have had their Text and cells brought up to date above, so the screen is
    // right even when nothing is sent.
    if (!f.Modified && !f.Continued && !v.flags.mdt) continue;
    f.Text = value;
    if (v.flags.signedNumeric && !v.text.empty() && v.text.back() == '-' && !value.empty()) {
      value.pop_back();
      if (!value.empty()) {
        auto& last = reinterpret_cast<unsigned char&>(value.back());
        // The minus moves into the zone of the last digit: "12-" loses its sign byte and 0xF2
        // becomes 0xD2.
        if (last >= 0xF0 && last <= 0xF9) last = static_cast<unsigned char>(last - 0x20);
      }
    }
    if (f.Continued) {
      for (TFieldC* next = f.NextContField; next != nullptr && next != &f; next = next->NextContField) {
        // Stops the walk if the links lead back to a segment already taken.
        if (std::find(visited.begin(), visited.end(), next) != visited.end()) break;
        visited.push_back(next);
        const std::string text = base::AsciiToEbcdic(ValueOf(*next).text);
        if (text.empty()) continue;
        next->Text = PadRight(text.substr(0, next->Len), next->Len, '\x40');
        TextOntoScreen(*this, *next);
        value += text;
      }
    }
    InboundData += '\x11';
    InboundData += static_cast<char>(f.Row + 1);
    InboundData += static_cast<char>(f.Col + 1);
    InboundData += value;
  }
  for (const auto& s : StrucList) {
    TSelectionField* sel = s->Selection();
    if (sel == nullptr) continue;
    std::string value;
    ChoiceEditor* control = sel->SelType == 0x11 ? sel->RadioGroup : sel->SelType == 0x12 ? sel->MultiChoice : nullptr;
    if (control != nullptr) {
      // SelectionCode may change the control, so it is called before SelectText reads the states.
      value = control->SelectionCode();
      sel->States = control->SelectText();
    } else if (sel->SelType == 0x11 || sel->SelType == 0x12) {
      value = ChoiceCode(*sel);
    }
    InboundData += '\x11';
    InboundData += static_cast<char>(s->Row + 1);
    InboundData += static_cast<char>(s->Col + 2);
    InboundData += value;
  }
  ReplyOpcode = 3;
  RecordFlags = 0;
  SendInbound();
}

}  // namespace kv::tn5250
