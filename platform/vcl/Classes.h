// The root classes of the class library: TObject, TPersistent and TComponent (names,
// owners, ordered components, component state, end of loading, free notification), and
// the registry of classes by name that form streams create components from.
// Not here: property tables (TypeInfo.h), access by name (PropAccess.h), streams (Filer.h),
// string lists (Strings.h).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vcl/Exceptions.h"
#include "vcl/TypeInfo.h"

namespace vcl {

class TFiler;
class TReader;
class TWriter;

class TObject {
public:
  virtual ~TObject() = default;
  static const TMetaClass& StaticClass();
  virtual const TMetaClass& ClassType() const { return StaticClass(); }
  const std::string& ClassName() const { return ClassType().Name(); }
  bool InheritsFrom(const TMetaClass& c) const { return ClassType().InheritsFrom(c); }
};

class TPersistent : public TObject {
public:
  KV_CLASS(TPersistent)
  // Copies the value of source; classes that cannot raise EConvertError-like EPropertyError
  // "TFont kann nicht zu TStrings zugewiesen werden".
  virtual void Assign(const TPersistent& source);
  // Stream properties that are no published property (a list's "Strings", binary data).
  virtual void DefineProperties(TFiler&) {}
  // The object this one is part of (a font's control); used for names in messages.
  virtual TPersistent* GetOwner() const { return nullptr; }

protected:
  virtual void AssignTo(TPersistent& dest) const;
};

enum TComponentStateFlag {
  csLoading,
  csReading,
  csWriting,
  csDestroying,
  csDesigning,
  csAncestor,
  csUpdating,
  csFixups,
  csFreeNotification,
  csInline,
};
using TComponentState = TSet<TComponentStateFlag>;

enum TOperation { opInsert, opRemove };

class TComponent : public TPersistent {
public:
  KV_CLASS(TComponent)
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  const std::string& Name() const { return m_name; }
  // Raises EComponentError for a name that is no identifier or that a sibling carries.
  virtual void SetName(const std::string& name);
  std::int32_t Tag() const { return m_tag; }
  void SetTag(std::int32_t tag) { m_tag = tag; }

  TComponent* Owner() const { return m_owner; }
  int ComponentCount() const { return static_cast<int>(m_components.size()); }
  TComponent* Components(int index) const;
  int ComponentIndex() const;
  void SetComponentIndex(int index);
  // The owned component of that name, compared without regard to case; null when none.
  TComponent* FindComponent(std::string_view name) const;

  // Ownership moves: the component leaves its owner and joins this one.
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);
  void DestroyComponents();

  TComponentState ComponentState() const { return m_state; }
  bool IsLoading() const { return m_state.Contains(csLoading); }
  bool IsDesigning() const { return m_state.Contains(csDesigning); }
  bool IsDestroying() const { return m_state.Contains(csDestroying); }
  void SetDesigning(bool value, bool setChildren = true);
  // Marks this component and its owned components as being destroyed; destructors of
  // derived classes call it first so that nothing reacts to the tear-down.
  void Destroying();

  // component is told (Notification with opRemove) when this component is freed, also when
  // it lies on another form. Mutual, as the class library's is.
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);

  // Stream hooks.
  virtual void Loaded();
  // The design state changed (SetDesigning): a program's forms are read in design state and
  // leave it once read, so what a component does only at run time after loading waits for
  // this.
  virtual void DesigningChanged() {}
  virtual bool HasParent() const { return false; }
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent*) {}
  // The components written after this one's properties. A root lists its owned components
  // that have no parent; controls list their child controls owned by the root.
  virtual void GetChildren(const std::function<void(TComponent&)>& proc, TComponent* root) const;
  void DefineProperties(TFiler& filer) override;

  // Position of a non-visual component on its form ("Left" and "Top" in streams).
  std::int32_t DesignInfo() const { return m_designInfo; }
  void SetDesignInfo(std::int32_t info) { m_designInfo = info; }

protected:
  virtual void Notification(TComponent* component, TOperation operation);
  virtual void ValidateRename(TComponent* component, const std::string& oldName,
                              const std::string& newName) const;
  void SetState(TComponentStateFlag flag, bool on);

private:
  friend class TReader;
  friend class TWriter;
  void InsertInto(TComponent* owner);
  void RemoveFrom();
  void NotifyAll(TComponent* component, TOperation operation);

  std::string m_name;
  TComponent* m_owner = nullptr;
  std::vector<TComponent*> m_components;
  // Owned components by lower-case name: FindComponent and the uniqueness check of every
  // name would otherwise make reading a large form quadratic.
  std::unordered_map<std::string, TComponent*, NameHash, NameEqual> m_byName;
  std::vector<TComponent*> m_freeNotifies;
  TComponentState m_state;
  std::int32_t m_tag = 0;
  std::int32_t m_designInfo = 0;
};

// Whether text is a valid component name: a letter or "_", then letters, digits, "_".
bool IsValidIdent(std::string_view text);

// Counts every change of what FindComponent can answer anywhere (a component named, renamed,
// given to or taken from an owner): a cache of lookups made at one count holds while it stands.
std::uint64_t ComponentNamesVersion();

// ---- class registry ------------------------------------------------------------------

// Registers classes for streaming and NewComponent. Registering the same class again does
// nothing; another class under a registered name raises EFilerError.
void RegisterClass(const TMetaClass& metaClass);
void RegisterClasses(std::initializer_list<const TMetaClass*> classes);
void UnRegisterClass(const TMetaClass& metaClass);
const TMetaClass* GetClass(std::string_view name);   // null when not registered
const TMetaClass& FindClass(std::string_view name);  // EClassNotFound "Klasse X nicht gefunden"
// Every registered class, by name (the designer's palette and its tests list them).
std::vector<const TMetaClass*> RegisteredClasses();

template <class C>
void RegisterClass() {
  RegisterClass(C::StaticClass());
}

// Creates a registered component class by name with an owner (NewComponent, streams).
TComponent* CreateComponent(const TMetaClass& metaClass, TComponent* owner);

}  // namespace vcl
