/*
 * Carries out numbered calls that reach the code as table names, with a record buffer as argument
 * list and result. The read side puts the buffer into edit, fills fields from the clock, the
 * stored date, the file system or random numbers, and then posts it. The write side takes its
 * arguments from the file's system record and changes the stored date or the buffer. Codes that
 * neither switch handles itself go to SharedCall. The stored date and the two marks are globals,
 * so they last from one call to the next and are shared by all data files.
 */
#include "data/SystemCalls.h"

#include "base/AnsiCase.h"
#include "base/NumberText.h"
#include "core/RuntimeError.h"
#include "data/DataFile.h"
#include "data/RecordBuffer.h"
#include "data/RecordServices.h"
#include "data/SystemForm.h"
#include "data/VariableServices.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/PropAccess.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <random>
#include <sys/stat.h>

namespace kv {

namespace {

// Counted in days from 30.12.1899, with the time of day as the fraction.
base::TDateTime g_storedDate = 0;
bool g_passwordMark = false;
bool g_stopMark = false;

int CallCode(const TDataFile& file) { return base::StrToInt(file.TableName()); }

// Writes to every field that VariableFields returns for the name, not just the first.
void SetFlagVariable(const char* name, bool value) {
  for (TMemField* f : VariableFields(name)) f->SetValue(db::Value::Bool(value));
}

// Waits while still handling messages. The timer's event disables the timer, and that ends the
// loop. Negative times count as 0 and halves round to the even number, so 2.5 gives 2. With an
// interval of 0 the timer isn't started, but the loop body still runs once and handles pending
// messages.
void Wait(double milliseconds) {
  const auto interval = static_cast<std::uint32_t>(std::max(0.0L, vcl::RoundHalfEven(milliseconds)));
  vcl::TTimer& timer = KVSystemForm().Timer();
  if (interval != 0) {
    timer.SetInterval(interval);
    timer.SetEnabled(true);
  }
  do {
    vcl::Application().ProcessMessages();
    // The timer's event may already have run inside ProcessMessages, so its state is asked again
    // before HandleMessage, which could otherwise wait for a message that doesn't come.
    if (timer.Enabled()) vcl::Application().HandleMessage();
  } while (timer.Enabled());
}

// Fields 0.. receive the values, as many as the buffer has.
void Fill(TMemDataSet& set, std::initializer_list<std::int64_t> values) {
  int i = 0;
  for (std::int64_t v : values) {
    if (i >= set.FieldCount()) break;
    set.Field(i++).SetValue(db::Value::Int(v));
  }
}

// Milliseconds are decoded but not passed on. A buffer with only three fields receives just the
// date, because Fill stops at the last field.
void FillDateTime(TMemDataSet& set, base::TDateTime value) {
  int y, mo, d, h, mi, s, ms;
  base::DecodeDate(value, y, mo, d);
  base::DecodeTime(value, h, mi, s, ms);
  Fill(set, {y, mo, d, h, mi, s});
}

base::TDateTime FileTime(const std::filesystem::path& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return 0;
  // Seconds become days: 43200 seconds give 25569.5, noon on 1.1.1970.
  return 25569.0 + static_cast<double>(st.st_mtime) / 86400.0;  // days from 30.12.1899 to 1.1.1970
}

// Field 3 is the input, the file name; size, time (in both 1 and 2) and attributes are written
// around it. A directory or missing file is no error: it gives size 0, time 0 and four blanks.
void FileInfo(TMemDataSet& set) {
  if (set.FieldCount() < 5) throw RuntimeError("Satz hat zu wenige Felder");
  const std::string name = set.Field(3).AsText();
  std::error_code ec;
  const std::filesystem::path path(name);
  const bool exists = std::filesystem::is_regular_file(path, ec);
  const auto size = exists ? std::filesystem::file_size(path, ec) : 0;
  set.Field(0).SetValue(db::Value::Int(static_cast<std::int64_t>(size)));
  const base::TDateTime t = exists ? FileTime(path) : 0;
  set.Field(1).SetValue(db::Value::Float(t));
  set.Field(2).SetValue(db::Value::Float(t));
  // Position 0 becomes "1" if the owner may not write, position 2 if the name starts with a dot;
  // the other two stay blank.
  std::string attrs = "    ";
  if (exists) {
    const auto perms = std::filesystem::status(path, ec).permissions();
    if ((perms & std::filesystem::perms::owner_write) == std::filesystem::perms::none) attrs[0] = '1';
    if (path.filename().string().starts_with(".")) attrs[2] = '1';
  }
  set.Field(4).SetText(attrs);
}

void RandomData(TMemDataSet& set) {
  std::random_device device;
  for (int i = 0; i < set.FieldCount(); ++i) {
    TMemField& f = set.Field(i);
    if (f.Type() == db::ftString) {
      std::mt19937 gen(std::uniform_int_distribution<int>(0, 998)(device));
      std::uniform_int_distribution<int> letter(65, 92);
      // Text is filled to the field's full size; a negative size counts as 0. Numeric fields get 0
      // to 32499, and fields of other types keep their value.
      std::string text(static_cast<std::size_t>(std::max(f.Size(), 0)), ' ');
      for (char& c : text) c = static_cast<char>(letter(gen));
      f.SetValue(db::Value::Text(text));
    } else if (db::IsFloatType(f.Type()) || (db::IsIntegerType(f.Type()) && f.Type() != db::ftBoolean)) {
      std::mt19937 gen(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
      f.SetValue(db::Value::Int(std::uniform_int_distribution<int>(0, 32499)(gen)));
    }
  }
}

void ChangeCase(TMemDataSet& set, bool upper) {
  for (int i = 0; i < set.FieldCount(); ++i) {
    TMemField& f = set.Field(i);
    // Null fields are left out so that they stay null instead of becoming text.
    if (db::IsTextType(f.Type()) && !f.IsNull())
      f.SetValue(db::Value::Text(upper ? base::AnsiUpperCase(f.AsText()) : base::AnsiLowerCase(f.AsText())));
  }
}

// Calls that act the same on both sides.
bool SharedCall(int code, double waitField) {
  // Returns whether the code is known. Both callers ignore the answer, so an unknown code does
  // nothing.
  switch (code) {
    case 107: Wait(waitField); return true;
    case 203: g_passwordMark = true; return true;
    case 405: SetFlagVariable("gewechselt", false); return true;
    case 409: g_stopMark = true; return true;
    // No message queue of the active window is kept here: nothing waits, nothing to drop.
    case 201: SetFlagVariable("gefunden", false); return true;
    case 202: return true;
    default: return false;
  }
}

double FieldZero(const TMemDataSet& set) { return set.FieldCount() > 0 ? set.Field(0).AsFloat() : 0; }

}  // namespace

base::TDateTime StoredSystemDate() { return g_storedDate; }
void SetStoredSystemDate(base::TDateTime value) { g_storedDate = value; }
bool PasswordMark() { return g_passwordMark; }
void SetPasswordMark(bool on) { g_passwordMark = on; }
bool StopMark() { return g_stopMark; }
void SetStopMark(bool on) { g_stopMark = on; }

void SystemCallReadSide(TDataFile& file, TSatz& buffer) {
  TMemDataSet& set = buffer.DataSet();
  // The record has to be in edit before the cases below set its fields.
  set.Edit();
  const int code = CallCode(file);
  bool post = true;
  switch (code) {
    case 101: {
      FillDateTime(set, base::Now());
      // Six values are filled, but the record is posted here only if it has a seventh field;
      // otherwise it is left in edit.
      post = set.FieldCount() > 6;
      break;
    }
    case 102: {
      int y, m, d;
      base::DecodeDate(g_storedDate, y, m, d);
      Fill(set, {y, m, d});
      break;
    }
    case 103:
    case 106:
      if (set.FieldCount() > 0) set.Field(0).SetValue(db::Value::Float(g_storedDate));
      break;
    case 104: Fill(set, {base::DayOfTheWeek(g_storedDate)}); break;
    case 105: FillDateTime(set, g_storedDate); break;
    case 301: {
      std::error_code ec;
      const auto space = std::filesystem::space(std::filesystem::current_path(ec), ec);
      // Whole units of 1024 bytes: 2560 free bytes give 2.
      if (set.FieldCount() > 0) set.Field(0).SetValue(db::Value::Float(static_cast<double>(space.available / 1024)));
      break;
    }
    case 302: {
      std::error_code ec;
      // A directory counts as found here, unlike in call 303, which accepts regular files only.
      SetFlagVariable("gefunden", set.FieldCount() > 0 && std::filesystem::exists(set.Field(0).AsText(), ec));
      break;
    }
    case 303: FileInfo(set); break;
    case 406: RandomData(set); break;
    default: SharedCall(code, FieldZero(set)); break;
  }
  // Call 107 handles messages while it waits, so the record may have left edit by now; the state
  // is checked before posting.
  if (post && set.State() != MemState::Browse) set.Post();
}

void SystemCallWriteSide(TDataFile& file, TSatz& buffer) {
  const TMemDataSet& written = file.SystemRecord();
  // A field the record doesn't have reads as 0, so call 105 with only three fields stores midnight
  // of that date.
  const auto field = [&](int i) { return i < written.FieldCount() ? written.Field(i).AsFloat() : 0.0; };
  const auto whole = [&](int i) { return static_cast<int>(field(i)); };
  const int code = CallCode(file);
  switch (code) {
    case 102: g_storedDate = base::EncodeDate(whole(0), whole(1), whole(2)); break;
    // Takes the day number as it is, including the time in its fraction, while 102 stores a date
    // without time.
    case 103:
    case 106: g_storedDate = field(0); break;
    case 105:
      g_storedDate = base::EncodeDate(whole(0), whole(1), whole(2)) + base::EncodeTime(whole(3), whole(4), whole(5), 0);
      break;
    case 402:
      // Calls 402 to 404 change the caller's buffer, not the system record the arguments come
      // from.
      for (int i = 0; i < buffer.DataSet().FieldCount(); ++i) buffer.DataSet().Field(i).Clear();
      break;
    case 403: ChangeCase(buffer.DataSet(), true); break;
    case 404: ChangeCase(buffer.DataSet(), false); break;
    default: SharedCall(code, field(0)); break;
  }
}

}  // namespace kv
