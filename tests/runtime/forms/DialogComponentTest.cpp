// TDialog: its commands, kinds, buttons and answers, answered through the dialog hooks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/KeywordList.h"
#include "forms/Dialog.h"
#include "vcl/Dialogs.h"
#include "vcl/PropAccess.h"

namespace {

using kv::TDialog;

// Runs f and returns the message of the exception it raised, or an empty text when it raised none.
// Comparing with the expected message therefore also fails if nothing was thrown.
template <typename F>
std::string FailureOf(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

// Replaces the message and file dialogs with hooks, so no window opens: each request is recorded,
// and the test decides the reply beforehand through answer and chosen.
class DialogComponent : public ::testing::Test {
protected:
  static void SetUpTestSuite() { kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE); }
  void SetUp() override {
    vcl::SetMessageDlgHook([this](const vcl::MessageDlgRequest& r) {
      boxes.push_back(r);
      return answer;
    });
    vcl::SetFileDialogHook([this](const vcl::FileDialogRequest& r) {
      files.push_back(r);
      return chosen;
    });
  }
  void TearDown() override {
    vcl::SetMessageDlgHook(nullptr);
    vcl::SetFileDialogHook(nullptr);
    // The maker is global; clearing it keeps the case without plugged dialogs valid whatever test
    // ran before.
    kv::SetDataDialogsMaker(nullptr);
  }
  TDialog dialog{nullptr};
  std::vector<vcl::MessageDlgRequest> boxes;
  std::vector<vcl::FileDialogRequest> files;
  vcl::TModalResult answer = vcl::mrOk;
  // Empty means the user cancelled the file dialog.
  std::optional<std::string> chosen;
};

TEST_F(DialogComponent, MessageDialogKindsButtonsAndAnswers) {
  struct Case {
    const char* kind;
    const char* buttons;
    vcl::TModalResult answer;
    std::vector<vcl::TMsgDlgBtn> shown;
    const char* returned;
  };
  // Kinds and button words are accepted in any case, and the kind also in English. Spaces, commas
  // and colons separate buttons, and unknown words drop out: "mbJa:mbQuatsch mbAbbrechen" shows
  // Yes and Abort. An empty list still shows OK. Note that mbAbbrechen is Abort while mbAbbruch is
  // Cancel.
  const Case cases[] = {
      {"Meldungsdialog", "mbJa mbNein", vcl::mrNo, {vcl::mbYes, vcl::mbNo}, "daNein"},
      {"MELDUNGSDIALOG", "mbJa,mbNein", vcl::mrYes, {vcl::mbYes, vcl::mbNo}, "daJa"},
      {"messagedialog", "mbJa:mbQuatsch mbAbbrechen", vcl::mrAbort, {vcl::mbYes, vcl::mbAbort}, "daAbbrechen"},
      {"MeldungsDialog", "mbOK", vcl::mrOk, {vcl::mbOK}, "daOK"},
      {"MessageDialog", "MBABBRUCH mbAlle mbHelp", vcl::mrAll, {vcl::mbCancel, vcl::mbAll, vcl::mbHelp}, "daAlle"},
      {"Meldungsdialog", "mbWiederhole mbIgnoriere", vcl::mrRetry, {vcl::mbRetry, vcl::mbIgnore}, "daWiederhole"},
      {"Meldungsdialog", "", vcl::mrNone, {vcl::mbOK}, "daKeine"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " / " + c.buttons);
    boxes.clear();
    answer = c.answer;
    dialog.SetDialogKind(c.kind);
    dialog.SetButtons(c.buttons);
    dialog.SetCaption("Beleg löschen?");
    dialog.SetMessageDialogType(vcl::mtConfirmation);
    dialog.SetOrder("StarteDialog");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].message, "Beleg löschen?");
    // The title follows from the message type, because the caption is already used as the message
    // text.
    EXPECT_EQ(boxes[0].title, "Bestätigen");
    EXPECT_EQ(boxes[0].buttons, c.shown);
    EXPECT_EQ(dialog.MessageReturn(), c.returned);
    EXPECT_EQ(dialog.ResultCode(), static_cast<int>(c.answer));
  }
}

TEST_F(DialogComponent, CommandsInAnyCaseAndTheirFailures) {
  dialog.SetDialogKind("Meldungsdialog");
  for (const char* order : {"StarteDialog", "startedialog", "EXECUTEDIALOG", "ExecuteDialog"}) {
    answer = vcl::mrYes;
    // Cleared each time, so that the daJa of the previous spelling cannot pass for this one.
    dialog.SetMessageReturn("");
    dialog.SetOrder(order);
    EXPECT_EQ(dialog.MessageReturn(), "daJa") << order;
    EXPECT_EQ(dialog.Order(), order);
  }
  // A known command with a word after it is refused just like an unknown or an empty one.
  for (const char* bad : {"StarteDialog jetzt", "Quatsch", ""})
    EXPECT_EQ(FailureOf([&] { dialog.SetOrder(bad); }), "ungültiger Befehl") << bad;
  // Filter commands before any filter dialog do nothing.
  dialog.SetOrder("FilterAnwenden");
  dialog.SetOrder("clearfilter");

  dialog.SetMessageReturn("daJa");
  // Setting an unknown kind raises nothing; the error comes only when the dialog is started, and
  // the earlier answer stays as it was.
  dialog.SetDialogKind("Druckdialog");
  EXPECT_EQ(FailureOf([&] { dialog.SetOrder("StarteDialog"); }), "ungültiger DialogTyp");
  EXPECT_EQ(dialog.MessageReturn(), "daJa");
  // Until the browser side plugs in its dialogs, the two kinds say so.
  dialog.SetDialogKind("SuchDialog");
  EXPECT_EQ(FailureOf([&] { dialog.SetOrder("StarteDialog"); }), "Such- und Filterdialog sind nicht verfügbar");
}

TEST_F(DialogComponent, FileDialogsShareTheNameAndTakeTheTypes) {
  EXPECT_EQ(dialog.DialogKind(), "OpenDialog");
  dialog.SetDialogFileName("alt.txt");
  dialog.SetFileTypes("Texte|*.TXT|Alle|*.*");
  // The first run is cancelled: the answer becomes daAbbruch and the file name keeps its old
  // value.
  chosen = std::nullopt;
  dialog.SetOrder("StarteDialog");  // a fresh dialog runs the open dialog
  ASSERT_EQ(files.size(), 1u);
  EXPECT_FALSE(files[0].save);
  EXPECT_EQ(files[0].fileName, "alt.txt");
  EXPECT_EQ(files[0].filter, "Texte|*.TXT|Alle|*.*");
  EXPECT_EQ(dialog.MessageReturn(), "daAbbruch");
  EXPECT_EQ(dialog.DialogFileName(), "alt.txt");

  chosen = "/tmp/gewaehlt.txt";
  dialog.SetOrder("StarteDialog");
  EXPECT_EQ(dialog.MessageReturn(), "daOK");
  EXPECT_EQ(dialog.DialogFileName(), "/tmp/gewaehlt.txt");

  // The save dialog asks before an existing file; "Nein" cancels.
  const std::filesystem::path existing = std::filesystem::temp_directory_path() / "kv-dialog-vorhanden.txt";
  { std::ofstream(existing) << "x"; }
  // Only the kind changes here, so the name chosen in the open dialog is offered by the save
  // dialog as its start value.
  dialog.SetDialogKind("SpeichernUnterDialog");
  chosen = existing.string();
  answer = vcl::mrNo;
  dialog.SetOrder("StarteDialog");
  EXPECT_TRUE(files.back().save);
  EXPECT_EQ(files.back().fileName, "/tmp/gewaehlt.txt");
  EXPECT_EQ(dialog.MessageReturn(), "daAbbruch");
  // The question about overwriting arrives through the message box hook. It is the only box so
  // far, so the two open dialogs asked nothing.
  EXPECT_EQ(boxes.size(), 1u);
  // With "Ja" the same choice is accepted and the name is taken over.
  answer = vcl::mrYes;
  dialog.SetOrder("StarteDialog");
  EXPECT_EQ(dialog.MessageReturn(), "daOK");
  EXPECT_EQ(dialog.DialogFileName(), existing.string());
  std::filesystem::remove(existing);
}

// A stand-in of the browser side's dialogs, recording what TDialog asks.
struct RecordedDataDialogs : kv::DataDialogs {
  // Static because TDialog gets its instance from the maker and the test never holds it. The list
  // outlives a test, so it has to be cleared before use.
  static inline std::vector<std::string> calls;
  bool Search(TDialog& d) override {
    calls.push_back("search " + d.DataFileName() + " " + d.Caption());
    return true;
  }
  bool Filter(TDialog& d) override {
    calls.push_back("filter " + d.DataFileName());
    // False stands for a cancelled dialog and becomes daAbbruch, as true from Search becomes daOK.
    return false;
  }
  void ApplyFilter() override { calls.push_back("apply"); }
  void ClearFilter() override { calls.push_back("clear"); }
};

TEST_F(DialogComponent, SearchAndFilterGoThroughThePluggedDialogs) {
  RecordedDataDialogs::calls.clear();
  kv::SetDataDialogsMaker([]() -> std::unique_ptr<kv::DataDialogs> { return std::make_unique<RecordedDataDialogs>(); });
  dialog.SetDataFileName("Kunden_Datei");
  dialog.SetCaption("Kunde suchen");
  dialog.SetDialogKind("SuchDialog");
  dialog.SetOrder("StarteDialog");
  EXPECT_EQ(dialog.MessageReturn(), "daOK");
  dialog.SetDialogKind("FilterDialog");
  dialog.SetOrder("StarteDialog");
  EXPECT_EQ(dialog.MessageReturn(), "daAbbruch");
  dialog.SetOrder("FilterAnwenden");
  dialog.SetOrder("FilterLeeren");
  // The two filter commands reach the plugged dialogs even though Filter answered false.
  EXPECT_EQ(RecordedDataDialogs::calls,
            (std::vector<std::string>{"search Kunden_Datei Kunde suchen", "filter Kunden_Datei", "apply", "clear"}));
}

TEST_F(DialogComponent, PropertiesByTheirGermanNamesThroughTheTables) {
  vcl::SetPropText(dialog, "MessageDialogType", "mtError");
  EXPECT_EQ(dialog.MessageDialogType(), vcl::mtError);
  EXPECT_EQ(vcl::GetPropText(dialog, "DialogKind"), "OpenDialog");
  // The separators may be mixed, and the buttons keep the order in which they were written.
  EXPECT_EQ(TDialog::ButtonsOf("mbJa, mbNein:mbok"), (vcl::TMsgDlgButtons{vcl::mbYes, vcl::mbNo, vcl::mbOK}));
}

}  // namespace
