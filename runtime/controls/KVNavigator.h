// TKVNavigator: the class library's data navigator bound by name to a data file of the
// definitions form (DataFileName). A failing binding shows the standard error box and is
// swallowed; the buttons act on the data file's table.
#pragma once

#include <string>

#include "vcl/DBCtrls.h"

namespace kv {

class TKVNavigator : public vcl::TDBNavigator, private vcl::NavigatorTarget {
public:
  KV_CLASS(TKVNavigator)
  explicit TKVNavigator(vcl::TComponent* owner);
  ~TKVNavigator() override;

  const std::string& DataFileName() const { return m_dataFileName; }
  void SetDataFileName(const std::string& v);
  // The bound component, null while none.
  vcl::TComponent* Bound() const { return m_bound; }

protected:
  void Loaded() override;
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

private:
  void Bind();
  void Navigate(vcl::TNavigateBtn button) override;

  std::string m_dataFileName;
  vcl::TComponent* m_bound = nullptr;
};

}  // namespace kv
