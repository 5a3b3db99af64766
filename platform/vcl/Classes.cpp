// TObject, TPersistent, TComponent and the class registry.
#include "vcl/Classes.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "vcl/Filer.h"
#include "vcl/NameCompare.h"

namespace vcl {

EReadError StreamError(const std::string& field, std::size_t offset) {
  return EReadError("Stream-Lesefehler: " + field + " bei Position " + std::to_string(offset), field,
                    offset);
}

const TMetaClass& TObject::StaticClass() {
  static const TMetaClass meta("TObject", nullptr, {});
  return meta;
}

const TMetaClass& TPersistent::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TPersistent, TObject>("TPersistent");
  return meta;
}

void TPersistent::Assign(const TPersistent& source) { source.AssignTo(*this); }

void TPersistent::AssignTo(TPersistent& dest) const {
  throw EPropertyError(ClassName() + " kann nicht zu " + dest.ClassName() + " zugewiesen werden");
}

// ---- TComponent ------------------------------------------------------------------------

const TMetaClass& TComponent::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TComponent, TPersistent>("TComponent")
      .Props({
          Prop("Name", &TComponent::Name, &TComponent::SetName, TypeName{"TComponentName"},
               Stored<TComponent>{false}),
          Prop("Tag", &TComponent::Tag, &TComponent::SetTag, Default{0}),
      });
  return meta;
}

TComponent::TComponent(TComponent* owner) {
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  Destroying();
  // Whoever asked to hear of our end forgets us now, wherever it lives.
  while (!m_freeNotifies.empty()) {
    TComponent* other = m_freeNotifies.back();
    m_freeNotifies.pop_back();
    auto& back = other->m_freeNotifies;
    back.erase(std::remove(back.begin(), back.end(), this), back.end());
    other->Notification(this, opRemove);
  }
  DestroyComponents();
  if (!m_owner) return;
  // An owner that goes too needs no round of notices, unless someone asked for ours.
  if (m_owner->IsDestroying() && !m_state.Contains(csFreeNotification))
    RemoveFrom();
  else
    m_owner->RemoveComponent(this);
}

void TComponent::Destroying() {
  if (m_state.Contains(csDestroying)) return;
  m_state.Include(csDestroying);
  for (TComponent* c : m_components) c->Destroying();
}

void TComponent::DestroyComponents() {
  while (!m_components.empty()) delete m_components.back();
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount())
    throw EComponentError("Listenindex überschreitet das Maximum (" + std::to_string(index) + ")");
  return m_components[static_cast<std::size_t>(index)];
}

int TComponent::ComponentIndex() const {
  if (!m_owner) return -1;
  auto& list = m_owner->m_components;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TComponent::SetComponentIndex(int index) {
  if (!m_owner) return;
  auto& list = m_owner->m_components;
  int count = static_cast<int>(list.size());
  index = std::clamp(index, 0, count - 1);
  int current = ComponentIndex();
  if (current == index) return;
  list.erase(list.begin() + current);
  list.insert(list.begin() + index, this);
}

namespace {
std::uint64_t g_componentNamesVersion = 0;
}  // namespace

std::uint64_t ComponentNamesVersion() { return g_componentNamesVersion; }

TComponent* TComponent::FindComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  auto it = m_byName.find(name);
  return it == m_byName.end() ? nullptr : it->second;
}

bool IsValidIdent(std::string_view text) {
  if (text.empty()) return false;
  auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!alpha(text[0])) return false;
  return std::all_of(text.begin(), text.end(), [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

void TComponent::ValidateRename(TComponent* component, const std::string&, const std::string& newName) const {
  if (component && !newName.empty()) {
    TComponent* other = FindComponent(newName);
    if (other && other != component)
      throw EComponentError("Eine Komponente mit der Bezeichnung " + newName + " existiert bereits");
  }
}

void TComponent::SetName(const std::string& name) {
  if (name == m_name) return;
  if (!name.empty() && !IsValidIdent(name))
    throw EComponentError("\"" + name + "\" ist kein gültiger Komponentenname");
  if (m_owner) {
    m_owner->ValidateRename(this, m_name, name);
    if (!m_name.empty()) m_owner->m_byName.erase(LowerName(m_name));
    if (!name.empty()) m_owner->m_byName[LowerName(name)] = this;
    ++g_componentNamesVersion;
  }
  m_name = name;
}

void TComponent::InsertComponent(TComponent* component) {
  if (!component || component->m_owner == this) return;
  ValidateRename(component, std::string(), component->m_name);
  if (component->m_owner) component->m_owner->RemoveComponent(component);
  component->InsertInto(this);
  NotifyAll(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  if (!component || component->m_owner != this) return;
  NotifyAll(component, opRemove);
  component->RemoveFrom();
}

void TComponent::InsertInto(TComponent* owner) {
  owner->m_components.push_back(this);
  if (!m_name.empty()) owner->m_byName[LowerName(m_name)] = this;
  m_owner = owner;
  ++g_componentNamesVersion;
}

void TComponent::RemoveFrom() {
  if (!m_name.empty()) m_owner->m_byName.erase(LowerName(m_name));
  ++g_componentNamesVersion;
  auto& list = m_owner->m_components;
  auto it = std::find(list.rbegin(), list.rend(), this);  // mostly the last
  if (it != list.rend()) list.erase(std::next(it).base());
  m_owner = nullptr;
}

// The owner and everything it owns hear of a removal, so that a reference between
// siblings is cleared without free notification. An insertion only the owner hears:
// telling every sibling made reading a large form quadratic, and nothing listens.
void TComponent::NotifyAll(TComponent* component, TOperation operation) {
  Notification(component, operation);
  if (operation == opInsert) return;
  // Copy: a handler may free components of this owner.
  std::vector<TComponent*> list = m_components;
  for (TComponent* c : list)
    if (c != component) c->Notification(component, operation);
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove && component) RemoveFreeNotification(component);
}

void TComponent::FreeNotification(TComponent* component) {
  if (!component || component == this) return;
  if (std::find(m_freeNotifies.begin(), m_freeNotifies.end(), component) == m_freeNotifies.end()) {
    m_freeNotifies.push_back(component);
    component->m_freeNotifies.push_back(this);
  }
  m_state.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  auto drop = [](std::vector<TComponent*>& v, TComponent* c) { v.erase(std::remove(v.begin(), v.end(), c), v.end()); };
  drop(m_freeNotifies, component);
  drop(component->m_freeNotifies, this);
}

void TComponent::SetState(TComponentStateFlag flag, bool on) {
  if (on)
    m_state.Include(flag);
  else
    m_state.Exclude(flag);
}

void TComponent::SetDesigning(bool value, bool setChildren) {
  const bool changed = IsDesigning() != value;
  SetState(csDesigning, value);
  if (setChildren)
    for (TComponent* c : m_components) c->SetDesigning(value, true);
  if (changed) DesigningChanged();
}

void TComponent::Loaded() { m_state.Exclude(csLoading); }

void TComponent::GetChildren(const std::function<void(TComponent&)>& proc, TComponent* root) const {
  if (root != this) return;
  std::vector<TComponent*> list = m_components;
  for (TComponent* c : list)
    if (!c->HasParent()) proc(*c);
}

void TComponent::DefineProperties(TFiler& filer) {
  // Non-visual components keep their place on the form as "Left" and "Top" (16 bits each).
  auto left = [this] { return static_cast<std::int16_t>(m_designInfo & 0xFFFF); };
  auto top = [this] { return static_cast<std::int16_t>((m_designInfo >> 16) & 0xFFFF); };
  auto setLeft = [this](std::int32_t v) {
    m_designInfo = static_cast<std::int32_t>((static_cast<std::uint32_t>(m_designInfo) & 0xFFFF0000u) |
                                             (static_cast<std::uint32_t>(v) & 0xFFFFu));
  };
  auto setTop = [this](std::int32_t v) {
    m_designInfo = static_cast<std::int32_t>((static_cast<std::uint32_t>(m_designInfo) & 0xFFFFu) |
                                             (static_cast<std::uint32_t>(v) << 16));
  };
  filer.DefineProperty(
      "Left", [=](TReader& r) { setLeft(r.ReadInteger()); }, [=](TWriter& w) { w.WriteInteger(left()); },
      left() != 0);
  filer.DefineProperty(
      "Top", [=](TReader& r) { setTop(r.ReadInteger()); }, [=](TWriter& w) { w.WriteInteger(top()); },
      top() != 0);
}

// ---- class registry --------------------------------------------------------------------

namespace {
std::map<std::string, const TMetaClass*>& Registry() {
  static std::map<std::string, const TMetaClass*> r;
  return r;
}
}  // namespace

void RegisterClass(const TMetaClass& metaClass) {
  auto [it, inserted] = Registry().emplace(LowerName(metaClass.Name()), &metaClass);
  if (!inserted && it->second != &metaClass)
    throw EFilerError("Eine Klasse mit der Bezeichnung " + metaClass.Name() + " existiert bereits");
}

void RegisterClasses(std::initializer_list<const TMetaClass*> classes) {
  for (const TMetaClass* c : classes) RegisterClass(*c);
}

void UnRegisterClass(const TMetaClass& metaClass) {
  auto it = Registry().find(LowerName(metaClass.Name()));
  if (it != Registry().end() && it->second == &metaClass) Registry().erase(it);
}

const TMetaClass* GetClass(std::string_view name) {
  auto it = Registry().find(LowerName(name));
  return it == Registry().end() ? nullptr : it->second;
}

const TMetaClass& FindClass(std::string_view name) {
  const TMetaClass* c = GetClass(name);
  if (!c) throw EClassNotFound("Klasse " + std::string(name) + " nicht gefunden");
  return *c;
}

std::vector<const TMetaClass*> RegisteredClasses() {
  std::vector<const TMetaClass*> classes;
  for (const auto& [name, metaClass] : Registry()) classes.push_back(metaClass);
  return classes;
}

TComponent* CreateComponent(const TMetaClass& metaClass, TComponent* owner) {
  if (!metaClass.IsComponentClass())
    throw EComponentError(metaClass.Name() + " ist keine Komponentenklasse");
  return static_cast<TComponent*>(metaClass.Create(owner));
}

}  // namespace vcl
