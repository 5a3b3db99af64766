// KVStart, GetCompPointer and GetFuncPointer against an interpreter form and finder.
#include "core/ProgramServices.h"

#include <gtest/gtest.h>

#include "core/Finder.h"
#include "core/Interpreter.h"
#include "core/RuntimeError.h"
#include "vcl/StdCtrls.h"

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

TEST_F(ProgramServices, GetCompPointerBindsSystemAndGivesNullForUnknownNames) {
  vcl::TCustomForm* definitions = finder->GetDefinitionsForm();
  auto* system = new vcl::TEdit(definitions);  // FIXME: a TKVSystem once it exists
  system->SetName("System");
  EXPECT_EQ(kv::GetCompPointerService("__kvsystem"), reinterpret_cast<kv4::Component*>(system));
  EXPECT_EQ(kv::GetCompPointerService("nirgends"), nullptr);
  EXPECT_EQ(kv::GetCompPointerService(nullptr), nullptr);
}

TEST_F(ProgramServices, GetFuncPointerWithoutModuleIsNull) {
  EXPECT_EQ(kv::GetFuncPointerService("gl_okmeldung"), nullptr);
}

}  // namespace
