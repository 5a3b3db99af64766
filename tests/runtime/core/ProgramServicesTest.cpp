// KVStart, GetCompPointer and GetFuncPointer against an interpreter form and finder.
#include "core/ProgramServices.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <fstream>
#include <iterator>
#include <optional>

#include "ServiceTestSupport.h"
#include "core/Dispatcher.h"
#include "core/Finder.h"
#include "core/FormPrinting.h"
#include "core/Interpreter.h"
#include "core/ModuleLibrary.h"
#include "core/RuntimeError.h"
#include "core/ServiceTable.h"
#include "core/ServiceProtocol.h"
#include "support/AwaitFile.h"
#include "support/ScratchDir.h"
#include "vcl/Screen.h"
#include "vcl/StdCtrls.h"
#include "support/FakeLayers.h"

namespace {

class ProgramServices : public ::testing::Test {
protected:
  void SetUp() override {
    finder = new kv::TFinder(nullptr);
    kv::SetFinder(finder);
    interpreter = new kv::TInterpreter(nullptr);
    finder->SetRoot(interpreter);
  }
  void TearDown() override {
    delete interpreter;
    delete finder;
  }
  kvtest::CleanServices clean;
  kv::TFinder* finder = nullptr;
  kv::TInterpreter* interpreter = nullptr;
};

TEST_F(ProgramServices, KVStartRecordsTheProgramAndTheKeepListOnly) {
  kv::KVStartService("C:\\TOV\\Rovazad.JET DEFINITIONEN GL_NA_Fenster,GL_Hintergrund");
  EXPECT_EQ(interpreter->NextProject(), "c:\\tov\\rovazad.jet");
  vcl::TStringList& keep = interpreter->KeepList();
  ASSERT_EQ(keep.Count(), 3);
  EXPECT_EQ(keep[0], "definitionen");
  EXPECT_EQ(keep[1], "gl_hintergrund");
  EXPECT_EQ(keep[2], "gl_na_fenster");
  kv::KVStartService("x.jet");
  EXPECT_EQ(interpreter->NextProject(), "x.jet");
  EXPECT_EQ(keep.Count(), 0);
}

TEST_F(ProgramServices, KVStartOfAProgramThatDoesNotExistRaises) {
  try {
    kv::KVStartService("/nicht/da/programm");
    FAIL();
  } catch (const kv::RuntimeError& e) {
    EXPECT_STREQ(e.what(), "Kann Anweisung nicht starten.");
  }
  EXPECT_EQ(interpreter->NextProject(), "");
}

// The text reaches the program as its arguments: no shell ever sees "$(id)".
TEST_F(ProgramServices, KVStartOfAnOutsideProgramPassesNoTextToAShell) {
  kvtest::ScratchDir dir;
  kv::KVStartService(("/usr/bin/touch " + dir.Path("$(id)") + " " + dir.Path("zwei;rm")).c_str());
  EXPECT_EQ(interpreter->NextProject(), "");
  const std::string literal = dir.Path("$(id)");
  ASSERT_TRUE(kvtest::AwaitFile(dir.Path("zwei;rm")));
  EXPECT_TRUE(std::filesystem::exists(literal));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 2);
}

struct FakePrinter {
  bool confirm = true;
  bool dialogShown = false;
  std::vector<std::string> printed;
  std::optional<kvtest::FakeLayers<>> layers;
  void Plug() {
    layers.emplace();
    layers->confirmPrint = [this] {
      dialogShown = true;
      return confirm;
    };
    layers->printImage = [this](vcl::TCustomForm& form) { printed.push_back(form.Name()); };
  }
};

TEST_F(ProgramServices, KVPrintPrintsTheActiveFormOnlyWhenTheDialogIsConfirmed) {
  FakePrinter printer;
  printer.Plug();
  vcl::TForm form(nullptr);
  form.SetName("Kunden");
  form.Show();
  vcl::Application().ProcessMessages();
  if (vcl::Screen().ActiveForm() != &form) GTEST_SKIP() << "no window activation on this platform";
  EXPECT_EQ(kv::KVPrintService(), 0);
  EXPECT_EQ(printer.printed, (std::vector<std::string>{"Kunden"}));
  printer.confirm = false;
  printer.printed.clear();
  EXPECT_EQ(kv::KVPrintService(), 0);
  EXPECT_TRUE(printer.dialogShown);
  EXPECT_TRUE(printer.printed.empty());
}

TEST_F(ProgramServices, KVPrintWithoutAnActiveFormPrintsNothing) {
  FakePrinter printer;
  printer.Plug();
  ASSERT_EQ(vcl::Screen().ActiveForm(), nullptr);
  EXPECT_EQ(kv::KVPrintService(), 0);
  EXPECT_TRUE(printer.dialogShown);
  EXPECT_TRUE(printer.printed.empty());
}

TEST_F(ProgramServices, KVPrintWithoutAPrinterSaysSo) {
  try {
    kv::KVPrintService();
    ADD_FAILURE() << "KVPrint printed without a printer";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Drucken ist nicht möglich: es ist kein Drucker eingerichtet");
  }
}

TEST_F(ProgramServices, GetCompPointerBindsSystemAndGivesNullForUnknownNames) {
  vcl::TCustomForm* definitions = finder->GetDefinitionsForm();
  auto* system = new vcl::TEdit(definitions);  // FIXME: a TKVSystem once it exists
  system->SetName("System");
  EXPECT_EQ(kv::GetCompPointerService("__kvsystem"), reinterpret_cast<kv4::Component*>(system));
  EXPECT_EQ(kv::GetCompPointerService("nirgends"), nullptr);
  EXPECT_EQ(kv::GetCompPointerService(nullptr), nullptr);
  // Through the table's protocol: a name that nothing carries is no failure.
  kv::InstallProgramServices();
  kv::SetExceptionMessage("vorher");
  EXPECT_EQ(kv::ServiceEntries().GetCompPointer("nirgends"), nullptr);
  EXPECT_EQ(kv::ExceptionMessage(), "vorher");
  kv::SetExceptionMessage("");
}

TEST_F(ProgramServices, GetFuncPointerWithoutModuleIsNull) {
  EXPECT_EQ(kv::GetFuncPointerService("gl_okmeldung"), nullptr);
}

TEST_F(ProgramServices, GetFuncPointerNamesProceduresAndHandlersAsTheModuleExportsThem) {
  std::ifstream in(KV_ECHO_MODULE, std::ios::binary);
  std::string error;
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto module = kv::ModuleLibrary::Load(bytes, &error);
  ASSERT_NE(module, nullptr) << error;
  kv::SetDispatchModule(module.get());
  kv::SetExceptionMessage("vorher");
  EXPECT_EQ(kv::GetFuncPointerService("ECHO_TAG"), module->FindFunction<kv4::Procedure>("_echo_tag_exec@0"));
  EXPECT_NE(kv::GetFuncPointerService("ECHO_TAG"), nullptr);
  EXPECT_EQ(kv::GetFuncPointerService("Echo_Form___B_OkKlick"),
            module->FindFunction<kv4::Procedure>("_echo_form___b_okklick@0"));
  EXPECT_NE(kv::GetFuncPointerService("echo_form___b_okklick"), nullptr);
  EXPECT_EQ(kv::GetFuncPointerService("echo_form___b_okklick_exec"), nullptr);
  EXPECT_EQ(kv::GetFuncPointerService("gibtsnicht"), nullptr);
  EXPECT_EQ(kv::ExceptionMessage(), "vorher");
  kv::SetDispatchModule(nullptr);
  kv::SetExceptionMessage("");
}

}  // namespace
