// Fields, labels and structures of the 5250 screen (Fields.h).
#include "host/tn5250/Fields.h"

#include <algorithm>

#include "base/AnsiCase.h"
#include "base/Ebcdic.h"
#include "host/tn5250/Screen.h"

namespace kv::tn5250 {

// Decodes field format words and keeps the text of a field, its cells on the screen and its edit
// control in step while input arrives. Own finds the position in the field for a cell and stores
// it in Pos; PutChar and PutKey write there, so Own has to come first. Offsets are linear over the
// screen, with the end exclusive. The copy methods make the field and structure objects that a
// saved screen owns.
EditFlags EditFlagsOfFfw(std::uint16_t ffw) {
  EditFlags f;
  // Example: 0x0B05 has shift 3 and adjust 5, so it is numeric only with zero fill, and its bit
  // 0x0800 sets mdt.
  const int shift = (ffw >> 8) & 0x07;
  f.numericOnly = shift == 0x03;
  f.signedNumeric = shift == 0x07;
  f.hebrew = shift == 0x04;
  const int adjust = ffw & 0x07;
  f.blankFill = adjust == 0x06;
  f.zeroFill = adjust == 0x05;
  f.fieldExitRequired = (ffw & 0x0040) != 0;
  f.mdt = (ffw & 0x0800) != 0;
  f.autoEnter = (ffw & 0x0080) != 0;
  return f;
}

char DisplayChar(std::uint8_t b) {
  // Gives one character for one cell, so a drawn run stays on its columns.
  if (b == 0 || IsAttributeByte(b)) return ' ';
  const unsigned char c = base::EbcdicToAsciiByte(b);
  return c < 0x20 ? ' ' : static_cast<char>(c);
}

std::string TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

TFieldC::TFieldC(Screen* dsp, int row, int col, std::uint8_t attr, std::uint16_t ffw, std::uint16_t fcw,
                 std::uint16_t len)
    : DSP(dsp), Row(row), Col(col), FFW(ffw), FCW(fcw), Len(len), Attr(attr), Text(len, '\x40') {
  const int cols = dsp != nullptr ? dsp->Cols() : 80;
  // With 80 columns, row 5 and column 10 give 410; a length of 8 ends at 418. The offsets do not
  // follow a later change of the screen width.
  StartOffset = row * cols + col;
  EndOffset = StartOffset + len;
  Continued = fcw == 0x8601 || fcw == 0x8602 || fcw == 0x8603;
}

bool TFieldC::Own(int col, int row) {
  const int cols = DSP != nullptr ? DSP->Cols() : 80;
  const int offset = row * cols + col;
  if (offset < StartOffset || offset >= EndOffset) return false;
  // Counts from 1, and keeps its old value when the cell lies outside the field.
  Pos = offset - StartOffset + 1;
  return true;
}

void TFieldC::PutChar(std::uint8_t b) {
  if (b == 0) b = 0x40;
  if (Pos >= 1 && Pos <= Len) {
    // Text can be shorter than Len after SendAid has stored the value it sent.
    if (Text.size() < static_cast<std::size_t>(Pos)) Text.resize(Len, '\x40');
    Text[static_cast<std::size_t>(Pos - 1)] = static_cast<char>(b);
  }
  if (DSP != nullptr) DSP->WriteText(std::string_view(reinterpret_cast<const char*>(&b), 1));
}

bool TFieldC::PutKey(char ch) {
  if ((FFW & kFfwMonocase) != 0) ch = base::AnsiUpperChar(ch);
  const std::uint8_t code = base::AsciiToEbcdicByte(static_cast<unsigned char>(ch));
  // A host code below 0x40 would be an attribute or a control on the host's screen.
  if (code < 0x40) return false;
  // Taken before PutChar, which may lengthen Text.
  const bool last = Pos == static_cast<int>(Text.size());
  PutChar(code);
  Modified = true;
  if (FEdit != nullptr) FEdit->SetFieldText(base::EbcdicToAscii(Text));
  if (last && DSP != nullptr) DSP->NextInputField();
  return true;
}

void TFieldC::EndOfField() {
  Modified = true;
  if (DSP != nullptr && Own(DSP->CurCol, DSP->CurRow)) {
    for (int p = Pos; p <= Len; ++p) {
      if (static_cast<std::size_t>(p) <= Text.size()) Text[static_cast<std::size_t>(p - 1)] = '\x40';
      const int offset = StartOffset + p - 1;
      // A field may reach past the end of the screen; those positions have no cell.
      if (offset < DSP->ScreenSize()) DSP->PutCell(offset % DSP->Cols(), offset / DSP->Cols(), 0x40);
    }
  }
  if (DSP != nullptr) DSP->NextInputField();
}

void TFieldC::GotoEnd() {
  if (DSP == nullptr) return;
  // Behind a field that ends with the screen, the cursor goes to the top left cell.
  const int offset = EndOffset < DSP->ScreenSize() ? EndOffset : 0;
  DSP->SetCursor(offset % DSP->Cols() + 1, offset / DSP->Cols() + 1);
}

std::unique_ptr<TFieldC> TFieldC::CopyF() const {
  auto copy = std::make_unique<TFieldC>(DSP, Row, Col, Attr, FFW, FCW, Len);
  // Copied, not worked out again, because StartOfField can shorten Len and leave EndOffset. The
  // edit control, Modified and the link to the next segment stay at their defaults in the copy.
  copy->StartOffset = StartOffset;
  copy->EndOffset = EndOffset;
  copy->Text = Text;
  return copy;
}

int TSelectionField::ChoiceCount() const {
  int n = 0;
  // Counts the line ends: two choices, each closed by CR LF, give 2.
  for (std::size_t p = Choices.find("\r\n"); p != std::string::npos; p = Choices.find("\r\n", p + 2)) ++n;
  return n;
}

std::unique_ptr<TStrucField> TStrucField::CopySF() const {
  auto copy = std::make_unique<TStrucField>(DSP, Row, Col, Kind);
  if (m_window) copy->SetWindow(std::make_unique<TSFWindow>(*m_window));
  return copy;
}

}  // namespace kv::tn5250
