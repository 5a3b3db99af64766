// Published properties by name: typed and as text, as the streams' peers (the property
// services of the run-time, the designer and its property editors) use them. A name may be
// a dotted path through sub-objects ("Font.Name"); names compare without regard to case.
//
// Text forms (the class library's property-editor texts): integers in decimal, colours
// "clRed" or "$00BBGGRR", enumerations by identifier ("alClient", "True"), sets
// "[fsBold,fsItalic]", floats with a decimal comma, sub-objects "(TFont)", component
// references by name ("Form2.Button1" on another form), events by method name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/Classes.h"

namespace vcl {

struct PropRef {
  TPersistent* object = nullptr;  // the object that carries the last part of the path
  const PropInfo* prop = nullptr;
  explicit operator bool() const { return prop != nullptr; }
};

// Null prop when some part of the path does not exist.
PropRef FindPropPath(TPersistent& obj, std::string_view path);
// EPropertyError "Eigenschaft Foo von TEdit existiert nicht".
PropRef GetPropPath(TPersistent& obj, std::string_view path);

std::string GetPropText(TPersistent& obj, std::string_view path);
// Components named by a reference and the methods an event names are looked up on the
// form of obj (the owner of the component), unless lookupRoot is given. Writing a property
// without setter raises EPropertyError "Eigenschaft kann nur gelesen werden"; a text that
// is no value of the property's type raises "Ungültiger Eigenschaftswert".
void SetPropText(TPersistent& obj, std::string_view path, std::string_view text, TComponent* lookupRoot = nullptr);

// Typed access. Ordinals cover integers, characters, enumerations (their ordinal) and sets
// (their bit mask); a float written to an integer property is rounded to the nearest
// integer with halves to the even neighbour (10.5 gives 10, 11.5 gives 12).
std::int64_t GetOrdProp(TPersistent& obj, std::string_view path);
void SetOrdProp(TPersistent& obj, std::string_view path, std::int64_t value);
long double GetFloatProp(TPersistent& obj, std::string_view path);
void SetFloatProp(TPersistent& obj, std::string_view path, long double value);
std::string GetStrProp(TPersistent& obj, std::string_view path);
void SetStrProp(TPersistent& obj, std::string_view path, const std::string& value);
TObject* GetObjectProp(TPersistent& obj, std::string_view path);
void SetObjectProp(TPersistent& obj, std::string_view path, TObject* value);
TMethod GetMethodProp(TPersistent& obj, std::string_view path);
void SetMethodProp(TPersistent& obj, std::string_view path, const TMethod& value);

// The identifiers a property takes (enumerations, Boolean, named colours), for value lists.
std::vector<std::string> GetPropValues(const PropInfo& prop);

// Copies every published property (sub-objects through Assign) from source to dest of the
// same class; collection items and the designer's copies use it.
void AssignPublished(TPersistent& dest, const TPersistent& source);

long double RoundHalfEven(long double value);
// German float text (decimal comma, 15 significant digits, "1E20" exponent form).
std::string FloatToText(long double value);
[[nodiscard]] bool TextToFloat(std::string_view text, long double& value);

}  // namespace vcl
