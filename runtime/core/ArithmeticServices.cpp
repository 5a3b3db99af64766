// Arithmetic services over the C library, with the checks that stand in for the processor's
// floating-point exceptions.
#include "core/ArithmeticServices.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/RuntimeError.h"

namespace kv::services {
namespace {

[[noreturn]] void InvalidOperation() { throw RuntimeError("Ungültige Gleitkommaoperation"); }
[[noreturn]] void DivisionByZero() { throw RuntimeError("Gleitkommadivision durch Null"); }
[[noreturn]] void Overflow() { throw RuntimeError("Gleitkommaüberlauf"); }

double CheckedResult(double result, double argument) {
  if (std::isnan(result) && !std::isnan(argument)) InvalidOperation();
  if (std::isinf(result) && std::isfinite(argument)) Overflow();
  return result;
}

// The base multiplied by itself |exponent| times, by squaring, in extended precision.
double IntPower(double base, std::int64_t exponent) {
  std::uint64_t n = static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent);
  long double factor = base;
  long double result = 1.0L;
  while (n != 0) {
    if ((n & 1) != 0) result *= factor;
    factor *= factor;
    n >>= 1;
  }
  if (exponent < 0) {
    if (result == 0.0L) DivisionByZero();
    result = 1.0L / result;
  }
  return static_cast<double>(result);
}

}  // namespace

double Sin(double x) { return CheckedResult(std::sin(x), x); }
double Cos(double x) { return CheckedResult(std::cos(x), x); }
double Abs(double x) { return std::fabs(x); }
double Art(double x) { return std::atan(x); }
double Exp(double x) { return CheckedResult(std::exp(x), x); }

double Ln(double x) {
  if (x == 0.0) DivisionByZero();
  if (x < 0.0) InvalidOperation();
  return std::log(x);
}

double Sqrt(double x) {
  if (x < 0.0) InvalidOperation();
  return std::sqrt(x);
}

double Frac(double x) { return x - std::trunc(x); }
double Int(double x) { return std::trunc(x); }

double Round(double x) {
  const double f = Frac(x);
  const double i = Int(x);
  if (f == 0.5) return x > 0 ? i + 1 : i;
  if (x > 0) return f > 0.5 ? i + 1 : i;
  return f < -0.5 ? i - 1 : i;
}

double Power(double base, double exponent) {
  if (exponent == 0.0) return 1.0;
  if (std::trunc(exponent) == exponent && std::fabs(exponent) <= 2147483647.0) {
    return IntPower(base, static_cast<std::int64_t>(exponent));
  }
  if (base <= 0.0) InvalidOperation();
  return CheckedResult(std::exp(exponent * std::log(base)), exponent);
}

}  // namespace kv::services
