// Published properties by name, typed and as text.
#include "vcl/PropAccess.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "vcl/Graphics.h"
#include "vcl/NameCompare.h"
#include "vcl/Strings.h"

namespace vcl {

namespace {

[[noreturn]] void InvalidValue(std::string_view text) {
  throw EPropertyError("Ungültiger Eigenschaftswert \"" + std::string(text) + "\"");
}

[[noreturn]] void ReadOnly() { throw EPropertyError("Eigenschaft kann nur gelesen werden"); }

[[noreturn]] void WrongKind(const PropInfo& p) {
  throw EPropertyError("Eigenschaft " + p.name + " hat nicht den verlangten Typ");
}

bool IsOrdinal(TypeKind k) {
  return k == TypeKind::Integer || k == TypeKind::Char || k == TypeKind::Enumeration || k == TypeKind::Set ||
         k == TypeKind::Int64;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

bool ParseInteger(std::string_view text, std::int64_t& value) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (!text.empty() && text[0] == '$') {
    base = 16;
    text.remove_prefix(1);
  }
  if (text.empty() || text.size() > 19) return false;
  std::uint64_t v = 0;
  for (char c : text) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return false;
    v = v * static_cast<unsigned>(base) + static_cast<unsigned>(d);
  }
  value = negative ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v);
  return true;
}

// The form whose components and methods a property of obj refers to.
TComponent* LookupRootOf(TPersistent& obj) {
  TPersistent* p = &obj;
  while (p && !p->InheritsFrom(TComponent::StaticClass())) p = p->GetOwner();
  auto* c = static_cast<TComponent*>(p);
  if (!c) return nullptr;
  return c->Owner() ? c->Owner() : c;
}

std::string ReferenceText(TComponent* target, TComponent* root) {
  if (!target) return {};
  if (target == root || target->Owner() == root || !target->Owner()) return target->Name();
  return target->Owner()->Name() + "." + target->Name();
}

std::string SetText(const PropInfo& p, std::int64_t bits) {
  std::string out = "[";
  bool first = true;
  for (int bit = 0; bit < 32; ++bit) {
    if (!((static_cast<std::uint64_t>(bits) >> bit) & 1u)) continue;
    const char* name = p.idents->NameOf(bit);
    if (!name) continue;
    if (!first) out += ',';
    out += name;
    first = false;
  }
  return out + "]";
}

std::int64_t ParseSet(const PropInfo& p, std::string_view text) {
  std::string_view s = Trim(text);
  if (!s.empty() && s.front() == '[') s.remove_prefix(1);
  if (!s.empty() && s.back() == ']') s.remove_suffix(1);
  std::uint32_t bits = 0;
  while (!Trim(s).empty()) {
    auto comma = s.find(',');
    std::string_view item = Trim(s.substr(0, comma));
    auto v = p.idents->ValueOf(item);
    if (!v || *v < 0 || *v > 31) InvalidValue(text);
    bits |= 1u << *v;
    if (comma == std::string_view::npos) break;
    s = s.substr(comma + 1);
  }
  return bits;
}

std::string CharText(char c) {
  auto u = static_cast<unsigned char>(c);
  if (u < 32) {
    std::string code = "#";
    code += std::to_string(u);
    return code;
  }
  return std::string(1, c);
}

}  // namespace

long double RoundHalfEven(long double v) {
  long double f = std::floor(v);
  long double diff = v - f;
  if (diff > 0.5L) return f + 1;
  if (diff < 0.5L) return f;
  return std::fmod(f, 2.0L) == 0 ? f : f + 1;
}

std::string FloatToText(long double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15Lg", value);
  std::string s = buf;
  auto e = s.find('e');
  if (e != std::string::npos) {
    std::string mantissa = s.substr(0, e);
    std::string exp = s.substr(e + 1);
    bool negative = !exp.empty() && exp[0] == '-';
    if (!exp.empty() && (exp[0] == '+' || exp[0] == '-')) exp.erase(0, 1);
    while (exp.size() > 1 && exp[0] == '0') exp.erase(0, 1);
    s = mantissa + "E" + (negative ? "-" : "") + exp;
  }
  for (char& c : s)
    if (c == '.') c = ',';
  return s;
}

bool TextToFloat(std::string_view text, long double& value) {
  std::string s(Trim(text));
  if (s.empty()) return false;
  for (char& c : s) {
    if (c == ',') c = '.';
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
      return false;
  }
  char* end = nullptr;
  value = std::strtold(s.c_str(), &end);
  return end && *end == '\0';
}

PropRef FindPropPath(TPersistent& obj, std::string_view path) {
  TPersistent* o = &obj;
  for (;;) {
    auto dot = path.find('.');
    std::string_view part = path.substr(0, dot);
    const PropInfo* p = o->ClassType().FindProp(part);
    if (!p) return {};
    if (dot == std::string_view::npos) return {o, p};
    if (p->kind != TypeKind::Class || p->componentReference) return {};
    TObject* sub = p->getObj(*o);
    if (!sub) return {};
    o = static_cast<TPersistent*>(sub);
    path = path.substr(dot + 1);
  }
}

PropRef GetPropPath(TPersistent& obj, std::string_view path) {
  PropRef r = FindPropPath(obj, path);
  if (!r) throw EPropertyError("Eigenschaft " + std::string(path) + " von " + obj.ClassName() + " existiert nicht");
  return r;
}

std::string GetPropText(TPersistent& obj, std::string_view path) {
  PropRef r = GetPropPath(obj, path);
  const PropInfo& p = *r.prop;
  TPersistent& o = *r.object;
  switch (p.kind) {
    case TypeKind::Integer: {
      std::int64_t v = p.getOrd(o);
      if (p.idents == &EnumTraits<TColor>::Table()) return ColorToString(static_cast<TColor>(v));
      if (p.idents)
        if (const char* name = p.idents->NameOf(static_cast<int>(v))) return name;
      return std::to_string(v);
    }
    case TypeKind::Int64: return std::to_string(p.getOrd(o));
    case TypeKind::Char: return CharText(static_cast<char>(p.getOrd(o)));
    case TypeKind::Enumeration: {
      std::int64_t v = p.getOrd(o);
      const char* name = p.idents->NameOf(static_cast<int>(v));
      return name ? name : std::to_string(v);
    }
    case TypeKind::Set: return SetText(p, p.getOrd(o));
    case TypeKind::Float: return FloatToText(p.getFloat(o));
    case TypeKind::String: return p.getStr(o);
    case TypeKind::Class: {
      TObject* sub = p.getObj(o);
      if (p.componentReference) return ReferenceText(static_cast<TComponent*>(sub), LookupRootOf(o));
      return "(" + (sub ? sub->ClassName() : p.TypeName()) + ")";
    }
    case TypeKind::Method: return p.getMethod(o).name;
  }
  return {};
}

void SetPropText(TPersistent& obj, std::string_view path, std::string_view text, TComponent* lookupRoot) {
  PropRef r = GetPropPath(obj, path);
  const PropInfo& p = *r.prop;
  TPersistent& o = *r.object;
  if (p.kind == TypeKind::Class && !p.componentReference) {
    // A string list takes the lines of the text through its setter, which may refuse them (a
    // list the component fills itself); one without a setter is read only. Other sub-objects
    // are edited by part.
    TObject* sub = p.getObj(o);
    if (sub && sub->InheritsFrom(TStrings::StaticClass())) {
      if (p.ReadOnly()) throw EPropertyError("Eigenschaft " + p.name + " kann nicht gesetzt werden");
      TStringList lines;
      lines.SetText(text);
      p.setObj(o, &lines);
      return;
    }
    InvalidValue(text);
  }
  if (p.ReadOnly()) ReadOnly();
  TComponent* root = lookupRoot ? lookupRoot : LookupRootOf(o);
  switch (p.kind) {
    case TypeKind::Integer: {
      std::int64_t v = 0;
      if (p.idents)
        if (auto named = p.idents->ValueOf(Trim(text))) return p.setOrd(o, *named);
      if (!ParseInteger(text, v)) InvalidValue(text);
      if (p.idents == &EnumTraits<TColor>::Table()) v = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
      if (v < INT32_MIN || v > 0xFFFFFFFFll) InvalidValue(text);
      return p.setOrd(o, v);
    }
    case TypeKind::Int64: {
      std::int64_t v = 0;
      if (!ParseInteger(text, v)) InvalidValue(text);
      return p.setOrd(o, v);
    }
    case TypeKind::Char: {
      if (text.size() == 1) return p.setOrd(o, static_cast<unsigned char>(text[0]));
      std::int64_t v = 0;
      if (text.size() > 1 && text[0] == '#' && ParseInteger(text.substr(1), v) && v >= 0 && v <= 255)
        return p.setOrd(o, v);
      InvalidValue(text);
    }
    case TypeKind::Enumeration: {
      auto v = p.idents->ValueOf(Trim(text));
      if (!v) InvalidValue(text);
      return p.setOrd(o, *v);
    }
    case TypeKind::Set: return p.setOrd(o, ParseSet(p, text));
    case TypeKind::Float: {
      long double v = 0;
      if (!TextToFloat(text, v)) InvalidValue(text);
      return p.setFloat(o, v);
    }
    case TypeKind::String: return p.setStr(o, std::string(text));
    case TypeKind::Class: {
      std::string_view name = Trim(text);
      if (name.empty()) return p.setObj(o, nullptr);
      TComponent* target = nullptr;
      auto dot = name.find('.');
      if (root && dot == std::string_view::npos)
        target = SameName(root->Name(), name) ? root : root->FindComponent(name);
      else if (root && root->Owner() && dot != std::string_view::npos)
        if (TComponent* form = root->Owner()->FindComponent(name.substr(0, dot)))
          target = form->FindComponent(name.substr(dot + 1));
      if (!target || !target->InheritsFrom(p.ClassOf())) InvalidValue(text);
      return p.setObj(o, target);
    }
    case TypeKind::Method: return p.setMethod(o, TMethod{root, std::string(Trim(text))});
  }
}

std::int64_t GetOrdProp(TPersistent& obj, std::string_view path) {
  PropRef r = GetPropPath(obj, path);
  if (!IsOrdinal(r.prop->kind)) WrongKind(*r.prop);
  return r.prop->getOrd(*r.object);
}

void SetOrdProp(TPersistent& obj, std::string_view path, std::int64_t value) {
  PropRef r = GetPropPath(obj, path);
  if (!IsOrdinal(r.prop->kind)) WrongKind(*r.prop);
  if (!r.prop->setOrd) ReadOnly();
  r.prop->setOrd(*r.object, value);
}

long double GetFloatProp(TPersistent& obj, std::string_view path) {
  PropRef r = GetPropPath(obj, path);
  if (r.prop->kind == TypeKind::Float) return r.prop->getFloat(*r.object);
  if (r.prop->kind == TypeKind::Integer || r.prop->kind == TypeKind::Int64)
    return static_cast<long double>(r.prop->getOrd(*r.object));
  WrongKind(*r.prop);
}

void SetFloatProp(TPersistent& obj, std::string_view path, long double value) {
  PropRef r = GetPropPath(obj, path);
  if (r.prop->ReadOnly()) ReadOnly();
  if (r.prop->kind == TypeKind::Float) return r.prop->setFloat(*r.object, value);
  if (r.prop->kind == TypeKind::Integer || r.prop->kind == TypeKind::Int64) {
    long double rounded = RoundHalfEven(value);
    if (!std::isfinite(rounded) || rounded < -9.2e18L || rounded > 9.2e18L) InvalidValue(FloatToText(value));
    return r.prop->setOrd(*r.object, static_cast<std::int64_t>(rounded));
  }
  WrongKind(*r.prop);
}

std::string GetStrProp(TPersistent& obj, std::string_view path) {
  PropRef r = GetPropPath(obj, path);
  if (r.prop->kind != TypeKind::String) WrongKind(*r.prop);
  return r.prop->getStr(*r.object);
}

void SetStrProp(TPersistent& obj, std::string_view path, const std::string& value) {
  PropRef r = GetPropPath(obj, path);
  if (r.prop->kind != TypeKind::String) WrongKind(*r.prop);
  if (!r.prop->setStr) ReadOnly();
  r.prop->setStr(*r.object, value);
}

TObject* GetObjectProp(TPersistent& obj, std::string_view path) {
  PropRef r = GetPropPath(obj, path);
  if (r.prop->kind != TypeKind::Class) WrongKind(*r.prop);
  return r.prop->getObj(*r.object);
}

void SetObjectProp(TPersistent& obj, std::string_view path, TObject* value) {
  PropRef r = GetPropPath(obj, path);
  if (r.prop->kind != TypeKind::Class) WrongKind(*r.prop);
  if (!r.prop->setObj) ReadOnly();
  if (value && !value->InheritsFrom(r.prop->ClassOf())) InvalidValue(value->ClassName());
  r.prop->setObj(*r.object, value);
}

TMethod GetMethodProp(TPersistent& obj, std::string_view path) {
  PropRef r = GetPropPath(obj, path);
  if (r.prop->kind != TypeKind::Method) WrongKind(*r.prop);
  return r.prop->getMethod(*r.object);
}

void SetMethodProp(TPersistent& obj, std::string_view path, const TMethod& value) {
  PropRef r = GetPropPath(obj, path);
  if (r.prop->kind != TypeKind::Method) WrongKind(*r.prop);
  r.prop->setMethod(*r.object, value);
}

std::vector<std::string> GetPropValues(const PropInfo& prop) {
  std::vector<std::string> out;
  if (!prop.idents || prop.kind == TypeKind::Set) return out;
  for (const EnumName& e : prop.idents->Entries()) out.emplace_back(e.name);
  return out;
}

void AssignPublished(TPersistent& dest, const TPersistent& source) {
  if (&dest.ClassType() != &source.ClassType()) return dest.TPersistent::Assign(source);
  auto& src = const_cast<TPersistent&>(source);
  for (const PropInfo* p : source.ClassType().Properties()) {
    switch (p->kind) {
      case TypeKind::Float:
        if (p->setFloat) p->setFloat(dest, p->getFloat(src));
        break;
      case TypeKind::String:
        if (p->setStr) p->setStr(dest, p->getStr(src));
        break;
      case TypeKind::Method:
        if (p->setMethod) p->setMethod(dest, p->getMethod(src));
        break;
      case TypeKind::Class:
        if (p->componentReference) {
          if (p->setObj) p->setObj(dest, p->getObj(src));
        } else if (TObject* to = p->getObj(dest)) {
          if (TObject* from = p->getObj(src))
            static_cast<TPersistent*>(to)->Assign(*static_cast<TPersistent*>(from));
        }
        break;
      default:
        if (p->setOrd) p->setOrd(dest, p->getOrd(src));
        break;
    }
  }
}

}  // namespace vcl
