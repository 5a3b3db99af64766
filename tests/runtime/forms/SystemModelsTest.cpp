/*
 * Checks which forms the system component lists as models: the dialog forms of the application's
 * main form, followed by the names of the swapped-out ones.
 */
#include <gtest/gtest.h>

#include <memory>

#include "DialogFormTestSupport.h"
#include "core/Interpreter.h"
#include "core/SystemComponent.h"

namespace {

using kvtest::DialogFormTest;

// The run-time's main form owns the system form, plain forms and the program's dialog forms.
class SystemModels : public DialogFormTest {
protected:
  SystemModels() {
    saved = vcl::Application().MainForm();
    vcl::Application().SetMainForm(main.get());
    // SystemForm and the plain TForm Ereignisse are there to be left out. Kunden and Artikel are
    // expected in the order of their creation.
    for (const char* name : {"SystemForm", "Kunden", "", "Artikel"}) (new kv::TKVDialogForm(main.get()))->SetName(name);
    (new vcl::TForm(main.get()))->SetName("Ereignisse");
  }
  // Runs before the members are destroyed, so the global application object never points to a
  // freed main form.
  ~SystemModels() override { vcl::Application().SetMainForm(saved); }

  std::vector<std::string> Models() {
    std::vector<std::string> lines;
    const vcl::TStrings& models = *system.Models();
    for (int i = 0; i < models.Count(); ++i) lines.push_back(models[i]);
    return lines;
  }

  vcl::TCustomForm* saved = nullptr;
  std::unique_ptr<kv::TInterpreter> main = std::make_unique<kv::TInterpreter>(nullptr);
  kv::TKVSystem system{nullptr};
};

TEST_F(SystemModels, ListsTheNamedDialogFormsButTheSystemForm) {
  EXPECT_EQ(Models(), (std::vector<std::string>{"Kunden", "Artikel"}));
}

TEST_F(SystemModels, SwappedOutFormsFollowTheDashes) {
  // Entries read "name=path". Only the name reaches the list, and the dashes appear only when
  // something is swapped out.
  main->SwappedOutForms().Add("Bestellung=/tmp/kv-nicht-da-1");
  main->SwappedOutForms().Add("Lager=/tmp/kv-nicht-da-2");
  EXPECT_EQ(Models(), (std::vector<std::string>{"Kunden", "Artikel", "---", "Bestellung", "Lager"}));
}

}  // namespace
