// Run-time type information of the class library: one meta class per class with its
// published properties, its published methods and the stream properties it skips.
//
// A class declares its table once, beside its definition (in its .cpp):
//
//   const TMetaClass& TEdit::StaticClass() {
//     static const TMetaClass meta = MetaClassOf<TEdit, TCustomEdit>("TEdit")
//         .Props({Prop("MaxLength", &TEdit::MaxLength, &TEdit::SetMaxLength, Default{0}),
//                 Event("OnChange", &TEdit::m_onChange)})
//         .Skip({{"Ctl3D", "Windows-3D-Rahmen; Qt zeichnet die Rahmen selbst"}});
//     return meta;
//   }
//
// Streams, the property services and the designer all read these tables (PropAccess.h).
// The kind of a property follows from its C++ type: bool and enumerations with a name table
// are enumerations, TSet<E> is a set, integers (and integer types with identifiers, such as
// TColor) are integers, floating types are floats, std::string is text, a pointer to a
// TPersistent is a class property (a TComponent pointer is a reference to a component),
// TEvent<...> is a method property. Not here: the class registry by name (Classes.h).
#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vcl/Exceptions.h"
#include "vcl/NameCompare.h"

namespace vcl {

class TObject;
class TPersistent;
class TComponent;
class TMetaClass;

enum class TypeKind { Integer, Char, Enumeration, Float, String, Set, Class, Method, Int64 };

// One entry of a name table: enumeration values, set elements or integer identifiers.
struct EnumName {
  int value;
  const char* name;
};

// Names of an enumeration ("alClient"), or of integer values that have identifiers
// ("clRed" for a TColor). Look-ups by name ignore case, as the class library's do.
class IdentTable {
public:
  constexpr IdentTable(const char* typeName, std::span<const EnumName> entries)
      : m_typeName(typeName), m_entries(entries) {}
  const char* TypeName() const { return m_typeName; }
  std::span<const EnumName> Entries() const { return m_entries; }
  const char* NameOf(int value) const;  // nullptr when the value has no name
  std::optional<int> ValueOf(std::string_view name) const;

private:
  const char* m_typeName;
  std::span<const EnumName> m_entries;
};

// Specialise (through KV_ENUM_TYPE / KV_IDENT_TYPE) for every enumeration that a property
// may carry. kIntegerIdents marks integer types with identifiers (TColor, TCursor).
template <class E>
struct EnumTraits;

#define KV_ENUM_TYPE(Type, table)                                            \
  template <>                                                                \
  struct EnumTraits<Type> {                                                  \
    static constexpr bool kIntegerIdents = false;                            \
    static const IdentTable& Table() {                                       \
      static const IdentTable t{#Type, table};                               \
      return t;                                                              \
    }                                                                        \
  }
#define KV_IDENT_TYPE(Type, table)                                           \
  template <>                                                                \
  struct EnumTraits<Type> {                                                  \
    static constexpr bool kIntegerIdents = true;                             \
    static const IdentTable& Table() {                                       \
      static const IdentTable t{#Type, table};                               \
      return t;                                                              \
    }                                                                        \
  }

const IdentTable& BooleanIdents();

// A set of up to 32 elements of an enumeration, as the class library's sets are streamed.
template <class E>
class TSet {
public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> elements) {
    for (E e : elements) Include(e);
  }
  static constexpr TSet FromBits(std::uint32_t bits) {
    TSet s;
    s.m_bits = bits;
    return s;
  }
  constexpr bool Contains(E e) const { return (m_bits >> static_cast<int>(e)) & 1u; }
  constexpr void Include(E e) { m_bits |= 1u << static_cast<int>(e); }
  constexpr void Exclude(E e) { m_bits &= ~(1u << static_cast<int>(e)); }
  constexpr bool Empty() const { return m_bits == 0; }
  constexpr std::uint32_t Bits() const { return m_bits; }
  friend constexpr bool operator==(TSet a, TSet b) = default;

private:
  std::uint32_t m_bits = 0;
};

// An event: a callable bound to an object and, when it came from a stream or the designer,
// the name of the published method it calls (so the designer can name it again).
template <class... Args>
class TEvent {
public:
  using Code = std::function<void(Args...)>;
  TEvent() = default;
  TEvent(Code code) : m_code(std::move(code)) {}  // NOLINT: a plain handler converts
  void Bind(TObject* data, std::string methodName, Code code) {
    m_data = data;
    m_methodName = std::move(methodName);
    m_code = std::move(code);
  }
  void Clear() { *this = TEvent(); }
  explicit operator bool() const { return static_cast<bool>(m_code); }
  void operator()(Args... args) const {
    if (m_code) m_code(std::forward<Args>(args)...);
  }
  TObject* Data() const { return m_data; }
  const std::string& MethodName() const { return m_methodName; }

private:
  Code m_code;
  TObject* m_data = nullptr;
  std::string m_methodName;
};

using TNotifyEvent = TEvent<TObject*>;

// The value of a method property as the streams and the designer see it.
struct TMethod {
  TObject* data = nullptr;
  std::string name;
};

namespace detail {

// A member pointer of any class (a getter, a setter, a predicate, an event field or a
// published method) kept as bytes beside the plain function that knows its type: a table
// of some eight hundred properties then costs one small function per accessor, not a
// std::function each.
class MemberBits {
public:
  template <class M>
  static MemberBits Of(M member) {
    static_assert(std::is_trivially_copyable_v<M> && sizeof(M) <= kSize, "a member pointer fits");
    MemberBits bits;
    std::memcpy(bits.m_bytes, &member, sizeof(M));
    return bits;
  }
  template <class M>
  M As() const {
    M member;
    std::memcpy(&member, m_bytes, sizeof(M));
    return member;
  }

private:
  static constexpr std::size_t kSize = 2 * sizeof(void*);  // a member function pointer
  alignas(void*) unsigned char m_bytes[kSize] = {};
};

// A property's accessor or a published method's invoker: empty, or a function of that
// signature over a member pointer. Calling an empty one throws as an empty std::function.
template <class Sig>
class Accessor;
template <class R, class... A>
class Accessor<R(A...)> {
public:
  using Thunk = R (*)(const MemberBits&, A...);
  Accessor() = default;
  Accessor(Thunk thunk, MemberBits member) : m_thunk(thunk), m_member(member) {}
  explicit operator bool() const { return m_thunk != nullptr; }
  R operator()(A... args) const {
    if (!m_thunk) throw std::bad_function_call();
    return m_thunk(m_member, std::forward<A>(args)...);
  }

private:
  Thunk m_thunk = nullptr;
  MemberBits m_member;
};

}  // namespace detail

// What a published method's invoker is, per event signature.
template <class... Args>
using MethodInvoker = detail::Accessor<void(TObject&, Args...)>;

// A published method: invoker holds a MethodInvoker<Args...>.
struct MethodInfo {
  std::string name;
  const std::type_info* signature;
  std::any invoker;
};

// Describes one published property; built by Prop() and Event(), never by hand.
struct PropInfo {
  std::string name;
  TypeKind kind = TypeKind::Integer;
  std::string typeName;                    // "Integer", "TColor", "TFont", "TNotifyEvent" ...
  const IdentTable* idents = nullptr;      // enumeration, set elements, integer identifiers
  // Class kind: the property's class, resolved on use so that a class may refer to itself.
  const TMetaClass& (*classOf)() = nullptr;
  const std::type_info* eventSignature = nullptr;  // method kind: void(Args...)
  int eventParamCount = 0;                         // method kind: sizeof...(Args)
  bool componentReference = false;         // class kind whose class is a TComponent

  detail::Accessor<std::int64_t(const TObject&)> getOrd;
  detail::Accessor<void(TObject&, std::int64_t)> setOrd;
  detail::Accessor<long double(const TObject&)> getFloat;
  detail::Accessor<void(TObject&, long double)> setFloat;
  detail::Accessor<std::string(const TObject&)> getStr;
  // A text property that can show its text where it lies, or else in the scratch string it
  // fills: read without a string of its own (TextView below).
  detail::Accessor<std::string_view(const TObject&, std::string& scratch)> getView;
  detail::Accessor<void(TObject&, const std::string&)> setStr;
  // A text property whose setter takes a view: set from a caller's bytes without a string.
  detail::Accessor<void(TObject&, std::string_view)> setView;
  detail::Accessor<TObject*(const TObject&)> getObj;
  detail::Accessor<void(TObject&, TObject*)> setObj;
  detail::Accessor<TMethod(const TObject&)> getMethod;
  // Binds the named published method of data (or clears the event for an empty name);
  // raises EPropertyError when data publishes no such method of the event's signature.
  detail::Accessor<void(TObject&, const TMethod&)> setMethod;

  std::optional<std::int64_t> defaultOrd;  // ordinal default; none: always stored
  detail::Accessor<bool(const TObject&)> stored;  // none: stored

  bool ReadOnly() const;
  const TMetaClass& ClassOf() const { return classOf(); }
  // The type's name as the designer shows it ("TColor", "TFont").
  std::string TypeName() const;
  bool IsStored(const TObject& obj) const { return !stored || stored(obj); }
};

struct SkipEntry {
  const char* name;
  const char* reason;
};

// The meta class of one class: name, parent, factory and tables (own and inherited).
class TMetaClass {
public:
  using Factory = TObject* (*)(TComponent* owner);

  TMetaClass(std::string name, const TMetaClass* parent, Factory factory);
  TMetaClass(TMetaClass&&) = default;

  const std::string& Name() const { return m_name; }
  const TMetaClass* Parent() const { return m_parent; }
  bool InheritsFrom(const TMetaClass& other) const;
  bool IsComponentClass() const;

  // Property look-up by name without regard to case; own declarations hide inherited ones.
  const PropInfo* FindProp(std::string_view name) const;
  // Every published property, ancestors' first, each name once, in declaration order.
  const std::vector<const PropInfo*>& Properties() const { return m_all; }
  const MethodInfo* FindMethod(std::string_view name) const;
  // The name of the published method that code belongs to is kept on the event itself.
  std::vector<const MethodInfo*> Methods() const;
  // Why a stream property is read and dropped, or nullptr when it is not skipped.
  const char* SkipReason(std::string_view name) const;

  bool CanCreate() const { return static_cast<bool>(m_factory); }
  TObject* Create(TComponent* owner) const;  // EComponentError for abstract classes

  TMetaClass&& Props(std::vector<PropInfo> props) &&;
  TMetaClass&& Methods(std::vector<MethodInfo> methods) &&;
  TMetaClass&& Skip(std::vector<SkipEntry> skips) &&;
  // Instances finish their set-up in Loaded(): one created outside a stream (the System's
  // NewComponent) is told Loaded() as well. Inherited by every descendant.
  TMetaClass&& FinishedByLoaded() &&;
  bool IsFinishedByLoaded() const;

private:
  std::string m_name;
  const TMetaClass* m_parent;
  Factory m_factory;
  std::vector<std::unique_ptr<PropInfo>> m_own;
  std::vector<const PropInfo*> m_all;
  std::unordered_map<std::string, const PropInfo*, NameHash, NameEqual> m_byName;
  std::vector<MethodInfo> m_methods;
  std::vector<SkipEntry> m_skips;
  bool m_finishedByLoaded = false;
};

// Declares a class's meta class inside its body (in a public section).
#define KV_CLASS(Class)                                                       \
  static const ::vcl::TMetaClass& StaticClass();                             \
  const ::vcl::TMetaClass& ClassType() const override { return StaticClass(); }

// ---- building tables -------------------------------------------------------------------

struct Default {
  template <class T>
  constexpr Default(T v) : value(static_cast<std::int64_t>(v)) {}  // NOLINT
  template <class E>
  constexpr Default(TSet<E> v) : value(v.Bits()) {}  // NOLINT
  std::int64_t value;
};

// Whether a property is written to streams: a constant or a predicate of the class.
template <class C>
struct Stored {
  Stored(bool v) : constant(v) {}  // NOLINT
  Stored(bool (C::*p)() const) : predicate(p) {}  // NOLINT
  bool constant = true;
  bool (C::*predicate)() const = nullptr;
};

// Overrides the type name that the designer shows ("TCaption" for a string).
struct TypeName {
  const char* name;
};

// A text property's text as a view, besides its getter: of what the object holds, or of the
// scratch string it fills. The view lasts until the object changes or scratch goes.
template <class C>
struct TextView {
  std::string_view (C::*view)(std::string& scratch) const;
};

namespace detail {

template <class T>
struct IsSet : std::false_type {};
template <class E>
struct IsSet<TSet<E>> : std::true_type {
  using Element = E;
};

template <class T>
struct IsEvent : std::false_type {};
template <class... A>
struct IsEvent<TEvent<A...>> : std::true_type {};

template <class T>
using Value = std::remove_cvref_t<T>;

template <class C, class M>
struct MemberReturn;
template <class C, class R, class G>
struct MemberReturn<C, R (G::*)() const> {
  using type = R;
};

template <class C>
C& Self(TObject& obj) {
  return static_cast<C&>(obj);
}
template <class C>
const C& Self(const TObject& obj) {
  return static_cast<const C&>(obj);
}

const char* OrdinalTypeName(bool isInt64, bool isChar);
const TMetaClass& ClassOfPersistent();  // forward to TPersistent::StaticClass()

// Ordinal values as the tables carry them: booleans 0 and 1, sets their bits.
template <class T>
std::int64_t ToOrdinal(const T& v) {
  if constexpr (IsSet<T>::value)
    return v.Bits();
  else
    return static_cast<std::int64_t>(v);
}
template <class T>
T FromOrdinal(std::int64_t v) {
  if constexpr (std::is_same_v<T, bool>)
    return v != 0;
  else if constexpr (IsSet<T>::value)
    return T::FromBits(static_cast<std::uint32_t>(v));
  else
    return static_cast<T>(v);
}

template <class C, class Getter, class V>
V GetAs(const MemberBits& m, const TObject& o) {
  return static_cast<V>((Self<C>(o).*m.As<Getter>())());
}
template <class C, class Getter, class T>
std::int64_t GetOrdinal(const MemberBits& m, const TObject& o) {
  return ToOrdinal<T>((Self<C>(o).*m.As<Getter>())());
}
template <class C, class Setter, class T>
void SetOrdinal(const MemberBits& m, TObject& o, std::int64_t v) {
  (Self<C>(o).*m.As<Setter>())(FromOrdinal<T>(v));
}
template <class C, class Setter, class T>
void SetFloating(const MemberBits& m, TObject& o, long double v) {
  (Self<C>(o).*m.As<Setter>())(static_cast<T>(v));
}
template <class C, class Setter>
void SetString(const MemberBits& m, TObject& o, const std::string& v) {
  (Self<C>(o).*m.As<Setter>())(v);
}
template <class C, class Setter>
void SetView(const MemberBits& m, TObject& o, std::string_view v) {
  (Self<C>(o).*m.As<Setter>())(v);
}
template <class C, class Getter, class Pointee>
TObject* GetObject(const MemberBits& m, const TObject& o) {
  return const_cast<Pointee*>((Self<C>(o).*m.As<Getter>())());
}
template <class C, class Setter, class Pointee>
void SetObject(const MemberBits& m, TObject& o, TObject* v) {
  (Self<C>(o).*m.As<Setter>())(v ? &dynamic_cast<Pointee&>(*v) : nullptr);
}

template <class C, class T, class Getter, class Setter>
void BindAccessors(PropInfo& p, Getter get, Setter set) {
  constexpr bool readOnly = std::is_same_v<Setter, std::nullptr_t>;
  const MemberBits getter = MemberBits::Of(get);
  if constexpr (std::is_same_v<T, bool> || std::is_enum_v<T> || IsSet<T>::value || std::is_integral_v<T>) {
    if constexpr (std::is_same_v<T, bool>) {
      p.kind = TypeKind::Enumeration;
      p.typeName = "Boolean";
      p.idents = &BooleanIdents();
    } else if constexpr (std::is_enum_v<T>) {
      using Traits = EnumTraits<T>;
      p.kind = Traits::kIntegerIdents ? TypeKind::Integer : TypeKind::Enumeration;
      p.idents = &Traits::Table();
      p.typeName = p.idents->TypeName();
    } else if constexpr (IsSet<T>::value) {
      p.kind = TypeKind::Set;
      p.idents = &EnumTraits<typename IsSet<T>::Element>::Table();
      p.typeName = std::string("set of ") + p.idents->TypeName();
    } else {
      constexpr bool isChar = std::is_same_v<T, char>;
      constexpr bool isInt64 = sizeof(T) == 8;
      p.kind = isChar ? TypeKind::Char : isInt64 ? TypeKind::Int64 : TypeKind::Integer;
      p.typeName = OrdinalTypeName(isInt64, isChar);
    }
    p.getOrd = {&GetOrdinal<C, Getter, T>, getter};
    if constexpr (!readOnly) p.setOrd = {&SetOrdinal<C, Setter, T>, MemberBits::Of(set)};
  } else if constexpr (std::is_floating_point_v<T>) {
    p.kind = TypeKind::Float;
    p.typeName = sizeof(T) > 8 ? "Extended" : sizeof(T) == 8 ? "Double" : "Single";
    p.getFloat = {&GetAs<C, Getter, long double>, getter};
    if constexpr (!readOnly) p.setFloat = {&SetFloating<C, Setter, T>, MemberBits::Of(set)};
  } else if constexpr (std::is_same_v<T, std::string>) {
    p.kind = TypeKind::String;
    p.typeName = "string";
    p.getStr = {&GetAs<C, Getter, std::string>, getter};
    if constexpr (!readOnly) p.setStr = {&SetString<C, Setter>, MemberBits::Of(set)};
    if constexpr (!readOnly && std::is_invocable_v<Setter, C&, std::string_view>)
      p.setView = {&SetView<C, Setter>, MemberBits::Of(set)};
  } else if constexpr (std::is_pointer_v<T>) {
    using Pointee = std::remove_cv_t<std::remove_pointer_t<T>>;
    static_assert(std::is_base_of_v<TPersistent, Pointee>, "class properties hold a TPersistent");
    p.kind = TypeKind::Class;
    p.classOf = &Pointee::StaticClass;
    p.componentReference = std::is_base_of_v<TComponent, Pointee>;
    p.getObj = {&GetObject<C, Getter, Pointee>, getter};
    if constexpr (!readOnly) p.setObj = {&SetObject<C, Setter, Pointee>, MemberBits::Of(set)};
  } else {
    static_assert(sizeof(T) == 0, "no published kind for this property type");
  }
}

template <class D>
bool StoredBy(const MemberBits& m, const TObject& o) {
  return (Self<D>(o).*m.As<bool (D::*)() const>())();
}
inline bool NeverStored(const MemberBits&, const TObject&) { return false; }

template <class C>
void ApplyOption(PropInfo& p, const Default& d) {
  p.defaultOrd = d.value;
}
template <class C, class D>
void ApplyOption(PropInfo& p, const Stored<D>& s) {
  if (s.predicate)
    p.stored = {&StoredBy<D>, MemberBits::Of(s.predicate)};
  else if (!s.constant)
    p.stored = {&NeverStored, MemberBits()};
}
template <class C>
void ApplyOption(PropInfo& p, const TypeName& t) {
  p.typeName = t.name;
}
template <class D>
std::string_view ViewBy(const MemberBits& m, const TObject& o, std::string& scratch) {
  return (Self<D>(o).*m.As<std::string_view (D::*)(std::string&) const>())(scratch);
}
template <class C, class D>
void ApplyOption(PropInfo& p, const TextView<D>& v) {
  p.getView = {&ViewBy<D>, MemberBits::Of(v.view)};
}

std::string MethodMismatchText(const std::string& method, const std::string& prop);
[[noreturn]] void ThrowMethodNotFound(const TObject* data, const std::string& name);
const MethodInfo* FindMethodOf(const TObject& data, std::string_view name);

}  // namespace detail

// A published property read through a const getter and written through a setter (or
// nullptr for a read-only property, whose writing raises "Eigenschaft kann nur gelesen
// werden"). Options: Default{v}, Stored<C>{...}, TypeName{"TCaption"}.
template <class C, class Getter, class Setter, class... Options>
PropInfo Prop(const char* name, Getter get, Setter set, const Options&... options) {
  using T = detail::Value<typename detail::MemberReturn<C, Getter>::type>;
  PropInfo p;
  p.name = name;
  detail::BindAccessors<C, T>(p, get, set);
  (detail::ApplyOption<C>(p, options), ...);
  return p;
}

namespace detail {
template <class G, class S>
struct OwnerClass {
  using type = G;
};
template <class G, class S, class A>
struct OwnerClass<G, void (S::*)(A)> {
  using type = std::conditional_t<std::is_base_of_v<G, S>, S, G>;
};
}  // namespace detail

// Deduces the class from the getter and the setter, the more derived of the two:
// Prop("Tag", &TComponent::Tag, &TComponent::SetTag).
template <class R, class G, class Setter, class... Options>
PropInfo Prop(const char* name, R (G::*get)() const, Setter set, const Options&... options) {
  using C = typename detail::OwnerClass<G, Setter>::type;
  return Prop<C, R (G::*)() const, Setter, Options...>(name, get, set, options...);
}

namespace detail {

// The same text for every table that names it, kept for the program's life.
const char* LastingName(const char* name);

template <class C, class... Args>
struct EventField {
  TEvent<Args...> C::*field;
  const char* prop;  // a lasting name, for the mismatch message
};

template <class C, class... Args>
TMethod GetEventMethod(const MemberBits& m, const TObject& o) {
  const auto& ev = Self<C>(o).*(m.As<EventField<C, Args...>>().field);
  return TMethod{ev ? ev.Data() : nullptr, ev ? ev.MethodName() : std::string()};
}

template <class... Args>
void BindEvent(TEvent<Args...>& ev, const char* prop, const TMethod& m) {
  if (m.name.empty() || !m.data) {
    ev.Clear();
    return;
  }
  const MethodInfo* info = FindMethodOf(*m.data, m.name);
  if (!info) ThrowMethodNotFound(m.data, m.name);
  const auto* invoke = std::any_cast<MethodInvoker<Args...>>(&info->invoker);
  if (!invoke) throw EPropertyError(MethodMismatchText(m.name, prop));
  TObject* data = m.data;
  MethodInvoker<Args...> call = *invoke;
  ev.Bind(data, info->name, [data, call](Args... args) { call(*data, std::forward<Args>(args)...); });
}

template <class C, class... Args>
void SetEventMethod(const MemberBits& m, TObject& o, const TMethod& method) {
  const auto event = m.As<EventField<C, Args...>>();
  BindEvent<Args...>(Self<C>(o).*event.field, event.prop, method);
}

template <class C, class... Args>
void CallMethod(const MemberBits& m, TObject& self, Args... args) {
  (static_cast<C&>(self).*m.As<void (C::*)(Args...)>())(std::forward<Args>(args)...);
}

}  // namespace detail

// A published event held in a TEvent member.
template <class C, class... Args>
PropInfo Event(const char* name, TEvent<Args...> C::*field, const char* typeName = nullptr) {
  PropInfo p;
  p.name = name;
  p.kind = TypeKind::Method;
  p.typeName = typeName ? typeName : (sizeof...(Args) == 1 ? "TNotifyEvent" : "TMethod");
  p.eventSignature = &typeid(void(Args...));
  p.eventParamCount = static_cast<int>(sizeof...(Args));
  const auto bits = detail::MemberBits::Of(detail::EventField<C, Args...>{field, detail::LastingName(name)});
  p.getMethod = {&detail::GetEventMethod<C, Args...>, bits};
  p.setMethod = {&detail::SetEventMethod<C, Args...>, bits};
  return p;
}

// A published method that event properties can be bound to by name ("CompClick").
template <class C, class... Args>
MethodInfo Method(const char* name, void (C::*method)(Args...)) {
  MethodInvoker<Args...> invoke(&detail::CallMethod<C, Args...>, detail::MemberBits::Of(method));
  return MethodInfo{name, &typeid(void(Args...)), std::any(invoke)};
}

// The meta class of C with parent P (void for the root class).
template <class C, class P>
TMetaClass MetaClassOf(const char* name) {
  TMetaClass::Factory factory = nullptr;
  if constexpr (!std::is_abstract_v<C> && std::is_constructible_v<C, TComponent*>) {
    factory = [](TComponent* owner) -> TObject* { return new C(owner); };
  } else if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>) {
    factory = [](TComponent*) -> TObject* { return new C(); };
  }
  const TMetaClass* parent = nullptr;
  if constexpr (!std::is_void_v<P>) parent = &P::StaticClass();
  return TMetaClass(name, parent, factory);
}

}  // namespace vcl
