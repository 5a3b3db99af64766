// The run's state every data file reads: the engine session and the components of the
// definitions form by name.
#include "data/DataFile.h"

#include "core/RuntimeError.h"
#include "core/StrUtils.h"
#include "data/FieldCache.h"
#include "vcl/Classes.h"

namespace kv {

namespace {

db::Session* g_session = nullptr;

}  // namespace

void SetEngineSession(db::Session* session) { g_session = session; }
db::Session& EngineSession() {
  if (!g_session) throw RuntimeError("Keine Datenbanksitzung");
  return *g_session;
}

vcl::TComponent* FindDefinitionComponent(std::string_view name) {
  vcl::TComponent* root = TheFieldCache().Root();
  vcl::TComponent* defs = root ? root->FindComponent("Definitionen") : nullptr;
  return defs ? defs->FindComponent(WithoutDollar(name)) : nullptr;
}

}  // namespace kv
