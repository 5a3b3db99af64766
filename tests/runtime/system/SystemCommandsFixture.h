// The run-time in small for the System command tests: an interpreter form owning the system
// form (with the System component), the definitions form and the program forms; the
// finder rooted there; the field cache over the two forms; the command table installed; the
// error box and message boxes answered by the test; an SQLite alias "TESTDB".
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/Dispatcher.h"
#include "core/Finder.h"
#include "core/Interpreter.h"
#include "core/KeywordList.h"
#include "core/ModuleLibrary.h"
#include "core/ProgramServices.h"
#include "core/PropertyBinding.h"
#include "core/ServiceTable.h"
#include "core/SystemComponent.h"
#include "data/DataFile.h"
#include "data/FieldCache.h"
#include "forms/DialogForm.h"
#include "db/Session.h"
#include "support/FakeLayers.h"
#include "support/ScratchDir.h"
#include "system/SystemCommandSet.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Filer.h"
#include "vcl/StdCtrls.h"
#include "vcl/TextForm.h"

namespace systest {

class SystemCommands : public ::testing::Test {
protected:
  static void SetUpTestSuite() { kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE); }

  // The finder's look-up, as the run has it; tests add what they stand in for.
  kvtest::FakeLayers<> layers;

  SystemCommands() : m_savedServices(kv::ServiceBodies()) {
    vcl::RegisterClasses({&kv::TKVDialogForm::StaticClass(), &vcl::TButton::StaticClass(),
                          &vcl::TEdit::StaticClass(), &vcl::TPanel::StaticClass(),
                          &vcl::TGroupBox::StaticClass(), &vcl::TTimer::StaticClass()});
    vcl::Application().SetExceptionBox(
        [this](const std::string&, const std::string& message) { errorBox.push_back(message); });
    vcl::SetMessageDlgHook([this](const vcl::MessageDlgRequest& request) {
      messageBox.push_back(request.message);
      return vcl::mrOk;
    });
    interpreter = new kv::TInterpreter(nullptr);
    finder = new kv::TFinder(nullptr);
    kv::SetFinder(finder);
    finder->SetRoot(interpreter);
    layers.lookUp = [this](vcl::TComponent* start, std::string_view name) {
      return finder->FindComponentByPath(start, name);
    };
    definitions = new kv::TKVDialogForm(interpreter);
    definitions->SetName("Definitionen");
    definitions->SetDesigning(false);
    systemForm = new kv::TKVDialogForm(interpreter);
    systemForm->SetName("SystemForm");
    systemForm->SetDesigning(false);
    system = new kv::TKVSystem(systemForm);
    system->SetName("System");
    kv::TheFieldCache().SetRoot(interpreter);
    kv::InstallProgramServices();
    kv::InstallSystemCommands();

    db::EngineConfig config;
    db::AliasDef alias;
    alias.name = "TESTDB";
    alias.driver = "sqlite";
    alias.params["PATH"] = scratch.MakeDir("daten");
    config.AddAlias(alias);
    config.privateDir = scratch.MakeDir("privat");
    session = std::make_unique<db::Session>(config);
    kv::SetEngineSession(session.get());
  }

  ~SystemCommands() override {
    kv::SetDispatchModule(nullptr);
    module.reset();
    kv::SetEngineSession(nullptr);
    kv::TheFieldCache().SetRoot(nullptr);
    kv::ClearFieldCache();
    delete interpreter;
    kv::SetFinder(nullptr);
    delete finder;
    vcl::SetMessageDlgHook(nullptr);
    vcl::Application().SetExceptionBox(nullptr);
    kv::ServiceBodies() = m_savedServices;
  }

  // Runs one command through the System component's Order.
  void Order(const std::string& text) { system->SetOrder(text); }
  std::string FailureOf(const std::string& text) {
    try {
      Order(text);
    } catch (const std::exception& e) {
      return e.what();
    }
    return "keine Ausnahme";
  }

  // A program form of the interpreter, read from its text form.
  kv::TKVDialogForm* AddForm(const char* text) {
    std::unique_ptr<vcl::TComponent> root(vcl::ReadComponentStream(vcl::ObjectTextToBinary(text)));
    auto* form = dynamic_cast<kv::TKVDialogForm*>(root.get());
    if (form == nullptr) return nullptr;
    root.release();
    form->SetDesigning(false);
    interpreter->InsertComponent(form);
    return form;
  }

  // Loads the test module and binds it as the run loop does.
  void LoadModule() {
    std::ifstream in(KV_MODELS_MODULE, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    module = kv::ModuleLibrary::Load(bytes, &error);
    ASSERT_NE(module, nullptr) << error;
    kv::SetDispatchModule(module.get());
    ASSERT_EQ(kv::InitModuleLibrary(*module), kv::ModuleBinding::Init220);
  }
  vcl::TComponent* Handle(const char* exportName) const {
    auto** slot = static_cast<vcl::TComponent**>(module->FindExport(exportName));
    return slot != nullptr ? *slot : nullptr;
  }

  vcl::TComponent* Form(const char* name) const { return interpreter->FindComponent(name); }

  kvtest::ScratchDir scratch;
  kv::TInterpreter* interpreter = nullptr;
  kv::TFinder* finder = nullptr;
  kv::TKVDialogForm* definitions = nullptr;
  kv::TKVDialogForm* systemForm = nullptr;
  kv::TKVSystem* system = nullptr;
  std::unique_ptr<db::Session> session;
  std::unique_ptr<kv::ModuleLibrary> module;
  std::vector<std::string> errorBox;
  std::vector<std::string> messageBox;

private:
  kv4::ServiceTable m_savedServices;
};

}  // namespace systest
