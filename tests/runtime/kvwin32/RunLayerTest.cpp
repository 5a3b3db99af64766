// The loader and run loop with the layers plugged by the composition root, as in kvwin32:
// dialog forms with their hooks, named variables through the field cache, DefsMerged.
#include "kvwin32/RunLayer.h"
#include "kvwin32/RunRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "core/Finder.h"
#include "core/Interpreter.h"
#include "core/SystemComponent.h"
#include "core/UpperLayers.h"
#include "data/DataFile.h"
#include "data/MemDataSet.h"
#include "data/VariableServices.h"
#include "forms/DateForm.h"
#include "forms/DialogForm.h"
#include "jet/ProjectFileWriter.h"
#include "kvwin32/StartUp.h"
#include "support/ScratchDir.h"
#include "vcl/Buttons.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/TextForm.h"

namespace {

kv::ResourceRecord Form(const std::string& text) { return kv::jet::RecordForStream(vcl::ObjectTextToBinary(text)); }

kv::ProgramForm ProgramForm(const std::string& name, const std::string& text) {
  kv::ProgramForm form;
  form.name = name;
  form.record = Form(text);
  return form;
}

kv::ProjectFile BaseProject() {
  kv::ProjectFile project;
  project.systemForm = Form(
      "object SystemForm: TKVDialogForm\n  object SystemMemory: TSpeicher\n"
      "    FieldDesc.Strings = ('gefunden;Wahrheit;0;Falsch')\n  end\nend\n");
  project.definitions = Form(
      "object Definitionen: TKVDialogForm\n  object Variablen: TSpeicher\n"
      "    FieldDesc.Strings = ('v_runde;Zahl;0;7')\n  end\n  object Kunden: TDataFile\n  end\nend\n");
  project.eventViewer = Form("object Ereignisviewer: TKVDialogForm\nend\n");
  return project;
}

class RunLayer : public ::testing::Test {
protected:
  void SetUp() override {
    kv::RunOptions options;
    options.programPath = "/opt/kv/tov";  // compiled mode
    options.application = false;
    run = std::make_unique<kv::Run>(options);
    interpreter = &run->Interpreter();
  }
  void TearDown() override {
    run.reset();
    kv::SetProgramPath("kvwin32");
  }
  void Load(const kv::ProjectFile& project) {
    const std::string path = scratch.Path("projekt.jet");
    const auto bytes = kv::jet::WriteProjectFile(project);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    interpreter->LoadProjectFile(path);
  }
  kv::TKVDialogForm* Dialog(vcl::TComponent* form) { return dynamic_cast<kv::TKVDialogForm*>(form); }

  kvtest::ScratchDir scratch;
  std::unique_ptr<kv::Run> run;
  kv::TInterpreter* interpreter = nullptr;
};

TEST_F(RunLayer, EveryFormIsADialogFormOutOfDesignStateAndProgramFormsAreHooked) {
  kv::ProjectFile project = BaseProject();
  project.records.emplace_back(ProgramForm(
      "maske", "object maske: TKVDialogForm\n  object t_takt: TTimer\n    Enabled = False\n  end\n"
               "  object b_zu: TBitBtn\n    Kind = bkClose\n  end\n  object puffer: TSpeicher\n  end\n"
               "  object kunden: TDatenDatei\n  end\n  object e_name: TEdit\n  end\nend\n"));
  Load(project);
  kv::TKVDialogForm* start = Dialog(interpreter->StartForm());
  kv::TKVDialogForm* definitions = Dialog(interpreter->DefinitionsForm());
  ASSERT_NE(start, nullptr);
  ASSERT_NE(definitions, nullptr);
  EXPECT_TRUE(start->Running);
  EXPECT_TRUE(static_cast<bool>(start->EventHook));
  EXPECT_TRUE(static_cast<bool>(start->ProcedureHook));
  EXPECT_FALSE(start->IsDesigning());
  EXPECT_FALSE(start->FindComponent("t_takt")->IsDesigning());  // so that its timer can run
  EXPECT_EQ(dynamic_cast<vcl::TBitBtn*>(start->FindComponent("b_zu"))->Kind(), vcl::bkCustom);
  // Records and data files, of whichever derived class, are never shown.
  EXPECT_FALSE(dynamic_cast<vcl::TControl*>(start->FindComponent("puffer"))->Visible());
  EXPECT_FALSE(dynamic_cast<vcl::TControl*>(start->FindComponent("kunden"))->Visible());
  EXPECT_TRUE(dynamic_cast<vcl::TControl*>(start->FindComponent("e_name"))->Visible());
  // The definitions form dispatches its events, but runs only once its data files were refreshed.
  EXPECT_TRUE(static_cast<bool>(definitions->EventHook));
  EXPECT_FALSE(definitions->Running);
  EXPECT_FALSE(definitions->IsDesigning());
  kv::RefreshDataFiles(*definitions);  // the closed data file is left alone
  EXPECT_TRUE(definitions->Running);
  EXPECT_FALSE(dynamic_cast<kv::TDataFile*>(definitions->FindComponent("Kunden"))->Active());
}

TEST_F(RunLayer, KeptDefinitionsFormKeepsTheNamedVariablesAndTheCacheNeverPointsIntoFreedForms) {
  Load(BaseProject());
  EXPECT_EQ(kv::Variable("v_runde").AsInt(), 7);
  kv::Variable("v_runde").SetValue(db::Value::Int(8));
  EXPECT_FALSE(kv::Variable("gefunden").AsBool());
  // The next program keeps the definitions form: its values stay, the system form is new.
  interpreter->KeepList().Add("definitionen");
  interpreter->FreeFormsNotKept();
  EXPECT_THROW(kv::Variable("gefunden"), std::exception);
  Load(BaseProject());
  EXPECT_EQ(kv::Variable("v_runde").AsInt(), 8);
  EXPECT_FALSE(kv::Variable("gefunden").AsBool());
  // Not kept: read again from the project, with the value stored there.
  interpreter->FreeFormsNotKept();
  EXPECT_THROW(kv::Variable("v_runde"), std::exception);
  Load(BaseProject());
  EXPECT_EQ(kv::Variable("v_runde").AsInt(), 7);
}

// The System component's calendar is the date dialog's value, one for the run: a day picked in
// the dialog keeps the time set through the System, the System of the next definitions form
// reads what the last one left, and a month step moves the dialog's calendar.
TEST_F(RunLayer, TheSystemCalendarIsTheDateDialogsValueAcrossDefinitionsForms) {
  kv::ProjectFile project = BaseProject();
  project.definitions = Form("object Definitionen: TKVDialogForm\n  object System: TKVSystem\n  end\nend\n");
  const auto system = [this] {
    return dynamic_cast<kv::TKVSystem*>(interpreter->DefinitionsForm()->FindComponent("System"));
  };
  Load(project);
  ASSERT_NE(system(), nullptr);
  kv::TBrDateForm& dialog = run->DateForm();
  system()->SetCalendar(base::EncodeDate(2026, 12, 24) + base::EncodeTime(10, 30, 0, 0));
  EXPECT_DOUBLE_EQ(dialog.GetCalendarDate(), base::EncodeDate(2026, 12, 24) + base::EncodeTime(10, 30, 0, 0));
  EXPECT_EQ(dialog.TitleLabel().Caption(), "Dezember, 2026");
  dialog.SetCalendarDay(base::EncodeDate(2026, 12, 31));  // the user picks the 31st
  EXPECT_EQ(system()->DaysOfCalendar(), static_cast<int>(base::EncodeDate(2026, 12, 31)));
  EXPECT_EQ(system()->SecsOfCalendar(), 10 * 3600 + 30 * 60);

  interpreter->FreeFormsNotKept();
  Load(project);
  EXPECT_EQ(system()->DaysOfCalendar(), static_cast<int>(base::EncodeDate(2026, 12, 31)));
  EXPECT_EQ(system()->SecsOfCalendar(), 10 * 3600 + 30 * 60);
  system()->SetCalendarCalc("m +1");
  EXPECT_EQ(dialog.CalendarDay(), base::EncodeDate(2027, 1, 31));
  EXPECT_EQ(dialog.TitleLabel().Caption(), "Januar, 2027");
  EXPECT_EQ(system()->SecsOfCalendar(), 10 * 3600 + 30 * 60);
}

TEST_F(RunLayer, DefsFormMergesItsVariablesAndSetsDefsMergedUntilTheNextLoad) {
  kv::ProjectFile project = BaseProject();
  project.records.emplace_back(ProgramForm(
      "defs", "object DEFS: TKVDialogForm\n  object Mehr: TSpeicher\n"
              "    FieldDesc.Strings = ('v_mehr;Zahl;0;3')\n  end\nend\n"));
  Load(project);
  EXPECT_TRUE(kv::DefsMerged());
  EXPECT_EQ(interpreter->StartForm(), interpreter->DefinitionsForm());
  EXPECT_EQ(kv::Variable("v_mehr").AsInt(), 3);
  interpreter->FreeFormsNotKept();
  Load(BaseProject());
  EXPECT_FALSE(kv::DefsMerged());
  EXPECT_THROW(kv::Variable("v_mehr"), std::exception);
}

TEST_F(RunLayer, AFormOnTheSwapListIsSwappedOutAtOnceButNeverTheStartForm) {
  kv::ProjectFile project = BaseProject();
  project.definitions = Form("object Definitionen: TKVDialogForm\n  object System: TKVSystem\n  end\nend\n");
  project.swapList = {"MASKE", "zweite"};
  project.records.emplace_back(ProgramForm("maske", "object maske: TKVDialogForm\nend\n"));
  project.records.emplace_back(ProgramForm("zweite", "object zweite: TKVDialogForm\n  object e: TEdit\n  end\nend\n"));
  Load(project);
  EXPECT_EQ(interpreter->StartForm()->Name(), "maske");
  EXPECT_EQ(interpreter->FindComponent("zweite"), nullptr);
  const std::string model = interpreter->SwappedOutForms().Values("zweite");
  ASSERT_FALSE(model.empty());
  EXPECT_TRUE(std::filesystem::exists(model));
  interpreter->FreeFormsNotKept();
  kv::TInterpreter::DeleteTempFiles(&interpreter->SwappedOutForms());
  EXPECT_FALSE(std::filesystem::exists(model));
}

// The start leaves a swap-listed form in its file unread; "load" reads it back as the loader
// reads a program form: out of design state, hooked, design containers gone, records and data
// files hidden, code lists collected, and the System's order text as the delete left it.
TEST_F(RunLayer, AFormSwappedOutAtTheStartLoadsBackAsTheLoaderReadsAProgramForm) {
  kv::ProjectFile project = BaseProject();
  project.definitions = Form("object Definitionen: TKVDialogForm\n  object System: TKVSystem\n  end\nend\n");
  project.swapList = {"ZWEITE", "dritte"};
  project.records.emplace_back(ProgramForm("maske", "object maske: TKVDialogForm\nend\n"));
  project.records.emplace_back(ProgramForm(
      "zweite", "object zweite: TKVDialogForm\n  Caption = 'Zweite Maske'\n"
                "  object e_name: TEdit\n    Text = 'Meier'\n  end\n  object b_zu: TBitBtn\n    Kind = bkClose\n  end\n"
                "  object puffer: TSpeicher\n  end\n  object kunden: TDatenDatei\n  end\n"
                "  object ide: TIDEContainer\n  end\n"
                "  object ___farben: TListBox\n    Items.Strings = ('rot' 'gelb')\n  end\nend\n"));
  project.records.emplace_back(ProgramForm("dritte", "object dritte: TKVDialogForm\nend\n"));
  Load(project);
  auto* system = dynamic_cast<kv::TKVSystem*>(interpreter->DefinitionsForm()->FindComponent("System"));
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->Order(), "delete dritte");
  EXPECT_EQ(interpreter->FindComponent("zweite"), nullptr);
  EXPECT_EQ(interpreter->FindComponent("dritte"), nullptr);
  ASSERT_TRUE(std::filesystem::exists(interpreter->SwappedOutForms().Values("zweite")));

  system->SetOrder("load zweite");
  kv::TKVDialogForm* zweite = Dialog(interpreter->FindComponent("zweite"));
  ASSERT_NE(zweite, nullptr);
  EXPECT_TRUE(interpreter->SwappedOutForms().Values("zweite").empty());
  EXPECT_EQ(zweite->Caption(), "Zweite Maske");
  EXPECT_FALSE(zweite->IsDesigning());
  EXPECT_TRUE(static_cast<bool>(zweite->EventHook));
  EXPECT_EQ(dynamic_cast<vcl::TEdit*>(zweite->FindComponent("e_name"))->Text(), "Meier");
  EXPECT_EQ(dynamic_cast<vcl::TBitBtn*>(zweite->FindComponent("b_zu"))->Kind(), vcl::bkCustom);
  EXPECT_FALSE(dynamic_cast<vcl::TControl*>(zweite->FindComponent("puffer"))->Visible());
  EXPECT_FALSE(dynamic_cast<vcl::TControl*>(zweite->FindComponent("kunden"))->Visible());
  EXPECT_EQ(zweite->FindComponent("ide"), nullptr);
  // Compiled mode: the code list's box is gone, its lines stay with the form.
  EXPECT_EQ(zweite->FindComponent("___farben"), nullptr);
  const kv::CodeLists* lists = interpreter->CodeListsOf(zweite);
  ASSERT_NE(lists, nullptr);
  ASSERT_EQ(lists->count("___farben"), 1u);
  EXPECT_EQ(lists->at("___farben"), (std::vector<std::string>{"rot", "gelb"}));
  interpreter->FreeFormsNotKept();
  kv::TInterpreter::DeleteTempFiles(&interpreter->SwappedOutForms());
}

// A swap-listed stream whose root is no form is read, and fails the load, as before.
TEST_F(RunLayer, ASwapListedStreamThatIsNoFormFailsTheLoad) {
  kv::ProjectFile project = BaseProject();
  project.definitions = Form("object Definitionen: TKVDialogForm\n  object System: TKVSystem\n  end\nend\n");
  project.swapList = {"knopf"};
  project.records.emplace_back(ProgramForm("maske", "object maske: TKVDialogForm\nend\n"));
  project.records.emplace_back(ProgramForm("knopf", "object knopf: TButton\nend\n"));
  try {
    Load(project);
    FAIL() << "no exception";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("kein Formular"), std::string::npos) << e.what();
  }
}

TEST_F(RunLayer, AStreamOfAClassOutsideTheVocabularyFailsTheLoad) {
  kv::ProjectFile project = BaseProject();
  project.records.emplace_back(ProgramForm("maske", "object maske: TForm\nend\n"));
  try {
    Load(project);
    FAIL() << "no exception";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("TForm"), std::string::npos) << e.what();
  }
}

TEST_F(RunLayer, AutoCreateAsksThroughTheMessageBox) {
  std::vector<vcl::MessageDlgRequest> asked;
  vcl::TModalResult answer = vcl::mrNo;
  vcl::SetMessageDlgHook([&](const vcl::MessageDlgRequest& request) {
    asked.push_back(request);
    return answer;
  });
  ASSERT_TRUE(kv::TDataFile::ConfirmHook);
  EXPECT_FALSE(kv::TDataFile::ConfirmHook("Datendatei TESTDB/KUNDEN existiert nicht."));
  answer = vcl::mrYes;
  EXPECT_TRUE(kv::TDataFile::ConfirmHook("Datendatei TESTDB/KUNDEN existiert nicht."));
  vcl::SetMessageDlgHook(nullptr);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].message, "Datendatei TESTDB/KUNDEN existiert nicht.");
  EXPECT_EQ(asked[0].type, vcl::mtConfirmation);
  EXPECT_EQ(asked[0].buttons, (std::vector<vcl::TMsgDlgBtn>{vcl::mbYes, vcl::mbNo}));
}

}  // namespace

namespace {

// The root plugs its layers and session for the run's lifetime only: afterwards the core is
// back on its defaults, so a second run in the same process starts from nothing.
TEST(RunRoot, PlugsTheLayersForTheRunsLifetimeOnly) {
  vcl::TForm plain(nullptr);
  {
    kv::RunOptions options;
    options.programPath = "/opt/kv/tov";
    options.application = false;
    kv::Run run(options);
    EXPECT_EQ(kv::Interpreter(), &run.Interpreter());
    EXPECT_EQ(kv::Finder(), &run.Finder());
    EXPECT_EQ(&kv::EngineSession(), &run.Session());
    EXPECT_FALSE(kv::IsDialogFormClass(&plain));
    std::unique_ptr<vcl::TCustomForm> made(kv::NewDialogForm(nullptr));
    EXPECT_NE(dynamic_cast<kv::TKVDialogForm*>(made.get()), nullptr);
  }
  EXPECT_EQ(kv::Interpreter(), nullptr);
  EXPECT_EQ(kv::Finder(), nullptr);
  EXPECT_THROW(kv::EngineSession(), std::exception);
  EXPECT_TRUE(kv::IsDialogFormClass(&plain));
  kv::SetProgramPath("kvwin32");
}

}  // namespace
