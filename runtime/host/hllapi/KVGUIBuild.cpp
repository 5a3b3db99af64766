// The refresh of TKVGUI (KVGUI.h): the host screen read through HLLAPI, split into fields,
// the panel form chosen by the model definitions, and the controls of that form made or
// updated: labels, edits, function-key buttons, menu items, lookup buttons and the cursor
// mark. An unchanged layout keeps every control and only updates texts, colours and focus.
#include <algorithm>
#include <cctype>

#include "base/AnsiCase.h"
#include "base/Ebcdic.h"
#include "controls/Textkonstante.h"
#include "core/ComponentHelpers.h"
#include "core/ConversionServices.h"
#include "core/Finder.h"
#include "core/ProcessUtils.h"
#include "core/RuntimeError.h"
#include "core/StrUtils.h"
#include "host/hllapi/KVGUI.h"
#include "vcl/Buttons.h"
#include "vcl/Canvas.h"
#include "vcl/Screen.h"

namespace kv {

namespace {

// Size of the buffers passed to the HLLAPI copy calls. The pair copy in ReadExtendedAttributes
// asks for two bytes per position, so a 132 by 27 screen needs 7128 bytes and still fits.
constexpr std::size_t kPresentationSpace = 10241;

// Compares plain characters, so bytes of 0x80 and above, which may be negative as char, simply
// give false; std::isdigit would need a cast first.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The copy buffers come zero-filled and longer than the data, so the first zero byte marks the end
// of the text. A string without a zero byte comes back whole.
std::string UpToZero(std::string s) {
  const std::size_t z = s.find('\0');
  if (z != std::string::npos) s.resize(z);
  return s;
}

// Used for label captions, where a single '&' marks the accelerator key and is not drawn: "A&B"
// becomes "A&&B" and shows as "A&B".
std::string Doubled(const std::string& text, char c) {
  std::string out;
  for (char ch : text) {
    out += ch;
    if (ch == c) out += ch;
  }
  return out;
}

std::string Without(std::string text, std::string_view chars) {
  std::erase_if(text, [&](char c) { return chars.find(c) != std::string_view::npos; });
  return text;
}

// The first word of a "ModelDefs" or "Lookup" column, after the blanks that follow a separator.
std::string Column(std::string& rest) {
  // The text before ';' goes to part and rest is left starting at the separator, which is then
  // dropped. Repeated calls thus walk through the columns from left to right, and an empty rest
  // means that no column is left.
  std::string part;
  CutUntilChar(rest, ';', part);
  if (!rest.empty()) rest.erase(0, 1);  // the separator
  return part;
}

}  // namespace

// Controls are found again between refreshes by their names, so this lookup decides whether a
// control is updated or made. Gives null while no panel form is attached.
vcl::TComponent* TKVGUI::FormComponent(const std::string& name) const {
  return m_panelForm != nullptr ? m_panelForm->FindComponent(name) : nullptr;
}

// Tag -2 marks the main panel. BuildPanel sets the old panel's Tag to 0 before it makes a new one,
// so the first match is the current panel. A form without such a panel gives null, and the
// controls then go directly on the form.
vcl::TWinControl* TKVGUI::FindMainPanel() const {
  if (m_panelForm == nullptr) return nullptr;
  for (int i = 0; i < m_panelForm->ComponentCount(); ++i)
    if (auto* c = dynamic_cast<vcl::TWinControl*>(m_panelForm->Components(i)); c != nullptr && c->Tag() == -2) return c;
  return nullptr;
}

void TKVGUI::FreeMenuItems() {
  if (m_panelForm == nullptr) return;
  // Runs backwards and checks the index again on each turn, because deleting a menu panel also
  // destroys the image and label on it, which are components of the same form. The count can
  // therefore drop by more than one per delete.
  for (int i = m_panelForm->ComponentCount() - 1; i >= 0; --i)
    if (i < m_panelForm->ComponentCount() && m_panelForm->Components(i)->Tag() == -28) delete m_panelForm->Components(i);
}

// The cell size in pixels, taken from the label font, turns host columns into control positions.
// The lower limit of 1 keeps later sizes from becoming zero.
void TKVGUI::MeasureCell() {
  vcl::TCanvas measure;
  measure.Font()->Assign(*m_labelFont);
  m_charWidth = std::max(1, measure.TextWidth("E"));
  m_textHeight = std::max(1, measure.TextHeight("E"));
}

// Moves the key handler and the free notification from the previously hooked form to this one.
// Null only unhooks. KeyPreview lets the form see a key before the focused control gets it.
void TKVGUI::HookForm(vcl::TCustomForm* form) {
  if (m_hookedForm != nullptr) {
    m_hookedForm->OnKeyPress() = {};
    m_hookedForm->RemoveFreeNotification(this);
  }
  m_hookedForm = form;
  if (form == nullptr) return;
  form->FreeNotification(this);
  form->OnKeyPress() = vcl::TKeyPressEvent([this](vcl::TObject* sender, char& key) { FormKeyPress(sender, key); });
  form->SetKeyPreview(true);
}

// The status from the operator area, then the plain and the attribute image. False when
// the refresh ends there (only the operator area changed, or the host works).
bool TKVGUI::ReadHost(bool full, bool& unchanged, std::string& plain, std::string& attrs) {
  (void)full;
  const hllapi::Binding& b = hllapi::TheBinding();
  std::string oia(kPresentationSpace, '\0');
  // Function 13 copies the operator information area. The resize below guarantees that the fixed
  // indexes read further down, up to 52, exist even if the call shortened the string.
  Hllapi(13, oia, 104);
  oia.resize(std::max<std::size_t>(oia.size(), 104), '\0');
  std::string status;
  // This combination delivers the area as coded bytes, which are tested one by one at fixed
  // positions. The other branch treats it as readable text, drops its first character, and for
  // router 3 also maps the screen characters.
  if (b.family == hllapi::Family::Pcs && b.router != 3) {
    if (static_cast<std::uint8_t>(oia[9]) != 0x10) {
      status += " X";
      switch (static_cast<std::uint8_t>(oia[11])) {
        case 0xA8: status += " II"; break;
        case 0xB2: status += " SYSTEM"; break;
        case 0xC4: {
          status += " TWAIT";
          // The emulator's window takes the focus only when the user can see it.
          vcl::TCustomForm* w = hllapi::SessionWindow(SessionLetter());
          if (w != nullptr && w->Visible()) w->SetFocus();
          break;
        }
        default: break;
      }
    }
    if (static_cast<std::uint8_t>(oia[26]) == 0xAC) status += " Nachr";
    if (static_cast<std::uint8_t>(oia[52]) == 0xD0) status += " Einfg";
  } else {
    std::string text = UpToZero(oia.substr(0, 104));
    text = text.empty() ? std::string() : text.substr(1);
    status = b.router == 3 ? base::MapScreenChars(text) : text;
  }
  m_statusText = status;
  // The label is set before the early return below, so a change of the operator area alone still
  // shows on the panel.
  if (auto* label = dynamic_cast<vcl::TControl*>(FormComponent(m_statusLabelName)); label != nullptr && !m_statusLabelName.empty()) {
    label->SetCaption(status);
    label->Repaint();
  }
  // The stored attribute image stays untouched here, so the next refresh still compares against
  // the last image really read. m_active is set again so that this next refresh is not turned
  // away.
  if (m_oiaOnly || status.find("X TWAIT") != std::string::npos) {
    m_active = true;
    return false;
  }
  // The items have to go before ScanMenuLines makes new ones, which it does when m_rebuild is set;
  // otherwise both sets would lie on top of each other.
  if (m_rebuild) FreeMenuItems();
  // On these screens zero bytes can stand among the text. They become blanks within the first 1920
  // positions (24 rows of 80), since UpToZero would otherwise cut the image at the first of them.
  const bool zeros = m_kind == TerminalKind::k3270 || b.router == 4;
  auto copy = [&] {
    std::string image(kPresentationSpace, '\0');
    Hllapi(5, image, m_length);
    if (zeros)
      for (std::size_t k = 0; k < image.size() && k < 1920; ++k)
        if (image[k] == '\0') image[k] = ' ';
    return UpToZero(image);
  };
  plain = copy();
  // Function 9 sets session parameters that stay in force for later copies. The plain image is
  // therefore read first, and NOATTRB puts the session back so that the next plain copy has no
  // attribute bytes.
  Hllapi(9, "ATTRB ");
  attrs = copy();
  Hllapi(9, "NOATTRB ");
  // The attribute image holds the text as well as the attribute bytes, so a changed character
  // already counts as a change, even where the field layout stays the same.
  unchanged = attrs == m_storedAttrs;
  m_storedAttrs = attrs;
  return true;
}

// The fields of the attribute image: each attribute up to the next one.
void TKVGUI::ScanFields(const std::string& plain, const std::string& attrs) {
  m_fields.clear();
  const int size = static_cast<int>(attrs.size());
  // Positions p count from 1. A field's start is the position of its attribute byte, which is also
  // the 0-based index of its first text character. Its length includes the attribute, so the text
  // has length - 1 characters. An attribute at 81 and the next at 91 give start 81, length 10 and
  // text at indexes 81 to 89.
  auto attrAt = [&](int p) { return static_cast<std::uint8_t>(attrs[static_cast<std::size_t>(p - 1)]); };
  auto blankAt = [&](int p) { return p - 1 >= static_cast<int>(plain.size()) || plain[static_cast<std::size_t>(p - 1)] == ' '; };
  int p = 1;
  while (p < size) {
    std::uint8_t a = attrAt(p);
    Field f;
    if (a >= 0x80) {
      f.start = p;
    } else if (p == 1 && m_kind == TerminalKind::k3270) {
      // A 3270 screen may begin with text that has no attribute before it. That text becomes a
      // protected, displayed field with start 0: if the next attribute is at 5, the length is 5
      // and the text is indexes 0 to 3.
      a = 0xE1;
      f.start = 0;
    } else {
      ++p;
      continue;
    }
    f.attr = a;
    // The two terminal kinds code visibility differently: 5250 has one bit that means shown, while
    // 3270 hides the field when both bits of 0x0C are set. The protect and intensified bits are
    // the same.
    if (m_kind == TerminalKind::k5250) {
      f.display = (a & 0x40) != 0;
      f.protect = (a & 0x20) != 0;
      f.intensified = (a & 0x10) != 0;
    } else {
      f.protect = (a & 0x20) != 0;
      f.intensified = (a & 0x10) != 0;
      f.display = (a & 0x0C) != 0x0C;
    }
    // A byte of 0x80 or more ends the field only where the plain image has a blank. National
    // letters can have such codes too, and without the second test they would split a field in the
    // middle of its text.
    do {
      ++p;
    } while (p < size && !(attrAt(p) >= 0x80 && blankAt(p)));
    f.length = p - f.start;
    m_fields.push_back(f);
  }
}

// Reverse image, underline and column separator, then the colour index, of each field.
void TKVGUI::ReadExtendedAttributes() {
  const int size = static_cast<int>(m_storedAttrs.size());
  auto copy = [&] {
    std::string pairs(kPresentationSpace, '\0');
    // Function 8 copies from position 1. With EAB or XLATE switched on, each screen position gives
    // two bytes, the character and then its attribute, hence twice the size. m_storedAttrs must
    // already hold the current image, since it supplies that size.
    Hllapi(8, pairs, 2 * size, 1);
    return pairs;
  };
  auto extAt = [](const std::string& pairs, int start) -> std::uint8_t {
    // The attribute of 1-based position start lies at index 2 * start - 1: for 81 the character is
    // at 160 and the attribute at 161. Start 0 gives -1, which yields 0 and not a read before the
    // buffer.
    const long at = 2L * start - 1;
    return at >= 0 && at < static_cast<long>(pairs.size()) ? static_cast<std::uint8_t>(pairs[static_cast<std::size_t>(at)]) : 0;
  };
  Hllapi(9, "EAB ");
  const std::string eab = copy();
  for (Field& f : m_fields) {
    const std::uint8_t e = extAt(eab, f.start);
    f.reverse = (e & 0x80) != 0;
    f.underline = (e & 0x40) != 0;
    f.colSep = (e & 0x10) != 0;
  }
  Hllapi(9, "XLATE ");
  const std::string xlate = copy();
  // The low four bits are the colour index, 0 to 15. A field with start 0 has no attribute byte to
  // ask, so it gets the fixed index 10.
  for (Field& f : m_fields) f.colour = f.start == 0 ? 10 : (extAt(xlate, f.start) & 0x0F);
  // Both modes are switched off again, since later copies expect one byte per position.
  Hllapi(9, "NOEAB ");
  Hllapi(9, "NOXLATE ");
}

// The model whose identifying text stands on the screen, else the default model.
void TKVGUI::ChooseModel() {
  m_screenRect = m_storedAttrs.size() <= 2000 ? Rect{1, 1, 80, 24} : Rect{1, 1, 132, 27};
  m_autoBuild = true;
  std::string model;
  // A definition reads "column;row;text;name". The first one whose text stands at its place wins,
  // so the order of the list matters when several could match.
  for (int i = 0; i < m_modelDefs->Count(); ++i) {
    std::string rest = m_modelDefs->Get(i);
    const std::string col = Column(rest), row = Column(rest), text = Column(rest);
    m_scanX = services::StrToInt(col.c_str());
    m_scanY = services::StrToInt(row.c_str());
    m_scanLen = static_cast<int>(text.size());
    if (TextPart() == text) {
      // The model name is the first word after the third separator; leading blanks are skipped and
      // whatever follows the next blank is ignored.
      std::string name = rest;
      name.erase(0, std::min(name.size(), name.find_first_not_of(' ')));
      model = name.substr(0, name.find(' '));
      m_autoBuild = false;
      break;
    }
  }
  // Without a match the default model is used and its controls are built from the screen. A
  // matched model keeps m_autoBuild false, so the controls already on its form are looked up by
  // name.
  if (m_autoBuild) model = m_defaultModel;
  if (m_panelForm != nullptr && !base::AnsiSameText(m_panelForm->Name(), model)) m_panelForm->Hide();
  SetModelName(model);
}

vcl::TControl* TKVGUI::MakeEdit(const std::string& name, const Field& f, bool changed) {
  // Returns the edit of one field. On a new layout with automatic building it is made without a
  // lookup, because BuildPanel has emptied the names of the old controls and the name is free.
  // Otherwise the existing edit is used, and a missing one is made as a temporary.
  auto make = [&] {
    auto* edit = new vcl::TEdit(m_panelForm);
    edit->SetTag(-1);
    edit->SetName(name);
    const int w = m_screenWidth;
    // f.start is the 0-based index of the first text character, so start 85 at width 80 gives row
    // 1, column 5. The 3 pixels to the left and 6 in the width make room for the border around the
    // text.
    int top = (f.start / w) * m_rowHeight + m_modelY;
    int left = (f.start % w) * m_charWidth + m_modelX - 3;
    int width = (f.length - 1) * m_charWidth + 6;
    // A field of one character would be too narrow with its border. At a cell width of 8 it grows
    // from 14 to 17 pixels and moves 2 pixels left.
    if (f.length == 2 && !m_ctl3DEver) {
      left -= m_charWidth / 2 - 2;
      width = std::max(width, 2 * m_charWidth + 1);
      top += 1;
    }
    edit->SetReadOnly(true);
    edit->SetAutoSelect(false);
    if (m_mainPanel != nullptr) edit->SetParent(m_mainPanel);
    else edit->SetParent(m_panelForm);
    // A field that runs over several rows could become wider than the screen; it is cut to end at
    // the right edge.
    if (width > m_charWidth * w) width = m_charWidth * w - left;
    edit->SetBounds(left, top, width, m_rowHeight - 2);
    edit->SendToBack();
    edit->Font()->Assign(*m_editFont);
    return edit;
  };
  vcl::TControl* edit = nullptr;
  if (changed && m_autoBuild) {
    edit = make();
  } else {
    edit = dynamic_cast<vcl::TControl*>(FormComponent(name));
    if (edit == nullptr) {
      edit = make();
      // Tag -3 tells FieldToControls to fill this edit even if the host image is unchanged. The
      // entry in m_temporary lets BuildPanel delete it at the next changed image.
      edit->SetTag(-3);
      m_temporary.push_back(edit);
      edit->FreeNotification(this);
      // The same field number may have had a label so far, "Konst7" against "Edit7". The edit
      // takes over its place and hides it; MakeLabel does the reverse when a field turns
      // protected.
      const std::string konst = ReplaceAllText(name, "Edit", "Konst");
      if (auto* other = dynamic_cast<vcl::TControl*>(FormComponent(konst)); other != nullptr && other != edit) {
        edit->SetBounds(other->Left(), other->Top(), edit->Width(), edit->Height());
        other->Hide();
      }
      m_rebuild = true;
    }
  }
  edit->Show();
  return edit;
}

vcl::TControl* TKVGUI::MakeLabel(const std::string& name, const Field& f, bool changed, int top, int left) {
  // Works like MakeEdit, but can return null: a field over several rows gets no label under its
  // plain name, only under part names such as "_0".
  auto make = [&] {
    auto* label = new TTextkonstante(m_panelForm);
    label->SetTag(-1);
    label->SetName(name);
    label->SetTransparent(true);
    label->Font()->Assign(*m_guiFonts->Font(f.colour));
    if (m_mainPanel != nullptr) label->SetParent(m_mainPanel);
    else label->SetParent(m_panelForm);
    // The label sizes itself to its font; the width is limited to 600 pixels.
    label->SetBounds(left, top, std::min(label->Width(), 600), label->Height());
    return label;
  };
  vcl::TControl* label = nullptr;
  if (changed && m_autoBuild) {
    label = make();
  } else {
    label = dynamic_cast<vcl::TControl*>(FormComponent(name));
    // The last text character is at start + length - 2. At width 80, start 75 with length 6 ends
    // at 79 and stays in one row, while length 7 ends at 80 and needs two.
    const bool oneRow = f.start / m_screenWidth == (f.start + f.length - 2) / m_screenWidth;
    // The search for '_' begins behind the model name, as that name may itself contain one.
    const bool part = name.find('_', std::min(name.size(), m_modelName.size())) != std::string::npos;
    if (label == nullptr && (oneRow || part)) {
      label = make();
      label->SetTag(-3);
      m_temporary.push_back(label);
      label->FreeNotification(this);
      const std::string edit = ReplaceAllText(name, "Konst", "Edit");
      if (auto* other = dynamic_cast<vcl::TControl*>(FormComponent(edit)); other != nullptr && other != label) {
        label->SetBounds(other->Left(), other->Top(), label->Width(), label->Height());
        other->Hide();
      }
      m_rebuild = true;
    }
  }
  if (label != nullptr) label->Show();
  return label;
}

// The function-key legends of the button rows become buttons.
void TKVGUI::BuildButtons(const std::string& plain, bool changed) {
  std::vector<int> rows;
  {
    std::string rest = m_buttonLines, token;
    for (CutNextToken(rest, token); !token.empty(); CutNextToken(rest, token)) rows.push_back(services::StrToInt(token.c_str()));
  }
  if (rows.empty()) return;
  // The rows are scanned even when no button is made, because the legends must be blanked in
  // m_attrImage on each refresh; otherwise the labels would show them beside the buttons.
  const bool make = (changed || m_rebuild) && m_autoBuild;
  if (m_autoBuild) {
    if (m_btnOnPanel) {
      // This panel is looked up by name and kept across layouts. Its Tag is not -1, so BuildPanel
      // does not clear its name.
      m_buttonPanel = dynamic_cast<vcl::TWinControl*>(FormComponent("_BtnPanel"));
      if (m_buttonPanel == nullptr) {
        auto* panel = new vcl::TPanel(m_panelForm);
        panel->SetName("_BtnPanel");
        panel->SetParent(m_panelForm);
        panel->SetAlign(vcl::alBottom);
        panel->SetCaption("");
        m_buttonPanel = panel;
        panel->FreeNotification(this);
      }
    }
    if (make) {
      // Goes backwards because deleting shifts the later components down. Old buttons go first, so
      // that a second set does not lie over them.
      for (int i = m_panelForm->ComponentCount() - 1; i >= 0; --i) {
        auto* btn = dynamic_cast<vcl::TBitBtn*>(m_panelForm->Components(i));
        if (btn == nullptr) continue;
        if (m_btnOnPanel ? btn->Parent() == m_buttonPanel : btn->Tag() == -1) delete btn;
      }
    }
  }
  const int w = m_screenWidth;
  int n = 0;
  for (int N : rows) {
    ++n;
    // Button rows count from the bottom: with 24 rows, N = 1 is row 24 and N = 2 is row 23. The
    // text begins one position before the row, and row 1 gets a blank in that place.
    const int r = m_screenRect.bottom - N + 1;
    const long from = static_cast<long>(r - 1) * w - 1;
    if (r < 1 || from + w > static_cast<long>(plain.size())) continue;
    // Text index i (1-based) stands for column i - 1.
    const std::string text = from >= 0 ? plain.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(w))
                                        : " " + plain.substr(0, static_cast<std::size_t>(w - 1));
    const int len = static_cast<int>(text.size());
    // Out-of-range positions give a zero byte, so legendAt can look ahead and behind at both ends
    // of the row without further tests.
    auto at = [&](int i) { return i >= 1 && i <= len ? text[static_cast<std::size_t>(i - 1)] : '\0'; };
    auto legendAt = [&](int i) { return at(i) == 'F' && IsDigit(at(i + 1)); };
    int i = 1;
    while (i < len) {
      if (!legendAt(i)) {
        ++i;
        continue;
      }
      // Both "F3" and "PF3" count as a legend. The caption then runs to the next legend: in
      // "F3=Exit  F12=Cancel" the first collects 9 characters and is cut at the double blank to
      // "F3=Exit".
      const int x = at(i - 1) == 'P' ? i - 1 : i;
      std::string caption(1, at(x));
      int j = x + 1;
      if (at(x) == 'P') caption += at(j++);
      while (j <= len && !legendAt(j)) caption += at(j++);
      const int collected = static_cast<int>(caption.size());
      // Before a "PF" legend the collected text has already taken in that legend's P, as in
      // "PF3=End P". It is removed below, but only if nothing was cut before, since a cut has
      // removed it already.
      const bool nextIsPf = legendAt(j) && caption.size() > 1 && caption.back() == 'P';
      if (const std::size_t dbl = caption.find("  "); dbl != std::string::npos) caption.resize(dbl);
      while (!caption.empty() && caption.back() == ' ') caption.pop_back();
      if (nextIsPf && caption.size() > 1 && caption.back() == 'P' && caption.size() == static_cast<std::size_t>(collected))
        caption.pop_back();
      if (!caption.empty()) {
        for (std::size_t k = 0; k < caption.size(); ++k) {
          // Turns the text index into an index of the whole screen image. Only the characters of
          // the final caption are blanked, not the gap up to the next legend.
          const long pos = from + x - 1 + static_cast<long>(k);
          if (pos >= 0 && pos < static_cast<long>(m_attrImage.size())) m_attrImage[static_cast<std::size_t>(pos)] = ' ';
        }
        if (make) {
          auto* btn = new vcl::TBitBtn(m_panelForm);
          btn->SetName(UniqueComponentName(m_panelForm, "PFBtn"));
          btn->SetCaption(caption);
          btn->SetTag(-1);
          btn->OnClick() = vcl::TNotifyEvent([this](vcl::TObject* s) { PFButtonClick(s); });
          const int clen = static_cast<int>(caption.size());
          // Pixel edges from the text index x, whose column is x - 1. With a cell width of 8, x =
          // 2 and 7 characters, left is 6 and right is 70, one cell wider than the caption.
          const int left = (x - 2) * m_charWidth + 6, right = (clen + x - 1) * m_charWidth + 6;
          int top = 0, bottom = 0;
          // On the button panel the rows are stacked in the order of m_buttonLines; on the main
          // panel a button stays in its host row.
          if (m_btnOnPanel && m_buttonPanel != nullptr) {
            top = (n - 1) * m_rowHeight + 6;
            bottom = n * m_rowHeight + 5;
            btn->SetParent(m_buttonPanel);
          } else {
            top = (r - 1) * m_rowHeight + 6;
            bottom = r * m_rowHeight + 5;
            btn->SetParent(m_mainPanel != nullptr ? m_mainPanel : m_panelForm);
          }
          btn->SetBounds(left, top, right - left, bottom - top);
        }
      }
      // Moves on by the collected length, not by the shortened caption. With a "PF" legend next
      // this lands on its F, and the look back at line start x finds the P again.
      i = x + collected;
    }
  }
  if (m_btnOnPanel && m_buttonPanel != nullptr)
    m_buttonPanel->SetHeight(m_rowHeight * static_cast<int>(rows.size()) + 6);
}

// Numbered menu choices ("1. ", "12. ") of the menu rows.
void TKVGUI::ScanMenuLines(const std::string& plain, bool make) {
  // The signature lists the dot position and row of each choice. BuildPanel compares it with the
  // previous one to notice a menu that moved while the field layout stayed the same.
  m_menuSignature.clear();
  std::string rest = m_menuLines, token;
  const int w = m_screenWidth;
  vcl::TComponent* image = nullptr;
  if (!m_menuImageName.empty() && Finder() != nullptr) image = Finder()->FindComponentByPath(Owner(), m_menuImageName);
  for (CutNextToken(rest, token); !token.empty(); CutNextToken(rest, token)) {
    const int R = services::StrToInt(token.c_str());
    // Menu rows count from the top, unlike the button rows.
    const long from = static_cast<long>(R - 1) * w;
    if (R < 1 || from >= static_cast<long>(plain.size())) continue;
    const std::string text = plain.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(w - 1));
    const int len = static_cast<int>(text.size());
    int p = FindNextFrom(".", text, 1);
    while (p > 0) {
      const char before = p > 1 ? text[static_cast<std::size_t>(p - 2)] : ' ';
      const char after = p < len ? text[static_cast<std::size_t>(p)] : ' ';
      // A choice needs a digit directly before the dot and a blank, or the end of the text, behind
      // it: "1. " counts, "1.5" does not.
      if (p > 1 && IsDigit(before) && after == ' ') {
        // Walks back over the digits. For "12. " in columns 5 to 7 the dot is p = 7 and first
        // becomes 5, so number is "12" and columns 5 to 7 are blanked in the label image.
        int first = p - 1;
        while (first > 1 && IsDigit(text[static_cast<std::size_t>(first - 2)])) --first;
        const std::string number = text.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(p - first));
        for (int k = first; k <= p; ++k)
          if (from + k - 1 < static_cast<long>(m_attrImage.size())) m_attrImage[static_cast<std::size_t>(from + k - 1)] = ' ';
        m_menuSignature.push_back(p);
        m_menuSignature.push_back(R);
        if (make && m_mainPanel != nullptr) {
          const int tag = services::StrToInt(number.c_str());
          auto* item = new vcl::TPanel(m_panelForm);
          item->SetParent(m_mainPanel);
          item->SetBounds((p - 2) * m_charWidth + 6, (R - 1) * m_rowHeight + 6, m_textHeight, m_textHeight);
          item->SetBevelInner(vcl::bvNone);
          item->SetBevelOuter(vcl::bvNone);
          item->SetCaption("");
          // The panel's Tag is used up by the menu mark that FreeMenuItems looks for, so the
          // number of the choice is kept in the Tag of the picture and of the label.
          item->SetTag(-28);
          item->SetHint(ReplaceAllText(m_menuHint, "%", number));
          item->SetShowHint(true);
          auto* shown = dynamic_cast<vcl::TImage*>(image);
          // Without an image the panel needs a colour of its own to be seen.
          if (shown == nullptr) item->SetColor(vcl::TColor(0xFFFF00));
          auto* picture = new vcl::TImage(m_panelForm);
          picture->SetParent(item);
          picture->SetParentColor(true);  // an empty image shows the panel
          picture->SetAlign(vcl::alClient);
          picture->SetStretch(true);
          picture->SetTag(tag);
          picture->OnClick() = vcl::TNotifyEvent([this](vcl::TObject* s) { MenuItemClick(s); });
          // The panel itself stands for its number too (its own Tag marks it as a menu item).
          item->OnClick() = vcl::TNotifyEvent([this, picture](vcl::TObject*) { MenuItemClick(picture); });
          if (shown != nullptr) picture->Picture()->Assign(*shown->Picture());
          if (m_showMenueItems) {
            auto* label = new vcl::TLabel(m_panelForm);
            label->SetParent(item);
            label->SetAlign(vcl::alClient);
            label->Font()->Assign(*m_menuFont);
            label->SetTag(tag);
            label->SetCaption(number);
            label->SetTransparent(true);
            label->SetAlignment(vcl::taCenter);
            // The label covers the picture completely and receives the clicks there, so it needs
            // the handler and the number too.
            label->OnClick() = vcl::TNotifyEvent([this](vcl::TObject* s) { MenuItemClick(s); });
          }
        }
      }
      p = FindNextFrom(".", text, p + 1);
    }
  }
}

// An edit that holds the cursor shows its own caret, so the mark is only for a cursor outside the
// enabled edits.
void TKVGUI::PlaceCursorMark(bool fieldHoldsCursor) {
  auto* mark = dynamic_cast<vcl::TControl*>(FormComponent("AS400Cursor"));
  if (fieldHoldsCursor) {
    if (mark != nullptr) mark->Hide();
    return;
  }
  if (mark == nullptr) {
    auto* t = new TTextkonstante(m_panelForm);
    t->SetName("AS400Cursor");
    t->SetCaption(m_caret);
    t->SetTransparent(true);
    vcl::TFontStyles style = t->Font()->Style();
    style.Include(vcl::fsBold);
    t->Font()->SetStyle(style);
    // With Tag -1 the mark loses its name when a new layout is built. It is then not found, and a
    // new one is made on the new panel.
    t->SetTag(-1);
    mark = t;
  }
  vcl::TWinControl* parent = m_mainPanel != nullptr ? m_mainPanel : m_panelForm;
  if (mark->Parent() != parent) mark->SetParent(parent);
  mark->SetBounds((m_cursorCol - 1) * m_charWidth + m_modelX, (m_cursorRow - 1) * m_rowHeight + m_modelY, mark->Width(), mark->Height());
  mark->Show();
  mark->BringToFront();
}

// The label or the edit of field k.
void TKVGUI::FieldToControls(std::size_t k, bool changed, bool unchanged, const std::string& attrImage) {
  const Field& f = m_fields[k];
  const int w = m_screenWidth;
  const std::string formName = m_panelForm->Name();
  // An edit is used for unprotected fields, for fields with column separators and, if
  // m_protectAsField is set, for protected fields that have content. The rest become labels.
  const bool input = !f.protect || f.colSep || (f.protectedWithContent && m_protectAsField);
  auto textOf = [&] {
    if (f.start < 0 || static_cast<std::size_t>(f.start) >= attrImage.size()) return std::string();
    return attrImage.substr(static_cast<std::size_t>(f.start), static_cast<std::size_t>(std::max(0, f.length - 1)));
  };
  if (!input) {
    // With an unchanged image and no temporary controls the label already shows the right text and
    // colour.
    if (unchanged && m_temporary.empty()) return;
    const std::string text = Doubled(textOf(), '&');
    const std::string name = formName + "Konst" + std::to_string(k);
    const int top = (f.start / w) * m_rowHeight + m_modelY, left = (f.start % w) * m_charWidth + m_modelX;
    const bool oneRow = f.start / w == (f.start + f.length - 2) / w;
    vcl::TControl* last = nullptr;
    if (oneRow) {
      last = MakeLabel(name, f, changed, top, left);
      if (last == nullptr) return;
      if (last->Caption() != text) last->SetCaption(text);
    } else {
      // One label per row: "_0" the first row's part, "_1" ... the next rows.
      vcl::TControl* first = dynamic_cast<vcl::TControl*>(FormComponent(name + "_0"));
      if (first != nullptr) {
        // A label left under the plain name would show the text a second time beside the row
        // parts.
        if (auto* plainLabel = FormComponent(name); plainLabel != nullptr && plainLabel != first) delete plainLabel;
      } else {
        first = MakeLabel(name + "_0", f, changed, top, left);
        if (first == nullptr) throw RuntimeError("Element nicht gefunden. Eventuell darf AutomAufbauen nicht auf falsch stehen.");
      }
      // The first part takes what is left of its row: a field starting at column index 75 of 80
      // puts 5 characters into "_0" and up to 80 into each later part, which begins at the left
      // margin.
      const std::size_t firstLen = static_cast<std::size_t>(w - f.start % w);
      auto caption = [&](std::string s) { return m_doublePoints ? s : Without(std::move(s), ":"); };
      first->SetCaption(caption(text.substr(0, std::min(firstLen, text.size()))));
      first->SetVisible(f.display);
      last = first;
      std::size_t at = firstLen;
      for (int n = 1; at < text.size(); ++n) {
        vcl::TControl* part = MakeLabel(name + "_" + std::to_string(n), f, changed, (f.start / w + n) * m_rowHeight + m_modelY, m_modelX);
        if (part == nullptr) break;
        part->SetCaption(caption(text.substr(at, static_cast<std::size_t>(w))));
        part->SetVisible(f.display);
        at += static_cast<std::size_t>(w);
        last = part;
      }
    }
    last->SetVisible(f.display);
    last->Font()->SetColor(m_guiFonts->Font(f.colour)->Color());
    last->Font()->SetStyle(m_guiFonts->Font(f.colour)->Style());
    auto* asLabel = dynamic_cast<vcl::TLabel*>(last);
    if (f.reverse) {
      last->SetColor(m_guiInversColors->Color(f.colour));
      last->Font()->Assign(*m_guiInversFonts->Font(f.colour));
      // A transparent label does not paint its background, so the inverse colour would not be
      // seen.
      if (asLabel != nullptr) asLabel->SetTransparent(false);
    }
    // Comes after the reverse step, since assigning the inverse font would wipe out an underline
    // set earlier.
    if (f.underline) {
      vcl::TFontStyles style = last->Font()->Style();
      style.Include(vcl::fsUnderline);
      last->Font()->SetStyle(style);
    }
    return;
  }
  vcl::TControl* control = MakeEdit(formName + "Edit" + std::to_string(k), f, changed);
  auto* edit = dynamic_cast<vcl::TEdit*>(control);
  // Also reached when the form has a control of that name that is not an edit.
  if (edit == nullptr) throw RuntimeError("Element nicht gefunden.");
  // Hidden input appears as blanks while the edit's text stays real.
  if (!f.display) edit->SetPasswordChar(' ');
  const vcl::TColor formColour = m_panelForm->Color();
  if (f.attr == 0xE8) {
    edit->SetColor(formColour);
    edit->Font()->Assign(*m_labelFont);
    edit->Font()->SetColor(m_highIntensityColor);
  } else {
    if (edit->Color() == formColour) edit->SetColor(vcl::clWindow);
    edit->Font()->Assign(*m_editFont);
  }
  // With an unchanged host image the text is left alone, so that input not yet sent is kept. A
  // temporary edit is filled once and then loses its mark.
  if (!unchanged || edit->Tag() == -3) {
    const std::string text = Without(textOf(), "\r\n");
    if (edit->Text() != text) edit->SetText(text);
    edit->SetTag(-1);
  }
  // The cursor position counts from 1. With start 81 and length 10, positions 82 to 90 are inside,
  // and 82 gives selection start 0. The start and length are kept for the echo branch of
  // BuildPanel, and the focus target suppresses the cursor mark.
  if (f.start < m_cursorPos && m_cursorPos < f.start + f.length && edit->Enabled()) {
    m_currentStart = f.start;
    m_currentLength = f.length;
    edit->SetSelLength(0);
    m_focusTarget = edit;
    edit->SetSelStart(m_cursorPos - f.start - 1);
  }
  edit->Font()->SetColor(m_editFont->Color());
  if (f.protect) edit->Font()->SetColor(vcl::TColor(0x808080));
  else edit->Font()->Assign(*m_editFont);
  if (f.reverse) {
    edit->SetColor(m_guiInversColors->Color(f.colour));
    edit->Font()->Assign(*m_guiInversFonts->Font(f.colour));
  } else {
    edit->SetColor(vcl::clWindow);
  }
  // The later rule wins: underline with intensity replaces the reverse colour, and the column
  // separator replaces both, together with the font.
  if (f.underline && f.intensified) edit->SetColor(m_underlineIntensive);
  if (f.protect) edit->Font()->SetColor(vcl::TColor(0x808080));
  if (f.colSep) {
    edit->SetColor(f.protect ? vcl::clBtnFace : m_colSepColor);
    edit->Font()->Assign(*m_colSepFont);
  }
}

void TKVGUI::BuildPanel(bool full) {
  // Event handlers called during the build may ask for a refresh again; such a nested call returns
  // at once. The guard object resets the flag on each return and also when an exception leaves the
  // method.
  if (m_building) return;
  m_building = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{m_building};

  // Start.
  {
    std::string blank = " ";
    // Function 24 asks what the host has changed since the last query; 21 means only the operator
    // area, and ReadHost then stops after the status.
    m_oiaOnly = Hllapi(24, blank, 1) == 21;
  }
  ReadCursor();
  // While the user types in direct mode and the cursor stays in the same field, only the active
  // edit is refreshed from the host. m_typed remains set, so later refreshes take this short way
  // too, until the cursor leaves the field.
  if (m_typed && m_directMode && m_currentStart <= m_cursorPos && m_cursorPos <= m_currentStart + m_currentLength) {
    std::string plain(kPresentationSpace, '\0');
    Hllapi(5, plain, m_length);
    plain = UpToZero(plain);
    if (m_panelForm != nullptr)
      if (auto* edit = dynamic_cast<vcl::TEdit*>(m_panelForm->ActiveControl())) {
        const std::size_t from = static_cast<std::size_t>(m_currentStart);
        const std::string echo =
            from < plain.size() ? plain.substr(from, static_cast<std::size_t>(std::max(0, m_currentLength - 1))) : std::string();
        edit->SetText(echo);
        edit->SetSelStart(m_cursorPos - m_currentStart - 1);
        // The stored image holds what the panel shows: a host screen that clears the field
        // again counts as a change.
        if (from + echo.size() <= m_storedAttrs.size()) m_storedAttrs.replace(from, echo.size(), echo);
      }
    return;
  }
  m_typed = false;
  // From here on no field counts as current until FieldToControls finds the one with the cursor.
  m_currentStart = m_currentLength = 0;
  if (hllapi::TheBinding().router == 1) m_pendingNotifications = 0;
  if (!m_active || !m_connected) return;
  if (m_defaultModel.empty() && Owner() != nullptr) m_defaultModel = Owner()->Name();
  // A refresh without reading (after Escape) shows what the last full one built.
  if (!full) {
    m_active = true;
    return;
  }

  bool unchanged = false;
  std::string plain, attrs;
  if (!ReadHost(full, unchanged, plain, attrs)) return;
  const int size = static_cast<int>(attrs.size());
  if (!unchanged) {
    // The list is moved out before the deletes. These controls were registered for free
    // notification, so deleting them can call back into this object while the loop runs.
    std::vector<vcl::TComponent*> temporary = std::move(m_temporary);
    m_temporary.clear();
    for (vcl::TComponent* c : temporary) delete c;
  }
  // 1920 is 24 rows of 80. All later row and column arithmetic divides by this width, so it must
  // be set before the fields become controls.
  m_screenWidth = size > 1920 ? 132 : 80;
  {
    vcl::TStringList lines;
    const std::string shown = plain.substr(0, std::min(plain.size(), static_cast<std::size_t>(size)));
    for (std::size_t at = 0; at < shown.size(); at += static_cast<std::size_t>(m_screenWidth))
      lines.Add(shown.substr(at, static_cast<std::size_t>(m_screenWidth)));
    Lines()->Assign(lines);
  }
  ScanFields(plain, attrs);
  // Only starts and lengths make up the layout. New texts, colours or protection at the same
  // places keep the existing panel.
  std::vector<int> layout;
  layout.reserve(m_fields.size() * 2);
  for (const Field& f : m_fields) {
    layout.push_back(f.start);
    layout.push_back(f.length);
  }
  ReadExtendedAttributes();

  bool changed = !m_layoutKnown || layout != m_layout;
  if (changed) {
    ChooseModel();
    // The handler may end the connection. The stored image and layout are then dropped, so the
    // first refresh after a new connection builds from scratch.
    m_onStartPage(this);
    if (!m_connected) {
      m_storedAttrs.clear();
      m_layout.clear();
      m_layoutKnown = false;
      m_active = true;
      return;
    }
  }
  for (Field& f : m_fields) {
    const std::string text = f.start >= 0 && static_cast<std::size_t>(f.start) < attrs.size()
                                 ? attrs.substr(static_cast<std::size_t>(f.start), static_cast<std::size_t>(std::max(0, f.length - 1)))
                                 : std::string();
    f.protectedWithContent = f.attr == 0xE0 && text.find_first_not_of(' ') != std::string::npos;
  }
  if (m_panelForm == nullptr && !m_modelName.empty()) {
    vcl::TComponent* found = nullptr;
    if (Finder() != nullptr) found = Finder()->FindFormByName(m_modelName);
    if (found == nullptr)
      for (int i = 0; i < vcl::Screen().FormCount() && found == nullptr; ++i)
        if (base::AnsiSameText(vcl::Screen().Forms(i)->Name(), m_modelName)) found = vcl::Screen().Forms(i);
    m_panelForm = dynamic_cast<vcl::TCustomForm*>(found);
    // m_layout is stored further down, so after this exception the same new layout still counts as
    // changed at the next refresh.
    if (m_panelForm == nullptr) throw RuntimeError("Modell nicht gefunden");
    m_panelForm->FreeNotification(this);
  }
  if (m_panelForm != m_hookedForm) {
    // Another form has none of the controls of this layout, so the switch counts as a change. The
    // first form hooked does not need this.
    if (m_hookedForm != nullptr) changed = true;
    HookForm(m_panelForm);
  }
  if (m_panelForm == nullptr) {
    m_active = true;
    return;
  }
  vcl::TWinControl* oldMain = nullptr;
  if (changed) {
    m_layout = layout;
    m_layoutKnown = true;
    // Component names must be unique within the form. The old controls live until the new panel is
    // complete, so they give up their names now.
    if (m_autoBuild)
      for (int i = 0; i < m_panelForm->ComponentCount(); ++i)
        if (m_panelForm->Components(i)->Tag() == -1) m_panelForm->Components(i)->SetName("");
    oldMain = FindMainPanel();
  }
  // The layout is already stored at this point, but no control is made or touched.
  if (m_apiOnly) return;
  // Read again because the start-page handler may have run since the first reading.
  ReadCursor();

  // Panels.
  MeasureCell();
  if (changed && m_autoBuild) {
    if (oldMain != nullptr) oldMain->SetTag(0);
    auto* panel = new vcl::TPanel(m_panelForm);
    // The new panel is filled while hidden and the old one stays in view until the end of the
    // build.
    panel->SetVisible(false);
    panel->SetTag(-2);
    panel->SetName(UniqueComponentName(m_panelForm, "KVPanel"));
    panel->SetCaption("");
    panel->SetParent(m_panelForm);
    panel->SetAlign(vcl::alClient);
    panel->SetColor(m_panelColor);
    panel->FreeNotification(this);
    m_mainPanel = panel;
    for (int i = 0; i < m_lookup->Count(); ++i) {
      std::string rest = m_lookup->Get(i);
      // Empty entries and those starting with '|' are skipped. An entry applies only when its
      // identifying text stands at the given column and row.
      if (rest.empty() || rest[0] == '|') continue;
      const std::string x = Column(rest), y = Column(rest), id = Column(rest);
      m_scanX = services::StrToInt(x.c_str());
      m_scanY = services::StrToInt(y.c_str());
      m_scanLen = static_cast<int>(id.size());
      if (TextPart() != id) continue;
      // The two declarations are evaluated in order, so fieldX takes the first column and fieldY
      // the second. As two arguments of one call their order would not be fixed.
      const int fieldX = services::StrToInt(Column(rest).c_str()), fieldY = services::StrToInt(Column(rest).c_str());
      auto* btn = new TLookupBtn(m_panelForm);
      btn->Target = this;
      btn->DatabaseAlias = Column(rest);
      btn->LookupSQL = Column(rest);
      btn->ResultField = Column(rest);
      // The remaining columns are optional, but only from the right: a suffix can follow only
      // after the two grid sizes.
      if (!rest.empty()) {
        btn->GridWidth = services::StrToInt(Column(rest).c_str());
        btn->GridHeight = services::StrToInt(Column(rest).c_str());
      }
      if (!rest.empty()) btn->KeySuffix = Column(rest);
      if (!rest.empty()) btn->SearchField = Column(rest);
      btn->LookupX = fieldX;
      btn->LookupY = fieldY;
      m_scanX = fieldX;
      m_scanY = fieldY;
      btn->SetParent(panel);
      // fieldY counts from 1, so fieldY * m_rowHeight is the lower edge of the field's row. The
      // button fills the strip that the text height leaves free.
      btn->SetBounds((fieldX - 1) * m_charWidth + m_modelX, fieldY * m_rowHeight + m_modelY, 2 * m_charWidth, m_rowHeight - m_textHeight);
    }
  } else {
    m_mainPanel = FindMainPanel();
    if (m_mainPanel != nullptr) m_mainPanel->FreeNotification(this);
  }
  // Zero is taken as not set, so a margin of exactly 0 cannot be had.
  if (m_modelX == 0) m_modelX = 5;
  if (m_modelY == 0) m_modelY = 5;

  // The images the labels read: legends and menu numbers blanked out.
  m_attrImage = attrs;
  // Buttons and menu rows come before the fields, because they blank their text in m_attrImage and
  // the labels read from it.
  BuildButtons(plain, changed);
  if (m_scanMenu) {
    const std::vector<int> before = m_menuSignature;
    ScanMenuLines(plain, (changed && m_autoBuild) || m_rebuild);
    // The menu moved within an unchanged layout. m_rebuild makes BuildButtons create its buttons
    // although changed is false, and both scans start again from a fresh image.
    if (!changed && m_menuSignature != before) {
      m_rebuild = true;
      FreeMenuItems();
      m_attrImage = attrs;
      BuildButtons(plain, false);
      ScanMenuLines(plain, true);
    }
  }

  m_focusTarget = nullptr;
  for (std::size_t k = 0; k < m_fields.size(); ++k) FieldToControls(k, changed, unchanged, m_attrImage);
  PlaceCursorMark(m_focusTarget != nullptr);

  // Finish.
  if (!m_autoBuild)
    for (int i = 0; i < m_panelForm->ComponentCount(); ++i) {
      auto* c = dynamic_cast<vcl::TControl*>(m_panelForm->Components(i));
      if (c == nullptr || c->Name().rfind("PFBtn", 0) != 0) continue;
      // The buttons of a prepared form were not made by BuildButtons, so those whose names begin
      // with "PFBtn" get their click handler here.
      c->OnClick() = vcl::TNotifyEvent([this](vcl::TObject* s) { PFButtonClick(s); });
      c->SetEnabled(true);
    }
  if (changed && m_autoBuild) {
    // Shown before the old panel is deleted, and before the focus is set below, since an edit on a
    // hidden panel cannot take it.
    m_mainPanel->Show();
    if (oldMain != nullptr && oldMain != m_mainPanel) delete oldMain;
  }
  m_panelForm->SetActiveControl(m_focusTarget);
  m_onChange(this);
  m_rebuild = false;
  if (!m_panelForm->Visible() && !m_apiOnly) {
    m_panelForm->Show();
    m_panelForm->BringToFront();
  }
  m_panelForm->Repaint();
  m_active = true;
  if (changed && m_onEndPage) {
    // The controls were replaced, so names remembered from the old panel must not be used by the
    // handler that follows.
    if (TFinder* finder = Finder()) finder->ClearNameCache();
    m_panelNameValue = PanelName();
    m_onEndPage(this);
  }
  // After a changed layout it waits once and posts one notification. The flag keeps the refresh
  // that follows from waiting again, even if it changes the layout too, and is then cleared.
  if (changed && m_delay > 0 && !m_delayPending) {
    BusyWait(m_delay);
    PostNotification();
    m_delayPending = true;
  } else {
    m_delayPending = false;
  }
}

}  // namespace kv
