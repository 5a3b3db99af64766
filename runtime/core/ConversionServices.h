// The conversion and substring services. Texts use the German settings of the platform
// (decimal comma) whatever the Linux locale; failed conversions raise the platform's
// ConvertError, which the service table turns into the module's exception.
#pragma once

namespace kv::services {

const char* FloatToStr(double value);  // ring: 15 significant digits, decimal comma
const char* BoolToStr(int value);      // ring: "wahr" or "falsch"
const char* IntToStr(int value);       // ring: signed decimal
const char* CharToStr(int code);       // ring: the character of the code's low byte
double StrToFloat(const char* text);   // blanks removed; empty gives 0
int StrToBool(const char* text);       // 1 for "wahr" or "true" in any case
int StrToInt(const char* text);        // blanks removed; empty gives 0; "$" reads hexadecimal
// ring: count characters from position from (1-based), blanks beyond the end of the text.
const char* SubStr(const char* text, int from, int count);
// The text with count characters of source written over it from position (1-based; -1:
// all of source), padded with blanks where it is too short; into the variable as StrCopy.
char* SetSubStr(char** variable, const char* text, int position, int length, const char* source);

}  // namespace kv::services
