/*
 * Checks how form models are swapped out to a file with "Lösche", read back with "Lade" and copied
 * with "KopiereModell", and what becomes of the handles in a loaded module meanwhile. The
 * interpreter owns the forms and keeps a list that maps a swapped-out name to its file; an entry
 * exists only between a deletion and a successful load. Handle reads the module's variables, so
 * LoadModule has to come before any check of them. The last part sends the same commands through
 * the property services, the way a module does.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <unistd.h>

#include "SystemCommandsFixture.h"
#include "core/PropertyServices.h"
#include "core/ServiceProtocol.h"

namespace {

using systest::SystemCommands;

// Position and text are set so that a form read back can be told from an empty one.
constexpr const char* kReport =
    "object bericht: TKVDialogForm\n"
    "  Caption = 'Bericht'\n"
    "  object b_text: TEdit\n"
    "    Left = 12\n"
    "    Top = 34\n"
    "    Text = 'Hallo'\n"
    "  end\n"
    "end\n";

class FormModels : public SystemCommands {
protected:
  FormModels() { AddForm(kReport); }
  // Returns an empty string when the name is not in the list, that is, when the model is not
  // swapped out.
  std::string SwappedFile(const char* name) { return interpreter->SwappedOutForms().Values(name); }
  // Throws when the form has no such edit, so a broken form fails the test with a message and not
  // through a null pointer.
  vcl::TEdit& TextOf(vcl::TComponent* form) {
    auto* edit = dynamic_cast<vcl::TEdit*>(form->FindComponent("b_text"));
    if (edit == nullptr) throw std::runtime_error("b_text");
    return *edit;
  }
};

// The handles of the form and of its control are checked before the deletion too; otherwise null
// afterwards could mean they had never been bound.
TEST_F(FormModels, DeleteSwapsTheModelOutAndTheModuleHandlesBecomeNull) {
  LoadModule();
  ASSERT_EQ(Handle("_bericht"), Form("bericht"));
  ASSERT_NE(Handle("_bericht___b_text"), nullptr);

  Order("Lösche bericht");
  EXPECT_EQ(Form("bericht"), nullptr);
  EXPECT_EQ(Handle("_bericht"), nullptr);
  EXPECT_EQ(Handle("_bericht___b_text"), nullptr);
  const std::string file = SwappedFile("bericht");
  ASSERT_FALSE(file.empty());
  EXPECT_TRUE(std::filesystem::exists(file));
}

// The text is changed at run time first, so getting "geändert" back and not "Hallo" shows that the
// live values were saved. The command's upper-case "BERICHT" still finds the entry, and the form
// keeps its own spelling. After the load, the list entry and the file are both gone.
TEST_F(FormModels, LoadBringsTheSameValuesBackAndBindsTheModuleAgain) {
  LoadModule();
  TextOf(Form("bericht")).SetText("geändert");
  Order("Lösche bericht");
  const std::string file = SwappedFile("bericht");

  Order("Lade BERICHT");
  vcl::TComponent* form = Form("bericht");
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Name(), "bericht");
  EXPECT_EQ(form->Owner(), interpreter);
  EXPECT_EQ(Handle("_bericht"), form);
  EXPECT_EQ(Handle("_bericht___b_text"), &TextOf(form));
  EXPECT_EQ(TextOf(form).Text(), "geändert");
  EXPECT_EQ(TextOf(form).Left(), 12);
  EXPECT_EQ(dynamic_cast<vcl::TCustomForm*>(form)->Caption(), "Bericht");
  EXPECT_FALSE(form->IsDesigning());
  EXPECT_TRUE(dynamic_cast<kv::TKVDialogForm*>(form)->Running) << "the dispatcher's hooks";
  EXPECT_EQ(interpreter->SwappedOutForms().IndexOfName("bericht"), -1);
  EXPECT_FALSE(std::filesystem::exists(file));

  // Between "Lade" and "Lösche" the handle is valid; after, null again.
  Order("delete bericht");
  // The second round shows that a form which was itself read back can be swapped out again with
  // its values intact.
  EXPECT_EQ(Handle("_bericht"), nullptr);
  Order("load bericht");
  EXPECT_EQ(TextOf(Form("bericht")).Text(), "geändert");
}

// A model's own handler deletes it while its window is shown modally.
TEST_F(FormModels, DeleteWhileTheModalWindowIsOpenEndsTheWindowAndFreesTheFormAfterTheLoop) {
  // The handler runs inside ShowModal, so the form may not be freed while its own loop is still on
  // the stack. The model is saved and its handle cleared at once, the loop ends with mrCancel, and
  // the form is released afterwards.
  LoadModule();
  auto* form = dynamic_cast<vcl::TCustomForm*>(Form("bericht"));
  ASSERT_NE(form, nullptr);
  TextOf(form).SetText("geändert");
  form->OnShow() = vcl::TNotifyEvent([&](vcl::TObject*) { Order("Lösche bericht"); });

  // From here on the local pointer form must not be used, because the form may already be gone.
  EXPECT_EQ(form->ShowModal(), vcl::mrCancel);
  EXPECT_EQ(Form("bericht"), nullptr);
  EXPECT_EQ(Handle("_bericht"), nullptr);
  EXPECT_FALSE(SwappedFile("bericht").empty());

  // Lets a release still waiting in the message queue happen before a form of the same name is
  // loaded.
  vcl::Application().ProcessMessages();
  Order("Lade bericht");
  ASSERT_NE(Form("bericht"), nullptr);
  EXPECT_EQ(TextOf(Form("bericht")).Text(), "geändert");
  EXPECT_EQ(Handle("_bericht"), Form("bericht"));
}

// With no list entry there is nothing to read: the number of forms stays the same, no error is
// shown, and the handle of the deleted model remains null.
TEST_F(FormModels, LoadOfANameNeverSwappedOutOnlyBindsAgain) {
  LoadModule();
  Order("Lösche bericht");
  const int forms = interpreter->ComponentCount();
  Order("Lade niemals");
  EXPECT_EQ(interpreter->ComponentCount(), forms);
  EXPECT_EQ(Handle("_bericht"), nullptr);
  EXPECT_TRUE(errorBox.empty());
}

// The name is checked before anything is written, so the other model and the list stay untouched.
TEST_F(FormModels, DeleteOfAFormThatDoesNotExistRaisesAndChangesNothing) {
  EXPECT_EQ(FailureOf("Lösche gibtsnicht"), "Modellformular \"gibtsnicht\" nicht gefunden");
  EXPECT_NE(Form("bericht"), nullptr);
  EXPECT_EQ(interpreter->SwappedOutForms().Count(), 0);
}

TEST_F(FormModels, AModelThatCannotBeReadBackIsReportedAndStaysInTheList) {
  Order("Lösche bericht");
  const std::string file = SwappedFile("bericht");
  // Drops the last 20 bytes, so reading starts normally and fails on the way. The half-built form
  // must be removed again, while the list entry and the file remain as they were.
  std::filesystem::resize_file(file, std::filesystem::file_size(file) - 20);

  Order("Lade bericht");
  ASSERT_EQ(errorBox.size(), 1u);
  EXPECT_EQ(errorBox[0], "Fehler beim Lesen von Modellformular \"bericht\"");
  EXPECT_EQ(Form("bericht"), nullptr) << "no half-read form";
  EXPECT_EQ(SwappedFile("bericht"), file);
  EXPECT_TRUE(std::filesystem::exists(file));
}

// The copy takes the live text "Vorlage", not the one from the form's definition. It is bound to
// the handle the module declares as kopie, the original keeps its handle, and the list of
// swapped-out forms is empty afterwards.
TEST_F(FormModels, CopyModelMakesASecondFormAndHandsTheModuleItsHandle) {
  LoadModule();
  TextOf(Form("bericht")).SetText("Vorlage");
  Order("KopiereModell bericht kopie");
  vcl::TComponent* original = Form("bericht");
  vcl::TComponent* copy = Form("kopie");
  ASSERT_NE(original, nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(original, copy);
  EXPECT_EQ(TextOf(copy).Text(), "Vorlage");
  EXPECT_EQ(Handle("_kopie"), copy);
  EXPECT_EQ(Handle("_bericht"), original) << "not bound again";
  EXPECT_EQ(interpreter->SwappedOutForms().Count(), 0);
}

// Has a control of the same name as the report, so the bare handle b_text has two candidates.
constexpr const char* kOther =
    "object andere: TKVDialogForm\n"
    "  object b_text: TEdit\n"
    "  end\n"
    "end\n";

// A bare handle finds the first form that has the control: the model while it is there, the
// other form once it is gone, and still the other form after the model came back behind it.
TEST_F(FormModels, BareHandlesFollowTheModelAsAFullBindingWouldFindThem) {
  // Added after the report from the constructor, so a search meets bericht first and andere
  // second.
  kv::TKVDialogForm* other = AddForm(kOther);
  ASSERT_NE(other, nullptr);
  LoadModule();
  ASSERT_EQ(Handle("_b_text"), &TextOf(Form("bericht")));
  ASSERT_EQ(Handle("_andere"), other);

  Order("Lösche bericht");
  EXPECT_EQ(Handle("_b_text"), &TextOf(other));
  EXPECT_EQ(Handle("_bericht___b_text"), nullptr);

  // The model read back is appended at the end, so andere now comes first and keeps the bare
  // handle; the full name still leads to the control in bericht.
  Order("Lade bericht");
  EXPECT_EQ(Handle("_bericht___b_text"), &TextOf(Form("bericht")));
  EXPECT_EQ(Handle("_b_text"), &TextOf(other));
  EXPECT_EQ(Handle("_andere"), other);

  // Leaves bericht as the only form with a b_text, so the next swap has to lead the bare handle
  // back to it.
  delete other;
  // The only handle that a swap of "andere" would reach again is its own: gone, it is null.
  Order("Lösche bericht");
  Order("Lade bericht");
  EXPECT_EQ(Handle("_b_text"), &TextOf(Form("bericht")));
}

// The module lacks "_environ", the C library has it: a control of that name binds nothing.
TEST_F(FormModels, AControlNamedLikeAVariableOfALinkedLibraryWritesNothingThere) {
  // With the leading underscore the two names become "_environ", a variable, and "_exit", a
  // function of the C library. A symbol search through the module also reaches the libraries it is
  // linked with, so the binding must not write to whatever it finds there.
  AddForm("object fremd: TKVDialogForm\n  object environ: TEdit\n  end\n  object exit: TEdit\n  end\nend\n");
  LoadModule();
  // An overwritten environ would show up as a changed pointer; getenv then walks the list itself
  // to see that it can still be read.
  char** before = environ;
  Order("Lösche fremd");
  Order("Lade fremd");
  EXPECT_EQ(environ, before);
  EXPECT_NE(getenv("PATH"), nullptr);
  ASSERT_NE(Form("fremd"), nullptr);
}

// The same for a component made at run time: it is created, the C library's variable stays.
TEST_F(FormModels, ANewComponentNamedLikeAVariableOfALinkedLibraryWritesNothingThere) {
  LoadModule();
  char** before = environ;
  system->SetNewComponent("Edit environ bericht bericht");
  system->SetNewComponent("Edit exit bericht bericht");
  EXPECT_EQ(environ, before);
  EXPECT_NE(getenv("PATH"), nullptr);
  EXPECT_NE(Form("bericht")->FindComponent("environ"), nullptr);
  EXPECT_NE(Form("bericht")->FindComponent("exit"), nullptr);
}

// Both the form added by the test and the two built-in ones, definitions and systemForm, must
// receive the index.
TEST_F(FormModels, TranslateModelsSetsTheIndexOfEveryDialogForm) {
  Order("ÜbersetzeModelle 2");
  EXPECT_EQ(dynamic_cast<kv::TKVDialogForm*>(Form("bericht"))->TransIndex(), 2);
  EXPECT_EQ(definitions->TransIndex(), 2);
  EXPECT_EQ(systemForm->TransIndex(), 2);
}

}  // namespace

namespace {

// What a module does: the System component's "Befehl" through the property services.
class ThroughServices : public FormModels {
protected:
  ThroughServices() { kv::PlugPropertyServices(); }
  // Exception handling is a setting of the whole process. Left on, it would keep later tests from
  // seeing the exceptions they expect.
  ~ThroughServices() override { kv::SetHandleExceptions(false); }
  void SetProperty(const char* property, const char* value) {
    // The services take components as opaque kv4 pointers, so the System component is passed in
    // under that type.
    kv::ServiceEntries().SetProperty(property, reinterpret_cast<kv4::Component*>(system), value);
  }
  std::string GetProperty(const char* property) {
    return kv::ServiceEntries().GetProperty(property, reinterpret_cast<kv4::Component*>(system));
  }
};

TEST_F(ThroughServices, ModulesSwapModelsAndLogInThroughSetProperty) {
  LoadModule();
  SetProperty("Befehl", "Lösche bericht");
  EXPECT_EQ(Handle("_bericht"), nullptr);
  SetProperty("Befehl", "Lade bericht");
  EXPECT_EQ(Handle("_bericht"), Form("bericht"));

  // Until here an exception would leave SetProperty and fail the test. From now on it is caught
  // inside, and only its text can be read through ExceptionMessage.
  kv::SetHandleExceptions(true);
  SetProperty("Befehl", "login NIRGENDS meier streng geheim");
  EXPECT_FALSE(kv::ExceptionMessage().empty());
  EXPECT_EQ(kv::ExceptionMessage().find("geheim"), std::string::npos) << kv::ExceptionMessage();
  // The property is read back the way a module would read it, and the password is missing there
  // too.
  EXPECT_EQ(GetProperty("Befehl"), "login NIRGENDS meier");
  SetProperty("Befehl", "Hüpfe");
  EXPECT_EQ(kv::ExceptionMessage(), "Befehl \"HÜPFE\" unbekannt");
}

}  // namespace
