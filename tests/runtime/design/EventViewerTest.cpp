// The event viewer's handler names and lines, and events bound through the run's designer.
#include "DesignFixture.h"
#include "vcl/PropAccess.h"
#include "vcl/StdCtrls.h"
#include "vcl/TabNotBk.h"

namespace {

using designtest::Names;

// Checks how the event viewer names handlers, keeps its "component -> handler" lines in one list
// per event, and how the property editors of the run's designer use it when they bind an event.
// SetUp attaches a viewer to the designer and puts a button on the work form; TearDown detaches it
// before the run goes. Tests feed the viewer directly or set a value through an event editor, then
// compare the lines, the bound method and the name the editor shows.
class EventViewer : public designtest::DesignFixture {
protected:
  void SetUp() override {
    DesignFixture::SetUp();
    viewer = new kv::TEventManager(root);
    viewer->SetName("Ereignisse");
    kv::FormDesigner()->SetEventViewer(viewer);
    button = new vcl::TButton(form);
    button->SetName("KU_B_Ende");
    button->SetParent(form);
  }
  void TearDown() override {
    kv::FormDesigner()->SetEventViewer(nullptr);
    DesignFixture::TearDown();
  }
  // An event without a list gives no lines, so a test can ask for one that was not recorded.
  Names Lines(const std::string& event) {
    vcl::TListBox* list = viewer->EventList(event);
    Names out;
    for (int i = 0; list && i < list->Items()->Count(); ++i) out.push_back(list->Items()->Get(i));
    return out;
  }
  Names Events() {
    Names out;
    for (int i = 0; i < viewer->EventListBox()->Items()->Count(); ++i)
      out.push_back(viewer->EventListBox()->Items()->Get(i));
    return out;
  }
  // The designer is told which component is being edited before the editor is looked up, because
  // the recorded line carries that component's name.
  vcl::TPropertyEditorPtr EventEditor(vcl::TComponent& c, const char* event) {
    kv::FormDesigner()->SetEditedComponent(&c);
    return vcl::FindPropertyEditor(*kv::FormDesigner(), c, event);
  }

  kv::TEventManager* viewer = nullptr;
  vcl::TButton* button = nullptr;
};

TEST_F(EventViewer, AStoredLineGivesTheHandlerAndTheCacheAnswersAgain) {
  viewer->AddEventLine("KU_B_Ende", "Click", "KU_B_EndeGespeichert");
  EXPECT_EQ(viewer->GetEventHandlerName("KU_B_Ende", "Click"), "KU_B_EndeGespeichert");
  // The list is changed behind the viewer's back. The first answer is still given, so a name once
  // looked up no longer depends on the lines.
  viewer->EventList("Click")->Items()->Clear();
  viewer->EventList("Click")->Items()->Add("KU_B_Ende -> Anders");
  EXPECT_EQ(viewer->GetEventHandlerName("ku_b_ende", "CLICK"), "KU_B_EndeGespeichert");  // the cache, any case
}

TEST_F(EventViewer, ALaterLineOverridesAnEarlierOne) {
  // Creates the list for Click; without it EventList would have nothing to add the lines to. The
  // name is asked for only after the lines are in, since the answer is then cached.
  viewer->EnsureEventList("KU_B_Ende", "Click");
  viewer->EventList("Click")->Items()->Add("KU_B_Ende -> Erster");
  viewer->EventList("Click")->Items()->Add("Andere -> Fremd");
  viewer->EventList("Click")->Items()->Add("KU_B_Ende -> Zweiter");
  EXPECT_EQ(viewer->GetEventHandlerName("KU_B_Ende", "Click"), "Zweiter");
}

TEST_F(EventViewer, AComponentWithoutALineGetsTheGermanDefaultNameRecorded) {
  struct Row {
    const char* component;
    const char* event;
    const char* handler;
  };
  // The handler is the component's name followed by the German word for the event, so KU_B_Ende
  // with Click becomes KU_B_EndeKlick.
  const Row rows[] = {
      {"KU_B_Ende", "Click", "KU_B_EndeKlick"},
      {"KU_Name", "Change", "KU_Nameaenderung"},  // umlauts as the export names have them
      {"KU_Name", "Wackeln", "KU_NameOnWackeln"},  // no German word: the "On" stays
  };
  for (const Row& r : rows) {
    EXPECT_EQ(viewer->GetEventHandlerName(r.component, r.event), r.handler) << r.event;
    EXPECT_NE(std::find(Events().begin(), Events().end(), r.event), Events().end());
    const Names lines = Lines(r.event);
    EXPECT_NE(std::find(lines.begin(), lines.end(), std::string(r.component) + " -> " + r.handler), lines.end());
  }
  EXPECT_EQ(Events(), (Names{"Change", "Click", "Wackeln"}));  // sorted
}

TEST_F(EventViewer, AnEmptyEventNameIsAValidKey) {
  EXPECT_FALSE(viewer->EnsureEventList("KU_B_Ende", ""));
  EXPECT_EQ(Events(), (Names{""}));
  // An entry in the event box carries the list of its lines as its object.
  auto* list = dynamic_cast<vcl::TListBox*>(viewer->EventListBox()->Items()->GetObject(0));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Name(), "");
}

TEST_F(EventViewer, ALineEqualToTheComponentNameAloneStopsTheRecording) {
  viewer->EnsureEventList("KU_B_Ende", "Click");
  viewer->EventList("Click")->Items()->Add("KU_B_Ende");
  // True means the component is already dealt with, here by its bare name and without regard to
  // case. AddEventLine respects that and adds nothing.
  EXPECT_TRUE(viewer->EnsureEventList("ku_b_ende", "Click"));
  viewer->AddEventLine("KU_B_Ende", "Click", "KU_B_EndeKlick");
  EXPECT_EQ(Lines("Click"), (Names{"KU_B_Ende"}));
}

TEST_F(EventViewer, ClickingAnEventShowsItsListOverTheClientArea) {
  viewer->AddEventLine("KU_B_Ende", "Click", "KU_B_EndeKlick");
  viewer->AddEventLine("KU_Name", "Change", "KU_NameAenderung");
  viewer->EventListBox()->SetItemIndex(1);  // sorted: Change, Click
  // The list of the clicked event fills the client area, and the other one gives up its alignment.
  viewer->EventListBoxClick();
  EXPECT_EQ(viewer->EventList("Click")->Align(), vcl::alClient);
  EXPECT_EQ(viewer->EventList("Change")->Align(), vcl::alNone);
}

TEST_F(EventViewer, BindingThroughTheEditorCallsTheFormsForwarderAndRecordsOnce) {
  vcl::TPropertyEditorPtr onClick = EventEditor(*button, "OnClick");
  ASSERT_NE(onClick, nullptr);
  onClick->SetValue("KU_B_EndeClick");
  // Setting the same value twice must leave one line, not two.
  onClick->SetValue("KU_B_EndeClick");
  EXPECT_EQ(Lines("Click"), (Names{"KU_B_Ende -> KU_B_EndeKlick"}));
  EXPECT_EQ(vcl::GetMethodProp(*button, "OnClick").name, "CompClick");
  // The editor shows the viewer's handler name although the method bound to the button is
  // CompClick.
  EXPECT_EQ(onClick->GetValue(), "KU_B_EndeKlick");

  std::vector<std::string> raised;
  form->SetDesigning(false);  // as the reader leaves a program form
  form->EventHook = [&](kv::TKVDialogForm&, vcl::TObject* sender, const std::string& event) {
    raised.push_back(static_cast<vcl::TComponent*>(sender)->Name() + "." + event);
  };
  // The click runs through CompClick to the form's EventHook, which gets the button as sender and
  // the event's name without "On".
  button->Click();
  EXPECT_EQ(raised, (Names{"KU_B_Ende.Click"}));
}

TEST_F(EventViewer, TheEmptyNameUnbindsAndLeavesTheLines) {
  vcl::TPropertyEditorPtr onClick = EventEditor(*button, "OnClick");
  onClick->SetValue("KU_B_EndeClick");
  onClick->SetValue("");
  EXPECT_EQ(onClick->GetValue(), "");
  // Unbinding concerns the component alone; what the viewer has recorded stays.
  EXPECT_EQ(vcl::GetMethodProp(*button, "OnClick").name, "");
  EXPECT_EQ(Lines("Click"), (Names{"KU_B_Ende -> KU_B_EndeKlick"}));
}

TEST_F(EventViewer, TheFormsOwnEventDropsTheFormPrefix) {
  vcl::TPropertyEditorPtr onClose = EventEditor(*form, "OnClose");
  ASSERT_NE(onClose, nullptr);
  // A form's own handler is typed with "Form" and not with the form's name. The forwarder comes
  // from the event, CompClose, while the line uses the real name, Kunden.
  onClose->SetValue("FormClose");
  EXPECT_EQ(vcl::GetMethodProp(*form, "OnClose").name, "CompClose");
  EXPECT_EQ(Lines("Close"), (Names{"Kunden -> KundenSchliessen"}));
}

TEST_F(EventViewer, ChangeOfAThreeParameterEventIsThePageChange) {
  auto* notebook = new vcl::TTabbedNotebook(form);
  notebook->SetName("Reiter");
  notebook->SetParent(form);
  vcl::TPropertyEditorPtr onChange = EventEditor(*notebook, "OnChange");
  ASSERT_NE(onChange, nullptr);
  onChange->SetValue("ReiterChange");
  // The notebook's OnChange also passes the new page and whether the change is allowed, so it
  // needs a different forwarder from the plain change event and is listed under a name of its own.
  EXPECT_EQ(vcl::GetMethodProp(*notebook, "OnChange").name, "CompPageChange");
  EXPECT_FALSE(Lines("PageChange").empty());
}

TEST_F(EventViewer, AFormWithoutTheForwarderLeavesTheEventUnbound) {
  // A plain TForm has no Comp methods to forward to, so the editor takes the value without binding
  // anything.
  vcl::TForm plain(nullptr);
  plain.SetName("Einfach");
  auto* edit = new vcl::TEdit(&plain);
  edit->SetName("Feld");
  vcl::TPropertyEditorPtr onChange = EventEditor(*edit, "OnChange");
  onChange->SetValue("FeldChange");
  EXPECT_EQ(vcl::GetMethodProp(*edit, "OnChange").name, "");
}

TEST_F(EventViewer, ComponentNamesComeFromTheDesignersFormOnly) {
  auto* other = new vcl::TButton(defs);
  other->SetName("Fremd");
  // The edited component decides which form is searched: the button belongs to the work form, so
  // the button on the definitions form is neither listed nor found.
  kv::FormDesigner()->SetEditedComponent(button);
  Names names;
  kv::FormDesigner()->GetComponentNames(vcl::TButton::StaticClass(), [&](const std::string& n) { names.push_back(n); });
  EXPECT_EQ(names, (Names{"KU_B_Ende"}));
  EXPECT_EQ(kv::FormDesigner()->GetComponent("ku_b_ende"), button);
  EXPECT_EQ(kv::FormDesigner()->GetComponent("Fremd"), nullptr);
  // No component gives an empty name, not an error.
  EXPECT_EQ(kv::FormDesigner()->GetComponentName(nullptr), "");
}

}  // namespace
