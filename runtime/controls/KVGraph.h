// TKVGraph: the business graph over a data file of the definitions form (DataFileName).
// Order "refresh" reads the rows again; "autolayout" adds a column per number field.
#pragma once

#include <string>

#include "vcl/Graph.h"

namespace kv {

class TKVGraph : public vcl::TGraphWindow, private vcl::GraphDataProvider {
public:
  KV_CLASS(TKVGraph)
  explicit TKVGraph(vcl::TComponent* owner);
  ~TKVGraph() override;

  const std::string& DataFileName() const { return m_dataFileName; }
  // Binds at once unless read from a stream, which binds in Loaded; empty unbinds.
  void SetDataFileName(const std::string& v);
  const std::string& Order() const { return m_order; }
  void SetOrder(const std::string& v);
  vcl::TComponent* Bound() const { return m_bound; }

protected:
  void Loaded() override;
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

private:
  void Bind();
  void AutoLayout();
  std::vector<vcl::GraphRow> GraphRows(const std::vector<std::string>& columns) override;

  std::string m_dataFileName;
  std::string m_order;
  vcl::TComponent* m_bound = nullptr;
};

}  // namespace kv
