// Calls of the shared library's procedures (gl_…), whose parameters and results travel
// through named variables: the helper sets each parameter variable, calls the procedure with
// the release that must follow every call (FreeResult), and reads the result variable.
//
//   const double gerundet = kvmod::Shared(gl_zahlrunden).With(v_rundung, betrag).Result(v_rundung);
//   kvmod::Shared(gl_okmeldung).With(v_alpha1, "Kein Kunde gefunden.").Run();
//
// Every With is one service call at once, in the order written; Result reads after the call,
// so a text result is a ring text: use it at once or copy it into a Str.
#pragma once

#include "startup/Procedure.h"
#include "startup/Variables.h"

namespace kvmod {

class Shared {
public:
  explicit Shared(kv4::Procedure procedure) : m_procedure(procedure) {}

  const Shared& With(const IntVar& variable, int value) const {
    variable = value;
    return *this;
  }
  const Shared& With(const FloatVar& variable, double value) const {
    variable = value;
    return *this;
  }
  const Shared& With(const BoolVar& variable, bool value) const {
    variable = value;
    return *this;
  }
  const Shared& With(const CharVar& variable, const char* value) const {
    variable = value;
    return *this;
  }

  void Run() const { Call(m_procedure); }
  int Result(const IntVar& variable) const { return (Run(), variable.Get()); }
  double Result(const FloatVar& variable) const { return (Run(), variable.Get()); }
  bool Result(const BoolVar& variable) const { return (Run(), variable.Get()); }
  const char* Result(const CharVar& variable) const { return (Run(), variable.Get()); }

private:
  kv4::Procedure m_procedure;
};

}  // namespace kvmod
