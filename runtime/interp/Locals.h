// Typed local variables of line code: the procedure locals of one execution ("D" statements
// and "resultat") and the form locals a form declares in its list box "___locales". Each is
// a TLocaleObject with a value cell of its type; DLL functions get the cell's address for a
// parameter passed by reference. Values cross as value texts: numbers in decimal, truth
// values "#t#"/"#f#", texts in double quotes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/DateTime.h"

namespace vcl {
class TComponent;
}

namespace kv {

class TLocaleObject {
public:
  // type: "vinteger", "vboolean", "vstring", "vextended", "vdatetime" (exact, lower case);
  // any other gives a local without cell. The initial text is assigned as by TextToLocal.
  TLocaleObject(std::string typeName, std::string_view initialText);

  const std::string& TypeName() const { return m_type; }
  bool HasCell() const { return m_kind != Kind::None; }
  // The cell's address (null without cell); a "vstring" cell is a bounded buffer only for
  // the call of a DLL function, see StringCell.
  void* ValueAddress();

  // A "vstring" cell as a zero-terminated buffer of at least capacity + 1 bytes, for a DLL
  // function that writes into it; ReadBackStringCell takes the text up to its zero.
  char* StringCell(std::size_t capacity);
  void ReadBackStringCell();

  std::int32_t IntValue() const { return m_int; }
  bool BoolValue() const { return m_bool != 0; }
  const std::string& StringValue() const { return m_string; }
  long double ExtendedValue() const { return m_extended; }
  base::TDateTime DateTimeValue() const { return m_dateTime; }

  void SetInt(std::int32_t value) { m_int = value; }
  void SetString(std::string value) { m_string = std::move(value); }

private:
  friend void TextToLocal(TLocaleObject& local, std::string_view text);
  friend std::string LocalToText(const TLocaleObject& local);
  enum class Kind { None, Integer, Boolean, String, Extended, DateTime };
  std::string m_type;
  Kind m_kind = Kind::None;
  std::int32_t m_int = 0;
  std::uint8_t m_bool = 0;
  std::string m_string;
  std::vector<char> m_buffer;  // the by-reference form of m_string during a DLL call
  long double m_extended = 0;
  base::TDateTime m_dateTime = 0;
};

// A value text into the local by its type (see the .cpp for each type's rule).
void TextToLocal(TLocaleObject& local, std::string_view text);
// The local as a value text; empty for a local without cell.
std::string LocalToText(const TLocaleObject& local);
// "\"ab\"+\"cd\"" gives abcd: a leading and a trailing quote, then every "\"+\"", every
// "+\"" and every "\"+" removed.
std::string UnquoteJoined(std::string_view text);

// Named locals. Procedure locals are sorted and refuse a second name ("Stringliste erlaubt
// keine Duplikate"); form locals keep their order. Names compare without regard to case.
class LocalList {
public:
  explicit LocalList(bool sorted) : m_sorted(sorted) {}
  LocalList(const LocalList&) = delete;
  LocalList& operator=(const LocalList&) = delete;

  TLocaleObject* Find(std::string_view name);
  // Raises the duplicate message in a sorted list; an unsorted one takes it as well.
  TLocaleObject& Add(std::string_view name, std::unique_ptr<TLocaleObject> local);
  // Adds or replaces (the "D" statement's rule for "resultat").
  TLocaleObject& Replace(std::string_view name, std::unique_ptr<TLocaleObject> local);
  std::size_t Count() const { return m_entries.size(); }

private:
  struct Entry {
    std::string key;  // lower case
    std::unique_ptr<TLocaleObject> local;
  };
  std::vector<Entry>::iterator LowerBound(std::string_view key);
  bool m_sorted;
  std::vector<Entry> m_entries;
};

// The form's locals, null when it declared none; they die with the form.
LocalList* FormLocalsOf(const vcl::TComponent* form);
// Declares the form's locals from its list box "___locales" ("vboolean ende ." declares
// the truth value "ende"); lines without two words are skipped. Replaces earlier ones.
void CreateLocals(vcl::TComponent& form, const std::vector<std::string>& lines);
// The same from the form's own list box "___locales"; a form without one declares none.
void CreateLocals(vcl::TComponent& form);
// Every form's locals freed (the run's end).
void ClearFormLocals();

}  // namespace kv
