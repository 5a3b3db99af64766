// A run built by the composition root (no application) over an engine session with the
// SQLite alias "TESTDB" in a temporary directory; its interpreter form holds the definitions
// form "Definitionen" (a dialog form) with a data file over table KUNDEN, a record buffer,
// and a work form.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Interpreter.h"
#include "core/KeywordList.h"
#include "data/DataFile.h"
#include "data/FieldCache.h"
#include "data/RecordBuffer.h"
#include "forms/DialogForm.h"
#include "db/Session.h"
#include "design/EditProperty.h"
#include "design/FormDesigner.h"
#include "kvwin32/RunRoot.h"

namespace designtest {

class DesignFixture : public ::testing::Test {
protected:
  static void SetUpTestSuite() { kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE); }
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "kvdesigntest-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    std::filesystem::create_directory(dir / "net");
    db::AliasDef alias;
    alias.name = "TESTDB";
    alias.driver = "sqlite";
    alias.params["PATH"] = dir.string();
    db::EngineConfig config;
    config.AddAlias(alias);
    alias.name = "ARCHIV";
    config.AddAlias(alias);
    config.privateDir = dir.string();
    session = std::make_unique<db::Session>(config);
    session->SetNetFileDir((dir / "net").string());
    kv::RunOptions options;
    options.application = false;
    options.session = session.get();
    options.designer = designer;
    run = std::make_unique<kv::Run>(options);
    root = &run->Interpreter();
    defs = new kv::TKVDialogForm(root);
    defs->SetName("Definitionen");
    form = new kv::TKVDialogForm(root);
    form->SetName("Kunden");
    CreateCustomers();
    customers = new kv::TDatenDatei(defs);
    customers->SetName("KundenDatei");
    customers->SetDatabaseName("TESTDB");
    customers->SetTableName("KUNDEN");
    buffer = new kv::TSatz(defs);
    buffer->SetName("KundenSatz");
    buffer->SetFieldDescLines({"KD_NR;Zahl;0;", "KD_NAME;alpha;30;"});
  }
  void TearDown() override {
    run.reset();
    session.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // KUNDEN: fields FILIALE, NAME, NR; primary key (NR, FILIALE), so the key's order is not
  // the fields' order; secondary index "NAME".
  void CreateCustomers() {
    db::TableDef def;
    def.name = "KUNDEN";
    def.fields = {{"FILIALE", db::ftInteger}, {"NAME", db::ftString, 30}, {"NR", db::ftInteger}};
    db::IndexDef primary;
    primary.primary = primary.unique = true;
    primary.fields = {"NR", "FILIALE"};
    db::IndexDef name;
    name.name = "NAME";
    name.fields = {"NAME"};
    def.indexes = {primary, name};
    session->OpenDatabase("TESTDB").CreateTable(def);
  }

  kv::DesignerPlugs designer;  // set before SetUp, for the run
  std::unique_ptr<kv::Run> run;
  vcl::TComponent* root = nullptr;
  kv::TKVDialogForm* defs = nullptr;
  kv::TKVDialogForm* form = nullptr;
  kv::TDatenDatei* customers = nullptr;
  kv::TSatz* buffer = nullptr;
  std::filesystem::path dir;
  std::unique_ptr<db::Session> session;
};

using Names = std::vector<std::string>;

}  // namespace designtest
