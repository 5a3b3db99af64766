// TReader: binary component streams into components. Every length is checked by
// ByteReader; nesting of lists and components is bounded so that no stream can exhaust
// the stack.
#include <algorithm>
#include <cmath>
#include <map>

#include "base/Cp1252.h"
#include "base/Errors.h"
#include "vcl/Collections.h"
#include "vcl/Filer.h"
#include "vcl/NameCompare.h"

namespace vcl {

namespace {

constexpr int kMaxNesting = 200;

class NestingGuard {
public:
  NestingGuard(int& depth, std::size_t offset) : m_depth(depth) {
    if (++m_depth > kMaxNesting) {
      --m_depth;
      throw StreamError("Verschachtelungstiefe", offset);
    }
  }
  ~NestingGuard() { --m_depth; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

private:
  int& m_depth;
};

thread_local int t_depth = 0;

EReadError ValueError(std::size_t offset) {
  return EReadError("Ungültiger Eigenschaftswert (Position " + std::to_string(offset) + ")",
                    "Eigenschaftswert", offset);
}

// ---- references to other roots, resolved when those roots exist ----

struct PendingFixup {
  TComponent* holder;
  TObject* instance;
  const PropInfo* prop;
  std::string name;
};

// Hears of the end of every component that holds a pending reference and drops it.
class FixupGuard : public TComponent {
public:
  FixupGuard() : TComponent(nullptr) {}
  std::vector<PendingFixup> pending;

protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation != opRemove) return;
    std::erase_if(pending, [component](const PendingFixup& f) { return f.holder == component; });
  }
};

FixupGuard& Pending() {
  static FixupGuard* guard = new FixupGuard();  // lives to the end of the process
  return *guard;
}

FindGlobalComponentProc& GlobalFinder() {
  static FindGlobalComponentProc proc;
  return proc;
}

TComponent* FindReference(TComponent* root, std::string_view name) {
  auto dot = name.find('.');
  if (dot == std::string_view::npos) {
    if (root && SameName(root->Name(), name)) return root;
    return root ? root->FindComponent(name) : nullptr;
  }
  std::string_view rootName = name.substr(0, dot);
  std::string_view rest = name.substr(dot + 1);
  TComponent* holder = nullptr;
  if (root && SameName(root->Name(), rootName))
    holder = root;
  else if (GlobalFinder())
    holder = GlobalFinder()(rootName);
  return holder ? holder->FindComponent(rest) : nullptr;
}

bool AssignReference(TObject& instance, const PropInfo& prop, TComponent* target) {
  if (!target->InheritsFrom(prop.ClassOf())) return false;
  prop.setObj(instance, target);
  return true;
}

}  // namespace

void SetFindGlobalComponent(FindGlobalComponentProc proc) { GlobalFinder() = std::move(proc); }

std::size_t GlobalFixupReferences() {
  auto& pending = Pending().pending;
  std::vector<PendingFixup> open;
  std::vector<PendingFixup> work;
  work.swap(pending);
  for (PendingFixup& f : work) {
    TComponent* target = FindReference(nullptr, f.name);
    if (target && AssignReference(*f.instance, *f.prop, target)) continue;
    open.push_back(std::move(f));
  }
  for (PendingFixup& f : open) pending.push_back(std::move(f));
  return pending.size();
}

// ---- TReader ---------------------------------------------------------------------------

TReader::TReader(std::span<const std::uint8_t> data, ReadOptions options) : m_in(data), m_options(options) {}

TValueType TReader::NextValue() const {
  std::uint8_t b = m_in.PeekU8("Wertetyp");
  if (b > kLastValueType) throw StreamError("Wertetyp", m_in.Offset());
  return static_cast<TValueType>(b);
}

bool TReader::EndOfList() const { return m_in.PeekU8("Listenende") == 0; }

TValueType TReader::ReadValue() {
  TValueType t = NextValue();
  m_in.U8("Wertetyp");
  return t;
}

void TReader::ReadListBegin() {
  std::size_t at = m_in.Offset();
  if (ReadValue() != TValueType::vaList) throw ValueError(at);
}

void TReader::ReadListEnd() {
  std::size_t at = m_in.Offset();
  if (ReadValue() != TValueType::vaNull) throw ValueError(at);
}

std::int64_t TReader::ReadInt64() {
  std::size_t at = m_in.Offset();
  switch (ReadValue()) {
    case TValueType::vaInt8: return m_in.Fixed<std::int8_t>("Ganzzahl");
    case TValueType::vaInt16: return m_in.Fixed<std::int16_t>("Ganzzahl");
    case TValueType::vaInt32: return m_in.Fixed<std::int32_t>("Ganzzahl");
    case TValueType::vaInt64: return m_in.Fixed<std::int64_t>("Ganzzahl");
    default: throw ValueError(at);
  }
}

std::int32_t TReader::ReadInteger() {
  std::size_t at = m_in.Offset();
  if (NextValue() == TValueType::vaInt64) throw ValueError(at);
  return static_cast<std::int32_t>(ReadInt64());
}

bool TReader::ReadBoolean() {
  std::size_t at = m_in.Offset();
  switch (ReadValue()) {
    case TValueType::vaTrue: return true;
    case TValueType::vaFalse: return false;
    default: throw ValueError(at);
  }
}

char TReader::ReadChar() {
  std::size_t at = m_in.Offset();
  std::string s = ReadString();
  if (s.size() != 1) throw ValueError(at);
  return s[0];
}

long double TReader::ReadFloat() {
  std::size_t at = m_in.Offset();
  switch (NextValue()) {
    case TValueType::vaInt8:
    case TValueType::vaInt16:
    case TValueType::vaInt32:
    case TValueType::vaInt64: return static_cast<long double>(ReadInt64());
    default: break;
  }
  switch (ReadValue()) {
    case TValueType::vaExtended: {
      auto b = m_in.Bytes(10, "Gleitkommazahl");
      return ExtendedFromBytes(b.data());
    }
    case TValueType::vaSingle: return m_in.Fixed<float>("Gleitkommazahl");
    case TValueType::vaDate: return m_in.Fixed<double>("Datum");
    case TValueType::vaCurrency: return static_cast<long double>(m_in.Fixed<std::int64_t>("Währung")) / 10000.0L;
    default: throw ValueError(at);
  }
}

std::string TReader::ReadString() {
  std::size_t at = m_in.Offset();
  switch (ReadValue()) {
    case TValueType::vaString: return m_in.ShortString("Zeichenkette");
    case TValueType::vaLString: {
      auto n = m_in.Fixed<std::uint32_t>("Zeichenkettenlänge");
      return m_in.Text(n, "Zeichenkette");
    }
    case TValueType::vaWString: {
      auto n = m_in.Fixed<std::uint32_t>("Zeichenkettenlänge");
      if (n > m_in.Remaining() / 2) throw StreamError("Zeichenkette", m_in.Offset());
      auto bytes = m_in.Bytes(std::size_t{n} * 2, "Zeichenkette");
      std::u16string wide(n, u'\0');
      std::memcpy(wide.data(), bytes.data(), bytes.size());
      return base::Utf16ToCp1252(wide);
    }
    case TValueType::vaUTF8String: {
      auto n = m_in.Fixed<std::uint32_t>("Zeichenkettenlänge");
      std::size_t start = m_in.Offset();
      std::string utf8 = m_in.Text(n, "Zeichenkette");
      std::string out;
      if (!base::TryUtf8ToCp1252(utf8, out)) throw StreamError("Zeichenkette (UTF-8)", start);
      return out;
    }
    default: throw ValueError(at);
  }
}

std::string TReader::ReadIdent() {
  std::size_t at = m_in.Offset();
  switch (ReadValue()) {
    case TValueType::vaIdent: return m_in.ShortString("Bezeichner");
    case TValueType::vaFalse: return "False";
    case TValueType::vaTrue: return "True";
    case TValueType::vaNil: return "nil";
    case TValueType::vaNull: return "Null";
    default: throw ValueError(at);
  }
}

std::vector<std::string> TReader::ReadSetElements() {
  std::vector<std::string> out;
  for (;;) {
    std::string s = m_in.ShortString("Mengenelement");
    if (s.empty()) return out;
    out.push_back(std::move(s));
  }
}

std::vector<std::uint8_t> TReader::ReadBinary() {
  std::size_t at = m_in.Offset();
  if (ReadValue() != TValueType::vaBinary) throw ValueError(at);
  auto n = m_in.Fixed<std::uint32_t>("Binärdatenlänge");
  auto bytes = m_in.Bytes(n, "Binärdaten");
  return {bytes.begin(), bytes.end()};
}

void TReader::SkipValue() {
  NestingGuard guard(t_depth, m_in.Offset());
  std::size_t at = m_in.Offset();
  switch (ReadValue()) {
    case TValueType::vaNull:
    case TValueType::vaFalse:
    case TValueType::vaTrue:
    case TValueType::vaNil: return;
    case TValueType::vaList:
      while (!EndOfList()) SkipValue();
      ReadListEnd();
      return;
    case TValueType::vaInt8: m_in.Bytes(1, "Ganzzahl"); return;
    case TValueType::vaInt16: m_in.Bytes(2, "Ganzzahl"); return;
    case TValueType::vaInt32: m_in.Bytes(4, "Ganzzahl"); return;
    case TValueType::vaExtended: m_in.Bytes(10, "Gleitkommazahl"); return;
    case TValueType::vaString:
    case TValueType::vaIdent: m_in.ShortString("Zeichenkette"); return;
    case TValueType::vaBinary:
    case TValueType::vaLString:
    case TValueType::vaUTF8String: m_in.Bytes(m_in.Fixed<std::uint32_t>("Länge"), "Daten"); return;
    case TValueType::vaWString: {
      auto n = m_in.Fixed<std::uint32_t>("Länge");
      if (n > m_in.Remaining() / 2) throw StreamError("Zeichenkette", m_in.Offset());
      m_in.Bytes(std::size_t{n} * 2, "Zeichenkette");
      return;
    }
    case TValueType::vaSet: ReadSetElements(); return;
    case TValueType::vaCollection:
      while (!EndOfList()) {
        TValueType t = NextValue();
        if (t == TValueType::vaInt8 || t == TValueType::vaInt16 || t == TValueType::vaInt32) ReadInteger();
        ReadListBegin();
        while (!EndOfList()) {
          m_in.ShortString("Eigenschaftsname");
          SkipValue();
        }
        ReadListEnd();
      }
      ReadListEnd();
      return;
    case TValueType::vaSingle: m_in.Bytes(4, "Gleitkommazahl"); return;
    case TValueType::vaCurrency:
    case TValueType::vaDate:
    case TValueType::vaInt64: m_in.Bytes(8, "Zahl"); return;
  }
  throw StreamError("Wertetyp", at);
}

std::string TReader::ReadStr(const char* field) { return m_in.ShortString(field); }

void TReader::PropertyError(const std::string& detail) const {
  throw EReadError("Fehler beim Lesen von " + m_componentName + "." + m_propPath + ": " + detail,
                   "Eigenschaftswert", m_in.Offset());
}

TComponent* TReader::ReadRootComponent(TComponent* root) {
  std::size_t at = m_in.Offset();
  auto sig = m_in.Bytes(4, "Signatur");
  if (!std::equal(sig.begin(), sig.end(), kSignature, kSignature + 4,
                  [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }))
    throw EReadError("Ungültiges Stream-Format", "Signatur", at);

  try {
    TComponent* result = ReadComponent(nullptr, nullptr, root);
    ResolveFixups();
    std::vector<TComponent*> loaded = m_loaded;
    for (TComponent* c : loaded) c->SetState(csReading, false);
    for (TComponent* c : loaded) c->Loaded();
    m_loaded.clear();
    return result;
  } catch (...) {
    // Components read so far stay in the root, out of their loading state; Loaded is not
    // called on a stream that broke off.
    for (TComponent* c : m_loaded) {
      c->SetState(csReading, false);
      c->SetState(csLoading, false);
    }
    if (!root && !m_loaded.empty()) delete m_loaded.front();  // the root we created
    throw;
  }
}

TComponent* TReader::ReadComponent(TComponent* owner, TComponent* parent, TComponent* existingRoot) {
  NestingGuard guard(t_depth, m_in.Offset());
  std::uint8_t flags = 0;
  if ((m_in.PeekU8("Komponentenkopf") & 0xF0) == 0xF0) {
    flags = m_in.U8("Komponentenkopf") & 0x0F;
    if (flags & ffChildPos) ReadInteger();
  }
  std::size_t classAt = m_in.Offset();
  std::string className = ReadStr("Klassenname");
  std::string name = ReadStr("Komponentenname");

  TComponent* c = nullptr;
  if (!owner) {
    c = existingRoot ? existingRoot : CreateComponent(FindClass(className), nullptr);
    m_root = c;
    m_loaded.push_back(c);
    c->SetState(csLoading, true);
    c->SetState(csReading, true);
    c->SetName(name);
  } else if (flags & ffInherited) {
    c = owner->FindComponent(name);
    if (!c) throw EReadError("Vorfahr für \"" + name + "\" nicht gefunden", "Komponentenname", classAt);
    if (std::find(m_loaded.begin(), m_loaded.end(), c) == m_loaded.end()) m_loaded.push_back(c);
    c->SetState(csLoading, true);
    c->SetState(csReading, true);
  } else {
    const TMetaClass& meta = FindClass(className);
    c = CreateComponent(meta, owner);
    m_loaded.push_back(c);
    c->SetState(csLoading, true);
    c->SetState(csReading, true);
    if (owner->IsDesigning()) c->SetDesigning(true, false);
    c->SetName(name);
  }
  if (parent) c->SetParentComponent(parent);

  std::string savedName = m_componentName;
  TComponent* savedCurrent = m_current;
  m_componentName = name.empty() ? className : name;
  m_current = c;
  while (!EndOfList()) ReadProperty(*c);
  ReadListEnd();
  while (!EndOfList()) ReadComponent(m_root, c, nullptr);
  ReadListEnd();
  m_componentName = savedName;
  m_current = savedCurrent;
  return c;
}

void TReader::ReadProperties(TPersistent& instance) {
  while (!EndOfList()) ReadProperty(instance);
  ReadListEnd();
}

void TReader::ReadProperty(TPersistent& instance) {
  std::string path = ReadStr("Eigenschaftsname");
  if (path.empty()) throw StreamError("Eigenschaftsname", m_in.Offset() - 1);
  std::string savedPath = m_propPath;
  m_propPath = path;
  try {
    TPersistent* obj = &instance;
    std::string_view rest = path;
    for (auto dot = rest.find('.'); dot != std::string_view::npos; dot = rest.find('.')) {
      std::string_view part = rest.substr(0, dot);
      const PropInfo* p = obj->ClassType().FindProp(part);
      TObject* sub = (p && p->kind == TypeKind::Class && !p->componentReference) ? p->getObj(*obj) : nullptr;
      if (!sub) {
        obj = nullptr;
        break;
      }
      obj = static_cast<TPersistent*>(sub);
      rest = rest.substr(dot + 1);
    }
    if (obj) {
      if (const PropInfo* p = obj->ClassType().FindProp(rest)) {
        ReadPropValue(*obj, *p);
        m_propPath = savedPath;
        return;
      }
      m_propName = std::string(rest);
      m_propHandled = false;
      obj->DefineProperties(*this);
      if (m_propHandled) {
        m_propPath = savedPath;
        return;
      }
    }
    if ((obj && obj->ClassType().SkipReason(rest)) || instance.ClassType().SkipReason(path)) {
      SkipValue();
      m_propPath = savedPath;
      return;
    }
    if (m_options.unknownProperties) {
      m_options.unknownProperties->push_back(instance.ClassName() + "." + path);
      SkipValue();
      m_propPath = savedPath;
      return;
    }
    PropertyError("Eigenschaft " + path + " von " + instance.ClassName() + " existiert nicht");
  } catch (const EReadError& e) {
    if (std::string_view(e.what()).starts_with("Fehler beim Lesen von ")) throw;
    throw EReadError("Fehler beim Lesen von " + m_componentName + "." + m_propPath + ": " + e.what(), e.Field(),
                     e.Offset());
  } catch (const EClassNotFound&) {
    throw;
  } catch (const std::exception& e) {
    // A setter refused the value (a name, a range, a read-only property).
    PropertyError(e.what());
  }
}

void TReader::ReadPropValue(TPersistent& instance, const PropInfo& prop) {
  if (prop.ReadOnly()) {
    SkipValue();
    PropertyError("Eigenschaft kann nur gelesen werden");
  }
  switch (prop.kind) {
    case TypeKind::Float: prop.setFloat(instance, ReadFloat()); return;
    case TypeKind::String: prop.setStr(instance, ReadString()); return;
    case TypeKind::Method: {
      std::size_t at = m_in.Offset();
      TValueType t = NextValue();
      if (t == TValueType::vaNil) {
        ReadValue();
        prop.setMethod(instance, TMethod{});
        return;
      }
      if (t != TValueType::vaIdent) throw ValueError(at);
      std::string name = ReadIdent();
      prop.setMethod(instance, TMethod{m_root, name});
      return;
    }
    case TypeKind::Class: {
      std::size_t at = m_in.Offset();
      TValueType t = NextValue();
      if (prop.componentReference) {
        if (t == TValueType::vaNil) {
          ReadValue();
          prop.setObj(instance, nullptr);
          return;
        }
        if (t != TValueType::vaIdent) throw ValueError(at);
        m_fixups.push_back(Fixup{m_current, &instance, &prop, ReadIdent()});
        return;
      }
      if (t == TValueType::vaCollection && prop.ClassOf().InheritsFrom(TCollection::StaticClass())) {
        ReadCollection(*static_cast<TPersistent*>(prop.getObj(instance)));
        return;
      }
      throw ValueError(at);
    }
    default: ReadOrdinalProp(instance, prop); return;
  }
}

void TReader::ReadOrdinalProp(TPersistent& instance, const PropInfo& prop) {
  std::size_t at = m_in.Offset();
  TValueType t = NextValue();
  std::int64_t value = 0;
  switch (prop.kind) {
    case TypeKind::Integer:
      if (t == TValueType::vaIdent) {
        std::string ident = ReadIdent();
        auto v = prop.idents ? prop.idents->ValueOf(ident) : std::nullopt;
        if (!v) throw ValueError(at);
        value = *v;
      } else {
        value = ReadInteger();
      }
      break;
    case TypeKind::Int64: value = ReadInt64(); break;
    case TypeKind::Char: value = static_cast<unsigned char>(ReadChar()); break;
    case TypeKind::Enumeration: {
      if (t == TValueType::vaInt8 || t == TValueType::vaInt16 || t == TValueType::vaInt32) {
        value = ReadInteger();
        if (!prop.idents->NameOf(static_cast<int>(value))) throw ValueError(at);
        break;
      }
      auto v = prop.idents->ValueOf(ReadIdent());
      if (!v) throw ValueError(at);
      value = *v;
      break;
    }
    case TypeKind::Set: {
      if (ReadValue() != TValueType::vaSet) throw ValueError(at);
      std::uint32_t bits = 0;
      for (const std::string& e : ReadSetElements()) {
        auto v = prop.idents->ValueOf(e);
        if (!v || *v < 0 || *v > 31) throw ValueError(at);
        bits |= 1u << *v;
      }
      value = bits;
      break;
    }
    default: throw ValueError(at);
  }
  prop.setOrd(instance, value);
}

void TReader::ReadCollection(TPersistent& target) {
  NestingGuard guard(t_depth, m_in.Offset());
  auto& collection = static_cast<TCollection&>(target);
  ReadValue();
  collection.Clear();
  while (!EndOfList()) {
    TValueType t = NextValue();
    if (t == TValueType::vaInt8 || t == TValueType::vaInt16 || t == TValueType::vaInt32) ReadInteger();
    TCollectionItem* item = collection.Add();
    ReadListBegin();
    std::string savedPath = m_propPath;
    while (!EndOfList()) ReadProperty(*item);
    m_propPath = savedPath;
    ReadListEnd();
  }
  ReadListEnd();
}

void TReader::ResolveFixups() {
  for (Fixup& f : m_fixups) {
    TComponent* target = FindReference(m_root, f.name);
    if (target) {
      if (!AssignReference(*f.instance, *f.prop, target)) {
        m_propPath = f.prop->name;
        PropertyError("Ungültiger Eigenschaftswert " + f.name);
      }
      continue;
    }
    Pending().FreeNotification(f.holder);
    Pending().pending.push_back(PendingFixup{f.holder, f.instance, f.prop, f.name});
  }
  m_fixups.clear();
}

void TReader::DefineProperty(std::string_view name, const std::function<void(TReader&)>& read,
                             const std::function<void(TWriter&)>&, bool) {
  if (m_propHandled || !read || !SameName(name, m_propName)) return;
  read(*this);
  m_propHandled = true;
}

void TReader::DefineBinaryProperty(std::string_view name,
                                   const std::function<void(std::span<const std::uint8_t>)>& read,
                                   const std::function<void(std::vector<std::uint8_t>&)>&, bool) {
  if (m_propHandled || !read || !SameName(name, m_propName)) return;
  std::vector<std::uint8_t> data = ReadBinary();
  read(data);
  m_propHandled = true;
}

TComponent* ReadComponentStream(std::span<const std::uint8_t> data, TComponent* root, ReadOptions options) {
  TReader reader(data, options);
  return reader.ReadRootComponent(root);
}

// ---- 80-bit extended ----

long double ExtendedFromBytes(const std::uint8_t bytes[10]) {
  std::uint64_t mantissa = 0;
  for (int i = 7; i >= 0; --i) mantissa = (mantissa << 8) | bytes[i];
  int signExp = bytes[8] | (bytes[9] << 8);
  bool negative = signExp & 0x8000;
  int exponent = signExp & 0x7FFF;
  long double v;
  if (exponent == 0 && mantissa == 0)
    v = 0.0L;
  else if (exponent == 0x7FFF)
    v = (mantissa << 1) == 0 ? HUGE_VALL : NAN;
  else
    v = std::ldexp(static_cast<long double>(mantissa), exponent - 16383 - 63);
  return negative ? -v : v;
}

void ExtendedToBytes(long double value, std::uint8_t bytes[10]) {
  std::uint64_t mantissa = 0;
  int signExp = 0;
  bool negative = std::signbit(value);
  long double a = std::fabs(value);
  if (std::isnan(a)) {
    mantissa = 0xC000000000000000ull;
    signExp = 0x7FFF;
  } else if (std::isinf(a)) {
    mantissa = 0x8000000000000000ull;
    signExp = 0x7FFF;
  } else if (a != 0.0L) {
    int e = 0;
    long double f = std::frexp(a, &e);  // a = f * 2^e, 0.5 <= f < 1
    mantissa = static_cast<std::uint64_t>(std::ldexp(f, 64));
    signExp = e - 1 + 16383;
    if (signExp <= 0) {  // too small for a normal extended: zero
      mantissa = 0;
      signExp = 0;
    }
  }
  if (negative) signExp |= 0x8000;
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(mantissa >> (8 * i));
  bytes[8] = static_cast<std::uint8_t>(signExp);
  bytes[9] = static_cast<std::uint8_t>(signExp >> 8);
}

}  // namespace vcl
