#include "core/ModuleLibrary.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ServiceTestSupport.h"
#include "base/TempFiles.h"
#include "core/RuntimeError.h"
#include "core/ServiceStrings.h"
#include "core/ServiceTable.h"

namespace {

std::string ReadModuleFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::unique_ptr<kv::ModuleLibrary> LoadModule(const char* builtFile) {
  std::string error;
  auto module = kv::ModuleLibrary::Load(ReadModuleFile(builtFile), &error);
  EXPECT_NE(module, nullptr) << error;
  return module;
}

bool Mapped(const std::string& path) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find(path) != std::string::npos) return true;
  }
  return false;
}

// A run-time stand-in behind the services that the echo module uses: named variables in a
// map, components by name from a table.
struct FakeRuntime {
  std::map<std::string, std::string> texts;
  std::map<std::string, int> ints;
  std::vector<std::string> boundNames;
  std::map<std::string, kv4::Component*> components;
  int freeStrCalls = 0;
  int regResultCalls = 0;
  std::set<char*> variableTexts;  // what StrCopy left in module variables
};
FakeRuntime* fake = nullptr;

kv4::Component* FakeHandle(int n) { return reinterpret_cast<kv4::Component*>(static_cast<std::uintptr_t>(0x1000 * n)); }

void PlugFakes() {
  auto& bodies = kv::ServiceBodies();
  bodies.SetCharField = [](const char* name, const char* value) { fake->texts[name] = value ? value : ""; };
  bodies.GetCharField = [](const char* name) { return kv::KeepResultString(std::string_view(fake->texts.at(name))); };
  bodies.SetIntField = [](const char* name, int value) { fake->ints[name] = value; };
  bodies.SetBoolField = [](const char* name, int value) { fake->ints[name] = value; };
  bodies.GetCompPointer = [](const char* name) -> kv4::Component* {
    fake->boundNames.push_back(name);
    const auto found = fake->components.find(name);
    return found == fake->components.end() ? nullptr : found->second;
  };
  bodies.FreeStr = [](char* text) {
    ++fake->freeStrCalls;
    kv::services::FreeStr(text);
  };
  bodies.RegResult = [](char* result) {
    ++fake->regResultCalls;
    kv::services::RegResult(result);
  };
}

class ModuleLibraryTest : public ::testing::Test {
protected:
  ModuleLibraryTest() {
    fake = &m_fake;
    PlugFakes();
  }
  ~ModuleLibraryTest() override { fake = nullptr; }

  int Call(const kv::ModuleLibrary& module, const char* decorated) {
    const auto procedure = module.FindFunction<kv4::Procedure>(decorated);
    EXPECT_NE(procedure, nullptr) << decorated;
    const int result = procedure != nullptr ? procedure() : -1;
    kv::services::FreeResult();  // as every caller does after a module procedure
    return result;
  }
  kv4::Component* Handle(const kv::ModuleLibrary& module, const char* decorated) {
    auto* const* variable = static_cast<kv4::Component**>(module.FindExport(decorated));
    EXPECT_NE(variable, nullptr) << decorated;
    return variable != nullptr ? *variable : nullptr;
  }

  kvtest::CleanServices m_clean;
  FakeRuntime m_fake;
};

TEST_F(ModuleLibraryTest, LoadsFromAPrivateTemporaryFileAndFindsDecoratedExports) {
  auto module = LoadModule(KV_ECHO_MODULE);
  ASSERT_NE(module, nullptr);
  const std::filesystem::path file = module->FilePath();
  EXPECT_TRUE(std::filesystem::exists(file));
  const auto permissions = std::filesystem::status(file.parent_path()).permissions();
  EXPECT_EQ(permissions & std::filesystem::perms::all, std::filesystem::perms::owner_all);
  EXPECT_NE(module->FindExport("_Init@220"), nullptr);
  EXPECT_NE(module->FindExport("_SetHandleExceptions@4"), nullptr);
  EXPECT_NE(module->FindExport("_CallDebugInfos@0"), nullptr);
  EXPECT_NE(module->FindExport("_echo_start_exec@0"), nullptr);
  EXPECT_NE(module->FindExport("_echo_form___b_okklick@0"), nullptr);
  EXPECT_NE(module->FindExport("___kvsystem"), nullptr);
  EXPECT_NE(module->FindExport("_echo_form___e_name"), nullptr);
  // '@' maps to '$' and nothing else: no case folding, no other spelling.
  EXPECT_EQ(module->FindExport("_ECHO_START_exec@0"), nullptr);
  EXPECT_EQ(module->FindExport("_Init@208"), nullptr);
  EXPECT_EQ(module->FindExport("_SetDebugValues@0"), nullptr);  // carried, not exported
}

TEST_F(ModuleLibraryTest, BytesThatAreNoLibraryLoadNothingAndLeaveNoFile) {
  const auto before = std::filesystem::directory_iterator(base::RunTempDirectory());
  const std::size_t filesBefore = std::distance(before, std::filesystem::directory_iterator());
  std::string error;
  EXPECT_EQ(kv::ModuleLibrary::Load("MZ kein Modul", &error), nullptr);
  EXPECT_FALSE(error.empty());
  const auto after = std::filesystem::directory_iterator(base::RunTempDirectory());
  EXPECT_EQ(static_cast<std::size_t>(std::distance(after, std::filesystem::directory_iterator())), filesBefore);
}

TEST_F(ModuleLibraryTest, BindingCallsTheSwitchThenInitAndBindsEveryNameInOrder) {
  m_fake.components = {{"system", FakeHandle(1)}, {"__kvsystem", FakeHandle(2)}, {"echo_form", FakeHandle(3)}};
  auto module = LoadModule(KV_ECHO_MODULE);
  ASSERT_NE(module, nullptr);
  kv::SetHandleExceptions(true);  // the module's own copy is set to 0 all the same
  EXPECT_EQ(kv::InitModuleLibrary(*module), kv::ModuleBinding::Init220);
  EXPECT_EQ(Call(*module, "_echo_handling_exec@0"), 0);
  EXPECT_EQ(m_fake.boundNames, (std::vector<std::string>{"__kvsystem", "echo_form", "echo_form___e_name"}));
  EXPECT_EQ(Handle(*module, "___kvsystem"), FakeHandle(2));
  EXPECT_EQ(Handle(*module, "_echo_form"), FakeHandle(3));
  EXPECT_EQ(Handle(*module, "_echo_form___e_name"), nullptr);  // not found: null, no message
  EXPECT_EQ(kv::ExceptionMessage(), "");
  // The stored switch entry reaches the module.
  kv::SetHandleExceptions(true);
  EXPECT_EQ(Call(*module, "_echo_handling_exec@0"), 1);
}

TEST_F(ModuleLibraryTest, BindingAgainReplacesEveryHandle) {
  m_fake.components = {{"echo_form", FakeHandle(3)}};
  auto module = LoadModule(KV_ECHO_MODULE);
  ASSERT_NE(module, nullptr);
  kv::InitModuleLibrary(*module);
  EXPECT_EQ(Handle(*module, "_echo_form"), FakeHandle(3));
  m_fake.components = {{"echo_form___e_name", FakeHandle(4)}};  // a model was loaded, one deleted
  kv::InitModuleLibrary(*module);
  EXPECT_EQ(Handle(*module, "_echo_form"), nullptr);
  EXPECT_EQ(Handle(*module, "_echo_form___e_name"), FakeHandle(4));
  EXPECT_EQ(m_fake.boundNames.size(), 6u);
}

TEST_F(ModuleLibraryTest, AFailingNameLeavesInitWithTheRuntimesException) {
  kv::ServiceBodies().GetCompPointer = [](const char* name) -> kv4::Component* {
    if (std::string(name) == "echo_form") throw kv::RuntimeError("Formular kaputt");
    return nullptr;
  };
  auto module = LoadModule(KV_ECHO_MODULE);
  ASSERT_NE(module, nullptr);
  try {
    kv::InitModuleLibrary(*module);
    FAIL() << "no exception";
  } catch (const kv4::ServiceError& e) {
    EXPECT_STREQ(e.what(), "Formular kaputt\r\nbei Zuordnung von echo_form");
  }
  EXPECT_EQ(kv::ExceptionMessage(), "Formular kaputt");
}

TEST_F(ModuleLibraryTest, ProceduresUseTheStringServicesAndKeepTheProtocol) {
  auto module = LoadModule(KV_ECHO_MODULE);
  ASSERT_NE(module, nullptr);
  kv::InitModuleLibrary(*module);
  m_fake.texts["v_name"] = "M\xfcller";
  EXPECT_EQ(Call(*module, "_echo_start_exec@0"), 0);
  EXPECT_EQ(m_fake.texts["v_gruss"], "Hallo M\xfcller!");
  EXPECT_EQ(m_fake.freeStrCalls, 1);  // one local
  EXPECT_EQ(m_fake.regResultCalls, 1);
  for (int i = 0; i < kv::kResultRingSlots; ++i) EXPECT_EQ(kv::ResultRingSlot(i), nullptr);

  EXPECT_EQ(Call(*module, "_echo_form___b_okklick@0"), 0);
  EXPECT_EQ(m_fake.ints["v_geklickt"], 1);
}

TEST_F(ModuleLibraryTest, AnEarlyReturnFreesEachLocalOnceAndRegistersOnce) {
  auto module = LoadModule(KV_ECHO_MODULE);
  ASSERT_NE(module, nullptr);
  kv::InitModuleLibrary(*module);
  EXPECT_EQ(Call(*module, "_echo_early_exec@0"), 0);
  EXPECT_EQ(m_fake.freeStrCalls, 3);
  EXPECT_EQ(m_fake.regResultCalls, 1);
}

TEST_F(ModuleLibraryTest, ProceduresCallTheirOwnCopiesEvenBesideAGlobalTwin) {
  auto echo = LoadModule(KV_ECHO_MODULE);
  auto twin = LoadModule(KV_ECHO_TWIN_MODULE);
  ASSERT_NE(echo, nullptr);
  ASSERT_NE(twin, nullptr);
  kv::InitModuleLibrary(*echo);
  kv::InitModuleLibrary(*twin);
  EXPECT_EQ(Call(*echo, "_echo_calltag_exec@0"), 1);
  EXPECT_EQ(Call(*twin, "_echo_calltag_exec@0"), 2);
  // Module globals of the same name stay apart.
  echo->FindFunction<kv4::SetHandleExceptionsFn>("_SetHandleExceptions@4")(1);
  EXPECT_EQ(Call(*echo, "_echo_handling_exec@0"), 1);
  EXPECT_EQ(Call(*twin, "_echo_handling_exec@0"), 0);

  // Even a copy of echo made global does not capture the twin's own references.
  const std::string globalCopy = base::MakeTempFileName();
  std::filesystem::copy_file(KV_ECHO_MODULE, globalCopy, std::filesystem::copy_options::overwrite_existing);
  void* global = dlopen(globalCopy.c_str(), RTLD_NOW | RTLD_GLOBAL);
  ASSERT_NE(global, nullptr) << dlerror();
  auto secondTwin = LoadModule(KV_ECHO_TWIN_MODULE);
  ASSERT_NE(secondTwin, nullptr);
  EXPECT_EQ(Call(*secondTwin, "_echo_calltag_exec@0"), 2);
  secondTwin.reset();
  dlclose(global);
  std::filesystem::remove(globalCopy);
}

TEST_F(ModuleLibraryTest, AServiceExceptionUnwindsThroughModuleCodeToTheCaller) {
  auto module = LoadModule(KV_ECHO_MODULE);
  ASSERT_NE(module, nullptr);
  kv::InitModuleLibrary(*module);
  const auto fail = module->FindFunction<kv4::Procedure>("_echo_fail_exec@0");
  ASSERT_NE(fail, nullptr);
  try {
    fail();
    FAIL() << "no exception";
  } catch (const kv4::ServiceError& e) {
    EXPECT_STREQ(e.what(), "Dienst GetIntField ist noch nicht verf\xfc" "gbar");
  }
  EXPECT_EQ(m_fake.ints.count("v_danach"), 0u);  // the procedure left at once
  EXPECT_EQ(m_fake.freeStrCalls, 1);             // its local was freed on the way out
  EXPECT_EQ(kv::ExceptionMessage(), "Dienst GetIntField ist noch nicht verf\xfc" "gbar");

  // With the switch on the service returns 0 and the procedure goes on.
  kv::SetHandleExceptions(true);
  EXPECT_EQ(Call(*module, "_echo_fail_exec@0"), 0);
  EXPECT_EQ(m_fake.ints["v_danach"], 1);
}

TEST_F(ModuleLibraryTest, AnOlderModuleGets52ServicesAndReleasesNothing) {
  // Such a module never frees the texts of its variables; the test frees them afterwards.
  kv::ServiceBodies().StrCopy = [](char** variable, const char* text) {
    char* const old = variable != nullptr ? *variable : nullptr;
    char* const result = kv::services::StrCopy(variable, text);
    if (variable != nullptr && old != *variable) {
      fake->variableTexts.erase(old);
      if (*variable != nullptr) fake->variableTexts.insert(*variable);
    }
    return result;
  };
  auto module = LoadModule(KV_ECHO208_MODULE);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->FindExport("_Init@220"), nullptr);
  EXPECT_EQ(kv::InitModuleLibrary(*module), kv::ModuleBinding::Init208);
  EXPECT_EQ(m_fake.boundNames.size(), 3u);
  EXPECT_EQ(Call(*module, "_echo_release_exec@0"), 0);
  EXPECT_EQ(Call(*module, "_echo_tag_exec@0"), 3);
  EXPECT_EQ(Call(*module, "_echo_leave_exec@0"), 0);
  // Its local and its ring texts are left to the ring, as the older interface demands.
  EXPECT_EQ(m_fake.freeStrCalls, 0);
  EXPECT_EQ(m_fake.regResultCalls, 0);
  EXPECT_STREQ(kv::ResultRingSlot(0), "bleibt im Ring");
  EXPECT_STREQ(kv::ResultRingSlot(1), "im Ring");
  // The services it did get work at their places.
  m_fake.texts["v_name"] = "Ida";
  EXPECT_EQ(Call(*module, "_echo_start_exec@0"), 0);
  EXPECT_EQ(m_fake.texts["v_gruss"], "Hallo Ida!");
  EXPECT_EQ(m_fake.variableTexts.size(), 2u);
  for (char* text : m_fake.variableTexts) kv::FreeHeapText(text);
}

TEST_F(ModuleLibraryTest, ALibraryWithoutInitIsLoadedButNotBound) {
  static int switched = -1;
  kv::StoreModuleSwitchEntry([](int on) { switched = on; });  // left over from an earlier module
  auto module = LoadModule(KV_BARE_MODULE);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(kv::InitModuleLibrary(*module), kv::ModuleBinding::NotBound);
  EXPECT_TRUE(m_fake.boundNames.empty());
  EXPECT_EQ(kv::ModuleSwitchEntry(), nullptr);  // nothing to forward the switch to
  kv::SetHandleExceptions(true);
  EXPECT_EQ(switched, -1);
  EXPECT_EQ(Call(*module, "_bare_exec@0"), 7);
}

TEST_F(ModuleLibraryTest, TheCurrentModuleReceivesTheReleaseServices) {
  auto module = LoadModule(KV_ECHO_MODULE);
  ASSERT_NE(module, nullptr);
  kv::InitModuleLibrary(*module);
  EXPECT_EQ(Call(*module, "_echo_release_exec@0"), 1);
}

TEST_F(ModuleLibraryTest, UnloadingUnmapsTheLibraryAndDeletesItsFile) {
  auto module = LoadModule(KV_ECHO_MODULE);
  ASSERT_NE(module, nullptr);
  kv::InitModuleLibrary(*module);
  m_fake.texts["v_name"] = "Ida";
  EXPECT_EQ(Call(*module, "_echo_start_exec@0"), 0);  // runs the static local of an inline function
  const std::string path = module->FilePath();
  void* again = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(again, nullptr);
  dlclose(again);
  EXPECT_NE(kv::ModuleSwitchEntry(), nullptr);
  module.reset();
  EXPECT_EQ(dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
  EXPECT_FALSE(Mapped(path));
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(kv::ModuleSwitchEntry(), nullptr);  // forgotten with the module
}

}  // namespace
