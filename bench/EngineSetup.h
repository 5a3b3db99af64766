// What the benchmarks over data files hold of the run-time: their alias, a session on it and
// the root of their components. Attach() points the field cache at the root and the data files
// at the session; both are taken back, and root and session freed, before the alias drops its
// database - also when the set-up that derives from this one throws half-way.
#pragma once

#include "data/DataFile.h"
#include "data/FieldCache.h"
#include "db/Session.h"
#include "vcl/Classes.h"

#include "BenchAlias.h"

#include <memory>
#include <string>

namespace kvbench {

struct EngineSetup {
  EngineSetup(const std::string& driver, const std::string& name) : alias(driver, name), session(alias.NewSession()) {}
  EngineSetup(const EngineSetup&) = delete;
  EngineSetup& operator=(const EngineSetup&) = delete;
  ~EngineSetup() {
    kv::TheFieldCache().SetRoot(nullptr);
    root.reset();
    kv::SetEngineSession(nullptr);
    session.reset();
  }

  void Attach() {
    kv::TheFieldCache().SetRoot(root.get());
    kv::SetEngineSession(session.get());
  }

  BenchAlias alias;
  std::unique_ptr<db::Session> session;
  std::unique_ptr<vcl::TComponent> root = std::make_unique<vcl::TComponent>(nullptr);
};

}  // namespace kvbench
