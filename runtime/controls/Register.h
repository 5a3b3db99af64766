// TRegister: the 4GL's tabbed notebook, whose pages 4GL code appends, inserts, deletes and
// renames at run time; the arrow keys step through the pages with wrap-around.
#pragma once

#include <string>

#include "vcl/TabNotBk.h"

namespace kv {

class TRegister : public vcl::TTabbedNotebook {
public:
  KV_CLASS(TRegister)
  explicit TRegister(vcl::TComponent* owner);

  const std::string& NewPage() const { return m_newPage; }
  void SetNewPage(const std::string& v);
  const std::string& Order() const { return m_order; }
  // "insertpage <index> <name>", "deletepage <index>", "newpagename <index> <name>"; the
  // name keeps its blanks. Else "unbekannter Befehl"; a bad index the library's errors.
  void SetOrder(const std::string& v);
  // Left and up: the page before, right and down: the next, wrapping; the key is used up.
  void KeyDown(std::uint16_t& key, vcl::TShiftState shift) override;

private:
  std::string m_newPage;
  std::string m_order;
};

}  // namespace kv
