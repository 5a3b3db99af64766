// The screen model: size, cells, cursor, fields, keys and type-ahead (Screen.h). The
// records are interpreted in Interpreter.cpp.
#include "host/tn5250/Screen.h"

#include <algorithm>

#include "base/Ebcdic.h"

namespace kv::tn5250 {

// The screen keeps its cells in two flat buffers indexed by row * columns + column, and cursor
// writes, field and label lists and key handling work on these. Changes are announced through
// virtual hooks; while an update is open the cell and cursor hooks stay silent, and EndUpdate
// announces everything once. Keys go through PressKey first and then TypeChar; replies lock the
// keyboard and leave through OnPutGet, and UnlockKeyboard replays queued type-ahead. Allocation
// here calls SizeChanged from the constructor, so a derived override does not run for it.
Screen::Screen() { Reallocate(); }

Screen::~Screen() = default;

void Screen::Reallocate() {
  ScreenChars.assign(static_cast<std::size_t>(ScreenSize()), 0);
  ScreenAttrs.assign(static_cast<std::size_t>(ScreenSize()), 0);
  // Shrinking may leave the cursor or home position outside: going from 132 to 80 columns turns
  // CurCol 100 into 79. The clamps come before SizeChanged, so its override sees valid positions.
  CurCol = std::min(CurCol, m_cols - 1);
  CurRow = std::min(CurRow, m_rows - 1);
  HomeCol = std::min(HomeCol, m_cols - 1);
  HomeRow = std::min(HomeRow, m_rows - 1);
  SizeChanged();
}

// A width outside 1 to 255 is ignored and keeps the old buffers. An accepted one empties the
// screen even if it equals the current width; FieldList stays as it is.
void Screen::SetCols(int v) {
  if (v <= 0 || v > 255) return;
  m_cols = v;
  Reallocate();
}

void Screen::SetRows(int v) {
  if (v <= 0 || v > 255) return;
  m_rows = v;
  Reallocate();
}

void Screen::SetCursor(int column, int line) {
  if (column < 1 || column > m_cols || line < 1 || line > m_rows) return;
  CurCol = column - 1;
  CurRow = line - 1;
  // Inside an update the move stays silent, because EndUpdate reports the final position.
  if (m_updateCount == 0) CursorChanged();
}

void Screen::MoveCursorWrapped(int column, int line) {
  if (column > m_cols) {
    column = 1;
    ++line;
  } else if (column <= 0) {
    column = m_cols;
    --line;
  }
  if (line > m_rows) line = 1;
  if (line <= 0) line = m_rows;
  SetCursor(column, line);
}

std::string Screen::LineText(int row) const {
  std::string text;
  if (row < 0 || row >= m_rows) return text;
  for (int col = 0; col < m_cols; ++col) text += DisplayChar(CharAt(col, row));
  return text;
}

void Screen::PutCell(int col, int row, std::uint8_t b) {
  const int offset = Offset(col, row);
  // An unchanged byte ends the call here, so it causes no repaint and leaves CurrentAttr alone.
  if (offset < 0 || offset >= ScreenSize() || ScreenChars[offset] == b) return;
  ScreenChars[offset] = b;
  const bool attribute = IsAttributeByte(b);
  if (attribute) {
    CurrentAttr = b;
    // An attribute colours the cells after it up to the next attribute byte, across line ends.
    // Writing 0x22 at offset 10 with another attribute at 30 sets ScreenAttrs 11 to 29.
    for (int o = offset + 1; o < ScreenSize(); ++o) {
      const std::uint8_t c = ScreenChars[o];
      if (IsAttributeByte(c)) break;
      ScreenAttrs[o] = b;
    }
  }
  if (m_updateCount == 0) {
    // An attribute's run may span several rows, so one cell's notification would not cover it.
    if (attribute) {
      ScreenChanged();
    } else {
      CellChanged(col, row);
    }
  }
}

void Screen::WriteText(std::string_view bytes) {
  for (char c : bytes) {
    PutCell(CurCol, CurRow, static_cast<std::uint8_t>(c));
    // The cursor advances even where PutCell skipped an equal byte. After the last cell it
    // continues at the top left.
    if (++CurCol >= m_cols) {
      CurCol = 0;
      if (++CurRow >= m_rows) CurRow = 0;
    }
  }
  if (m_updateCount == 0 && !bytes.empty()) CursorChanged();
}

// Fields.

bool Screen::InputFieldAt(int col, int row) {
  // The lookup also selects: CurrentField becomes the first matching field, or null on a miss, so
  // callers may use it only after true. Bypass fields are passed over here but not in FieldAt.
  CurrentField = nullptr;
  for (auto& f : FieldList) {
    if (!f->Bypass() && f->Own(col, row)) {
      CurrentField = f.get();
      return true;
    }
  }
  return false;
}

bool Screen::FieldAt(int col, int row) {
  CurrentField = nullptr;
  for (auto& f : FieldList) {
    if (f->Own(col, row)) {
      CurrentField = f.get();
      return true;
    }
  }
  return false;
}

// Matches the start cell alone and leaves CurrentField untouched, unlike the two lookups above.
TFieldC* Screen::FieldStartingAt(int col, int row) const {
  for (const auto& f : FieldList)
    if (f->Col == col && f->Row == row) return f.get();
  return nullptr;
}

TFieldC* Screen::FieldOfEdit(const FieldEditor* edit) const {
  for (const auto& f : FieldList)
    if (f->FEdit == edit) return f.get();
  return nullptr;
}

TFieldC* Screen::NextField(TFieldC* field, bool backwards) const {
  if (field == nullptr) return nullptr;
  // Forwards reads a line towards its end, backwards towards its start; right to left
  // mirrors the direction within a line.
  const bool rightward = backwards == RightToLeftFields;
  auto scanLine = [&](int row, int from) -> TFieldC* {
    for (int col = from; col >= 0 && col < m_cols; col += rightward ? 1 : -1)
      if (TFieldC* f = FieldStartingAt(col, row)) return f;
    return nullptr;
  };
  const int lineStart = rightward ? 0 : m_cols - 1;
  // The search starts one cell beyond the field's own start, otherwise it would find itself at
  // once.
  if (TFieldC* f = scanLine(field->Row, field->Col + (rightward ? 1 : -1))) return f;
  for (int row = field->Row + (backwards ? -1 : 1); row >= 0 && row < m_rows; row += backwards ? -1 : 1)
    if (TFieldC* f = scanLine(row, lineStart)) return f;
  // Nothing lay ahead, so the search wraps to the first row, or the last when going backwards.
  // This pass covers the whole screen and can come back to the field itself.
  for (int i = 0; i < m_rows; ++i)
    if (TFieldC* f = scanLine(backwards ? m_rows - 1 - i : i, lineStart)) return f;
  return field;
}

TFieldC& Screen::NewField(int row, int col, std::uint8_t attr, std::uint16_t ffw, std::uint16_t fcw,
                          std::uint16_t len) {
  // A field never reaches beyond the screen.
  const int start = Offset(col, row);
  // On a 2000-cell screen a field starting at offset 1990 with length 50 is cut to 10; a start
  // past the end gives 0.
  len = static_cast<std::uint16_t>(std::clamp(static_cast<int>(len), 0, std::max(0, ScreenSize() - start)));
  FieldList.push_back(std::make_unique<TFieldC>(this, row, col, attr, ffw, fcw, len));
  SetCursor(col + 1, row + 1);
  return *FieldList.back();
}

void Screen::NextInputField() {
  if (FieldList.empty()) return;
  if (InputFieldAt(CurCol, CurRow)) CurrentField->GotoEnd();
  // Read only after GotoEnd, so the scan begins wherever that left the cursor.
  const int startRow = CurRow;
  for (int col = CurCol; col < m_cols; ++col) {
    if (InputFieldAt(col, startRow)) return SetCursor(col + 1, startRow + 1);
  }
  for (int row = (startRow + 1) % m_rows; row != startRow; row = (row + 1) % m_rows) {
    for (int col = 0; col < m_cols; ++col)
      if (InputFieldAt(col, row)) return SetCursor(col + 1, row + 1);
  }
}

void Screen::StartLabel(std::uint8_t attr, int col, int row) {
  EndLabel();
  LabelList.push_back(std::make_unique<TLabelC>(this, row, col, attr));
  CurrentLabel = LabelList.back().get();
}

void Screen::EndLabel() {
  if (CurrentLabel == nullptr) return;
  TLabelC* label = CurrentLabel;
  // Cleared before the label can be erased below, so no dangling pointer remains.
  CurrentLabel = nullptr;
  // Trimming must precede the 0xFF replacement: C1 FF 40 40 becomes C1 FF, then C1 40. A trailing
  // 0xFF thus survives as a blank, where a plain 0x40 is dropped.
  if (label->Attr == 0x20) {
    const std::size_t end = label->Text.find_last_not_of('\x40');
    label->Text.erase(end == std::string::npos ? 0 : end + 1);
  }
  if (label->Text.empty()) {
    std::erase_if(LabelList, [label](const auto& l) { return l.get() == label; });
    return;
  }
  std::replace(label->Text.begin(), label->Text.end(), '\xFF', '\x40');
}

// Lists.

void Screen::ReplaceFieldList() {
  // Both pointers refer into the list being moved away and must not outlive the switch. The former
  // OldFieldList is destroyed by the move.
  CurrentField = nullptr;
  LastContSegment = nullptr;
  OldFieldList = std::move(FieldList);
  FieldList.clear();
}

void Screen::FreeFieldLists() {
  CurrentField = nullptr;
  LastContSegment = nullptr;
  FieldList.clear();
  OldFieldList.clear();
}

void Screen::ClearStrucFields() { StrucList.clear(); }

void Screen::ClearUnit() {
  ScreenArrived = true;
  ScreenCleared = true;
  HomeCol = HomeRow = 0;
  // An open label is finished while it is still in LabelList, before the list moves to
  // OldLabelList.
  EndLabel();
  RightToLeftFields = false;
  ReplaceFieldList();
  OldLabelList = std::move(LabelList);
  LabelList.clear();
  StrucList.clear();
  std::fill(ScreenChars.begin(), ScreenChars.end(), 0);
  std::fill(ScreenAttrs.begin(), ScreenAttrs.end(), 0);
  CurrentAttr = 0;
  if (m_updateCount == 0) ScreenChanged();
  SetCursor(1, 1);
}

void Screen::RemoveSelectionFieldsAtCursor() {
  std::erase_if(StrucList, [this](const auto& s) { return s->Selection() != nullptr && s->Row == CurRow && s->Col == CurCol; });
}

void Screen::RefreshFieldTexts() {
  for (auto& f : FieldList) {
    f->Modified = false;
    // Both ends are clamped because SetCols and SetRows keep the fields, so one may reach past a
    // screen that has since shrunk.
    const int start = std::min(f->StartOffset, ScreenSize());
    const int end = std::min(start + f->Len, ScreenSize());
    f->Text.assign(reinterpret_cast<const char*>(ScreenChars.data()) + start, static_cast<std::size_t>(end - start));
  }
}

// Every field's screen area holds its Text (zeros where the text is shorter).
void Screen::FieldsOntoScreen() {
  // Writes the buffer directly, bypassing PutCell: no attributes are recomputed and no hook fires,
  // so the caller has to see to the repaint.
  for (auto& f : FieldList) {
    for (int i = 0; i < f->Len; ++i) {
      const int offset = f->StartOffset + i;
      if (offset < 0 || offset >= ScreenSize()) break;
      ScreenChars[offset] = static_cast<std::size_t>(i) < f->Text.size() ? static_cast<std::uint8_t>(f->Text[i]) : 0;
    }
  }
}

void Screen::EndUpdate(bool wroteScreen) {
  if (m_updateCount > 0) --m_updateCount;
  // Only the outermost end repaints; OnEndUpdate below depends on wroteScreen alone and also fires
  // for nested ends.
  if (m_updateCount == 0) {
    ScreenChanged();
    CursorChanged();
  }
  if (wroteScreen && OnEndUpdate) OnEndUpdate();
}

std::vector<std::string> Screen::TakeErrors() {
  std::vector<std::string> errors;
  errors.swap(m_errors);
  return errors;
}

// Keyboard.

bool Screen::IsAttentionKey(std::uint16_t key) {
  return key == kVkReturn || key == kVkPrior || key == kVkNext || (key >= kVkF1 && key <= kVkF12);
}

void Screen::LockKeyboard() {
  KeyboardLocked = true;
  KeyboardLockChanged();
}

void Screen::UnlockKeyboard() {
  // The keys replay on an open keyboard; an attention key among them locks it again.
  KeyboardLocked = false;
  KeyboardLockChanged();
  // While set, nothing can be appended to the queue that is being read.
  ReplayingTypeAhead = true;
  ReplayTypeAhead();
  ReplayingTypeAhead = false;
}

void Screen::ReplayTypeAhead() {
  bool attention = false;
  // Stops after an attention key and keeps the rest. With A, Return, B queued the index halts at 2
  // of 3, and B waits for the next unlock.
  while (TypeAheadIndex < TypeAheadCount && !attention && !WaitingForHost) {
    const TypeAheadKey k = TypeAhead[static_cast<std::size_t>(TypeAheadIndex++)];
    attention = IsAttentionKey(k.key);
    const bool own = PressKey(k.key, k.shifted);
    if (!own && k.ch != 0) TypeChar(k.ch);
  }
  if (TypeAheadIndex >= TypeAheadCount) TypeAheadIndex = TypeAheadCount = 0;
}

bool Screen::QueueTypeAhead(std::uint16_t key, bool shifted) {
  if (ReplayingTypeAhead || TypeAheadCount >= kTypeAheadSize) return false;
  TypeAhead[static_cast<std::size_t>(TypeAheadCount++)] = TypeAheadKey{key, shifted, 0};
  return true;
}

void Screen::QueueTypeAheadChar(char ch) {
  if (ReplayingTypeAhead || TypeAheadCount == 0) return;
  TypeAheadKey& last = TypeAhead[static_cast<std::size_t>(TypeAheadCount - 1)];
  // The character joins the key queued just before it. Attention keys take none, and a second
  // character for the same key is dropped.
  if (last.ch == 0 && !IsAttentionKey(last.key)) last.ch = ch;
}

void Screen::SetTypeAheadCount(int n) { TypeAheadCount = std::clamp(n, 0, kTypeAheadSize); }

bool Screen::PressKey(std::uint16_t key, bool shifted) {
  // True means consumed, so no character follows a key pressed on a locked keyboard. Escape still
  // passes.
  if (KeyboardLocked && key != kVkEscape) return true;
  shifted = shifted || ShiftFlag;
  switch (key) {
    case kVkReturn: SendAid(0xF1); return true;
    case kVkPause: SendAid(0xF6); return true;
    case kVkPrior: SendAid(0xF4); return true;
    case kVkNext: SendAid(0xF5); return true;
    case kVkEscape:
      if (shifted) {
        SystemRequest();
      } else {
        Attention();
      }
      // SendInbound has just locked the keyboard; Escape reopens it at once, also after a
      // cancelled request.
      UnlockKeyboard();
      return true;
    default: break;
  }
  if (key >= kVkF1 && key <= kVkF12) {
    // F5 gives n = 4, hence 0x35 plain and 0xB5 shifted.
    const int n = key - kVkF1;
    if (shifted) {
      SendAid(static_cast<std::uint8_t>(0xB1 + n));
    } else if (n == 0 && AltFlag) {
      SendAid(0xF3);
    } else {
      SendAid(static_cast<std::uint8_t>(0x31 + n));
    }
    return true;
  }
  return false;
}

void Screen::TypeChar(char ch) {
  if (KeyboardLocked) return;
  if (ch == '\b') return Backspace();
  if (ch == '\t' || ch == '\r' || ch == '\n' || ch == '\x1B') return;
  if (InputFieldAt(CurCol, CurRow)) CurrentField->PutKey(ch);
}

void Screen::Backspace() {
  // The cursor steps back before the blank is written, so the erased cell is the one before it,
  // possibly on the previous line.
  MoveCursorWrapped(CursorColumn() - 1, CursorLine());
  if (InputFieldAt(CurCol, CurRow)) {
    CurrentField->PutChar(0x40);
    MoveCursorWrapped(CursorColumn() - 1, CursorLine());
  }
}

void Screen::Attention() {
  RecordFlags = 0x0040;
  // Session::PutGet sends RecordFlags only when the opcode is not 3, so a leftover 3 would hide
  // the flag set here.
  ReplyOpcode = 0;
  InboundData.clear();
  SendInbound();
}

void Screen::SystemRequest() {
  InboundData.clear();
  std::optional<std::string> request = AskSystemRequest();
  // A cancelled dialog sends nothing and leaves the flags and opcode as they were.
  if (!request) return;
  RecordFlags = 0x0004;
  ReplyOpcode = 0;
  InboundData = base::AsciiToEbcdic(request->substr(0, 50));
  SendInbound();
}

void Screen::SendInbound() {
  if (!OnPutGet) return;
  // Locked before the handler runs, so an unlock made during the call is not undone afterwards.
  // Without a handler the keyboard stays open.
  LockKeyboard();
  OnPutGet();
}

}  // namespace kv::tn5250
