// The 5250 screen of one connection without a widget: the screen image (one EBCDIC byte and
// one attribute per cell), the format table, the GUI constructs, the cursor, the keyboard
// lock and type-ahead, and the interpreter of the host's records with the replies it builds
// (Interpreter.cpp). The display control TDSP5250 paints it and feeds it keys; tests drive it
// headless. Host bytes are outside input: no read or write leaves the data or the screen.
//
// Cells: 0x00 empty, 0x20..0x3F attribute bytes, anything else a character (0x40 the host's
// blank). Per record: RecordFlags set by the caller -> ProcessOpcode -> ProcessDataStream
// (update begun, commands, field texts refreshed, update ended, keyboard unlocked when
// invited or not locked). Replies go out through OnPutGet and lock the keyboard.
// Errors met during a record are collected and shown once after it (TakeErrors).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/tn5250/Fields.h"

namespace kv::tn5250 {

// Windows virtual keys the display acts on.
inline constexpr std::uint16_t kVkBack = 0x08, kVkTab = 0x09, kVkReturn = 0x0D, kVkPause = 0x13, kVkEscape = 0x1B,
                               kVkPrior = 0x21, kVkNext = 0x22, kVkF1 = 0x70, kVkF10 = 0x79, kVkF12 = 0x7B;
inline constexpr int kTypeAheadSize = 1024;
inline constexpr int kSavedScreenSlots = 256;

struct TypeAheadKey {
  std::uint16_t key = 0;
  bool shifted = false;
  char ch = 0;  // the character the key produced, 0 for none
};

// The record reply sequences of the query (advanced and basic mode).
extern const std::string_view kQueryReplyAdvanced;
extern const std::string_view kQueryReplyBasic;

class Screen {
public:
  Screen();
  virtual ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Size. Writing either reallocates both buffers empty (the content is lost).
  int Cols() const { return m_cols; }
  int Rows() const { return m_rows; }
  void SetCols(int v);
  void SetRows(int v);
  int ScreenSize() const { return m_cols * m_rows; }

  // Cursor, 1-based outside; SetCursor ignores positions outside the screen.
  int CursorColumn() const { return CurCol + 1; }
  int CursorLine() const { return CurRow + 1; }
  void SetCursor(int column, int line);
  void MoveCursorWrapped(int column, int line);

  std::uint8_t CharAt(int col, int row) const { return ScreenChars[Offset(col, row)]; }
  std::uint8_t AttrAt(int col, int row) const { return ScreenAttrs[Offset(col, row)]; }
  // A line of the screen as ASCII through the host table: attributes and empty cells blank.
  std::string LineText(int row) const;

  // Fields.
  bool InputFieldAt(int col, int row);
  bool FieldAt(int col, int row);
  TFieldC* FieldStartingAt(int col, int row) const;
  TFieldC* FieldOfEdit(const FieldEditor* edit) const;
  // The nearest field start after (or before) the field's in reading order, mirrored with
  // RightToLeftFields; the field itself when there is none.
  TFieldC* NextField(TFieldC* field, bool backwards) const;
  void NextInputField();
  TFieldC& NewField(int row, int col, std::uint8_t attr, std::uint16_t ffw, std::uint16_t fcw, std::uint16_t len);
  void StartLabel(std::uint8_t attr, int col, int row);
  void EndLabel();

  // Writing cells at the cursor (advancing it), and one cell.
  void WriteText(std::string_view bytes);
  void PutCell(int col, int row, std::uint8_t b);

  // Records.
  void ProcessOpcode(std::uint8_t opcode);
  void ProcessDataStream(std::string_view data);
  void SendAid(std::uint8_t aid);
  void SendInbound();
  // The texts of the not implemented or faulty codes since the last call.
  std::vector<std::string> TakeErrors();

  // Keys: the key handling of the display; false when the key is not one of its own (a
  // character then follows through TypeChar).
  bool PressKey(std::uint16_t key, bool shifted);
  void TypeChar(char ch);
  // While the keyboard is locked the window queues keys here (at most kTypeAheadSize).
  bool QueueTypeAhead(std::uint16_t key, bool shifted);
  void QueueTypeAheadChar(char ch);
  void SetTypeAheadCount(int n);
  void LockKeyboard();
  void UnlockKeyboard();
  void Attention();
  void SystemRequest();
  void Backspace();
  static bool IsAttentionKey(std::uint16_t key);

  // State read and set by the window and the GUI layer.
  std::vector<std::uint8_t> ScreenChars, ScreenAttrs;
  int CurCol = 0, CurRow = 0, HomeCol = 0, HomeRow = 0;
  std::uint8_t CurrentAttr = 0x20;
  std::string InboundData;
  std::uint8_t ReplyOpcode = 0;
  std::uint16_t RecordFlags = 0;
  bool FormatCleared = false, ScreenCleared = false;
  // The host has cleared or written the screen once: until then there is nothing to show.
  bool ScreenArrived = false;
  std::string ErrorText;
  std::array<TypeAheadKey, kTypeAheadSize> TypeAhead{};
  int TypeAheadCount = 0, TypeAheadIndex = 0;
  bool KeyboardLocked = true;
  bool AdvancedMode = false, WaitingForHost = false, Invited = false, MessageLight = false;
  bool RightToLeftFields = false, HebrewVisual = false, ShiftFlag = false, AltFlag = false, GUIEdits = false;
  bool ReplayingTypeAhead = false;
  tn5250::FieldList FieldList, OldFieldList;
  tn5250::LabelList LabelList, OldLabelList;
  tn5250::StrucList StrucList;
  TFieldC* CurrentField = nullptr;
  TLabelC* CurrentLabel = nullptr;
  TFieldC* LastContSegment = nullptr;
  std::array<std::optional<TSaveScreen>, kSavedScreenSlots> SavedScreens;

  std::function<void()> OnPutGet;
  std::function<void()> OnEndUpdate;

protected:
  // The widget's side; headless they do nothing.
  virtual void CellChanged(int col, int row) { (void)col, (void)row; }
  virtual void ScreenChanged() {}       // repaint all
  virtual void CursorChanged() {}       // the caret follows
  virtual void KeyboardLockChanged() {}
  virtual void SizeChanged() {}         // FitForm
  // The System Request dialog: the request text, or nothing when cancelled.
  virtual std::optional<std::string> AskSystemRequest() { return std::nullopt; }
  void ReportError(std::string text) { m_errors.push_back(std::move(text)); }
  int UpdateCount() const { return m_updateCount; }
  void BeginUpdate() { ++m_updateCount; }
  void EndUpdate(bool wroteScreen);

private:
  friend class Interpreter;
  int Offset(int col, int row) const { return row * m_cols + col; }
  void Reallocate();
  void ClearUnit();
  void ClearStrucFields();
  void ReplaceFieldList();
  void FreeFieldLists();
  void RemoveSelectionFieldsAtCursor();
  void RefreshFieldTexts();
  void FieldsOntoScreen();
  void ReplayTypeAhead();

  int m_cols = 80, m_rows = 25;
  int m_updateCount = 0;
  int m_nextSlot = 0;
  std::vector<std::string> m_errors;

public:
  // Save and restore (Interpreter.cpp).
  void SaveScreen();
  void RestoreScreen(int slot);
  void ReadScreen();
  void QueryReply();
};

}  // namespace kv::tn5250
