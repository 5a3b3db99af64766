// A root of dialog forms as the run has it: a finder over them that the property binding
// uses, the run's designer with its property editors, the keyword list, and a scratch
// directory that drive C: maps to.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "base/WinPath.h"
#include "core/Finder.h"
#include "core/KeywordList.h"
#include "core/PropertyBinding.h"
#include "forms/DialogForm.h"
#include "design/EditProperty.h"
#include "design/FormDesigner.h"
#include "data/DataLayer.h"
#include "support/FakeLayers.h"

namespace controlstest {

// Builds what the property binding needs for one test and takes it down again, so that tests can
// set and read properties by name. The finder and the drive map are installed for the whole
// process, which is why a derived fixture runs this SetUp before its own steps. Both forms belong
// to the root, and what Make creates belongs to the owner passed in, so tests hold plain pointers
// and delete none of them.
class ControlsFixture : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE);
    // A second suite in the same process reuses the designer that is already there.
    if (!kv::FormDesigner()) kv::CreateFormDesigner();
    kv::RegisterPropertyEditors();
  }
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "kvcontrols-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // mkdtemp has replaced the X characters inside the string, so the path is taken over only
    // after the call.
    dir = pattern;
    previous = base::CurrentWinPathSettings();
    base::WinPathSettings settings;
    settings.installRoot = dir.string();
    settings.drives['C'] = dir.string();
    base::SetWinPathSettings(settings);
    root = std::make_unique<vcl::TComponent>(nullptr);
    root->SetName("Interpreter");
    finder = new kv::TFinder(nullptr);
    finder->SetRoot(root.get());
    kv::SetFinder(finder);
    layers = std::make_unique<kvtest::FakeLayers<kv::DataLayer>>();
    layers->lookUp = [f = finder](vcl::TComponent* start, std::string_view name) {
      return f->FindComponentByPath(start, name);
    };
    form = new kv::TKVDialogForm(root.get());
    form->SetName("Liste");
    other = new kv::TKVDialogForm(root.get());
    other->SetName("Andere");
  }
  void TearDown() override {
    // The look-up function in the layers holds the raw finder pointer, so the layers go before the
    // finder is deleted. Resetting the root then destroys both forms with everything they own.
    layers.reset();
    kv::SetFinder(nullptr);
    delete finder;
    root.reset();
    base::SetWinPathSettings(*previous);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  template <class C>
  C* Make(vcl::TComponent* owner, const std::string& name) {
    auto* c = new C(owner);
    c->SetName(name);
    // Other components get only an owner. A control also gets a parent, provided its owner is a
    // windowed control.
    if constexpr (std::is_base_of_v<vcl::TControl, C>)
      if (auto* parent = dynamic_cast<vcl::TWinControl*>(owner)) c->SetParent(parent);
    return c;
  }

  // Through the property binding, as the property services set and read them.
  static void Set(vcl::TComponent& c, const std::string& property, const std::string& value) {
    kv::BindProperty(c, property).SetValue(value);
  }
  static std::string Get(vcl::TComponent& c, const std::string& property) {
    return kv::BindProperty(c, property).GetValue();
  }

  std::string ReadBytes(const std::filesystem::path& file) const {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void WriteBytes(const std::filesystem::path& file, const std::string& bytes) const {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
  }

  std::filesystem::path dir;
  std::shared_ptr<const base::WinPathSettings> previous;
  std::unique_ptr<vcl::TComponent> root;
  kv::TFinder* finder = nullptr;
  std::unique_ptr<kvtest::FakeLayers<kv::DataLayer>> layers;
  kv::TKVDialogForm* form = nullptr;
  kv::TKVDialogForm* other = nullptr;
};

}  // namespace controlstest
