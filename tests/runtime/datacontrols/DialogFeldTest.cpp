// The data-bound edit field: binding by name at the end of loading, DataSet, following its
// record, and the write-back of leaving it, on the real engine.
#include "data/controls/DialogFeld.h"
#include "data/DataFile.h"
#include "runtime/data/RecordFixture.h"
#include "vcl/Dialogs.h"
#include "vcl/KeyboardLayout.h"
#include "vcl/PropAccess.h"

#include <string>
#include <vector>

using datatest::ErrorText;
using kv::TDialogFeld;

namespace {

class DialogFeld : public datatest::DriverRecordFixture {
protected:
  void SetUp() override {
    DriverRecordFixture::SetUp();
    if (IsSkipped()) return;
    kv::SetEngineSession(session.get());
    vcl::SetMessageDlgHook([this](const vcl::MessageDlgRequest& r) {
      boxes.push_back(r.message);
      return vcl::mrOk;
    });
    customers = SetUpCustomerFile();
    copy = Buffer(sys, "Kopie", {"NAME;alpha;30;", "LIEFERDATUM;Datum;0;"});
    dates = Buffer(defs, "Termine", {"LIEFERDATUM;Datum;0;"});
    form = new vcl::TComponent(root.get());
    form->SetName("Kundenform");
    kv::ClearFieldCache();
  }
  void TearDown() override {
    vcl::SetMessageDlgHook(nullptr);
    kv::SetEngineSession(nullptr);
    RecordFixture::TearDown();
  }
  TDialogFeld* Edit(const std::string& name) {
    auto* edit = new TDialogFeld(form);
    edit->SetName(name);
    exits[edit] = 0;
    edit->OnExit() = vcl::TNotifyEvent([this](vcl::TObject* sender) { ++exits[sender]; });
    return edit;
  }
  std::string Var(kv::TSatz* buffer, const char* name) { return buffer->DataSet().FieldByName(name).AsText(); }

  CustomerFile customers{};
  kv::TSatz* copy = nullptr;
  kv::TSatz* dates = nullptr;
  vcl::TComponent* form = nullptr;
  std::vector<std::string> boxes;
  std::map<vcl::TObject*, int> exits;
};

TEST_P(DialogFeld, AFieldNamedLikeAVariableShowsItAndLeavingSetsEveryFieldOfTheName) {
  copy->DataSet().FieldByName("NAME").SetText("Meier");  // the representative: the last found
  TDialogFeld* edit = Edit("NAME");
  edit->SetMaxLength(12);
  edit->Loaded();
  EXPECT_EQ(edit->DataSet(), "Kopie");
  EXPECT_EQ(edit->DataField(), "NAME");
  EXPECT_EQ(edit->Text(), "Meier");
  EXPECT_EQ(edit->MaxLength(), 12);  // kept across the binding
  EXPECT_TRUE(boxes.empty());

  copy->DataSet().FieldByName("NAME").SetText("Schmidt");  // the field follows its variable
  EXPECT_EQ(edit->Text(), "Schmidt");

  edit->TextEdited("Zander");
  edit->DoExit();
  EXPECT_EQ(Var(copy, "NAME"), "Zander");
  EXPECT_EQ(Var(customers.buffer, "NAME"), "Zander");
  EXPECT_EQ(exits[edit], 1);

  kv::SetDataSetGlobal(false);
  edit->TextEdited("Nur hier");
  edit->DoExit();
  EXPECT_EQ(Var(copy, "NAME"), "Nur hier");
  EXPECT_EQ(Var(customers.buffer, "NAME"), "Zander");
  EXPECT_EQ(exits[edit], 2);
}

TEST_P(DialogFeld, TheBindingKeepsMaxLengthThoughTheShownTextsOnChangeSetsIt) {
  struct Case {
    const char* variable;  // what the field shows when bound
    const char* text;
    int onChanges;
  };
  for (const Case c : {Case{"Meier", "Meier", 1}, Case{"", "", 0}}) {
    SCOPED_TRACE(c.variable);
    copy->DataSet().FieldByName("NAME").SetText(c.variable);
    TDialogFeld* edit = Edit("NAME");
    edit->SetMaxLength(12);
    int onChanges = 0;
    edit->OnChange() = vcl::TNotifyEvent([edit, &onChanges](vcl::TObject*) {
      ++onChanges;
      edit->SetMaxLength(3);
    });
    edit->Loaded();
    EXPECT_EQ(edit->Text(), c.text);
    EXPECT_EQ(onChanges, c.onChanges);
    EXPECT_EQ(edit->MaxLength(), 12);
    // Once bound, a change of the variable is the field's own business.
    copy->DataSet().FieldByName("NAME").SetText("Schmidt");
    EXPECT_EQ(edit->Text(), "Schmidt");
    EXPECT_EQ(edit->MaxLength(), 3);
    delete edit;
  }
}

TEST_P(DialogFeld, AnUnboundFieldLoadsSilentlyAndLeavingItFailsBeforeTheFormsExit) {
  TDialogFeld* edit = Edit("E_Fehlt");
  edit->Loaded();
  EXPECT_EQ(edit->DataSet(), "");
  EXPECT_TRUE(boxes.empty());
  edit->TextEdited("x");
  EXPECT_EQ(ErrorText([&] { edit->DoExit(); }), "Feld E_FEHLT nicht gefunden");
  EXPECT_EQ(exits[edit], 0);
  kv::SetDataSetGlobal(false);
  edit->DoExit();
  EXPECT_EQ(exits[edit], 1);
}

TEST_P(DialogFeld, ATextTheFieldRefusesChangesNoVariable) {
  dates->DataSet().FieldByName("LIEFERDATUM").SetText("01.02.2003");
  copy->DataSet().FieldByName("LIEFERDATUM").SetText("01.02.2003");
  TDialogFeld* edit = Edit("LIEFERDATUM");
  edit->SetDataSet("Termine");
  edit->SetDataField("LIEFERDATUM");
  edit->Loaded();
  EXPECT_EQ(edit->DataSet(), "Termine");  // bound already: no binding by name
  edit->TextEdited("31.02.2003");
  EXPECT_NE(ErrorText([&] { edit->DoExit(); }), "");
  EXPECT_EQ(Var(dates, "LIEFERDATUM"), "01.02.2003");
  EXPECT_EQ(Var(copy, "LIEFERDATUM"), "01.02.2003");
  EXPECT_EQ(exits[edit], 0);
  edit->TextEdited("24.12.2026");
  edit->DoExit();
  EXPECT_EQ(Var(dates, "LIEFERDATUM"), "24.12.2026");
  EXPECT_EQ(Var(copy, "LIEFERDATUM"), "24.12.2026");
}

TEST_P(DialogFeld, DataSetBindsByNameAndFollowsADataFilesMoves) {
  TDialogFeld* edit = Edit("Kundenname");
  edit->SetDataSet("Kunden_Datei");
  edit->SetDataField("NAME");
  EXPECT_EQ(edit->DataSet(), "Kunden_Datei");
  customers.file->SetActive(true);
  EXPECT_EQ(edit->Text(), "Meier");
  customers.file->SetOrder("last");
  EXPECT_EQ(edit->Text(), "Zander");
  customers.file->SetActive(false);
  customers.file->SetActive(true);
  customers.file->SetOrder("next");
  EXPECT_EQ(edit->Text(), "Meier Hans");

  edit->SetDataSet("");  // empty changes nothing
  EXPECT_EQ(edit->DataSet(), "Kunden_Datei");
  edit->SetDataSet("Fehlt");  // unknown unbinds silently
  EXPECT_EQ(edit->DataSet(), "");
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(kv::DataSetFailureText("kaputt", *edit), "Fehler: \"kaputt\"\r\nin Komponente Kundenform___Kundenname");
}

// Edits on the fields of one buffer: a field set shows in its own edits only, also after the
// buffer's fields were defined again in another order, and a record copy shows in all.
TEST_P(DialogFeld, EditsOnOneBufferShowTheirOwnFieldAcrossANewFieldOrder) {
  kv::TSatz* order = Buffer(defs, "Auftrag", {"KUNDE;alpha;30;", "ORT;alpha;30;", "NR;Zahl;0;"});
  const char* names[] = {"KUNDE", "ORT", "NR", "KUNDE"};
  std::vector<TDialogFeld*> edits;
  for (const char* name : names) {
    TDialogFeld* edit = Edit(std::string("Feld") + std::to_string(edits.size()));
    edit->SetAnDatenSatz(order);
    edit->SetDataField(name);
    edits.push_back(edit);
  }
  struct Row {
    const char* field;
    const char* text;
    std::vector<std::string> shown;  // the four edits afterwards
  } rows[] = {
      {"ORT", "Bonn", {"", "Bonn", "", ""}},
      {"KUNDE", "Meier", {"Meier", "Bonn", "", "Meier"}},
      {"NR", "12", {"Meier", "Bonn", "12", "Meier"}},
  };
  auto shownNow = [&] {
    std::vector<std::string> shown;
    for (TDialogFeld* edit : edits) shown.push_back(edit->Text());
    return shown;
  };
  for (const Row& r : rows) {
    order->DataSet().FieldByName(r.field).SetText(r.text);
    EXPECT_EQ(shownNow(), r.shown) << r.field;
  }

  order->SetFieldDescLines({"NR;Zahl;0;", "KUNDE;alpha;30;", "ORT;alpha;30;"});
  EXPECT_EQ(shownNow(), (std::vector<std::string>{"", "", "", ""}));
  const Row again[] = {
      {"KUNDE", "Zander", {"Zander", "", "", "Zander"}},
      {"NR", "3", {"Zander", "", "3", "Zander"}},
      {"ORT", "Ulm", {"Zander", "Ulm", "3", "Zander"}},
  };
  for (const Row& r : again) {
    order->DataSet().FieldByName(r.field).SetText(r.text);
    EXPECT_EQ(shownNow(), r.shown) << r.field;
  }
  order->SetOrder("writestack");
  order->DataSet().FieldByName("ORT").SetText("Kiel");
  order->SetOrder("readstack");
  EXPECT_EQ(shownNow(), (std::vector<std::string>{"Zander", "Ulm", "3", "Zander"}));
}

INSTANTIATE_TEST_SUITE_P(Drivers, DialogFeld, ::testing::ValuesIn(datatest::DriverNames()), datatest::DriverName);

TEST(DialogFeldEdit, InsertTogglesOverwriteAndOverwriteReplacesTheNextCharacter) {
  vcl::TComponent form(nullptr);
  auto* edit = new TDialogFeld(&form);
  struct Row {
    std::uint16_t key;
    vcl::TShiftState shift;
    bool insertAfter;
  } rows[] = {
      {0x2D, {}, false},             // Insert toggles
      {0x2D, {vcl::ssShift}, false}, // Shift+Insert does not
      {0x2D, {vcl::ssCtrl}, true},
      {0x41, {}, true},
  };
  for (const Row& r : rows) {
    std::uint16_t key = r.key;
    edit->KeyDown(key, r.shift);
    EXPECT_EQ(edit->InsertMode(), r.insertAfter) << r.key;
  }
  edit->SetText("Meier");
  edit->SetSelectStart(1);
  char typed = 'a';
  edit->KeyPress(typed);
  EXPECT_EQ(edit->SelectLength(), 0);  // inserting selects nothing
  edit->SetInsertMode(false);
  edit->KeyPress(typed);
  EXPECT_EQ(edit->SelectStart(), 1);
  EXPECT_EQ(edit->SelectLength(), 1);
  EXPECT_EQ(typed, 'a');
}

TEST(DialogFeldEdit, AssignTakesSelectionColourColourAndSizeOnly) {
  vcl::TComponent form(nullptr);
  auto* from = new TDialogFeld(&form);
  auto* to = new TDialogFeld(&form);
  from->SetColorSel(vcl::clYellow);
  from->SetColor(vcl::clRed);
  from->SetBounds(5, 6, 200, 40);
  from->SetText("Text");
  from->SetMaxLength(7);
  to->Assign(*from);
  EXPECT_EQ(to->ColorSel(), vcl::clYellow);
  EXPECT_EQ(to->Color(), vcl::clRed);
  EXPECT_EQ(to->Width(), 200);
  EXPECT_EQ(to->Height(), 40);
  EXPECT_EQ(to->Left(), 0);
  EXPECT_EQ(to->Text(), "");
  EXPECT_EQ(to->MaxLength(), 0);
}

TEST(DialogFeldEdit, PublishedTextSelectionAndDirection) {
  vcl::TComponent form(nullptr);
  auto* edit = new TDialogFeld(&form);
  edit->SetEditMask("!99/99/0000;0;_");
  vcl::SetPropText(*edit, "EditText", "24.12.2026");
  EXPECT_EQ(edit->Text(), "24122026");
  EXPECT_EQ(vcl::GetPropText(*edit, "EditText"), "24.12.2026");
  vcl::SetPropText(*edit, "SelectStart", "2");
  vcl::SetPropText(*edit, "SelectLength", "3");
  EXPECT_EQ(vcl::GetPropText(*edit, "SelectStart"), "2");
  EXPECT_EQ(vcl::GetPropText(*edit, "SelectLength"), "3");
  vcl::SetPropText(*edit, "RTL", "True");
  EXPECT_TRUE(edit->RightToLeft());
  EXPECT_EQ(vcl::GetPropText(*edit, "InsertMode"), "True");
}

// A right-to-left field switches to the Hebrew layout while it has the focus; the layout
// before the first switch is remembered for the run and comes back whenever a field is left,
// also when its write-back fails.
TEST(DialogFeldEdit, ARightToLeftFieldSwitchesToHebrewWhileFocused) {
  vcl::TComponent form(nullptr);
  auto* rtl = new TDialogFeld(&form);
  rtl->SetName("Hebraeisch");
  rtl->SetRTL(true);
  auto* plain = new TDialogFeld(&form);
  plain->SetName("Deutsch");
  kv::SetDataSetGlobal(false);
  vcl::ActivateKeyboardLayout(0x407);
  plain->DoEnter();
  EXPECT_EQ(vcl::ActiveKeyboardLayout(), 0x407u);
  rtl->DoEnter();
  EXPECT_EQ(vcl::ActiveKeyboardLayout(), 0x40Du);
  rtl->DoExit();
  EXPECT_EQ(vcl::ActiveKeyboardLayout(), 0x407u);
  vcl::ActivateKeyboardLayout(0x409);  // switched elsewhere: the first remembered one stays
  rtl->DoEnter();
  EXPECT_EQ(vcl::ActiveKeyboardLayout(), 0x40Du);
  kv::SetDataSetGlobal(true);  // no variable of the name: the write-back fails
  EXPECT_EQ(datatest::ErrorText([&] { rtl->DoExit(); }), "Feld HEBRAEISCH nicht gefunden");
  EXPECT_EQ(vcl::ActiveKeyboardLayout(), 0x407u);
}

}  // namespace
