// The data statements "r", "w" and "d": the line-code forms of the record services, on a
// data file found by name and a record buffer found from the current form.
#include "base/AnsiCase.h"
#include "core/Interpreter.h"
#include "core/PropertyBinding.h"
#include "core/RuntimeError.h"
#include "data/DataFile.h"
#include "data/RecordBuffer.h"
#include "data/RecordServices.h"
#include "db/TableCursor.h"
#include "interp/Frame.h"
#include "vcl/Forms.h"

namespace kv {
namespace {

TDataFile& DataFileNamed(Frame& frame, const std::string& line) {
  const std::string name = WithoutDollars(TargetText(frame.scope, line));
  auto* file = dynamic_cast<TDataFile*>(LookUpComponent(&frame.form, name));
  // The cast is tested, not just the lookup: a component of the same name but another class on the
  // form still leads to the wider search.
  if (file == nullptr) file = dynamic_cast<TDataFile*>(LookUpComponent(nullptr, name));
  if (file == nullptr) throw RuntimeError("Datendatei " + base::AnsiUpperCase(name) + " nicht gefunden");
  return *file;
}

// Searches like DataFileNamed, from the current form outwards, but for a record buffer.
TSatz& RecordNamed(Frame& frame, const std::string& line) {
  const std::string name = WithoutDollars(TargetText(frame.scope, line));
  auto* buffer = dynamic_cast<TSatz*>(LookUpComponent(&frame.form, name));
  if (buffer == nullptr) buffer = dynamic_cast<TSatz*>(LookUpComponent(nullptr, name));
  if (buffer == nullptr) throw RuntimeError("Satz " + base::AnsiUpperCase(name) + " nicht gefunden");
  return *buffer;
}

// Only the line is lowered, so the word must be given in lower case, with its dollars if it has
// them.
bool IsWord(const std::string& line, std::string_view word) { return base::AnsiLowerCase(line) == word; }

// "N" and "P" wrap around the ends of the table.
void MoveDirect(TDataFile& file, const std::string& direction) {
  // A closed file is opened on demand; the table can still be missing afterwards, hence the test.
  if (!file.Active()) file.SetActive(true);
  db::TableCursor* table = file.Table();
  if (table == nullptr) throw RuntimeError("Operation bei geschlossener DatenDatei nicht ausführbar.");
  // A pending edit or insert is discarded, not posted, before the cursor moves.
  if (table->State() != db::CursorState::Browse) table->Cancel();
  if (direction == "N" || direction == "n") {
    table->Next();
    if (table->Eof()) table->First();
  } else {
    table->Prior();
    if (table->Bof()) table->Last();
  }
  // Reported once, after a possible wrap, so the file is told only of the final position.
  file.RecordChanged();
}

}  // namespace

void ReadStatement(Frame& frame) {
  TDataFile& file = DataFileNamed(frame, frame.Operand(1));
  // A reference into the frame's lines; it is still used after a jump, which moves the index and
  // not the lines.
  const std::string& second = frame.Operand(2);
  if (IsWord(second, "direkt")) {
    const std::string direction = UnquoteJoined(frame.Operand(3));
    const bool step = frame.Number() == 3;
    frame.JumpTo(static_cast<long long>(frame.index) + 4);
    // Only these letters step through the table, so the else branch of MoveDirect always means
    // "P". Anything else is read by ReadDirect.
    if (direction == "N" || direction == "n" || direction == "P" || direction == "p") {
      MoveDirect(file, direction);
      return;
    }
    ReadDirect(file, step);
    return;
  }
  TSatz& buffer = RecordNamed(frame, second);
  // Taken before the jump, because the number belongs to the current statement. Three selects the
  // mode "N", any other number the blank.
  const bool step = frame.Number() == 3;
  frame.JumpTo(static_cast<long long>(frame.index) + 3);
  KVRead(file, buffer, step ? "N" : " ");
}

void WriteStatement(Frame& frame) {
  TDataFile& file = DataFileNamed(frame, frame.Operand(1));
  TSatz& buffer = RecordNamed(frame, frame.Operand(2));
  // The number two selects the blank mode, any other number "A"; both forms have the same two
  // operands.
  const bool update = frame.Number() == 2;
  frame.JumpTo(static_cast<long long>(frame.index) + 3);
  KVWrite(file, buffer, update ? " " : "A");
}

void DeleteStatement(Frame& frame) {
  const std::string first = WithoutDollars(TargetText(frame.scope, frame.Operand(1)));
  if (TInterpreter* interpreter = Interpreter()) {
    // A form of that name is tried before a data file. It is only hidden, and the statement then
    // has one operand, so the frame moves by two lines instead of three.
    if (auto* form = dynamic_cast<vcl::TCustomForm*>(interpreter->FindComponent(first))) {
      frame.JumpTo(static_cast<long long>(frame.index) + 2);
      form->SetVisible(false);
      return;
    }
  }
  TDataFile& file = DataFileNamed(frame, frame.Operand(1));
  const std::string& second = frame.Operand(2);
  frame.JumpTo(static_cast<long long>(frame.index) + 3);
  if (IsWord(second, "direkt")) {
    // Three ways to delete: "direkt" and "$gesamt$" pass no buffer and differ in the mode, while a
    // named buffer is passed along with the blank mode.
    KVDelete(file, nullptr, "direkt");
  } else if (IsWord(second, "$gesamt$")) {
    KVDelete(file, nullptr, " ");
  } else {
    KVDelete(file, &RecordNamed(frame, second), " ");
  }
}

}  // namespace kv
