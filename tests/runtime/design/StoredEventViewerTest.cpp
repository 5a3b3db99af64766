// A project whose stored event viewer carries its own EventListBox and one list box per
// event, as every stored project does: it loads, and interpreted events take the stored
// handler names.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/Dispatcher.h"
#include "core/Finder.h"
#include "core/Interpreter.h"
#include "core/KeywordList.h"
#include "forms/DialogForm.h"
#include "design/EventViewer.h"
#include "jet/ProjectFileWriter.h"
#include "core/UpperLayers.h"
#include "data/DataLayer.h"
#include "forms/FormDispatch.h"
#include "kvwin32/StartUp.h"
#include "support/ScratchDir.h"
#include "vcl/TextForm.h"

namespace {

// Takes a form the way a stored project holds it: the text goes through the binary component
// stream before it is wrapped as a record, so the loader reads the same kind of data as from a
// real project.
kv::ResourceRecord Form(const std::string& text) { return kv::jet::RecordForStream(vcl::ObjectTextToBinary(text)); }

// EventListBox names the events, and a list box of the same name holds the lines of each one. A
// line reads "component -> handler", so 'b_ok -> Speichern' sends the Click of b_ok to the handler
// Speichern. Exit is listed too but has no lines.
constexpr const char* kStoredViewer = R"(object Ereignisviewer: TEventManager
  object EventListBox: TListBox
    Sorted = True
    Items.Strings = (
      'Click'
      'Exit')
  end
  object Click: TListBox
    Items.Strings = (
      'b_ok -> Speichern')
  end
  object Exit: TListBox
  end
end
)";

// Builds a project with bare system and definitions forms, the given viewer and one program form.
// The handlers are list boxes named "___" plus the handler name. Each holds a single distinct
// line, which tells which handler ran. The name b_neuKlick is the default one for a click on
// b_neu, while Speichern is reached only through a stored line.
kv::ProjectFile ProjectWithViewer(const std::string& viewer) {
  kv::ProjectFile project;
  project.systemForm = Form("object SystemForm: TKVDialogForm\nend\n");
  project.definitions = Form("object Definitionen: TKVDialogForm\nend\n");
  project.eventViewer = Form(viewer);
  kv::ProgramForm start;
  start.name = "maske";
  start.record = Form(R"(object maske: TKVDialogForm
  object b_ok: TButton
  end
  object b_neu: TButton
  end
  object ___Speichern: TListBox
    Items.Strings = (
      'gespeichert')
  end
  object ___b_neuKlick: TListBox
    Items.Strings = (
      'neu')
  end
end
)");
  project.records.emplace_back(start);
  return project;
}

// The run's layers as far as this test needs them: dialog forms with the dispatcher's hooks,
// the finder, and line code that is recorded instead of run.
class ViewerLayers : public kv::DataLayer {
public:
  explicit ViewerLayers(std::vector<std::string>& runs) : m_runs(runs) {}
  const vcl::TMetaClass* DialogFormClass() const override { return &kv::TKVDialogForm::StaticClass(); }
  vcl::TCustomForm* NewDialogForm(vcl::TComponent* owner) override { return new kv::TKVDialogForm(owner); }
  void InstallEventHooks(vcl::TCustomForm& form) override {
    // A form of another class is left without hooks.
    if (auto* dialog = dynamic_cast<kv::TKVDialogForm*>(&form)) kv::InstallDispatchHooks(*dialog);
  }
  void HookDefinitionsForm(vcl::TCustomForm& form) override { InstallEventHooks(form); }
  vcl::TComponent* LookUpComponent(vcl::TComponent* start, std::string_view name) override {
    // The path search of the finder is used once one is set; before that the plain lookup of the
    // base class answers.
    if (kv::TFinder* finder = kv::Finder()) return finder->FindComponentByPath(start, name);
    return DataLayer::LookUpComponent(start, name);
  }
  bool HasLineRunner() const override { return true; }
  void RunLines(vcl::TComponent&, const std::string&, const std::vector<std::string>& lines) override {
    // Each handler list box in the project has one line, so the first line is enough to identify
    // it.
    m_runs.push_back(lines.front());
  }

private:
  std::vector<std::string>& m_runs;
};

class StoredEventViewer : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE);
    kv::RegisterStreamClasses();
  }
  void SetUp() override {
    kv::SetProgramPath("kvwin32");  // interpreted mode
    finder = new kv::TFinder(nullptr);
    kv::SetFinder(finder);
    interpreter = new kv::TInterpreter(nullptr);
    finder->SetRoot(interpreter);
    kv::PlugUpperLayers(&layers);
  }
  void TearDown() override {
    // The interpreter goes first, while the layers and the finder it was set up with are still in
    // place.
    delete interpreter;
    kv::PlugUpperLayers(nullptr);
    delete finder;
    kv::SetFinder(nullptr);
  }
  void Load(const kv::ProjectFile& project) {
    const std::string path = scratch.Path("projekt.jet");
    const std::vector<std::uint8_t> bytes = kv::jet::WriteProjectFile(project);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the loader opens the same path.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    interpreter->LoadProjectFile(path);
  }
  void Click(const char* button) {
    auto* form = dynamic_cast<kv::TKVDialogForm*>(interpreter->StartForm());
    ASSERT_NE(form, nullptr);
    // The stored buttons carry no OnClick, so the click enters at the form's own method instead of
    // through the button.
    form->CompClick(form->FindComponent(button));
  }

  kvtest::ScratchDir scratch;
  kv::TFinder* finder = nullptr;
  kv::TInterpreter* interpreter = nullptr;
  std::vector<std::string> runs;
  // Declared after runs because the layers keep a reference to it; the vector is built before them
  // and destroyed after them.
  ViewerLayers layers{runs};
};

TEST_F(StoredEventViewer, ItsOwnListBoxesLoadAndNameTheHandlers) {
  Load(ProjectWithViewer(kStoredViewer));
  auto* viewer = dynamic_cast<kv::TEventManager*>(interpreter->EventViewerForm());
  ASSERT_NE(viewer, nullptr);
  // Click and Exit, as stored.
  EXPECT_EQ(viewer->EventListBox()->Items()->Count(), 2);
  EXPECT_EQ(viewer->GetEventHandlerName("b_ok", "Click"), "Speichern");
  Click("b_ok");  // the stored line
  Click("b_neu");  // no line: the default name
  EXPECT_EQ(runs, (std::vector<std::string>{"gespeichert", "neu"}));
}

TEST_F(StoredEventViewer, AViewerStoredWithoutTheEventListStillGetsOne) {
  // This viewer has neither an event list nor a line for any button.
  Load(ProjectWithViewer("object Ereignisviewer: TEventManager\nend\n"));
  auto* viewer = dynamic_cast<kv::TEventManager*>(interpreter->EventViewerForm());
  ASSERT_NE(viewer, nullptr);
  ASSERT_NE(viewer->FindComponent("EventListBox"), nullptr);
  // Without a stored line the name is the component plus the German event word. The project has no
  // list box ___b_okKlick, so the click below goes to b_neu, whose default handler exists.
  EXPECT_EQ(viewer->GetEventHandlerName("b_ok", "Click"), "b_okKlick");
  Click("b_neu");
  EXPECT_EQ(runs, (std::vector<std::string>{"neu"}));
}

}  // namespace
