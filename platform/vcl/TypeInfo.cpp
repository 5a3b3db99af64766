// Meta classes and their tables: look-up of properties, methods and skipped stream
// properties by name.
#include "vcl/TypeInfo.h"

#include <mutex>
#include <set>

#include "vcl/Classes.h"
#include "vcl/NameCompare.h"

namespace vcl {

namespace {
constexpr EnumName kBooleanNames[] = {{0, "False"}, {1, "True"}};
}  // namespace

const IdentTable& BooleanIdents() {
  static const IdentTable t{"Boolean", kBooleanNames};
  return t;
}

const char* IdentTable::NameOf(int value) const {
  for (const EnumName& e : m_entries)
    if (e.value == value) return e.name;
  return nullptr;
}

std::optional<int> IdentTable::ValueOf(std::string_view name) const {
  for (const EnumName& e : m_entries)
    if (SameName(e.name, name)) return e.value;
  return std::nullopt;
}

bool PropInfo::ReadOnly() const {
  switch (kind) {
    case TypeKind::Float: return !setFloat;
    case TypeKind::String: return !setStr;
    case TypeKind::Class: return !setObj;
    case TypeKind::Method: return !setMethod;
    default: return !setOrd;
  }
}

std::string PropInfo::TypeName() const {
  if (!typeName.empty() || !classOf) return typeName;
  return classOf().Name();
}

TMetaClass::TMetaClass(std::string name, const TMetaClass* parent, Factory factory)
    : m_name(std::move(name)), m_parent(parent), m_factory(std::move(factory)) {
  if (m_parent) {
    m_all = m_parent->m_all;
    m_byName = m_parent->m_byName;
  }
}

bool TMetaClass::InheritsFrom(const TMetaClass& other) const {
  for (const TMetaClass* c = this; c; c = c->m_parent)
    if (c == &other) return true;
  return false;
}

bool TMetaClass::IsComponentClass() const { return InheritsFrom(TComponent::StaticClass()); }

TMetaClass&& TMetaClass::Props(std::vector<PropInfo> props) && {
  for (PropInfo& p : props) {
    m_own.push_back(std::make_unique<PropInfo>(std::move(p)));
    const PropInfo* info = m_own.back().get();
    auto it = m_byName.find(std::string_view(info->name));
    if (it != m_byName.end()) {
      // A redeclaration replaces the inherited property in place, keeping the order.
      for (const PropInfo*& slot : m_all)
        if (slot == it->second) slot = info;
      it->second = info;
    } else {
      m_all.push_back(info);
      m_byName.emplace(info->name, info);
    }
  }
  return std::move(*this);
}

TMetaClass&& TMetaClass::Methods(std::vector<MethodInfo> methods) && {
  m_methods = std::move(methods);
  return std::move(*this);
}

TMetaClass&& TMetaClass::Skip(std::vector<SkipEntry> skips) && {
  m_skips = std::move(skips);
  return std::move(*this);
}

TMetaClass&& TMetaClass::FinishedByLoaded() && {
  m_finishedByLoaded = true;
  return std::move(*this);
}

bool TMetaClass::IsFinishedByLoaded() const {
  for (const TMetaClass* meta = this; meta; meta = meta->m_parent)
    if (meta->m_finishedByLoaded) return true;
  return false;
}

const PropInfo* TMetaClass::FindProp(std::string_view name) const {
  auto it = m_byName.find(name);
  return it == m_byName.end() ? nullptr : it->second;
}

const MethodInfo* TMetaClass::FindMethod(std::string_view name) const {
  for (const TMetaClass* c = this; c; c = c->m_parent)
    for (const MethodInfo& m : c->m_methods)
      if (SameName(m.name, name)) return &m;
  return nullptr;
}

std::vector<const MethodInfo*> TMetaClass::Methods() const {
  std::vector<const MethodInfo*> out;
  for (const TMetaClass* c = this; c; c = c->m_parent)
    for (const MethodInfo& m : c->m_methods) out.push_back(&m);
  return out;
}

const char* TMetaClass::SkipReason(std::string_view name) const {
  for (const TMetaClass* c = this; c; c = c->m_parent)
    for (const SkipEntry& s : c->m_skips)
      if (SameName(s.name, name)) return s.reason;
  return nullptr;
}

TObject* TMetaClass::Create(TComponent* owner) const {
  if (!m_factory) throw EComponentError("Abstrakte Klasse " + m_name + " kann nicht erzeugt werden");
  return m_factory(owner);
}

namespace detail {

const char* OrdinalTypeName(bool isInt64, bool isChar) {
  return isChar ? "Char" : isInt64 ? "Int64" : "Integer";
}

std::string MethodMismatchText(const std::string& method, const std::string& prop) {
  return "Methode " + method + " passt nicht zum Ereignis " + prop;
}

void ThrowMethodNotFound(const TObject* data, const std::string& name) {
  throw EPropertyError("Methode " + name + " von " + (data ? data->ClassName() : std::string("nil")) +
                       " nicht gefunden");
}

const MethodInfo* FindMethodOf(const TObject& data, std::string_view name) {
  return data.ClassType().FindMethod(name);
}

const char* LastingName(const char* name) {
  static std::mutex guard;
  static std::set<std::string, std::less<>> names;  // nodes stay where they are
  std::lock_guard lock(guard);
  return names.emplace(name).first->c_str();
}

}  // namespace detail

}  // namespace vcl
