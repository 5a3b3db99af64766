// What the data layer adds to the core (core/UpperLayers.h): the fields of data files and
// record buffers as GetProperty and SetProperty reach them with "_" + a field name, the
// field cache that goes stale when the forms change, and the variables of the debug files.
// The composition root's object derives from it; a test of the data layer plugs it alone.
#pragma once

#include "core/UpperLayers.h"

namespace kv {

class DataLayer : public UpperLayers {
public:
  bool IsDataComponent(const vcl::TComponent& component) const override;
  // The field of the buffer, or of the data file's current record; a data file's record is
  // edited and posted. A missing field raises the data layer's message.
  std::string DataFieldText(vcl::TComponent& component, std::string_view field) override;
  void SetDataFieldText(vcl::TComponent& component, std::string_view field, std::string_view text) override;
  void FormsChanged() override;
  std::optional<DebugVariable> DebugVariableOf(std::string_view name) override;
};

}  // namespace kv
