// Named variables of the run-time, typed: every read and every write goes through the
// services, so a value is never cached and an event handler that ran meanwhile is seen.
//
//   const kvmod::BoolVar v_ende{"v_ende"};
//   while (!v_ende) HandleMessages();
#pragma once

#include "startup/Services.h"

namespace kvmod {

class IntVar {
public:
  constexpr explicit IntVar(const char* name) : m_name(name) {}
  int Get() const { return GetIntField(m_name); }
  operator int() const { return Get(); }
  const IntVar& operator=(int value) const {
    SetIntField(m_name, value);
    return *this;
  }
  const char* Name() const { return m_name; }

private:
  const char* m_name;
};

class FloatVar {
public:
  constexpr explicit FloatVar(const char* name) : m_name(name) {}
  double Get() const { return GetFloatField(m_name); }
  operator double() const { return Get(); }
  const FloatVar& operator=(double value) const {
    SetFloatField(m_name, value);
    return *this;
  }
  const char* Name() const { return m_name; }

private:
  const char* m_name;
};

// True only when the service returns 1.
class BoolVar {
public:
  constexpr explicit BoolVar(const char* name) : m_name(name) {}
  bool Get() const { return GetBoolField(m_name) == 1; }
  operator bool() const { return Get(); }
  const BoolVar& operator=(bool value) const {
    SetBoolField(m_name, value ? 1 : 0);
    return *this;
  }
  const char* Name() const { return m_name; }

private:
  const char* m_name;
};

// Reads give a ring text: use it at once or copy it into a Str.
class CharVar {
public:
  constexpr explicit CharVar(const char* name) : m_name(name) {}
  const char* Get() const { return GetCharField(m_name); }
  operator const char*() const { return Get(); }
  const CharVar& operator=(const char* value) const {
    SetCharField(m_name, value);
    return *this;
  }
  const char* Name() const { return m_name; }

private:
  const char* m_name;
};

}  // namespace kvmod
