// The 5250 data-stream interpreter: opcodes, commands, orders and structured fields of the
// host's records, and the replies (Screen.h). Reads past the end of the data (or of the
// structured field being read) give 0; no address leaves the screen.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/Ebcdic.h"
#include "core/StrUtils.h"
#include "host/tn5250/Screen.h"

namespace kv::tn5250 {

// Turns a host record into changes of the screen model and sends the replies that some commands
// ask for. Run splits the data at escape bytes and Command picks the handler; a write command then
// loops over its orders until the next escape. The readers keep nested structures inside their
// stated lengths, so damaged data ends early instead of running on. Writes go through the cursor,
// which they move, so handlers save it where they need it. ProcessOpcode sets the keyboard flags
// that the end of Run looks at.
const std::string_view kQueryReplyAdvanced(
    "\x00\x00\x88\x00\x3D\xD9\x70\x80\x06\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x01\xF3\xF4\xF7\xF7\x40\xC6\xC3\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x7F\x31\xC0"
    "\x00\x5F\xBC\x00\x00\x00\x00\x00\x00\x00\x00\x00",
    64);
// The length is given because a string_view made from the pointer alone would stop at the first
// zero byte. It has to match the bytes when the table changes.
const std::string_view kQueryReplyBasic(
    "\x00\x00\x88\x00\x3A\xD9\x70\x80\x06\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x01\xF3\xF4\xF7\xF7\xC6\xC3\x40\x02\x00\x00\x00\x61\x50\x00\x01\x00\x00\x00\x00\x01\x10\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00",
    61);

namespace {

std::string Hex(unsigned value, int digits) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%0*X", digits, value);
  return buf;
}

// The bytes of a record, or of one structured field in it: Next gives 0 beyond the end.
struct Reader {
  std::string_view data;
  std::size_t pos = 0;
  std::size_t end = 0;
  // The end is cut to the data, so a length from the host cannot lead a read outside it.
  Reader(std::string_view d, std::size_t from, std::size_t to) : data(d), pos(from), end(std::min(to, d.size())) {}
  bool More() const { return pos < end; }
  std::uint8_t Peek() const { return pos < end ? static_cast<std::uint8_t>(data[pos]) : 0; }
  // The position moves on even past the end, which keeps More false.
  std::uint8_t Next() { return pos < end ? static_cast<std::uint8_t>(data[pos++]) : (++pos, 0); }
  std::uint16_t Next16() {
    // Read in a statement of its own, because two calls in one expression have no fixed order. The
    // bytes 0x01 0x2C give 300.
    const std::uint16_t hi = Next();
    return static_cast<std::uint16_t>(hi << 8 | Next());
  }
  void Skip(std::size_t n) { pos += n; }
  std::string Rest() {
    // The test also protects substr, which throws when the start lies beyond the data.
    std::string out = pos < end ? std::string(data.substr(pos, end - pos)) : std::string();
    pos = std::max(pos, end);
    return out;
  }
};

}  // namespace

// Works through one record and is made anew for the next. Screen state lives in m_s, the read
// position in m_in, which the handlers advance together.
class Interpreter {
public:
  Interpreter(Screen& s, std::string_view data) : m_s(s), m_in(data, 0, data.size()) {}

  void Run() {
    Screen& s = m_s;
    // The home position lasts for one record unless an order sets it again.
    s.HomeCol = s.HomeRow = 0;
    s.BeginUpdate();
    while (m_in.More()) {
      const std::uint8_t escape = m_in.Next();
      // Each command starts with 0x04. Anything else means the position in the stream is lost, so
      // the rest of the record is dropped.
      if (escape != 0x04) {
        s.ReportError("Stream error (04) : " + Hex(escape, 4));
        break;
      }
      Command(m_in.Next());
    }
    // Even after a stream error the record ends as every record does.
    s.RefreshFieldTexts();
    s.EndUpdate(m_wroteScreen);
    // Opens the keyboard when the host has invited input by opcode, or when the lock was lifted by
    // a command or the opcode.
    if (s.Invited || !s.KeyboardLocked) s.UnlockKeyboard();
  }

private:
  // Each case has to consume exactly its own parameters, or Run finds a wrong byte where it
  // expects the next escape.
  void Command(std::uint8_t command) {
    Screen& s = m_s;
    switch (command) {
      case 0x02: s.SaveScreen(); s.ScreenCleared = false; break;
      case 0x03:
        s.SaveScreen();
        m_in.Skip(4);
        s.KeyboardLocked = false;
        s.WaitingForHost = false;
        break;
      case 0x11:
        s.ScreenArrived = true;
        WriteToDisplay();
        m_wroteScreen = true;
        break;
      case 0x12: {
        const int slot = m_in.Next();
        // SaveScreen sent the slot number twice; the first copy is used and the second skipped.
        m_in.Skip(1);
        s.RestoreScreen(slot);
        m_wroteScreen = true;
        break;
      }
      case 0x20: {
        const std::uint8_t parameter = m_in.Next();
        s.ClearUnit();
        s.ClearStrucFields();
        // Parameter 0x80 keeps the present size.
        if (parameter != 0x80) {
          s.SetCols(132);
          s.SetRows(28);
        }
        break;
      }
      case 0x21: WriteErrorCode(); break;
      case 0x22: m_in.Skip(2); WriteErrorCode(); break;
      case 0x23: Roll(); break;
      case 0x40:
        s.ClearUnit();
        s.ClearStrucFields();
        s.SetCols(80);
        // One row more than the 24 that ReadScreen sends back; the last row is left out there.
        s.SetRows(25);
        break;
      case 0x42: m_in.Skip(2); s.WaitingForHost = false; break;
      // The next SendAid sees FormatCleared and sends the fields without addresses.
      case 0x50: s.FreeFieldLists(); s.FormatCleared = true; break;
      case 0x52: m_in.Skip(2); s.WaitingForHost = false; break;
      case 0x62:
      case 0x66: s.ReadScreen(); break;
      case 0x64: s.ReportError("Read Screen with extended Attributes"); break;
      // Replies at once with AID 0, without waiting for a key.
      case 0x72: s.SendAid(0x00); break;
      case 0xF3: WriteStructuredField(); break;
      default: s.ReportError("Unknown code $" + Hex(command, 2)); break;
    }
  }

  // Writing one byte at the cursor: into the field there, else onto the screen.
  void WriteByte(std::uint8_t b) {
    // FieldAt leaves the field it finds in CurrentField, so the two belong together. PutChar
    // updates the field's Text along with the cell.
    if (m_s.FieldAt(m_s.CurCol, m_s.CurRow)) {
      m_s.CurrentField->PutChar(b);
    } else {
      m_s.WriteText(std::string_view(reinterpret_cast<const char*>(&b), 1));
    }
  }

  // The cells from the cursor up to and including a 1-based address: none when the address
  // lies outside the screen or before the cursor.
  int CellsTo(int row, int col) const {
    if (row < 1 || row > m_s.Rows() || col < 1 || col > m_s.Cols()) return 0;
    // With 80 columns, the cursor at offset 4 and address row 1, column 10, the target is 9 and
    // the result 9 - 4 + 1 = 6 cells.
    const int target = (row - 1) * m_s.Cols() + col - 1;
    const int cursor = m_s.CurRow * m_s.Cols() + m_s.CurCol;
    return target < cursor ? 0 : target - cursor + 1;
  }

  void WriteToDisplay() {
    Screen& s = m_s;
    m_in.Next();
    const std::uint8_t control = m_in.Next();
    if ((control & 0x30) != 0) s.WaitingForHost = false;
    // The escape is only peeked at, so that Run still finds it.
    while (m_in.More() && m_in.Peek() != 0x04) {
      const std::uint8_t order = m_in.Next();
      switch (order) {
        case 0x01: StartOfHeader(); break;
        case 0x02: {
          const int row = m_in.Next(), col = m_in.Next();
          const std::uint8_t ch = m_in.Next();
          // The count is taken once at the start, since WriteByte moves the cursor that CellsTo
          // measures from.
          for (int n = CellsTo(row, col); n > 0; --n) WriteByte(ch);
          break;
        }
        case 0x03: EraseToAddress(); break;
        case 0x10: s.ReportError("Transparent Data order"); break;
        case 0x11: {
          const int row = m_in.Next(), col = m_in.Next();
          s.SetCursor(col, row);
          break;
        }
        case 0x12: m_in.Skip(2); break;
        case 0x13: {
          const int row = m_in.Next(), col = m_in.Next();
          // An address outside the screen changes neither the home position nor the cursor.
          if (row >= 1 && row <= s.Rows() && col >= 1 && col <= s.Cols()) {
            s.HomeRow = row - 1;
            s.HomeCol = col - 1;
            s.SetCursor(col, row);
          }
          break;
        }
        case 0x14: s.ReportError("Move Cursor ?"); break;
        case 0x15: StructuredField(); break;
        case 0x1D: StartOfField(); break;
        // A byte that is no order is data; attribute bytes and zeros come this way too.
        default: WriteByte(order); break;
      }
    }
  }

  void StartOfHeader() {
    Screen& s = m_s;
    const int n = m_in.Next();
    if (n >= 1) {
      s.RightToLeftFields = (m_in.Next() & 0x80) != 0;
      // One of the n header bytes has been read, the rest are passed over. With n = 0 the
      // direction of the fields stays as it was.
      m_in.Skip(static_cast<std::size_t>(n - 1));
    }
    s.HomeCol = s.HomeRow = 0;
    if (!s.FieldList.empty()) s.ReplaceFieldList();
    s.RemoveSelectionFieldsAtCursor();
  }

  void EraseToAddress() {
    Screen& s = m_s;
    const int row = m_in.Next(), col = m_in.Next();
    const int length = m_in.Next();
    // Cells and start are fixed before the loop, because the writes in it move the cursor.
    const int cells = CellsTo(row, col);
    const int fromCol = s.CurCol, fromRow = s.CurRow;
    // The length counts its own byte: a length of 3 means two types follow.
    for (int i = 1; i < length; ++i) {
      const std::uint8_t type = m_in.Next();
      if (type == 0x01 || type == 0x02) continue;
      std::uint8_t fill = type;
      if (type == 0xFF) fill = 0;
      if (type == 0x00) s.ReportError("Display screen");
      if (type == 0x03) s.ReportError("Extended foreground color attributes");
      if (type == 0x05) s.ReportError("Extended ideographic attributes");
      // Each type fills the same area, so the cursor goes back to the start first.
      s.CurCol = fromCol;
      s.CurRow = fromRow;
      s.WriteText(std::string(static_cast<std::size_t>(cells), static_cast<char>(fill)));
    }
  }

  void StartOfField() {
    Screen& s = m_s;
    if (s.FieldAt(s.CurCol, s.CurRow)) return;
    std::uint16_t ffw = 0, fcw = 0;
    std::uint8_t attr = m_in.Next();
    // Bit 0x40 tells a format word from an attribute (0x20 to 0x3F), and bit 0x80 below does so
    // for a control word. The bytes 48 00 20 00 0A give FFW 0x4800, no FCW, attribute 0x20 and
    // length 10.
    if ((attr & 0x40) != 0) {
      ffw = static_cast<std::uint16_t>(attr << 8 | m_in.Next());
      attr = m_in.Next();
      if ((attr & 0x80) != 0) {
        fcw = static_cast<std::uint16_t>(attr << 8 | m_in.Next());
        attr = m_in.Next();
      }
    }
    const std::uint16_t length = m_in.Next16();
    // The attribute takes the cell at the cursor and moves it on, so the field starts one cell
    // later.
    s.WriteText(std::string_view(reinterpret_cast<const char*>(&attr), 1));
    TFieldC* field = nullptr;
    if (s.FieldAt(s.CurCol, s.CurRow)) {
      field = s.CurrentField;
      field->Attr = attr;
      field->FFW = ffw;
      field->FCW = fcw;
      // A field that already starts here is redefined in place and cannot grow past its old end:
      // on 10 cells, a length of 15 gives 10 and a length of 6 gives 6.
      field->Len = static_cast<std::uint16_t>(std::min<int>(length, field->EndOffset - field->StartOffset));
      field->Continued = fcw == 0x8601 || fcw == 0x8602 || fcw == 0x8603;
    } else {
      field = &s.NewField(s.CurRow, s.CurCol, attr, ffw, fcw, length);
      s.CurrentField = field;
    }
    ChainContinued(*field);
    // A normal attribute behind the field ends its look. A field that reaches the end of the
    // screen has no such cell.
    if (field->EndOffset < s.ScreenSize()) s.ScreenChars[static_cast<std::size_t>(field->EndOffset)] = 0x20;
  }

  void ChainContinued(TFieldC& field) {
    Screen& s = m_s;
    if (field.FCW == 0x8601) {
      s.LastContSegment = &field;
    } else if ((field.FCW == 0x8603 || field.FCW == 0x8602) && s.LastContSegment != nullptr &&
               s.LastContSegment != &field) {
      // SendAid follows these links from the first segment to join the texts. 0x8601 starts a
      // chain, 0x8603 continues it and 0x8602 closes it.
      s.LastContSegment->NextContField = &field;
      // The format word of the first segment passes down the chain, from one segment to the next.
      field.FFW = s.LastContSegment->FFW;
      s.LastContSegment = &field;
      if (field.FCW == 0x8602) {
        s.LastContSegment = nullptr;
        // A redefined field may still hold a link from before; the last segment must not lead on.
        field.NextContField = nullptr;
      }
    }
  }

  // Write to Display Structured Field (0x15).
  void StructuredField() {
    Screen& s = m_s;
    const std::size_t start = m_in.pos;
    const std::uint16_t length = m_in.Next16();
    // Two bytes of length, the class and the type make 4, the smallest field that can be read.
    if (length < 4) {
      m_in.pos = m_in.end;  // a length below its own header: the rest cannot be read
      return;
    }
    // The length counts from its own first byte: at 20 with length 9, this reader covers 22 to 28
    // and the stream goes on at 29.
    Reader sf(m_in.data, start + 2, std::min(start + length, m_in.end));
    sf.Next();  // class
    const std::uint8_t type = sf.Next();
    switch (type) {
      case 0x50: DefineSelectionField(sf); break;
      case 0x51: CreateWindow(sf); break;
      case 0x52: s.ReportError("UNRESTRICTED WINDOW CURSOR MOVEMENT"); break;
      case 0x53: s.ReportError("DEFINE SCROLL BAR FIELD"); break;
      case 0x54: s.ReportError("WRITE DATA"); break;
      case 0x55: break;
      case 0x58: s.RemoveSelectionFieldsAtCursor(); break;
      case 0x59: s.ReportError("REMOVE GUI WINDOW"); break;
      case 0x5B: s.ReportError("REMOVE GUI SCROLL BAR FIELD"); break;
      case 0x5F: s.ClearStrucFields(); break;
      case 0x60: s.ReportError("DRAW/ERASE GRID LINES"); break;
      case 0x61: s.ReportError("CLEAR GRID LINE BUFFER"); break;
      default: s.ReportError("unknown Structured Field"); break;
    }
    // Set from the length, however much the handler has read, so an unknown type does not upset
    // what follows.
    m_in.pos = std::min(start + length, m_in.end);
  }

  // The minor structures of a structured field: each gets a reader over its data.
  template <typename Handle>
  void MinorStructures(Reader& sf, Handle handle) {
    while (sf.More()) {
      const std::size_t start = sf.pos;
      const std::uint8_t length = sf.Next();
      // This also makes sure the loop moves forward; a length of 0 would repeat the same place for
      // ever.
      if (length < 2) return;  // below its own header: the rest of the field is skipped
      Reader minor(sf.data, start + 1, std::min(start + length, sf.end));
      const std::uint8_t type = minor.Next();
      handle(type, minor);
      // Goes to the next structure even if the handler left bytes unread.
      sf.pos = std::min<std::size_t>(start + length, sf.end);
    }
  }

  void DefineSelectionField(Reader& sf) {
    Screen& s = m_s;
    auto selection = std::make_unique<TSelectionField>();
    TSelectionField& sel = *selection;
    sf.Skip(3);
    sel.SelType = sf.Next();
    sf.Skip(5);
    sel.TextSize = sf.Next();
    sel.ChoiceRows = sf.Next();
    sel.Spare1 = sf.Next();
    sel.Spare2 = sf.Next();
    sf.Skip(3);
    MinorStructures(sf, [&](std::uint8_t type, Reader& minor) {
      switch (type) {
        case 0x01: break;
        case 0x10: {
          // One state and one line of Choices are added together, so the same index serves both.
          // ChoiceCode relies on this order.
          sel.States += (minor.Next() & 0x40) != 0 ? '1' : '0';
          minor.Skip(3);
          sel.Choices += base::EbcdicToAscii(minor.Rest()) + "\r\n";
          break;
        }
        case 0x02: s.ReportError("Choice Indicators of Selection Field not implemented"); break;
        case 0x03: s.ReportError("Scroll Bar indicators of Selection Field not implemented"); break;
        case 0x09: s.ReportError("Menu Bar Separator of Selection Field not implemented"); break;
        default: s.ReportError("unknown Minor Type of Selection Field"); break;
      }
    });
    static constexpr struct {
      std::uint8_t type;
      const char* text;
    } kNotImplemented[] = {
        {0x01, "Menu Bar not implemented"},
        {0x21, "Single choice selection list not implemented"},
        {0x22, "Multiple choice selection list not implemented"},
        {0x31, "Single choice selection field and a pull-down list not implemented"},
        {0x32, "Multiple choice selection field and a pull-down list not implemented"},
        {0x51, "Push buttons in a pull-down menu not implemented"},
    };
    if (sel.SelType != 0x11 && sel.SelType != 0x12 && sel.SelType != 0x41) {
      const char* text = "unknown Selection Field";
      for (const auto& n : kNotImplemented)
        if (n.type == sel.SelType) text = n.text;
      // An unknown type is reported and still entered in the list below.
      s.ReportError(text);
    }
    // The text size plus 4 is the width in cells that Paint uses for the frame.
    s.StrucList.push_back(std::make_unique<TStrucField>(&s, s.CurRow, s.CurCol, sel.TextSize + 4));
    s.StrucList.back()->SetSelection(std::move(selection));
  }

  void CreateWindow(Reader& sf) {
    Screen& s = m_s;
    auto window = std::make_unique<TSFWindow>();
    sf.Next();
    sf.Skip(2);
    window->Height = sf.Next();
    window->Width = sf.Next() + 2;
    const int col = s.CurCol, row = s.CurRow;
    // Cut at the right edge so that the blanks stay in their row. A host width of 30 and depth of
    // 8 clear 33 columns in 9 lines, if the screen has room.
    const int width = std::min(window->Width + 1, s.Cols() - col);
    for (int line = 0; line <= window->Height && row + line < s.Rows(); ++line) {
      s.CurCol = col;
      s.CurRow = row + line;
      s.WriteText(std::string(static_cast<std::size_t>(width), '\x40'));
    }
    // Back to the corner, since clearing moved the cursor and the position of the structure is
    // taken from it.
    s.CurCol = col;
    s.CurRow = row;
    MinorStructures(sf, [&](std::uint8_t type, Reader& minor) {
      if (type != 0x10) return;  // 0x01, the border, is read and not used
      minor.Skip(4);
      std::string title = base::EbcdicToAscii(minor.Rest());
      // The title is put in visual order just once, here, so the stored text is ready to show.
      if (s.HebrewVisual && ContainsHebrew(title)) title = HebrewToVisual(title);
      window->Title = title;
    });
    // The window's frame is drawn inside the area, so it sits one line and two columns in.
    s.StrucList.push_back(std::make_unique<TStrucField>(&s, row + 1, col + 2, 0));
    s.StrucList.back()->SetWindow(std::move(window));
  }

  void WriteStructuredField() {
    Screen& s = m_s;
    const std::uint16_t length = m_in.Next16();
    if (length < 2) {
      m_in.pos = m_in.end;
      return;
    }
    // The length includes its own two bytes, hence the 2 taken off. The reader is separate, so
    // m_in moves only in the line after the body is read.
    Reader wsf(m_in.data, m_in.pos, m_in.pos + length - 2);
    const std::string body = wsf.Rest();
    m_in.pos = std::min<std::size_t>(m_in.pos + length - 2, m_in.end);
    // The query is answered at once; the length 3 keeps its final zero in the comparison.
    if (body == std::string_view("\xD9\x70\x00", 3)) return s.QueryReply();
    if (body.size() >= 2 && body.compare(0, 2, "\xD9\x30") == 0) return;
    s.ReportError("Unknown WSF");
  }

  void WriteErrorCode() {
    Screen& s = m_s;
    std::string message;
    while (m_in.More() && m_in.Peek() != 0x04) {
      const std::uint8_t b = m_in.Next();
      if (b == 0x13) {
        const int row = m_in.Next(), col = m_in.Next();
        // The order sets the home position and does not move the cursor. Attribute bytes are left
        // out of the message below.
        if (row >= 1 && row <= s.Rows() && col >= 1 && col <= s.Cols()) {
          s.HomeRow = row - 1;
          s.HomeCol = col - 1;
        }
      } else if (!IsAttributeByte(b)) {
        message += static_cast<char>(base::EbcdicToAsciiByte(b));
      }
    }
    message = TrimBlanks(message);
    if (s.HebrewVisual && ContainsHebrew(message)) message = HebrewToVisual(message);
    if (s.AdvancedMode) {
      s.ReportError(message);
    } else {
      s.ErrorText = message;
    }
    s.WaitingForHost = false;
  }

  void Roll() {
    Screen& s = m_s;
    const std::uint8_t control = m_in.Next();
    const int top = m_in.Next(), bottom = m_in.Next();
    const int count = control & 0x7F;
    const int lines = bottom - top - count;
    // Bad limits, or a count that leaves no line to move, change nothing. This test also keeps the
    // copy inside ScreenChars.
    if (top < 0 || bottom >= s.Rows() || top > bottom || lines <= 0) return;
    const std::size_t cols = static_cast<std::size_t>(s.Cols());
    auto* chars = s.ScreenChars.data();
    // Bit 0x80 gives the direction: clear moves the lines up, set moves them down by count.
    const std::size_t from = static_cast<std::size_t>((control & 0x80) == 0 ? top + count : top) * cols;
    const std::size_t to = static_cast<std::size_t>((control & 0x80) == 0 ? top : top + count) * cols;
    // Source and target overlap, which memmove allows and memcpy does not. Rows that receive
    // nothing keep their old contents.
    std::memmove(chars + to, chars + from, static_cast<std::size_t>(lines) * cols);
  }

  Screen& m_s;
  Reader m_in;
  bool m_wroteScreen = false;
};

// Invited and KeyboardLocked are read at the end of Run, so for them to count, the opcode has to
// be handled before the data of its record.
void Screen::ProcessOpcode(std::uint8_t opcode) {
  switch (opcode) {
    case 0: ReportError("No Operation"); break;
    case 1: Invited = true; break;
    case 2: KeyboardLocked = true; Invited = false; break;
    case 3: Invited = true; KeyboardLocked = false; break;
    case 7:
    case 9: ReportError("Reserved"); break;
    case 10:
      LockKeyboard();
      Invited = false;
      // The answer to opcode 10 carries no data, so what an earlier reply left is cleared.
      InboundData.clear();
      RecordFlags = 0;
      ReplyOpcode = 10;
      SendInbound();
      break;
    case 11: MessageLight = true; break;
    case 12: MessageLight = false; break;
    default: break;
  }
}

void Screen::ProcessDataStream(std::string_view data) { Interpreter(*this, data).Run(); }

void Screen::SaveScreen() {
  // Field texts go to their cells first, so that the saved characters include them.
  FieldsOntoScreen();
  TSaveScreen saved;
  saved.Cols = m_cols;
  saved.Rows = m_rows;
  saved.CurCol = CurCol;
  saved.CurRow = CurRow;
  saved.Chars = ScreenChars;
  saved.Attrs = ScreenAttrs;
  for (const auto& sf : StrucList) saved.StrucFields.push_back(sf->CopySF());
  for (const auto& f : FieldList) saved.Fields.push_back(f->CopyF());
  // A free slot, else the oldest: the one-byte token names the slot.
  int slot = -1;
  for (int i = 0; i < kSavedScreenSlots && slot < 0; ++i)
    if (!SavedScreens[static_cast<std::size_t>(i)]) slot = i;
  if (slot < 0) slot = m_nextSlot++ % kSavedScreenSlots;
  SavedScreens[static_cast<std::size_t>(slot)] = std::move(saved);
  const char n = static_cast<char>(slot);
  // The token is itself a restore command, escape and 0x12, with the slot as its two parameters.
  // When the host sends it back, Command finds the slot again.
  InboundData = std::string{'\x04', '\x12', n, n};
  ReplyOpcode = 4;
  RecordFlags = 0;
  SendInbound();
}

void Screen::RestoreScreen(int slot) {
  if (slot < 0 || slot >= kSavedScreenSlots || !SavedScreens[static_cast<std::size_t>(slot)]) return;
  TSaveScreen saved = std::move(*SavedScreens[static_cast<std::size_t>(slot)]);
  // A saved screen serves one restore; asking again for the emptied slot does nothing.
  SavedScreens[static_cast<std::size_t>(slot)].reset();
  if (saved.Cols != m_cols || saved.Rows != m_rows) {
    m_cols = saved.Cols;
    m_rows = saved.Rows;
    // The buffers get the saved size before the saved contents and cursor are put in.
    Reallocate();
  }
  CurCol = saved.CurCol;
  CurRow = saved.CurRow;
  ScreenChars = std::move(saved.Chars);
  ScreenAttrs = std::move(saved.Attrs);
  StrucList = std::move(saved.StrucFields);
  // The present fields are dealt with before the saved ones take over the list.
  ReplaceFieldList();
  FieldList = std::move(saved.Fields);
  EndLabel();
  OldLabelList = std::move(LabelList);
  // A vector that was moved from has no promised contents, so it is emptied explicitly.
  LabelList.clear();
  ScreenChanged();
  WaitingForHost = false;
}

void Screen::ReadScreen() {
  FieldsOntoScreen();
  // The last row is left out: 25 rows of 80 columns give 24 * 80 = 1920 bytes.
  const std::size_t n = static_cast<std::size_t>((m_rows - 1) * m_cols);
  InboundData.assign(reinterpret_cast<const char*>(ScreenChars.data()), n);
  ReplyOpcode = 0;
  RecordFlags = 0;
  SendInbound();
}

void Screen::QueryReply() {
  // AdvancedMode chooses which abilities the host is told about; the table is sent unchanged.
  InboundData = AdvancedMode ? kQueryReplyAdvanced : kQueryReplyBasic;
  ReplyOpcode = 3;
  RecordFlags = 0;
  SendInbound();
}

}  // namespace kv::tn5250
