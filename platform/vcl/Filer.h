// Reading and writing components as binary component streams ("TPF0"; the byte layout is
// in StreamFormat.h). The reader creates components by registered class name, gives them
// the root as owner and the enclosing component as parent, sets published properties by
// (dotted) name, hands other stream properties to DefineProperties, resolves component
// references and methods after the whole stream, and calls Loaded on every component read.
// It trusts no length: a damaged stream raises EReadError saying what and where.
// Not here: the text form format (TextForm.h), resource records (ResourceRecord.h).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/StreamFormat.h"

namespace vcl {

class TFiler {
public:
  virtual ~TFiler() = default;
  // A stream property that is no published property. hasData says whether the writer
  // writes it (the reader ignores it).
  virtual void DefineProperty(std::string_view name, const std::function<void(TReader&)>& read,
                              const std::function<void(TWriter&)>& write, bool hasData) = 0;
  virtual void DefineBinaryProperty(std::string_view name,
                                    const std::function<void(std::span<const std::uint8_t>)>& read,
                                    const std::function<void(std::vector<std::uint8_t>&)>& write,
                                    bool hasData) = 0;
  TComponent* Root() const { return m_root; }

protected:
  TComponent* m_root = nullptr;
};

struct ReadOptions {
  // Unknown properties (not published, not defined, not on the class's skip list) raise
  // EReadError unless a list is given here: then each is recorded as "TEdit.Foo" and its
  // value dropped.
  std::vector<std::string>* unknownProperties = nullptr;
};

class TReader : public TFiler {
public:
  explicit TReader(std::span<const std::uint8_t> data, ReadOptions options = {});

  // Reads "TPF0" and the root component. With root null the root is created from its
  // registered class (and freed again when reading fails); otherwise the stream is read
  // into root, which takes the stream's name.
  TComponent* ReadRootComponent(TComponent* root);

  // Values, for DefineProperties readers.
  TValueType NextValue() const;
  TValueType ReadValue();
  // Peeks the raw byte: a list goes on with a property or component name whose length
  // byte may be any value, not only a value type.
  bool EndOfList() const;
  void ReadListBegin();
  void ReadListEnd();
  std::int32_t ReadInteger();
  std::int64_t ReadInt64();
  bool ReadBoolean();
  char ReadChar();
  long double ReadFloat();
  std::string ReadString();
  std::string ReadIdent();
  std::vector<std::string> ReadSetElements();  // after vaSet
  std::vector<std::uint8_t> ReadBinary();
  void SkipValue();

  std::size_t Position() const { return m_in.Offset(); }

  void DefineProperty(std::string_view name, const std::function<void(TReader&)>& read,
                      const std::function<void(TWriter&)>& write, bool hasData) override;
  void DefineBinaryProperty(std::string_view name,
                            const std::function<void(std::span<const std::uint8_t>)>& read,
                            const std::function<void(std::vector<std::uint8_t>&)>& write,
                            bool hasData) override;

  // Reads properties of a non-component object until the end of the list (collection items).
  void ReadProperties(TPersistent& instance);

private:
  struct Fixup {
    TComponent* holder;  // whose reference it is; kept alive by the free notification
    TObject* instance;
    const PropInfo* prop;
    std::string name;
  };
  struct MethodFixup {
    TObject* instance;
    const PropInfo* prop;
    std::string name;
  };

  TComponent* ReadComponent(TComponent* owner, TComponent* parent, TComponent* existingRoot);
  void ReadProperty(TPersistent& instance);
  void ReadPropValue(TPersistent& instance, const PropInfo& prop);
  void ReadCollection(TPersistent& collection);
  void ReadOrdinalProp(TPersistent& instance, const PropInfo& prop);
  void ResolveFixups();
  [[noreturn]] void PropertyError(const std::string& detail) const;
  std::string ReadStr(const char* field);

  ByteReader m_in;
  ReadOptions m_options;
  std::vector<TComponent*> m_loaded;
  std::vector<Fixup> m_fixups;
  std::vector<MethodFixup> m_methodFixups;
  // Where the reader is, for messages: "Button1.Font.Name".
  std::string m_componentName;
  std::string m_propPath;
  std::string m_propName;  // the defined property the current DefineProperties call wants
  bool m_propHandled = false;
  TComponent* m_current = nullptr;  // the component whose properties are being read
};

class TWriter : public TFiler {
public:
  explicit TWriter(std::vector<std::uint8_t>& out) : m_out(out) {}

  void WriteSignature();
  void WriteRootComponent(TComponent& root);
  // Writes root as a descendent of ancestor, a root of the same shape (the form it was made
  // from): the root and every component that the ancestor has by name and class carry
  // ffInherited and only what differs from the ancestor's; inherited components with no
  // difference are left out. Reading the ancestor's stream and then this one into one root
  // gives root again.
  void WriteDescendent(TComponent& root, const TComponent& ancestor);
  void WriteComponent(TComponent& component);

  void WriteValue(TValueType type);
  void WriteListBegin() { WriteValue(TValueType::vaList); }
  void WriteListEnd() { WriteValue(TValueType::vaNull); }
  void WriteInteger(std::int64_t value);  // smallest of vaInt8/16/32, else vaInt64
  void WriteBoolean(bool value);
  void WriteChar(char value);
  void WriteFloat(long double value);
  void WriteSingle(float value);
  void WriteCurrency(std::int64_t scaledBy10000);
  void WriteDate(double value);
  void WriteString(std::string_view value);  // vaString up to 255 bytes, else vaLString
  void WriteIdent(std::string_view ident);   // True, False and nil as their value types
  void WriteSet(const std::vector<std::string>& elements);
  void WriteBinary(std::span<const std::uint8_t> data);
  void WriteShortString(std::string_view text);  // names; longer than 255 raises EFilerError
  void WriteRaw(std::span<const std::uint8_t> data);

  void WriteProperties(const TPersistent& instance);

  void DefineProperty(std::string_view name, const std::function<void(TReader&)>& read,
                      const std::function<void(TWriter&)>& write, bool hasData) override;
  void DefineBinaryProperty(std::string_view name,
                            const std::function<void(std::span<const std::uint8_t>)>& read,
                            const std::function<void(std::vector<std::uint8_t>&)>& write,
                            bool hasData) override;

private:
  using Captured = std::vector<std::pair<std::string, std::vector<std::uint8_t>>>;
  void WriteComponentBody(TComponent& component, const TComponent* ancestor);
  void WriteProperties(const TPersistent& instance, const TPersistent* ancestor);
  void WriteProperty(const TPersistent& instance, const PropInfo& prop);
  void WriteCollection(const TPersistent& collection);
  void WritePropName(std::string_view name);
  std::string ReferenceName(const TComponent& target) const;
  const TComponent* AncestorOf(const TComponent& component) const;
  // One property as this writer would write it, defaults included, references named from
  // root; and the stream properties of DefineProperties, each with its bytes.
  std::vector<std::uint8_t> EncodeProperty(const TPersistent& obj, const PropInfo& prop, const TComponent* root) const;
  Captured CaptureDefined(const TPersistent& obj, const TComponent* root) const;

  std::vector<std::uint8_t>& m_out;
  std::string m_pathPrefix;  // "Font." while writing a sub-object's properties
  const TComponent* m_ancestorRoot = nullptr;
  bool m_writeDefaults = false;    // values equal to their defaults are written too
  Captured* m_captured = nullptr;  // DefineProperties goes here instead of the stream
};

// Whole streams.
std::vector<std::uint8_t> WriteComponentStream(TComponent& root);
std::vector<std::uint8_t> WriteDescendentStream(TComponent& root, const TComponent& ancestor);
// Reads into root (or creates the root when null) and returns it.
TComponent* ReadComponentStream(std::span<const std::uint8_t> data, TComponent* root = nullptr,
                                ReadOptions options = {});

// References to components of other roots ("Form2.Button1") wait here until a root of
// that name is loaded. The run-time names the roots it holds through this hook.
using FindGlobalComponentProc = std::function<TComponent*(std::string_view name)>;
void SetFindGlobalComponent(FindGlobalComponentProc proc);
// Resolves pending references to roots that exist now; returns how many remain open.
std::size_t GlobalFixupReferences();

}  // namespace vcl
