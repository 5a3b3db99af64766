// The entries of the service table: one function per service, generated from the interface's
// list, each running its plugged implementation under its failure handling.
#include "core/ServiceTable.h"

#include <array>
#include <cassert>
#include <string>
#include <type_traits>

#include "base/AnsiCase.h"
#include "core/ArithmeticServices.h"
#include "core/ConversionServices.h"
#include "core/HeldResources.h"
#include "core/RuntimeError.h"
#include "core/ServiceStrings.h"

namespace kv {
namespace {

constexpr Failure FailureByNumber(int number) {
  if (number == 48) return Failure::CatchNaming;   // GetCompPointer names what it was binding
  if (number == 47 || number == 51 || number == 52) return Failure::Swallow;  // debug services
  if (number >= 23 && number <= 34) return Failure::Pass;  // messages, printing, arithmetic
  if (number >= 53) return Failure::Pass;                   // release services
  return Failure::Catch;
}

constexpr std::array<const char*, kv4::kServiceCount + 1> kNames = {
    "",
#define KV_SERVICE_NAME(number, name, result, parameters) #name,
    KV4_SERVICES(KV_SERVICE_NAME)
#undef KV_SERVICE_NAME
};

// The name argument of GetCompPointer, the one service whose failure names what it was given.
inline const char* FirstText() { return nullptr; }
template <class First, class... Rest>
const char* FirstText(First first, Rest...) {
  if constexpr (std::is_same_v<First, const char*>) {
    return first;
  } else {
    return nullptr;
  }
}

constexpr kv4::ServiceTable MakeBodies() {
  kv4::ServiceTable bodies;
  bodies.Sin = &services::Sin;
  bodies.Cos = &services::Cos;
  bodies.Abs = &services::Abs;
  bodies.Art = &services::Art;
  bodies.Exp = &services::Exp;
  bodies.Ln = &services::Ln;
  bodies.Sqrt = &services::Sqrt;
  bodies.Frac = &services::Frac;
  bodies.Int = &services::Int;
  bodies.Round = &services::Round;
  bodies.FloatToStr = &services::FloatToStr;
  bodies.BoolToStr = &services::BoolToStr;
  bodies.IntToStr = &services::IntToStr;
  bodies.CharToStr = &services::CharToStr;
  bodies.StrToFloat = &services::StrToFloat;
  bodies.StrToBool = &services::StrToBool;
  bodies.StrToInt = &services::StrToInt;
  bodies.SubStr = &services::SubStr;
  bodies.StrCat = &services::StrCat;
  bodies.StrCopy = &services::StrCopy;
  bodies.Power = &services::Power;
  bodies.SetSubStr = &services::SetSubStr;
  bodies.FreeStr = &services::FreeStr;
  bodies.RegResult = &services::RegResult;
  bodies.FreeResult = &services::FreeResult;
  return bodies;
}

// Made at compile time: an entry reaches its body without a guard of first use.
constinit kv4::ServiceTable g_bodies = MakeBodies();

// SetBoolProperty of "active": switching a data file off and on again may hold its table
// open in between (HeldResources.h); every other service that may reach a component lets go
// of what is held first.
constexpr int kSetBoolPropertyNumber = 12;

// Services that read variables or work on their arguments alone cannot reach a table: a card
// that builds a filter or a range from its variables between the switches keeps its table.
constexpr bool KeepsHeld(int number) {
  return (number >= 5 && number <= 8)       // Get…Field
         || (number >= 25 && number <= 46)  // arithmetic and texts
         || number >= 53;                   // release services
}

template <class... Rest>
bool IsActiveProperty(Rest...) {
  return false;
}
inline bool IsActiveProperty(const char* property, kv4::Component*, int) {
  return property != nullptr && base::AnsiSameText(property, "active");
}

template <class Fn>
struct EntryOf;

template <class Result, class... Args>
struct EntryOf<Result (*)(Args...)> {
  template <int Number, auto Member>
  static Result Entry(Args... args) {
    constexpr Failure kind = FailureByNumber(Number);
    const char* name = kind == Failure::CatchNaming ? FirstText(args...) : nullptr;
    return GuardService<Result>(kind, name, [&]() -> Result {
      if constexpr (Number == kSetBoolPropertyNumber) {
        if (IsActiveProperty(args...)) {
          const HoldingScope holding;
          return CallBody<Number, Member>(args...);
        }
      }
      if constexpr (!KeepsHeld(Number)) {
        if (AnythingHeld()) ReleaseHeld();
      }
      return CallBody<Number, Member>(args...);
    });
  }

private:
  template <int Number, auto Member>
  static Result CallBody(Args... args) {
    const auto body = g_bodies.*Member;
    if (body == nullptr) throw RuntimeError(std::string("Dienst ") + kNames[Number] + " ist noch nicht verfügbar");
    return body(args...);
  }
};


kv4::ServiceTable MakeEntries() {
  kv4::ServiceTable entries;
#define KV_SERVICE_ENTRY(number, name, result, parameters) \
  entries.name = &EntryOf<kv4::name##Fn>::template Entry<number, &kv4::ServiceTable::name>;
  KV4_SERVICES(KV_SERVICE_ENTRY)
#undef KV_SERVICE_ENTRY
  return entries;
}

}  // namespace

kv4::ServiceTable& ServiceBodies() { return g_bodies; }

const kv4::ServiceTable& ServiceEntries() {
  static const kv4::ServiceTable entries = MakeEntries();
  return entries;
}

Failure ServiceFailure(int number) {
  assert(number >= 1 && number <= kv4::kServiceCount && "service number out of range");
  return FailureByNumber(number);
}

const char* ServiceName(int number) {
  assert(number >= 1 && number <= kv4::kServiceCount && "service number out of range");
  return kNames[number];
}

}  // namespace kv
