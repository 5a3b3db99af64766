// The loader and run loop of the interpreter form on projects built in memory.
#include "core/Interpreter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/Finder.h"
#include "jet/ProjectFileWriter.h"
#include "support/ScratchDir.h"
#include "vcl/StdCtrls.h"
#include "vcl/TextForm.h"

namespace {

namespace fs = std::filesystem;

kv::ResourceRecord Form(const std::string& text) { return kv::jet::RecordForStream(vcl::ObjectTextToBinary(text)); }

kv::ProgramForm ProgramForm(const std::string& name, const std::string& text) {
  kv::ProgramForm form;
  form.name = name;
  form.record = Form(text);
  return form;
}

kv::ProjectFile BaseProject() {
  kv::ProjectFile project;
  project.systemForm = Form("object SystemForm: TForm\nend\n");
  project.definitions = Form("object Definitionen: TForm\n  object v_wert: TEdit\n    Text = 'gespeichert'\n  end\nend\n");
  project.eventViewer = Form("object Ereignisviewer: TForm\nend\n");
  return project;
}

class InterpreterLoad : public ::testing::Test {
protected:
  void SetUp() override {
    // The core alone: plain forms stand for the dialog forms of the layers above.
    vcl::RegisterClasses({&vcl::TForm::StaticClass(), &vcl::TEdit::StaticClass(), &vcl::TListBox::StaticClass()});
    kv::SetProgramPath("/opt/kv/tov");  // compiled mode
    finder = new kv::TFinder(nullptr);
    kv::SetFinder(finder);
    interpreter = new kv::TInterpreter(nullptr);
    finder->SetRoot(interpreter);
  }
  void TearDown() override {
    delete interpreter;
    delete finder;
    kv::SetProgramPath("kvwin32");
  }
  void Load(const kv::ProjectFile& project) {
    const std::string path = scratch.Path("projekt.jet");
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(
        reinterpret_cast<const char*>(kv::jet::WriteProjectFile(project).data()),
        static_cast<std::streamsize>(kv::jet::WriteProjectFile(project).size()));
    interpreter->LoadProjectFile(path);
  }
  std::string DefinitionText() {
    auto* edit = dynamic_cast<vcl::TEdit*>(interpreter->DefinitionsForm()->FindComponent("v_wert"));
    return edit != nullptr ? edit->Text() : "<fehlt>";
  }

  kvtest::ScratchDir scratch;
  kv::TFinder* finder = nullptr;
  kv::TInterpreter* interpreter = nullptr;
};

TEST(RunModeOfProgram, OnlyTheRunTimeUnderItsOwnNameInterprets) {
  struct Case {
    const char* path;
    kv::RunMode mode;
  } cases[] = {{"kvwin32", kv::RunMode::Interpreted},       {"/usr/bin/KVWIN32.EXE", kv::RunMode::Interpreted},
               {"C:\\KV\\kvwin32.exe", kv::RunMode::Interpreted}, {"build/bin/kvdemo", kv::RunMode::Compiled},
               {"kvwin32.bak", kv::RunMode::Compiled},          {"tov", kv::RunMode::Compiled}};
  for (const Case& c : cases) EXPECT_EQ(kv::RunModeOfProgram(c.path), c.mode) << c.path;
}

TEST_F(InterpreterLoad, ReadsEveryFormIntoTheInterpreterAndTheFirstProgramFormStarts) {
  kv::ProjectFile project = BaseProject();
  project.records.emplace_back(ProgramForm("maske", "object maske: TForm\n  object e_name: TEdit\n  end\nend\n"));
  project.records.emplace_back(ProgramForm("zweite", "object zweite: TForm\nend\n"));
  Load(project);
  EXPECT_EQ(interpreter->Mode(), kv::RunMode::Compiled);
  ASSERT_NE(interpreter->StartForm(), nullptr);
  EXPECT_EQ(interpreter->StartForm()->Name(), "maske");
  EXPECT_EQ(interpreter->SystemForm()->Name(), "SystemForm");
  EXPECT_EQ(interpreter->DefinitionsForm()->Name(), "Definitionen");
  EXPECT_EQ(interpreter->EventViewerForm()->Name(), "Ereignisviewer");
  EXPECT_EQ(interpreter->ComponentCount(), 5);
  EXPECT_EQ(finder->FindComponentByPath(nullptr, "maske___e_name"),
            interpreter->StartForm()->FindComponent("e_name"));
  EXPECT_FALSE(interpreter->DefsMerged());
}

TEST_F(InterpreterLoad, KeptDefinitionsFormKeepsItsValuesAndIsNotReadAgain) {
  Load(BaseProject());
  vcl::TCustomForm* definitions = interpreter->DefinitionsForm();
  dynamic_cast<vcl::TEdit*>(definitions->FindComponent("v_wert"))->SetText("geändert");
  interpreter->KeepList().Add("definitionen");
  interpreter->FreeFormsNotKept();
  Load(BaseProject());
  EXPECT_EQ(interpreter->DefinitionsForm(), definitions);
  EXPECT_EQ(DefinitionText(), "geändert");
  EXPECT_EQ(interpreter->KeepList().Count(), 0);  // every load empties it
}

TEST_F(InterpreterLoad, DefsAsFirstProgramFormMergesAndTheDefinitionsFormStarts) {
  kv::ProjectFile project = BaseProject();
  project.records.emplace_back(ProgramForm("defs", "object DEFS: TForm\n  object v_mehr: TEdit\n  end\nend\n"));
  Load(project);
  EXPECT_TRUE(interpreter->DefsMerged());
  EXPECT_EQ(interpreter->StartForm(), interpreter->DefinitionsForm());
  EXPECT_NE(interpreter->DefinitionsForm()->FindComponent("v_mehr"), nullptr);
  EXPECT_EQ(interpreter->FindComponent("DEFS"), nullptr);
}

TEST_F(InterpreterLoad, ProceduresEmbeddedFilesAndLongNames) {
  kv::ProjectFile project = BaseProject();
  const std::string procedureName(127, 'P');
  project.records.emplace_back(kv::LineCodeProcedure{procedureName, {"a", "\"b\r\nc\"", "d"}});
  const std::string fileName(254, 'f');
  project.records.emplace_back(kv::EmbeddedFile{fileName, {'x', 'y'}});
  project.records.emplace_back(kv::EmbeddedFile{"bild.bmp", {'1'}});
  project.records.emplace_back(kv::EmbeddedFile{"bild.bmp", {'2'}});
  Load(project);
  const auto& procedures = interpreter->Procedures();
  ASSERT_EQ(procedures.count("$" + std::string(127, 'p') + "$"), 1u);
  EXPECT_EQ(procedures.at("$" + std::string(127, 'p') + "$").size(), 3u);
  vcl::TStringList& files = interpreter->SwappedOutForms();
  ASSERT_EQ(files.Count(), 2);  // the later "bild.bmp" took the earlier one's place
  const std::string bild = files.Values("bild.bmp");
  std::ifstream in(bild);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "2");
  EXPECT_TRUE(fs::exists(files.Values(fileName)));
  kv::TInterpreter::DeleteTempFiles(&files);
  EXPECT_FALSE(fs::exists(bild));
  EXPECT_EQ(files.Count(), 0);
}

TEST_F(InterpreterLoad, CodeListsAreCopiedAndTheirListBoxesFreedInCompiledMode) {
  kv::ProjectFile project = BaseProject();
  project.records.emplace_back(ProgramForm(
      "maske", "object maske: TForm\n  object ___befehle: TListBox\n    Items.Strings = (\n      'eins'\n      'zwei')\n"
               "  end\n  object liste: TListBox\n  end\nend\n"));
  Load(project);
  const kv::CodeLists* lists = interpreter->CodeListsOf(interpreter->StartForm());
  ASSERT_NE(lists, nullptr);
  ASSERT_EQ(lists->count("___befehle"), 1u);
  EXPECT_EQ(lists->at("___befehle"), (std::vector<std::string>{"eins", "zwei"}));
  EXPECT_EQ(lists->count("liste"), 0u);
  EXPECT_EQ(interpreter->StartForm()->FindComponent("___befehle"), nullptr);
  EXPECT_NE(interpreter->StartForm()->FindComponent("liste"), nullptr);
}

TEST_F(InterpreterLoad, ProjectWithoutModuleRecordKeepsTheEarlierModuleFile) {
  kv::ProjectFile project = BaseProject();
  project.moduleLibrary = std::vector<std::uint8_t>{'m'};
  Load(project);
  const std::string moduleFile = interpreter->ModuleFile();
  EXPECT_TRUE(fs::exists(moduleFile));
  interpreter->FreeFormsNotKept();
  Load(BaseProject());
  EXPECT_EQ(interpreter->ModuleFile(), moduleFile);
}

TEST_F(InterpreterLoad, FreesEveryFormNotKeptAtTheEndOfAProgram) {
  kv::ProjectFile project = BaseProject();
  project.records.emplace_back(ProgramForm("maske", "object maske: TForm\nend\n"));
  Load(project);
  interpreter->KeepList().Add("MASKE");
  interpreter->FreeFormsNotKept();
  ASSERT_EQ(interpreter->ComponentCount(), 1);
  EXPECT_EQ(interpreter->Components(0)->Name(), "maske");
  EXPECT_EQ(interpreter->DefinitionsForm(), nullptr);
  EXPECT_EQ(interpreter->StartForm(), interpreter->Components(0));
}

TEST_F(InterpreterLoad, DamagedFileStopsTheLoadAndEmptiesTheKeepList) {
  interpreter->KeepList().Add("definitionen");
  const std::string path = scratch.Write("kaputt.jet", "\xFF\x0A");
  EXPECT_THROW(interpreter->LoadProjectFile(path), std::exception);
  EXPECT_EQ(interpreter->KeepList().Count(), 0);
  EXPECT_THROW(interpreter->LoadProjectFile(scratch.Path("fehlt.jet")), std::exception);
}

TEST_F(InterpreterLoad, UnknownClassInAStreamFailsTheLoad) {
  kv::ProjectFile project = BaseProject();
  project.records.emplace_back(ProgramForm("maske", "object maske: TForm\n  object x: TUnbekannt\n  end\nend\n"));
  try {
    Load(project);
    FAIL() << "no exception";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("TUnbekannt"), std::string::npos) << e.what();
  }
}

}  // namespace
