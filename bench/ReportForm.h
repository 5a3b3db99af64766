// A report form for a benchmark, on SQLite in a temporary directory (alias "BENCH"): the
// session the data files use, a definitions component whose data files and records the field
// cache finds, and the form model read from its text. Derived set-ups make their tables
// through Database() before they add the data files; all goes in the order the engine needs.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "base/Cp1252.h"
#include "controls/KVReport.h"
#include "data/DataFile.h"
#include "data/FieldCache.h"
#include "data/RecordBuffer.h"
#include "db/Session.h"
#include "forms/DialogForm.h"
#include "kvwin32/StartUp.h"
#include "vcl/Filer.h"
#include "vcl/TextForm.h"

namespace kvbench {

class ReportForm {
public:
  // stem names the temporary directory.
  explicit ReportForm(const std::string& stem) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("kv" + stem + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch directory for " + stem);
    dir = pattern;
    db::AliasDef alias;
    alias.name = "BENCH";
    alias.driver = "sqlite";
    alias.params["PATH"] = dir;
    config.AddAlias(alias);
    config.privateDir = dir;
    Start(std::make_unique<db::Session>(config));
  }
  // On the caller's alias "BENCH" (a server's database, say) through its session; the alias
  // outlives the form.
  ReportForm(const db::EngineConfig& aliasConfig, std::unique_ptr<db::Session> aliasSession) : config(aliasConfig) {
    Start(std::move(aliasSession));
  }
  ReportForm(const ReportForm&) = delete;
  ReportForm& operator=(const ReportForm&) = delete;
  ~ReportForm() {
    model.reset();
    root.reset();
    kv::TheFieldCache().SetRoot(nullptr);
    kv::SetEngineSession(nullptr);
    session.reset();
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }

  db::Database& Database() { return session->OpenDatabase("BENCH"); }

  kv::TDatenDatei* AddFile(const char* name, const char* table, bool active) {
    auto* file = new kv::TDatenDatei(m_defs);
    file->SetName(name);
    file->SetDatabaseName("BENCH");
    file->SetTableName(table);
    if (active) file->SetActive(true);
    return file;
  }

  kv::TSatz* AddRecord(const char* name, const std::vector<std::string>& fields) {
    auto* record = new kv::TSatz(m_defs);
    record->SetName(name);
    record->SetFieldDescLines(fields);
    return record;
  }

  // The model from its object text (Windows-1252), running; its report by name.
  kv::TKVDialogForm& LoadModel(const std::string& text) {
    kv::RegisterStreamClasses();
    model.reset(vcl::ReadComponentStream(vcl::ObjectTextToBinary(text)));
    auto* form = dynamic_cast<kv::TKVDialogForm*>(model.get());
    if (form == nullptr) throw std::runtime_error("the model is no dialog form");
    form->Running = true;
    return *form;
  }
  // A form file of the tree (UTF-8) as the model's text.
  static std::string FormFileText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return base::Utf8ToCp1252(text.str());
  }
  static kv::TKVReport* ReportOf(kv::TKVDialogForm& form, const char* name) {
    return dynamic_cast<kv::TKVReport*>(form.FindComponent(name));
  }

  std::string dir;
  db::EngineConfig config;
  std::unique_ptr<db::Session> session;
  std::unique_ptr<vcl::TComponent> root;
  std::unique_ptr<vcl::TComponent> model;

private:
  void Start(std::unique_ptr<db::Session> started) {
    session = std::move(started);
    kv::SetEngineSession(session.get());
    root = std::make_unique<vcl::TComponent>(nullptr);
    m_defs = new vcl::TComponent(root.get());
    m_defs->SetName("Definitionen");
    kv::TheFieldCache().SetRoot(root.get());
  }
  vcl::TComponent* m_defs = nullptr;
};

}  // namespace kvbench
