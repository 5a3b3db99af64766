// TWriter: components into binary component streams. Writes what differs from the
// declared defaults (ordinals with a default, non-empty texts, non-zero floats, assigned
// events and references), then the stream properties of DefineProperties, then the children.
// A descendent stream compares with the ancestor's values instead of the defaults.
#include <algorithm>
#include <cstring>

#include "vcl/Collections.h"
#include "vcl/Filer.h"

namespace vcl {

// Appends the bytes as they are, without tag or length. It serves the payload of a binary value,
// whose header is already out, and properties or component bodies that a second writer has already
// encoded in full.
void TWriter::WriteRaw(std::span<const std::uint8_t> data) { m_out.insert(m_out.end(), data.begin(), data.end()); }

namespace {
// Copies the value's bytes in the host's own byte order and adds no tag, so callers write the
// value type first.
template <class T>
void Put(std::vector<std::uint8_t>& out, T v) {
  std::uint8_t b[sizeof(T)];
  std::memcpy(b, &v, sizeof(T));
  out.insert(out.end(), b, b + sizeof(T));
}
}  // namespace

void TWriter::WriteValue(TValueType type) { m_out.push_back(static_cast<std::uint8_t>(type)); }

void TWriter::WriteSignature() { m_out.insert(m_out.end(), kSignature, kSignature + 4); }

// One length byte, then the text, hence the limit of 255 bytes. The check comes before anything is
// appended here, but a tag written by the caller is already in the stream when it throws. For a
// property name the limit covers the whole dotted path.
void TWriter::WriteShortString(std::string_view text) {
  if (text.size() > 255) throw EFilerError("Name zu lang für den Stream: " + std::string(text.substr(0, 40)));
  m_out.push_back(static_cast<std::uint8_t>(text.size()));
  m_out.insert(m_out.end(), text.begin(), text.end());
}

// Picks the narrowest type that holds the value, and the tag tells which: 127 takes one byte after
// the tag, 128 needs vaInt16, 40000 needs vaInt32.
void TWriter::WriteInteger(std::int64_t v) {
  if (v >= -128 && v <= 127) {
    WriteValue(TValueType::vaInt8);
    Put(m_out, static_cast<std::int8_t>(v));
  } else if (v >= -32768 && v <= 32767) {
    WriteValue(TValueType::vaInt16);
    Put(m_out, static_cast<std::int16_t>(v));
  } else if (v >= INT32_MIN && v <= INT32_MAX) {
    WriteValue(TValueType::vaInt32);
    Put(m_out, static_cast<std::int32_t>(v));
  } else {
    WriteValue(TValueType::vaInt64);
    Put(m_out, v);
  }
}

void TWriter::WriteBoolean(bool v) { WriteValue(v ? TValueType::vaTrue : TValueType::vaFalse); }

void TWriter::WriteChar(char v) { WriteString(std::string_view(&v, 1)); }

// The value goes out as exactly ten bytes through ExtendedToBytes, because the size and padding of
// a long double in memory differ between platforms.
void TWriter::WriteFloat(long double v) {
  WriteValue(TValueType::vaExtended);
  std::uint8_t b[10];
  ExtendedToBytes(v, b);
  m_out.insert(m_out.end(), b, b + 10);
}

void TWriter::WriteSingle(float v) {
  WriteValue(TValueType::vaSingle);
  Put(m_out, v);
}

void TWriter::WriteCurrency(std::int64_t scaled) {
  WriteValue(TValueType::vaCurrency);
  Put(m_out, scaled);
}

void TWriter::WriteDate(double v) {
  WriteValue(TValueType::vaDate);
  Put(m_out, v);
}

// Up to 255 bytes the length fits the single byte of a short string; from 256 on the text takes
// vaLString with a four-byte length.
void TWriter::WriteString(std::string_view v) {
  if (v.size() <= 255) {
    WriteValue(TValueType::vaString);
    WriteShortString(v);
    return;
  }
  WriteValue(TValueType::vaLString);
  Put(m_out, static_cast<std::uint32_t>(v.size()));
  m_out.insert(m_out.end(), v.begin(), v.end());
}

// These four words have value types of their own and are written as a bare tag without text. The
// comparison is case-sensitive; any other word becomes a vaIdent with its name.
void TWriter::WriteIdent(std::string_view ident) {
  if (ident == "False") return WriteValue(TValueType::vaFalse);
  if (ident == "True") return WriteValue(TValueType::vaTrue);
  if (ident == "nil") return WriteValue(TValueType::vaNil);
  if (ident == "Null") return WriteValue(TValueType::vaNull);
  WriteValue(TValueType::vaIdent);
  WriteShortString(ident);
}

void TWriter::WriteSet(const std::vector<std::string>& elements) {
  WriteValue(TValueType::vaSet);
  for (const std::string& e : elements) WriteShortString(e);
  // An empty name ends the set, so an empty set is the tag and one zero byte.
  WriteShortString("");
}

void TWriter::WriteBinary(std::span<const std::uint8_t> data) {
  WriteValue(TValueType::vaBinary);
  Put(m_out, static_cast<std::uint32_t>(data.size()));
  WriteRaw(data);
}

void TWriter::WriteRootComponent(TComponent& root) {
  m_root = &root;
  WriteSignature();
  WriteComponent(root);
}

// Both roots must be set before the first component is written: AncestorOf pairs the components
// through them, and references are named relative to them.
void TWriter::WriteDescendent(TComponent& root, const TComponent& ancestor) {
  m_root = &root;
  m_ancestorRoot = &ancestor;
  WriteSignature();
  WriteComponent(root);
}

// The roots are paired directly, whatever their names; other components are paired by name and
// must be of exactly the same class. A component without a counterpart gives null and is then
// written in full.
const TComponent* TWriter::AncestorOf(const TComponent& c) const {
  if (!m_ancestorRoot) return nullptr;
  if (&c == m_root) return m_ancestorRoot;
  const TComponent* a = c.Name().empty() ? nullptr : m_ancestorRoot->FindComponent(c.Name());
  return a && &a->ClassType() == &c.ClassType() ? a : nullptr;
}

void TWriter::WriteComponent(TComponent& c) {
  const TComponent* ancestor = AncestorOf(c);
  if (!ancestor) return WriteComponentBody(c, nullptr);
  // The body goes into a buffer first, since only its finished size tells whether anything
  // differs. Children are compared by the same writer, so a change deep inside makes the bodies of
  // all its parents longer and keeps them in the stream.
  std::vector<std::uint8_t> body;
  TWriter sub(body);
  sub.m_root = m_root;
  sub.m_ancestorRoot = m_ancestorRoot;
  sub.WriteComponentBody(c, ancestor);
  // class name, name, and the two list ends: nothing differs.
  bool unchanged = body.size() == 2 + c.ClassName().size() + c.Name().size() + 2;
  // An unchanged root is still written, so the stream holds a component after its signature.
  if (unchanged && &c != m_root) return;
  m_out.push_back(static_cast<std::uint8_t>(0xF0 | ffInherited));
  WriteRaw(body);
}

void TWriter::WriteComponentBody(TComponent& c, const TComponent* ancestor) {
  // The earlier state is put back at the end, so a component already marked as writing stays
  // marked.
  bool wasWriting = c.ComponentState().Contains(csWriting);
  c.SetState(csWriting, true);
  WriteShortString(c.ClassName());
  WriteShortString(c.Name());
  std::string savedPrefix;
  // Property paths are relative to the component they belong to, so a prefix in force outside must
  // not reach its names.
  savedPrefix.swap(m_pathPrefix);
  WriteProperties(c, ancestor);
  m_pathPrefix.swap(savedPrefix);
  // The first list end closes the properties, the second the children; both are written even when
  // the lists are empty.
  WriteListEnd();
  c.GetChildren([this](TComponent& child) { WriteComponent(child); }, m_root);
  WriteListEnd();
  c.SetState(csWriting, wasWriting);
}

void TWriter::WriteProperties(const TPersistent& instance) { WriteProperties(instance, nullptr); }

// Without an ancestor each property decides by its default whether it is written. With one, both
// sides are encoded in full and compared as bytes, so a value equal to its default still goes out
// when the ancestor's differs: default 0, ancestor 5, here 0 writes the 0.
void TWriter::WriteProperties(const TPersistent& instance, const TPersistent* ancestor) {
  if (!ancestor) {
    for (const PropInfo* p : instance.ClassType().Properties())
      if (p->IsStored(instance)) WriteProperty(instance, *p);
    const_cast<TPersistent&>(instance).DefineProperties(*this);
    return;
  }
  for (const PropInfo* p : instance.ClassType().Properties()) {
    if (!p->IsStored(instance)) continue;
    if (p->kind == TypeKind::Class && !p->componentReference) {
      TObject* sub = p->getObj(instance);
      TObject* theirs = p->getObj(*ancestor);
      // Owned objects are compared property by property, so a change of one part writes only that
      // part, as in Font.Size. A collection is compared and written as a whole instead: one
      // changed item writes all of them.
      if (sub && theirs && !sub->InheritsFrom(TCollection::StaticClass())) {
        std::string saved = m_pathPrefix;
        m_pathPrefix += p->name + ".";
        WriteProperties(*static_cast<TPersistent*>(sub), static_cast<TPersistent*>(theirs));
        m_pathPrefix = saved;
        continue;
      }
    }
    // Each side is encoded against its own root, so references to components of the same name in
    // the two trees give equal bytes.
    std::vector<std::uint8_t> mine = EncodeProperty(instance, *p, m_root);
    if (mine != EncodeProperty(*ancestor, *p, m_ancestorRoot)) WriteRaw(mine);
  }
  // FIXME: stream data the ancestor has and the descendent dropped is not written empty,
  // so reading both streams keeps the ancestor's.
  Captured theirs = CaptureDefined(*ancestor, m_ancestorRoot);
  // Not a structured binding: clang 14 cannot capture one in the lambda.
  for (const auto& entry : CaptureDefined(instance, m_root)) {
    auto it = std::find_if(theirs.begin(), theirs.end(), [&](const auto& t) { return t.first == entry.first; });
    if (it == theirs.end() || it->second != entry.second) WriteRaw(entry.second);
  }
}

std::vector<std::uint8_t> TWriter::EncodeProperty(const TPersistent& obj, const PropInfo& prop,
                                                  const TComponent* root) const {
  std::vector<std::uint8_t> out;
  TWriter sub(out);
  sub.m_root = const_cast<TComponent*>(root);
  sub.m_pathPrefix = m_pathPrefix;
  sub.m_writeDefaults = true;
  sub.WriteProperty(obj, prop);
  return out;
}

// Runs DefineProperties on a writer that collects each entry separately under its name, which lets
// the two sides be matched by name whatever their order.
TWriter::Captured TWriter::CaptureDefined(const TPersistent& obj, const TComponent* root) const {
  Captured captured;
  std::vector<std::uint8_t> unused;
  TWriter sub(unused);
  sub.m_root = const_cast<TComponent*>(root);
  sub.m_pathPrefix = m_pathPrefix;
  sub.m_captured = &captured;
  const_cast<TPersistent&>(obj).DefineProperties(sub);
  return captured;
}

void TWriter::WritePropName(std::string_view name) { WriteShortString(m_pathPrefix + std::string(name)); }

// Components of the root, and those without an owner, go by their bare name; others get their
// owner's name in front, as in Form2.Button1.
std::string TWriter::ReferenceName(const TComponent& target) const {
  if (&target == m_root || target.Owner() == m_root || !target.Owner()) return target.Name();
  return target.Owner()->Name() + "." + target.Name();
}

void TWriter::WriteProperty(const TPersistent& obj, const PropInfo& p) {
  // An object property without a setter passes, since its contents are streamed through the
  // object's own properties.
  if (p.kind != TypeKind::Class && p.ReadOnly()) return;  // nothing could read it back
  switch (p.kind) {
    case TypeKind::Float: {
      long double v = p.getFloat(obj);
      if (v == 0 && !m_writeDefaults) return;
      WritePropName(p.name);
      WriteFloat(v);
      return;
    }
    case TypeKind::String: {
      std::string v = p.getStr(obj);
      if (v.empty() && !m_writeDefaults) return;
      WritePropName(p.name);
      WriteString(v);
      return;
    }
    case TypeKind::Method: {
      TMethod m = p.getMethod(obj);
      if (m.name.empty() && !m_writeDefaults) return;
      WritePropName(p.name);
      WriteIdent(m.name.empty() ? "nil" : m.name);
      return;
    }
    case TypeKind::Class: {
      TObject* sub = p.getObj(obj);
      // In a comparison an empty reference must leave bytes, so that a descendent can clear a
      // reference its ancestor has.
      if (!sub && m_writeDefaults && p.componentReference) {
        WritePropName(p.name);
        return WriteIdent("nil");
      }
      if (!sub) return;
      if (p.componentReference) {
        WritePropName(p.name);
        WriteIdent(ReferenceName(static_cast<const TComponent&>(*sub)));
        return;
      }
      if (sub->InheritsFrom(TCollection::StaticClass())) {
        if (static_cast<TCollection*>(sub)->Count() == 0 && !m_writeDefaults) return;
        WritePropName(p.name);
        WriteCollection(*static_cast<TCollection*>(sub));
        return;
      }
      // The object gets no entry of its own; its properties are written flat under dotted names,
      // such as Font.Size.
      std::string saved = m_pathPrefix;
      m_pathPrefix += p.name + ".";
      WriteProperties(*static_cast<TPersistent*>(sub));
      m_pathPrefix = saved;
      return;
    }
    default: break;
  }
  std::int64_t v = p.getOrd(obj);
  // An ordinal that declares no default is written whatever its value.
  if (p.defaultOrd && *p.defaultOrd == v && !m_writeDefaults) return;
  WritePropName(p.name);
  switch (p.kind) {
    case TypeKind::Enumeration: {
      // Booleans are enumerations recognised by their shared name table; any nonzero value counts
      // as true.
      if (p.idents == &BooleanIdents()) return WriteBoolean(v != 0);
      const char* name = p.idents->NameOf(static_cast<int>(v));
      if (name) return WriteIdent(name);
      return WriteInteger(v);
    }
    case TypeKind::Set: {
      std::vector<std::string> elements;
      // Bit n stands for the element with ordinal n: the value 5 writes the names of elements 0
      // and 2.
      for (int bit = 0; bit < 32; ++bit)
        if ((static_cast<std::uint64_t>(v) >> bit) & 1u)
          if (const char* name = p.idents->NameOf(bit)) elements.emplace_back(name);
      return WriteSet(elements);
    }
    case TypeKind::Char: return WriteChar(static_cast<char>(v));
    case TypeKind::Integer:
      // A number with a known name is written as that name, otherwise as the plain number.
      if (p.idents)
        if (const char* name = p.idents->NameOf(static_cast<int>(v))) return WriteIdent(name);
      return WriteInteger(v);
    default: return WriteInteger(v);
  }
}

void TWriter::WriteCollection(const TPersistent& target) {
  const auto& collection = static_cast<const TCollection&>(target);
  WriteValue(TValueType::vaCollection);
  std::string saved;
  // Item properties are named relative to their item, so the path that led to the collection is
  // set aside until the items are done.
  saved.swap(m_pathPrefix);
  for (int i = 0; i < collection.Count(); ++i) {
    WriteListBegin();
    WriteProperties(*collection.Items(i));
    WriteListEnd();
  }
  m_pathPrefix.swap(saved);
  WriteListEnd();
}

void TWriter::DefineProperty(std::string_view name, const std::function<void(TReader&)>&,
                             const std::function<void(TWriter&)>& write, bool hasData) {
  if (!hasData || !write) return;
  if (m_captured) {
    std::vector<std::uint8_t> bytes;
    // This inner writer has no capture list, so the repeated call takes the normal path below and
    // yields the name and value as one block of bytes.
    TWriter sub(bytes);
    sub.m_root = m_root;
    sub.m_pathPrefix = m_pathPrefix;
    sub.DefineProperty(name, nullptr, write, hasData);
    m_captured->emplace_back(std::string(name), std::move(bytes));
    return;
  }
  WritePropName(name);
  write(*this);
}

void TWriter::DefineBinaryProperty(std::string_view name, const std::function<void(std::span<const std::uint8_t>)>&,
                                   const std::function<void(std::vector<std::uint8_t>&)>& write, bool hasData) {
  if (!hasData || !write) return;
  if (m_captured) {
    std::vector<std::uint8_t> bytes;
    TWriter sub(bytes);
    sub.m_pathPrefix = m_pathPrefix;
    sub.DefineBinaryProperty(name, nullptr, write, hasData);
    m_captured->emplace_back(std::string(name), std::move(bytes));
    return;
  }
  WritePropName(name);
  // The data is gathered first because its length precedes it in the stream.
  std::vector<std::uint8_t> data;
  write(data);
  WriteBinary(data);
}

// The result holds only the differences, so it has to be read on top of the ancestor's stream.
std::vector<std::uint8_t> WriteDescendentStream(TComponent& root, const TComponent& ancestor) {
  std::vector<std::uint8_t> out;
  TWriter writer(out);
  writer.WriteDescendent(root, ancestor);
  return out;
}

std::vector<std::uint8_t> WriteComponentStream(TComponent& root) {
  std::vector<std::uint8_t> out;
  TWriter writer(out);
  writer.WriteRootComponent(root);
  return out;
}

}  // namespace vcl
