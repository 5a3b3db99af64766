// Stand-ins for component classes that are not built yet, carrying the properties the own
// editors read: the editors find them by class name, as they will find the real ones.
#pragma once

#include <string>

#include "vcl/Classes.h"
#include "vcl/Dialogs.h"

namespace designtest {

class TFakeBase : public vcl::TComponent {
public:
  KV_CLASS(TFakeBase)
  using vcl::TComponent::TComponent;
// Pastes its argument into three members: KV_FAKE_TEXT(Device) yields Device(), SetDevice() and
// m_Device. The getter carries the bare name, which is what the property table takes the address
// of.
#define KV_FAKE_TEXT(Name)                                  \
  std::string Name() const { return m_##Name; }             \
  void Set##Name(const std::string& v) { m_##Name = v; }    \
  std::string m_##Name;
  KV_FAKE_TEXT(DataSetName)
  KV_FAKE_TEXT(DataField)
  KV_FAKE_TEXT(DataFileName)
  KV_FAKE_TEXT(LookupFile)
  KV_FAKE_TEXT(LookupDataField)
  KV_FAKE_TEXT(MasterSource)
  KV_FAKE_TEXT(MasterFields)
  KV_FAKE_TEXT(SearchField)
  KV_FAKE_TEXT(IndexName)
  KV_FAKE_TEXT(JobName)
  KV_FAKE_TEXT(Device)
  KV_FAKE_TEXT(DatabaseName)
  KV_FAKE_TEXT(TableName)
  KV_FAKE_TEXT(AsciiDatabase)
  KV_FAKE_TEXT(AsciiFile)
  KV_FAKE_TEXT(PatternMemo)
  KV_FAKE_TEXT(Bereich)
  KV_FAKE_TEXT(DialogKind)
  KV_FAKE_TEXT(FileMode)
  KV_FAKE_TEXT(AS400Name)
#undef KV_FAKE_TEXT
  vcl::TComponent* AS400() const { return m_as400; }
  void SetAS400(vcl::TComponent* c) { m_as400 = c; }
  vcl::TMsgDlgType MessageDialogType() const { return m_type; }
  void SetMessageDialogType(vcl::TMsgDlgType t) { m_type = t; }

private:
  // A borrowed pointer: this class stores and returns it but never deletes the component.
  vcl::TComponent* m_as400 = nullptr;
  vcl::TMsgDlgType m_type = vcl::mtWarning;
};

// A class of that name deriving from TFakeBase.
template <const char* kName>
class TNamed : public TFakeBase {
public:
  KV_CLASS(TNamed)
  using TFakeBase::TFakeBase;
};

// Every distinct kName makes its own class with its own static metaclass. TNamed<kPrinter>, for
// example, is called "TKVPrinter" and names TFakeBase as its parent class.
template <const char* kName>
const vcl::TMetaClass& TNamed<kName>::StaticClass() {
  static const vcl::TMetaClass meta = vcl::MetaClassOf<TNamed<kName>, TFakeBase>(kName);
  return meta;
}

// A string literal cannot be a template argument, so the names are arrays with static storage. The
// inline keyword gives each array one address across all translation units, which keeps
// TNamed<kPrinter> the same type wherever it is used.
inline constexpr char kLookupCombo[] = "TKVLookupCombo";
inline constexpr char kJobClient[] = "TJobClient";
inline constexpr char kPrinter[] = "TKVPrinter";
inline constexpr char kAsciiExport[] = "TKVAsciiExport";
inline constexpr char kAsciiImport[] = "TKVAsciiImport";
inline constexpr char kBrowser[] = "TDBBrowser";
inline constexpr char kAS400[] = "TKVAS400";
inline constexpr char kFiler[] = "TKVFiler";
inline constexpr char kQuery[] = "TKVQuery";
inline constexpr char kV3DataFile[] = "TKV3DataFile";
inline constexpr char kOther[] = "TAndere";

}  // namespace designtest
