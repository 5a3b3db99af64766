// The 4GL's host of any OLE control: the form stores which class it hosts (in ControlData)
// and the names, dispatch identifiers and types of the object's properties; the program
// reads and writes them by name through the property services and calls the object's
// methods through Order ("call <method>") with typed arguments in MethodArgs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vcl/OleCtrls.h"
#include "vcl/Strings.h"

namespace kv {

class TKVOLEControl : public vcl::TOleControl {
public:
  KV_CLASS(TKVOLEControl)
  explicit TKVOLEControl(vcl::TComponent* owner);
  ~TKVOLEControl() override;

  vcl::TStrings* Properties() const { return m_properties.get(); }
  void SetProperties(vcl::TStrings* v) { m_properties->Assign(*v); }
  vcl::TStrings* DispId() const { return m_dispId.get(); }
  void SetDispId(vcl::TStrings* v) { m_dispId->Assign(*v); }
  vcl::TStrings* PropType() const { return m_propType.get(); }
  void SetPropType(vcl::TStrings* v) { m_propType->Assign(*v); }
  vcl::TStrings* RefType() const { return m_refType.get(); }
  void SetRefType(vcl::TStrings* v) { m_refType->Assign(*v); }
  const std::string& GuidTypeLib() const { return m_guidTypeLib; }
  void SetGuidTypeLib(const std::string& v) { m_guidTypeLib = v; }
  const std::string& Order() const { return m_order; }
  void SetOrder(const std::string& text);
  vcl::TStrings* MethodArgs() const { return m_methodArgs.get(); }
  void SetMethodArgs(vcl::TStrings* v) { m_methodArgs->Assign(*v); }
  const std::string& MethodResult() const { return m_methodResult; }
  void SetMethodResult(const std::string& v) { m_methodResult = v; }

  // The line of Properties equal to the name (case ignored); its DispId, PropType and
  // RefType lines must be integers. -1 for a name Properties does not hold.
  int PropertyDispId(std::string_view name) const override;

private:
  std::unique_ptr<vcl::TStringList> m_properties, m_dispId, m_propType, m_refType, m_methodArgs;
  std::string m_guidTypeLib, m_order, m_methodResult;
};

// The arguments of a call from MethodArgs lines, in dispatch order (the last line first).
// Raises the conversion message for a value that is no number of its type, and a clear
// message for more arguments than a call can take.
std::vector<vcl::OleVariant> OleCallArguments(const vcl::TStrings& lines);

}  // namespace kv
