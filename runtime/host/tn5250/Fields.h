// What the host defined on a 5250 screen: input and output fields (TFieldC), runs of screen
// text (TLabelC), the GUI constructs of the enhanced data stream (TStrucField holding a
// TSFWindow or a TSelectionField) and saved screens (TSaveScreen). Positions are 0-based;
// a linear offset is row * columns + column of the owning screen. Field texts stay EBCDIC.
// The GUI controls attached to fields and selection fields are reached through the two
// small interfaces below, so that the screen model knows no widget.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv::tn5250 {

class Screen;

inline constexpr std::uint16_t kFfwBypass = 0x2000;
inline constexpr std::uint16_t kFfwMonocase = 0x0020;

// The edit flags that an FFW gives (read as 16 bits "0"/"1", most significant first).
struct EditFlags {
  bool numericOnly = false;        // positions 6..8 "011"
  bool signedNumeric = false;      // "111"
  bool hebrew = false;             // "100"
  bool blankFill = false;          // positions 14..16 "110"
  bool zeroFill = false;           // "101"
  bool fieldExitRequired = false;  // position 10
  bool mdt = false;                // position 5: the host marked the field modified
  bool autoEnter = false;          // position 9
};
EditFlags EditFlagsOfFfw(std::uint16_t ffw);
// A screen byte 0x20..0x3F is an attribute, not a character.
inline bool IsAttributeByte(std::uint8_t b) { return b >= 0x20 && b <= 0x3F; }
// The character a screen cell shows: its host code through the host table; an empty cell,
// an attribute and a code the table maps below 0x20 show as a blank.
char DisplayChar(std::uint8_t b);
// The text without leading and trailing blanks (ASCII 32).
std::string TrimBlanks(std::string_view text);

// The edit control that the GUI layer attached to a field.
class FieldEditor {
public:
  virtual ~FieldEditor() = default;
  virtual std::string FieldText() const = 0;  // ASCII
  virtual void SetFieldText(const std::string& text) = 0;
  virtual bool FieldReadOnly() const = 0;
  virtual bool FieldChangedByUser() const = 0;
  virtual EditFlags FieldFlags() const = 0;
};

// The choice group that the GUI layer made for a selection field: the value code sent to
// the host, and the choices' states ("0"/"1" each) it leaves.
class ChoiceEditor {
public:
  virtual ~ChoiceEditor() = default;
  virtual std::string SelectionCode() = 0;
  virtual std::string SelectText() const = 0;
};

class TFieldC {
public:
  // Fills the fields; Text is Len EBCDIC blanks. Screen::NewField enters it in the list.
  TFieldC(Screen* dsp, int row, int col, std::uint8_t attr, std::uint16_t ffw, std::uint16_t fcw, std::uint16_t len);

  bool Own(int col, int row);
  // A typed ASCII character: false when refused (its host code is below 0x40).
  bool PutKey(char ch);
  void PutChar(std::uint8_t b);
  void EndOfField();
  void GotoEnd();
  std::unique_ptr<TFieldC> CopyF() const;
  void SetEdit(FieldEditor* edit) { FEdit = edit; }
  bool Bypass() const { return (FFW & kFfwBypass) != 0; }

  FieldEditor* FEdit = nullptr;
  Screen* DSP = nullptr;
  int Row = 0, Col = 0;
  std::uint16_t FFW = 0, FCW = 0, Len = 0;
  std::uint8_t Attr = 0x20;
  std::string Text;
  int Pos = 0;
  bool Modified = false;
  int StartOffset = 0, EndOffset = 0;
  TFieldC* NextContField = nullptr;
  bool Continued = false;
};

class TLabelC {
public:
  TLabelC(Screen* dsp, int row, int col, std::uint8_t attr) : DSP(dsp), Row(row), Col(col), Attr(attr) {}
  Screen* DSP;
  int Row, Col;
  std::uint8_t Attr;
  std::string Text;
};

class TSFWindow {
public:
  int Width = 0;   // the host's width plus 2
  int Height = 0;  // the host's depth
  std::string Title, Footer;
};

class TSelectionField {
public:
  std::uint8_t Spare1 = 0, ChoiceRows = 0, Spare2 = 0, SelType = 0, TextSize = 0;
  std::string Choices;  // ASCII, each followed by CR LF
  std::string States;   // "0"/"1" per choice
  ChoiceEditor* RadioGroup = nullptr;
  ChoiceEditor* MultiChoice = nullptr;
  int ChoiceCount() const;
};

class TStrucField {
public:
  TStrucField(Screen* dsp, int row, int col, int kind) : DSP(dsp), Row(row), Col(col), Kind(kind) {}
  std::unique_ptr<TStrucField> CopySF() const;
  TSFWindow* Window() const { return m_window.get(); }
  TSelectionField* Selection() const { return m_selection.get(); }
  void SetWindow(std::unique_ptr<TSFWindow> w) { m_window = std::move(w); }
  void SetSelection(std::unique_ptr<TSelectionField> s) { m_selection = std::move(s); }

  Screen* DSP;
  int Row, Col;
  int Kind;  // width of the construct in cells: a selection field's text size + 4

private:
  std::unique_ptr<TSFWindow> m_window;
  std::unique_ptr<TSelectionField> m_selection;
};

using FieldList = std::vector<std::unique_ptr<TFieldC>>;
using LabelList = std::vector<std::unique_ptr<TLabelC>>;
using StrucList = std::vector<std::unique_ptr<TStrucField>>;

struct TSaveScreen {
  int Cols = 0, Rows = 0, CurCol = 0, CurRow = 0;
  std::vector<std::uint8_t> Chars, Attrs;
  StrucList StrucFields;
  FieldList Fields;
};

}  // namespace kv::tn5250
