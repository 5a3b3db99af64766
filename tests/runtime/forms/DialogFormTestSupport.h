// The fixture of the dialog-form tests: the keyword list, the test classes registered, the
// error box answered by the test, and a run-time stand-in behind the variable services.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Dispatcher.h"
#include "core/KeywordList.h"
#include "core/ModuleLibrary.h"
#include "core/RuntimeError.h"
#include "core/ServiceProtocol.h"
#include "core/ServiceStrings.h"
#include "core/ServiceTable.h"
#include "forms/DialogForm.h"
#include "forms/FormDispatch.h"
#include "support/FakeLayers.h"
#include "vcl/ExtCtrls.h"
#include "vcl/PropAccess.h"
#include "vcl/Filer.h"
#include "vcl/StdCtrls.h"
#include "vcl/TextForm.h"

namespace kvtest {

struct FakeVariables {
  std::map<std::string, int> ints;
  std::function<void(const std::string&)> onWrite;
};
inline FakeVariables* fakeVariables = nullptr;

class DialogFormTest : public ::testing::Test {
protected:
  // The standard error box, as the run has it; tests add what they stand in for.
  kvtest::FakeLayers<> layers;
  static void SetUpTestSuite() { kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE); }

  DialogFormTest() : m_saved(kv::ServiceBodies()) {
    vcl::RegisterClasses({&kv::TKVDialogForm::StaticClass(), &vcl::TButton::StaticClass(),
                          &vcl::TEdit::StaticClass(), &vcl::TTimer::StaticClass()});
    vcl::Application().SetExceptionBox(
        [this](const std::string&, const std::string& message) { shown.push_back(message); });
    layers.handlerError = [](const std::exception& e) { vcl::Application().ShowException(e); };
    fakeVariables = &variables;
    auto& bodies = kv::ServiceBodies();
    bodies.SetIntField = [](const char* name, int value) {
      fakeVariables->ints[name] = value;
      if (fakeVariables->onWrite) fakeVariables->onWrite(name);
    };
    bodies.GetIntField = [](const char* name) {
      const auto found = fakeVariables->ints.find(name);
      if (found == fakeVariables->ints.end()) throw kv::RuntimeError("Feld \"NIX\" nicht gefunden");
      return found->second;
    };
  }

  ~DialogFormTest() override {
    kv::SetDispatchModule(nullptr);
    kv::ClearAssignedHandlers();
    vcl::Application().SetExceptionBox(nullptr);
    kv::ServiceBodies() = m_saved;
    fakeVariables = nullptr;
  }

  // Loads the handler module and binds it as the run loop does.
  void LoadHandlers() {
    std::ifstream in(KV_DIALOG_MODULE, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    module = kv::ModuleLibrary::Load(bytes, &error);
    ASSERT_NE(module, nullptr) << error;
    ASSERT_EQ(kv::InitModuleLibrary(*module), kv::ModuleBinding::Init220);
    kv::SetDispatchModule(module.get());
  }

  // A form read from its text stream, out of design state, hooked to the dispatcher.
  static std::unique_ptr<kv::TKVDialogForm> ReadForm(const char* text) {
    std::unique_ptr<vcl::TComponent> root(vcl::ReadComponentStream(vcl::ObjectTextToBinary(text)));
    auto* form = dynamic_cast<kv::TKVDialogForm*>(root.get());
    if (!form) return nullptr;
    root.release();
    form->SetDesigning(false);
    kv::InstallDispatchHooks(*form);
    return std::unique_ptr<kv::TKVDialogForm>(form);
  }

  template <class T>
  static T& Child(kv::TKVDialogForm& form, const char* name) {
    auto* child = dynamic_cast<T*>(form.FindComponent(name));
    if (!child) throw std::runtime_error(name);
    return *child;
  }

  FakeVariables variables;
  std::vector<std::string> shown;
  std::unique_ptr<kv::ModuleLibrary> module;

private:
  kv4::ServiceTable m_saved;
};

}  // namespace kvtest
