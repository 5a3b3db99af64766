// What TTnGUI finds in the stored screen text besides fields: numbered menu options (a
// marker that types the number and Enter), function-key legends (a button that sends the
// key) and the screens its Lookup lines name (a lookup button at the field).
#include <cctype>

#include "base/Ebcdic.h"
#include "core/ConversionServices.h"
#include "core/Finder.h"
#include "core/KeywordList.h"
#include "core/StrUtils.h"
#include "host/gui/GUIBtn.h"
#include "host/tngui/TnGUI.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace kv {

namespace {

// Compares with the characters 0 to 9 directly, so the result does not depend on the locale and a
// negative char is simply not a digit.
bool ScanDigit(char c) { return c >= '0' && c <= '9'; }

// A blank, or a character whose host code is an attribute (a position that holds one).
bool ScanBlankLike(char c) { return c == ' ' || tn5250::IsAttributeByte(base::AsciiToEbcdicByte(static_cast<unsigned char>(c))); }

// 1-based access; outside the text a blank.
char ScanAt(const std::string& s, int i) { return i >= 1 && i <= static_cast<int>(s.size()) ? s[static_cast<std::size_t>(i - 1)] : ' '; }

// The cast to unsigned char keeps characters above 0x7F from turning negative before the
// conversion.
std::uint8_t ScanHostCode(char c) { return base::AsciiToEbcdicByte(static_cast<unsigned char>(c)); }

// A definition line's next column: up to ";", leading blanks dropped, the ";" removed.
std::string ScanColumn(std::string& rest) {
  std::string part;
  CutUntilChar(rest, ';', part);
  // Without dropping the semicolon the next call would stop at it at once and return an empty
  // column. "5;4;MENU" gives "5" and leaves "4;MENU".
  if (!rest.empty() && rest[0] == ';') rest.erase(0, 1);
  return part;
}

}  // namespace

// Cuts one row out of the flat screen text. Rows count from 1. With wholeRow false the text starts
// at column m_area.left and holds right - left characters, so index i of the result (from 1) is
// column left + i - 1. A row past the end of the text gives an empty string, and a row cut short
// by it gives a shorter one, so callers must go by the returned size.
std::string TTnGUI::RowText(int row, bool wholeRow) const {
  const long start = static_cast<long>(row - 1) * m_screenWidth + (wholeRow ? 1 : m_area.left + 1) - 1;
  // With width 80 and left 1, row 3 has start 161 and from 160. A whole row 3 has start 160 and
  // from 159, one cell before its first column; in row 1 the clamp to 0 leaves no such extra cell.
  const long from = start > 0 ? start - 1 : 0;
  const long length = wholeRow ? m_screenWidth : m_area.right - m_area.left;
  if (from >= static_cast<long>(m_screenText.size()) || length <= 0) return {};
  return m_screenText.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(length));
}

vcl::TFont* TTnGUI::FontForAttribute(std::uint8_t a) const {
  if ((a & 0x20) == 0) return m_guiFonts->Font(2);
  // The mask drops bits 0x01 and 0x04, so 0x20, 0x21, 0x24 and 0x25 all pick font 2. With 0x20
  // known to be set, the eight cases cover each value the mask can leave.
  switch (a & 0x3A) {
    case 0x20: return m_guiFonts->Font(2);
    case 0x22: return m_guiFonts->Font(7);
    case 0x28: return m_guiFonts->Font(4);
    case 0x2A: return m_guiFonts->Font(4);  // red blinking: the red entry
    case 0x30: return m_guiFonts->Font(3);
    case 0x32: return m_guiFonts->Font(14);
    case 0x38: return m_guiFonts->Font(5);
    case 0x3A: return m_guiFonts->Font(1);
    default: return m_guiFonts->Font(2);
  }
}

// ---- menu options ----

void TTnGUI::BuildMenuMarkers() {
  // Markers are built only for an area starting at column 1, which lets the code below use a
  // position in the row text as a screen column.
  if (!m_scanMenu || m_area.left != 1 || m_panel == nullptr) return;
  TDSP5250& d = *Display();
  vcl::TPicture* picture = nullptr;
  if (!m_menuImageName.empty() && Finder() != nullptr)
    if (auto* image = dynamic_cast<vcl::TImage*>(Finder()->FindComponentByPath(Owner(), m_menuImageName))) picture = image->Picture();
  std::string rows = m_menuLines, token;
  // m_menuLines is a list of row numbers; an empty token marks its end.
  for (CutNextToken(rows, token); !token.empty(); CutNextToken(rows, token)) {
    const int row = services::StrToInt(token.c_str());
    const std::string s = RowText(row, false);
    const int size = static_cast<int>(s.size());
    // Each period in the row is a candidate, and the digits beside it decide. p counts from 1, and
    // 0 or less ends the search.
    for (int p = FindNextFrom(".", s, 0); p > 0; ) {
      int next = p;
      // A period inside a field is not part of a menu text. With left 1 the arguments are p - 1
      // and row - 1, the place counted from 0.
      const bool inField = p > 1 && d.FieldAt(m_area.left + p - 2, row - 1);
      // The usual form, "12. Text": a digit right before the period and a blank right after it.
      // "7.1" fails because a digit follows the period.
      bool before = !inField && p > 1 && ScanDigit(ScanAt(s, p - 1)) && ScanBlankLike(ScanAt(s, p + 1));
      // The mirrored form for right-to-left screens: the digits follow the period and a blank
      // stands before it.
      bool after = !inField && m_rtl && p > 1 && ScanDigit(ScanAt(s, p + 1)) && ScanBlankLike(ScanAt(s, p - 1));
      if (before || after) {
        int m = 0, digits = 0;
        std::string number;
        if (after) {
          int i = p + 1;
          for (; i <= size && i - 1 < d.Cols() && ScanDigit(ScanAt(s, i)); ++i) number += ScanAt(s, i);
          // In both forms m ends up on the first cell beyond the digits, on the side away from the
          // period.
          m = i;
        } else {
          int i = p - 1;
          for (; i >= 1 && ScanDigit(ScanAt(s, i)); --i) number.insert(number.begin(), ScanAt(s, i));
          m = i;
        }
        digits = static_cast<int>(number.size());
        // For "  12. Work" p is 5, m is 2 and there are two digits, so next is 6, just past the
        // period.
        next = m + digits + 2;
        // The number must stand apart: two blank cells beyond it, or a number starting in column 2
        // (m is 1). "Step 3. Print" is refused, since m is 5 but cell 4 holds "p". In the mirrored
        // form the two cells lie to the right, and cells past the end of the row count as blank.
        const bool taken = (m >= 1 && ScanBlankLike(ScanAt(s, m)) && ScanBlankLike(ScanAt(s, m - 1)) && m - 1 >= 1) || m == 1 ||
                           (m_rtl && after && ScanBlankLike(ScanAt(s, m)) && ScanBlankLike(ScanAt(s, m + 1)));
        if (taken) {
          // The conversion drops leading zeros, so "01" is typed as 1 while the hint and the label
          // keep "01".
          const int value = services::StrToInt(number.c_str());
          auto* marker = new vcl::TPanel(m_ownerForm);
          marker->SetTag(-28);
          marker->SetBevelInner(vcl::bvNone);
          marker->SetBevelOuter(vcl::bvNone);
          marker->SetCaption("");
          const int height = m_rowHeight - 2;
          // The normal marker sits on the period's cell. With characters 8 wide and 14 high, rows
          // of 18, p 5 and row 3, it is a square of 16 at left 33, top 34.
          const int left = after ? m_charWidth * (p + 2) - 1 : m_charWidth * (p - 1) + 1;
          marker->SetBounds(left, m_rowHeight * (row - 1) - (m_rowHeight - m_charHeight) / 2, height, height);
          marker->OnClick() = vcl::TNotifyEvent([this](vcl::TObject* sender) { MenuOptionClick(sender); });
          marker->SetHint(ReplaceAllText(m_menuHint, "%", number));
          marker->SetShowHint(true);
          if (picture == nullptr) marker->SetColor(vcl::clAqua);
          marker->SetParent(m_panel);
          auto* image = new vcl::TImage(marker);
          // The image fills the marker and the label lies over it, so these two receive the clicks
          // and each carries the option number in its tag.
          image->SetTag(value);
          image->SetStretch(true);
          image->SetAlign(vcl::alClient);
          if (picture != nullptr) image->SetPicture(picture);
          image->OnClick() = vcl::TNotifyEvent([this](vcl::TObject* sender) { MenuOptionClick(sender); });
          image->SetParent(marker);
          if (m_showMenueItems) {
            auto* label = new vcl::TLabel(marker);
            label->Font()->Assign(*m_menuFont);
            label->SetTag(value);
            label->SetCaption(number);
            label->SetTransparent(true);
            label->SetAlignment(vcl::taCenter);
            label->SetAutoSize(false);
            label->OnClick() = vcl::TNotifyEvent([this](vcl::TObject* sender) { MenuOptionClick(sender); });
            label->SetBounds(0, (height - label->Height()) / 2, height, label->Height());
            label->SetParent(marker);
          }
        }
      }
      p = FindNextFrom(".", s, std::max(next, p));
    }
  }
}

// Types the option into the active control and sends Enter. It does nothing unless a TGUIEdit has
// the focus, so the cursor's field decides where the number goes; whatever stood there is
// replaced.
void TTnGUI::MenuOptionClick(vcl::TObject* sender) {
  auto* clicked = dynamic_cast<vcl::TComponent*>(sender);
  if (clicked == nullptr || m_ownerForm == nullptr) return;
  auto* edit = dynamic_cast<TGUIEdit*>(m_ownerForm->ActiveControl());
  if (edit == nullptr) return;
  edit->SetText(std::to_string(clicked->Tag()));
  edit->SetModified(true);
  SendKeyToDisplay(13, false, false);
}

// ---- function keys ----

void TTnGUI::BuildFunctionKeys() {
  // Cleared before the early return, so that no legends of an earlier screen remain when there are
  // no button lines.
  m_btnInfo->Clear();
  if (m_buttonLines.empty() || m_ownerForm == nullptr) return;
  vcl::TPanel* btnPanel = nullptr;
  if (m_btnOnPanel) {
    btnPanel = dynamic_cast<vcl::TPanel*>(ByName("_BtnPanel"));
    if (btnPanel == nullptr) {
      btnPanel = new vcl::TPanel(m_ownerForm);
      btnPanel->SetName("_BtnPanel");
      btnPanel->SetAlign(vcl::alBottom);
      btnPanel->SetCaption("");
      btnPanel->SetParent(m_ownerForm);
    }
  }
  // Runs backwards because deleting a component takes it out of the form's list and moves the
  // later ones down.
  for (int i = m_ownerForm->ComponentCount() - 1; i >= 0; --i) {
    auto* b = dynamic_cast<TGUIBtn*>(m_ownerForm->Components(i));
    if (b == nullptr) continue;
    if (m_btnOnPanel ? b->Parent() == btnPanel : b->Tag() == -1) delete b;
  }
  std::string tokens = m_buttonLines, token;
  // k counts the lines read, also those without a legend, and gives each its own row on the button
  // panel.
  int k = 0;
  for (CutNextToken(tokens, token); !token.empty(); CutNextToken(tokens, token)) {
    ++k;
    // n counts up from the bottom of the area. With bottom 24 and n 1 the row is 24 for an area
    // reaching the right screen edge, otherwise 23.
    const int n = services::StrToInt(token.c_str());
    const bool whole = m_area.right == m_screenWidth;
    const int row = whole ? m_area.bottom - n + 1 : m_area.bottom - n;
    const std::string s = RowText(row, whole);
    const int size = static_cast<int>(s.size());
    bool visible = true;
    std::uint8_t lastAttr = 0;  // none yet: no bit 0x20, the green entry
    for (int i = 1; i < size;) {
      const char c = ScanAt(s, i);
      if (tn5250::IsAttributeByte(ScanHostCode(c))) {
        // Attributes with the low three bits set hide the text after them, so legends there are
        // skipped until another attribute follows.
        visible = (ScanHostCode(c) & 7) != 7;
        lastAttr = ScanHostCode(c);
      }
      // A legend starts with F or T and a digit, at the start of the row or after a host code from
      // 0x20 to 0x40, that is an attribute or a blank (0x40). The F3 in "PF3" does not count,
      // because P has a higher code.
      const bool starts = visible && (c == 'F' || c == 'T') && ScanDigit(ScanAt(s, i + 1)) &&
                          (i == 1 || (ScanHostCode(ScanAt(s, i - 1)) >= 0x20 && ScanHostCode(ScanAt(s, i - 1)) <= 0x40));
      if (!starts) {
        ++i;
        continue;
      }
      std::string caption(1, c);
      int j = i + 1;
      // The caption runs to the next F or T with a digit, to an attribute or to the end of the
      // row. For "F3=Exit  F12=Cancel" it stops at position 10.
      for (; j <= size; ++j) {
        const char e = ScanAt(s, j);
        if ((e == 'F' || e == 'T') && ScanDigit(ScanAt(s, j + 1))) break;
        if (tn5250::IsAttributeByte(ScanHostCode(e))) break;
        caption += e;
      }
      // Taken before i moves on, since x must name the legend's first character.
      const int x = m_windowPlaced ? m_area.left + i : i;
      // Resumes on the character that ended the caption, so that a following legend or attribute
      // is handled by the next pass.
      i = j;
      // Two blanks end the legend's text, so unrelated words further along the row stay out of the
      // caption.
      if (const std::size_t dbl = caption.find("  "); dbl != std::string::npos) caption.resize(dbl);
      while (!caption.empty() && caption.back() == ' ') caption.pop_back();
      // Brings other spellings to one form: "F3 Exit" and "F3-Exit" both become "F3=Exit". A
      // caption that has an equals sign is left as it is.
      if (caption.find('=') == std::string::npos) {
        const std::size_t sep = caption.find_first_of(" -", 1);
        if (sep != std::string::npos) caption[sep] = '=';
      }
      // The list gets the caption before a final B or P is cut off, so its entry can be one letter
      // longer than the button's text.
      m_btnInfo->Add(caption);
      if (!caption.empty() && (caption.back() == 'B' || caption.back() == 'P')) caption.pop_back();
      auto* button = new TGUIBtn(m_ownerForm);
      button->Font()->Assign(*m_btnFont);
      if (m_btnUseGUIFont) button->Font()->SetColor(FontForAttribute(lastAttr)->Color());
      const int len = static_cast<int>(caption.size());
      button->SetCaption(caption);
      // The handler holds a plain this while the form owns the button, so this object must still
      // exist whenever the button can be clicked.
      button->OnClick() = vcl::TNotifyEvent([this](vcl::TObject* sender) { FunctionKeyClick(sender); });
      if (m_btnOnPanel) {
        const int left = m_charWidth * (x - 2), top = m_rowHeight * (k - 1) + 1;
        // SetBounds takes a width and a height, hence the subtractions. With characters 8 wide, x
        // 2 and 7 letters, left is 0 and the width 65.
        button->SetBounds(left, top, m_charWidth * (len + x - 1) + 1 - left, m_rowHeight * k - top);
        button->SetParent(btnPanel);
      } else if (TGUIWindow* window = m_windowPlaced ? LastWindow() : nullptr) {
        // In the host window placed last, counted from its origin.
        const int a = m_charWidth * (x - m_windowX - 1), top = m_rowHeight * (row - m_area.top - 1) + 1;
        button->SetBounds(a, top, m_charWidth * (len + 1), m_rowHeight * (row - m_area.top) - top);
        button->SetParent(window);
      } else {
        const int a = m_charWidth * (x - 1);
        const std::string name = "Btn_" + std::to_string(a) + "_" + std::to_string(row);
        // Names are made from the place, and component names must be unique within an owner, so a
        // component already holding this name goes first.
        delete ByName(name);
        button->SetName(name);
        const int top = m_rowHeight * (row - 1) + 1;
        button->SetBounds(a, top, m_charWidth * (len + 1), m_rowHeight * row - top);
        button->SetParent(m_panel);
      }
      // The next call finds the buttons to delete by this tag when they are not on the button
      // panel.
      button->SetTag(-1);
    }
  }
  // The panel is sized to the lines read plus 6 pixels; with 2 lines of 18 that is 42.
  if (btnPanel != nullptr && btnPanel->Height() != m_rowHeight * k + 6) btnPanel->SetHeight(m_rowHeight * k + 6);
}

// Takes the key number from the button's caption, so the first run of digits there must be the
// key: "F12=Cancel" gives 12. Without digits no key is sent.
void TTnGUI::FunctionKeyClick(vcl::TObject* sender) {
  auto* button = dynamic_cast<TGUIBtn*>(sender);
  if (button == nullptr) return;
  SetOrder("SetFocus");
  // Disabled before the key goes out, so a second click on the same button cannot send it again.
  button->SetEnabled(false);
  const std::string& caption = button->Caption();
  const std::size_t first = caption.find_first_of("0123456789");
  if (first == std::string::npos) return;
  const std::size_t last = caption.find_first_not_of("0123456789", first);
  const int n = services::StrToInt(caption.substr(first, last == std::string::npos ? std::string::npos : last - first).c_str());
  // F13..F24 are F1..F12 with shift (key data 2).
  const bool shifted = n >= 13;
  // The virtual key of F1 is 112, so F3 gives 114; F15 also gives 114, but with the shift data.
  const auto key = static_cast<std::uint16_t>(shifted ? 111 + n - 12 : 111 + n);
  vcl::TWinControl* focus = m_ownerForm != nullptr ? m_ownerForm->ActiveControl() : nullptr;
  if (focus == nullptr) focus = m_panel;
  if (focus == nullptr) return;
  vcl::PostKeyDown(*focus, key, shifted ? 2 : 1);
  // Lets the posted key be handled now. Other handlers can run in here, so the button and its
  // caption are not used afterwards.
  vcl::Application().HandleMessage();
}

// ---- frames of SubFiles and Windows definitions ----

// A colour of a definition: a German or English name, or a number.
vcl::TColor TTnGUI::DefinitionColour(const std::string& text) {
  const std::string name = TranslateToEnglish(text);
  // Names come first; a text that is no known colour name is read as the numeric colour value.
  if (std::optional<vcl::TColor> c = vcl::StringToColor(name)) return *c;
  return vcl::TColor(services::StrToInt(name.c_str()));
}

// Draws the frame of each definition whose identifying text is on the screen. The columns are x,
// y, text, x1, y1, x2, y2, colour, heading rows and heading colour. Each ScanColumn call uses up
// one, so the order of the calls is the format. Lines that are empty or start with "|" are
// skipped.
void TTnGUI::ApplyFrameDefinitions(vcl::TStrings& lines, bool subFiles, vcl::TWinControl& panel) {
  for (int i = 0; i < lines.Count(); ++i) {
    std::string rest = lines.Get(i);
    if (rest.empty() || rest[0] == '|') continue;
    const int x = services::StrToInt(ScanColumn(rest).c_str());
    const int y = services::StrToInt(ScanColumn(rest).c_str());
    const std::string id = ScanColumn(rest);
    if (!Applies(x, y, id)) continue;
    FrameDefinition frame;
    frame.x1 = services::StrToInt(ScanColumn(rest).c_str());
    frame.y1 = services::StrToInt(ScanColumn(rest).c_str());
    frame.x2 = services::StrToInt(ScanColumn(rest).c_str());
    frame.y2 = services::StrToInt(ScanColumn(rest).c_str());
    frame.colour = DefinitionColour(ScanColumn(rest));
    frame.headRows = services::StrToInt(ScanColumn(rest).c_str());
    const std::string head = ScanColumn(rest);
    // The heading colour is converted only when there are heading rows; black is just a filler
    // otherwise.
    frame.headColour = frame.headRows > 0 ? DefinitionColour(head) : vcl::clBlack;
    DrawFrameDefinition(frame, subFiles, panel);
  }
}

// The shapes of a frame are plain panels here: a filled one with a black border, the raised
// bevel over it, the gray shadow to the right and below, the heading band. They go with the
// panel.
void TTnGUI::DrawFrameDefinition(const FrameDefinition& f, bool subFiles, vcl::TWinControl& panel) {
  // Takes edges rather than sizes. Each shape is owned by the panel as well as placed on it, which
  // is why nothing here deletes them.
  auto rectangle = [&](int left, int top, int right, int bottom, vcl::TColor colour, bool border) {
    auto* shape = new vcl::TPanel(&panel);
    shape->SetBevelInner(vcl::bvNone);
    shape->SetBevelOuter(vcl::bvNone);
    shape->SetCaption("");
    if (border) shape->SetBorderStyle(vcl::TBorderStyle::bsSingle);
    shape->SetColor(colour);
    shape->SetBounds(left, top, right - left, bottom - top);
    shape->SetParent(&panel);
    return shape;
  };
  // The frame reaches 5 pixels beyond its cells on each side. With characters 8 wide and rows of
  // 18, x1 5, y1 4, x2 70 and y2 20 give left 35, top 49, right 565 and bottom 365.
  const int left = m_charWidth * f.x1 - 5, top = m_rowHeight * (f.y1 - 1) - 5;
  const int right = m_charWidth * f.x2 + 5, bottom = m_rowHeight * f.y2 + 5;
  rectangle(left, top, right, bottom, f.colour, true);
  auto* bevel = new vcl::TBevel(&panel);
  bevel->SetShape(vcl::bsBox);
  bevel->SetStyle(vcl::bsRaised);
  bevel->SetBounds(left, top, right - left, bottom - top);
  bevel->SetParent(&panel);
  rectangle(right, top + 5, right + 5, bottom + 5, vcl::clGray, false);
  rectangle(left + 5, bottom, right, bottom + 5, vcl::clGray, false);
  if (f.headRows > 0) rectangle(left, top, right, top + m_rowHeight * f.headRows, f.headColour, true);
  if (!subFiles) return;
  // A subfile gets a line below each row between heading and last row. With y1 4, one heading row
  // and y2 20 these are rows 5 to 19, at heights 90 to 342.
  for (int row = f.y1 + f.headRows; row <= f.y2 - 1; ++row)
    rectangle(m_charWidth * f.x1, m_rowHeight * row, m_charWidth * (f.x2 + 1), m_rowHeight * row + 1, vcl::clBlack, false);
}

// Whether a definition's identifying text stands at its place; ScanX, ScanY and ScanLen keep
// the place tested.
bool TTnGUI::Applies(int x, int y, const std::string& id) {
  // These must be set before TextPart, which takes no arguments. The comparison is exact, so case
  // and blanks in the definition matter.
  m_scanX = x;
  m_scanY = y;
  m_scanLen = static_cast<int>(id.size());
  return TextPart() == id;
}

// ---- lookup buttons ----

void TTnGUI::BuildLookupButtons() {
  if (m_panel == nullptr) return;
  for (int i = 0; i < m_lookup->Count(); ++i) {
    std::string rest = m_lookup->Get(i);
    if (!rest.empty() && rest[0] == '|') continue;
    const int x = services::StrToInt(ScanColumn(rest).c_str());
    const int y = services::StrToInt(ScanColumn(rest).c_str());
    const std::string id = ScanColumn(rest);
    if (!Applies(x, y, id)) continue;
    const int fieldX = services::StrToInt(ScanColumn(rest).c_str());
    const int fieldY = services::StrToInt(ScanColumn(rest).c_str());
    // Moves the scan place from the identifying text, where Applies left it, to the field the
    // button belongs to.
    m_scanX = fieldX;
    m_scanY = fieldY;
    auto* button = new TLookupBtn(m_ownerForm);
    button->LookupX = fieldX;
    button->LookupY = fieldY;
    button->Target = this;
    button->DatabaseAlias = ScanColumn(rest);
    // A semicolon ends the column, so the SQL text itself cannot contain one.
    button->LookupSQL = ScanColumn(rest);
    button->ResultField = ScanColumn(rest);
    // The columns from here on are optional, and a line that ends early leaves the button's own
    // defaults. They go by position, so a search field can be given only after the grid sizes and
    // the key suffix.
    if (!rest.empty()) {
      button->GridWidth = services::StrToInt(ScanColumn(rest).c_str());
      button->GridHeight = services::StrToInt(ScanColumn(rest).c_str());
    }
    if (!rest.empty()) button->KeySuffix = ScanColumn(rest);
    if (!rest.empty()) button->SearchField = ScanColumn(rest);
    // The button is only as high as the gap between character and row height. With characters 8 by
    // 14, rows of 18 and field 10, 5 it lies at 80, 90 and is 16 wide and 4 high.
    button->SetBounds(m_charWidth * fieldX, m_rowHeight * fieldY, 2 * m_charWidth, m_rowHeight - m_charHeight);
    button->SetParent(m_panel);
  }
}

}  // namespace kv
