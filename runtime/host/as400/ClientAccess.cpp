#include "host/as400/ClientAccess.h"

namespace kv::as400 {

namespace {

ClientAccess& Table() {
  static ClientAccess table;
  return table;
}

}  // namespace

// The client exists for Windows only: there is no library of it to find on Linux, and a
// library of another kind under one of its names must not be called with its signatures.
void BindClientAccess() { Table() = ClientAccess{}; }

const ClientAccess& ClientAccessTable() { return Table(); }
void SetClientAccessTable(ClientAccess table) { Table() = std::move(table); }

std::vector<std::string> ClientAccessSystemNames() {
  const ClientAccess& ca = Table();
  std::vector<std::string> names;
  if (!ca.CreateSysListHandle || !ca.GetSysListSize || !ca.GetNextSysName || !ca.DeleteSysListHandle) return names;
  Handle list = kNoHandle;
  if (ca.CreateSysListHandle(&list) != 0) return names;
  Count size = 0;
  ca.GetSysListSize(list, &size);
  for (Count i = 0; i < size; ++i) {
    char buffer[256] = {};
    Count needed = 0;
    if (ca.GetNextSysName(list, buffer, sizeof buffer - 1, &needed) != 0) break;
    names.emplace_back(buffer);
  }
  ca.DeleteSysListHandle(list);
  return names;
}

std::string NoClientAccess(const std::string& what) {
  return "Client Access ist auf diesem System nicht verf\xFC" "gbar: " + what;
}

}  // namespace kv::as400
