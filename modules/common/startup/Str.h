// Texts in module code: local text variables, comparison and concatenation.
//
// Texts that services return lie in the run-time's ring: use them at once or copy them into a
// Str. Every Str that goes out of scope calls FreeStr, which also empties the ring, so a ring
// text never outlives the procedure that got it, nor a call of another procedure.
#pragma once

#include "startup/Services.h"

namespace kvmod {

// A module-owned text variable: null or a text that StrCopy or SetSubStr made. Freed with
// FreeStr when it goes out of scope (in a module of the older interface, never).
class Str {
public:
  Str() = default;
  explicit Str(const char* text) { Assign(text); }
  Str(const Str&) = delete;
  Str& operator=(const Str&) = delete;
  ~Str() {
    if (HasReleaseServices()) FreeStr(m_text);
  }

  // Through StrCopy: the old text is freed, an empty text leaves the variable null.
  Str& operator=(const char* text) {
    Assign(text);
    return *this;
  }
  // Writes count characters of source over the text from position on (1-based; -1: all of
  // source), padding with blanks.
  void SetSub(int position, int count, const char* source) {
    m_text = SetSubStr(&m_text, m_text, position, count, source);
  }

  const char* Get() const { return m_text; }
  operator const char*() const { return m_text; }
  // The variable itself, for services that take a text variable.
  char** Variable() { return &m_text; }

private:
  void Assign(const char* text) { m_text = StrCopy(&m_text, text); }

  char* m_text = nullptr;
};

// Byte-wise comparison as unsigned 8-bit values; null is the empty text.
int StrCmp(const char* a, const char* b);
inline bool SameText(const char* a, const char* b) { return StrCmp(a, b) == 0; }

// a + b + ... through StrCat, one ring slot per link, as the module's messages and SQL texts
// are built.
inline const char* Cat(const char* a, const char* b) { return StrCat(a, b); }
template <class... More>
const char* Cat(const char* a, const char* b, More... more) {
  return Cat(StrCat(a, b), more...);
}

}  // namespace kvmod
