// The arithmetic services. Invalid operations raise the platform's floating-point messages,
// as the processor's unmasked exceptions did: "Ungültige Gleitkommaoperation",
// "Gleitkommadivision durch Null", "Gleitkommaüberlauf".
#pragma once

namespace kv::services {

double Sin(double x);
double Cos(double x);
double Abs(double x);
double Art(double x);  // arc tangent, radians
double Exp(double x);
double Ln(double x);
double Sqrt(double x);
double Frac(double x);  // x minus its integer part, sign of x kept
double Int(double x);   // towards zero
double Round(double x);  // halves up: 2.5 gives 3, -2.5 gives -2
double Power(double base, double exponent);

}  // namespace kv::services
