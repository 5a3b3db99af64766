// Send Key on a 5250 screen (SendKeys.h).
#include "host/hllapi/SendKeys.h"

#include <algorithm>
#include <vector>

namespace kv::hllapi {
namespace {

using tn5250::TFieldC;

// Plays a key text on the display from left to right. Keys meant for the host are pressed here as
// virtual keys and characters go through Type, so the display decides what to do with them under a
// locked keyboard; cursor moves and edits work directly on the screen and need it open. Positions
// are offsets from 0, row times columns plus column, whereas SetCursor counts from 1. An edit must
// change the screen cells and the field's Text together.
void Press(TDSP5250& d, std::uint16_t key, bool shift) {
  d.KeyDown(key, shift ? vcl::TShiftState{vcl::ssShift} : vcl::TShiftState{});
}

// Wraps at both ends and leaves out the last row. With 25 rows of 80 the size is 1920: offset -1
// becomes 1919, which is column 80 of row 24, and 1920 becomes 0. The second addition and
// remainder bring negative offsets into range.
void CursorTo(TDSP5250& d, int offset) {
  const int size = d.Cols() * (d.Rows() - 1);
  if (size <= 0) return;
  offset = ((offset % size) + size) % size;
  d.SetCursor(offset % d.Cols() + 1, offset / d.Cols() + 1);
}

int CursorOffset(const TDSP5250& d) { return d.CurRow * d.Cols() + d.CurCol; }

// The input fields in screen order.
std::vector<TFieldC*> InputFields(TDSP5250& d) {
  // Plain pointers into FieldList, which keeps ownership; they must not outlive a change of that
  // list.
  std::vector<TFieldC*> fields;
  for (const auto& f : d.FieldList)
    if (!f->Bypass()) fields.push_back(f.get());
  std::sort(fields.begin(), fields.end(), [](TFieldC* a, TFieldC* b) { return a->StartOffset < b->StartOffset; });
  return fields;
}

// With fields at 10, 50 and 90, the cursor at 55 goes to 50, at 50 to 10, and at 10 round to 90,
// the preset target.
void BackTab(TDSP5250& d) {
  const std::vector<TFieldC*> fields = InputFields(d);
  if (fields.empty()) return;
  const int at = CursorOffset(d);
  TFieldC* target = fields.back();
  for (TFieldC* f : fields)
    if (f->StartOffset < at) target = f;
  // Inside a field but not at its start: that field's start.
  CursorTo(d, target->StartOffset);
}

// Goes to the first input field that starts on a lower row, or to the screen's first input field
// if there is none.
void NewLine(TDSP5250& d) {
  const int row = d.CurRow;
  for (TFieldC* f : InputFields(d))
    if (f->StartOffset / d.Cols() > row) return CursorTo(d, f->StartOffset);
  const std::vector<TFieldC*> fields = InputFields(d);
  if (!fields.empty()) CursorTo(d, fields.front()->StartOffset);
}

void Home(TDSP5250& d) {
  // Both values zero count as no home position set; the first input field serves instead, or the
  // top left corner.
  if (d.HomeCol != 0 || d.HomeRow != 0) return d.SetCursor(d.HomeCol + 1, d.HomeRow + 1);
  const std::vector<TFieldC*> fields = InputFields(d);
  CursorTo(d, fields.empty() ? 0 : fields.front()->StartOffset);
}

// The cells of the field from the cursor on, moved by one to the left (Delete) or the right
// (a character inserted); the field's text follows its cells.
void ShiftField(TDSP5250& d, TFieldC& f, bool right) {
  // The cursor must be inside f, which the callers establish with InputFieldAt. The end is
  // exclusive and cut to the screen.
  const int at = CursorOffset(d), end = std::min(f.EndOffset, d.ScreenSize());
  auto cell = [&](int k) -> std::uint8_t& { return d.ScreenChars[static_cast<std::size_t>(k)]; };
  if (right) {
    // Runs from the end so that no cell is overwritten before it is copied. "ABC" with the cursor
    // on B becomes "ABB": the last character drops out, and the typed one then replaces the first
    // B.
    for (int k = end - 1; k > at; --k) cell(k) = cell(k - 1);
  } else {
    for (int k = at; k + 1 < end; ++k) cell(k) = cell(k + 1);
    // The freed last cell gets an EBCDIC blank.
    if (end - 1 >= at) cell(end - 1) = 0x40;
  }
  f.Text.assign(reinterpret_cast<const char*>(d.ScreenChars.data()) + f.StartOffset, static_cast<std::size_t>(end - f.StartOffset));
  f.Modified = true;
  d.Invalidate();
}

void FieldExit(TDSP5250& d, bool minus) {
  if (!d.InputFieldAt(d.CurCol, d.CurRow)) return d.NextInputField();
  // Kept now, because EndOfField moves on to the next field while the sign below belongs to this
  // one.
  TFieldC* f = d.CurrentField;
  f->EndOfField();  // blanks to the field's end, then the next input field
  if (minus && tn5250::EditFlagsOfFfw(f->FFW).signedNumeric && f->EndOffset - 1 < d.ScreenSize()) {
    // An EBCDIC minus in the last cell, written after EndOfField, whose blanks would erase it. In
    // fields that are not signed numeric, Field- acts as Field Exit.
    d.ScreenChars[static_cast<std::size_t>(f->EndOffset - 1)] = 0x60;
    if (!f->Text.empty()) f->Text.back() = '\x60';
  }
}

// Goes behind the last character that is neither null nor blank: to the start of an empty field,
// to the last cell of a full one.
void End(TDSP5250& d) {
  if (!d.InputFieldAt(d.CurCol, d.CurRow)) return;
  TFieldC* f = d.CurrentField;
  int last = f->StartOffset;
  for (int k = f->StartOffset; k < f->EndOffset && k < d.ScreenSize(); ++k) {
    const std::uint8_t b = d.ScreenChars[static_cast<std::size_t>(k)];
    if (b != 0 && b != 0x40) last = k + 1;
  }
  CursorTo(d, std::min(last, f->EndOffset - 1));
}

void Type(TDSP5250& d, bool insertMode, char ch) {
  // Tested before the shift, or insert mode would move the field's cells for a character not yet
  // typed.
  if (d.KeyboardLocked) {
    char c = ch;
    d.KeyPress(c);
    return;
  }
  if (insertMode && d.InputFieldAt(d.CurCol, d.CurRow)) ShiftField(d, *d.CurrentField, true);
  char c = ch;
  d.KeyPress(c);
}

}  // namespace

int SendKeys(TDSP5250& d, bool& insertMode, std::string_view keys) {
  int rc = 0;
  // Keys that only move or edit need an open keyboard; the attention keys the display queues.
  auto open = [&] {
    if (!d.KeyboardLocked) return true;
    // The code stays 5 even if a later "@R" opens the keyboard, and the rest of the text is still
    // played.
    rc = 5;
    return false;
  };
  std::size_t i = 0;
  while (i < keys.size()) {
    const char c = keys[i];
    if (c != '@') {
      Type(d, insertMode, c);
      ++i;
      continue;
    }
    if (i + 1 >= keys.size()) break;
    const char m = keys[i + 1];
    i += 2;
    if (m == 'A') {  // "@A@x"
      // Without a following "@x" just the "@A" is skipped; in "@A7" the 7 is typed.
      if (i + 1 >= keys.size() || keys[i] != '@') continue;
      const char x = keys[i + 1];
      i += 2;
      switch (x) {
        case 'E': if (open()) FieldExit(d, false); break;
        case '+': if (open()) FieldExit(d, false); break;
        case '-': if (open()) FieldExit(d, true); break;
        case 'H': Press(d, tn5250::kVkEscape, true); break;
        case 'Q': Press(d, tn5250::kVkEscape, false); break;
        default: break;
      }
      continue;
    }
    if (m >= '1' && m <= '9') {
      Press(d, static_cast<std::uint16_t>(tn5250::kVkF1 + (m - '1')), false);
      continue;
    }
    if (m >= 'a' && m <= 'c') {
      Press(d, static_cast<std::uint16_t>(tn5250::kVkF10 + (m - 'a')), false);
      continue;
    }
    if (m >= 'd' && m <= 'o') {
      Press(d, static_cast<std::uint16_t>(tn5250::kVkF1 + (m - 'd')), true);
      continue;
    }
    switch (m) {
      case '@': Type(d, insertMode, '@'); break;
      case 'E': Press(d, tn5250::kVkReturn, false); break;
      case 'u': Press(d, tn5250::kVkPrior, false); break;
      case 'v': Press(d, tn5250::kVkNext, false); break;
      case 'H':
        // Sent directly and not as a key press, so the lock is tested here.
        if (!d.KeyboardLocked) d.SendAid(0xF3);
        else rc = 5;
        break;
      case 'R':
        // Reset does not open a keyboard that is locked because the host has yet to answer, but it
        // ends insert mode in either case.
        if (d.KeyboardLocked && !d.WaitingForHost) d.UnlockKeyboard();
        insertMode = false;
        break;
      case 'T': if (open()) d.NextInputField(); break;
      case 'B': if (open()) BackTab(d); break;
      case 'N': if (open()) NewLine(d); break;
      case '<': if (open()) d.Backspace(); break;
      case '0': if (open()) Home(d); break;
      case 'q': if (open()) End(d); break;
      case 'L': if (open()) CursorTo(d, CursorOffset(d) - 1); break;
      case 'Z': if (open()) CursorTo(d, CursorOffset(d) + 1); break;
      // Column 6 of the top row is offset 5; minus 80 it wraps to 1845, column 6 of row 24.
      case 'U': if (open()) CursorTo(d, CursorOffset(d) - d.Cols()); break;
      case 'V': if (open()) CursorTo(d, CursorOffset(d) + d.Cols()); break;
      case 'I': insertMode = !insertMode; break;
      case 'D':
        if (open() && d.InputFieldAt(d.CurCol, d.CurRow)) ShiftField(d, *d.CurrentField, false);
        break;
      default: break;  // unknown: skipped
    }
  }
  return rc;
}

}  // namespace kv::hllapi
