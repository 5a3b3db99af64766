/*
 * Registers the handlers for the System component's text commands. A handler receives the
 * component and the rest of the command text, cuts its arguments off the front of that text, and
 * calls a helper here or one of the database, definition or model commands. Words are cut in
 * place, so the order of the cuts decides which argument is which. Handlers that free components
 * also clear the finder's name cache, which could otherwise still lead to a freed object.
 */
#include "system/SystemCommandSet.h"

#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "base/AnsiCase.h"
#include "core/ComponentHelpers.h"
#include "core/DllFunction.h"
#include "core/Finder.h"
#include "core/Interpreter.h"
#include "core/KeywordList.h"
#include "core/ProcessUtils.h"
#include "core/PropertyBinding.h"
#include "core/RuntimeError.h"
#include "core/StrUtils.h"
#include "core/SystemCommands.h"
#include "core/SystemComponent.h"
#include "core/UpperLayers.h"
#include "data/FieldCache.h"
#include "data/MemDataSet.h"
#include "forms/DialogForm.h"
#include "system/DatabaseCommands.h"
#include "system/ForeignDefinitions.h"
#include "system/FormModels.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"

namespace kv {
namespace {

// The calendar dialog's result on which ShowCalendar restores the former date.
constexpr int kModalAbort = 3;

// Never raises: "+250ms" gives 250, while text without a leading number, or one too large for an
// int, gives 0. The plus sign is skipped by hand because from_chars does not accept it.
int NumberOf(const std::string& text) {
  int value = 0;
  const char* first = text.data() + (text.starts_with('+') ? 1 : 0);
  std::from_chars(first, text.data() + text.size(), value);
  return value;
}

void ClearCaches() {
  ClearFieldCache();
  if (TFinder* finder = Finder()) finder->ClearNameCache();
}

// Works without a finder too, falling back to the general component lookup.
vcl::TComponent* FindByPath(const std::string& name) {
  if (TFinder* finder = Finder()) return finder->FindComponentByPath(nullptr, name);
  return LookUpComponent(nullptr, name);
}

// File names of a definition command: blanks and commas part them; a colon does not, so
// that "C:\..." stays one name.
std::vector<std::string> FileNames(const std::string& rest) {
  std::vector<std::string> names;
  std::string current;
  // The added blank ends the last name, which would otherwise be lost. In "c:\a.frm, d:\b.frm" the
  // comma ends the first name, and the blank after it adds nothing because current is empty.
  for (char c : rest + " ") {
    if (c != ' ' && c != ',') {
      current += c;
    } else if (!current.empty()) {
      names.push_back(std::move(current));
      // A moved-from string has no specified content, so it is cleared before the next name is
      // gathered.
      current.clear();
    }
  }
  return names;
}

// Expects a property, "von" or "of", and a component: "Caption of Edit1" is cut into "caption" and
// "edit1" and opens the dialog for "caption^edit1". Without the linking word the command does
// nothing.
void Edit(std::string& rest) {
  std::string text = base::AnsiLowerCase(rest);
  if (text.find(" von ") == std::string::npos && text.find(" of ") == std::string::npos) return;
  const std::string property = NextWord(text);
  // Drops the linking word.
  NextWord(text);
  const std::string component = NextWord(text);
  if (!Layers().HasPropertyDialogs())
    throw RuntimeError("Eigenschaften bearbeiten ist nicht möglich: kein Formular-Designer vorhanden");
  Layers().OpenPropertyDialog(TranslateToEnglish(property) + "^" + component);
}

// An abort leaves the former date with CalendarOK false; any other result leaves the dialog's date
// with CalendarOK true. Without a dialog the command raises before either property changes.
void ShowCalendar(TKVSystem& system) {
  const base::TDateTime before = system.Calendar();
  base::TDateTime date = before;
  const std::optional<int> shown = Layers().ShowCalendarDialog(date);
  if (!shown) throw RuntimeError("Der Kalender kann nicht angezeigt werden: kein Datumsdialog vorhanden");
  const int result = *shown;
  system.SetCalendar(date);
  system.SetCalendarOK(true);
  if (result == kModalAbort) {
    system.SetCalendar(before);
    system.SetCalendarOK(false);
  }
}

void Null(std::string& rest) {
  const std::string name = NextWord(rest);
  const FieldCache::Entry& entry = TheFieldCache().Lookup(name);
  if (entry.fields.empty()) throw RuntimeError("Kann Feld \"" + name + "\" nicht finden.");
  // One name can stand for several fields, and all of them are emptied.
  for (TMemField* field : entry.fields) {
    // The data set must be in edit state before a field of it can be written.
    field->DataSet().Edit();
    field->SetValue(db::Value());
  }
}

// A missing component is passed over in silence, but one that exists and is no control raises an
// error.
void ZOrder(const std::string& name, bool toFront) {
  vcl::TComponent* found = FindByPath(name);
  if (found == nullptr) return;
  auto* control = dynamic_cast<vcl::TControl*>(found);
  if (control == nullptr) throw RuntimeError("Komponente \"" + name + "\" existiert nicht");
  if (toFront) control->BringToFront();
  else control->SendToBack();
}

// Stricter than ZOrder on a missing component, which raises here, yet a component that cannot take
// the focus is ignored.
void SetFocus(const std::string& name) {
  vcl::TComponent* found = FindByPath(name);
  if (found == nullptr) throw RuntimeError("Kann Focus nicht auf \"" + name + "\" setzen");
  if (auto* control = dynamic_cast<vcl::TWinControl*>(found)) control->SetFocus();
}

void DeleteComponent(const std::string& name) {
  vcl::TComponent* found = FindByPath(name);
  if (found == nullptr) return;
  delete found;
  // Cleared after the delete, so that no later lookup by name returns the freed component.
  if (TFinder* finder = Finder()) finder->ClearNameCache();
}

void TranslateModels(std::string& rest) {
  const int index = NumberOf(NextWord(rest));
  TInterpreter* main = Interpreter();
  if (main == nullptr) return;
  // Reaches only the dialog forms the interpreter owns at this moment; models swapped out to a
  // file are not changed.
  for (int i = 0; i < main->ComponentCount(); ++i)
    if (auto* form = dynamic_cast<TKVDialogForm*>(main->Components(i))) form->SetTransIndex(index);
}

// The text holds library, function and then parameter types: "user32.dll MessageBeep Integer"
// declares MessageBeep from user32.dll with the single type "integer". Types are lowered, while
// library and function keep their case here.
void DeclareDllFunction(const std::string& rest) {
  const std::size_t blank = rest.find(' ');
  // Cut at the first blank only, so a colon in a path stays part of the library. Without a blank
  // the whole text is the library and the function name is empty.
  const std::string library = rest.substr(0, blank);
  std::string text = blank == std::string::npos ? std::string() : rest.substr(blank + 1);
  const std::string function = NextWord(text);
  std::vector<std::string> types;
  while (!text.empty()) {
    std::string type = base::AnsiLowerCase(NextWord(text));
    if (!type.empty()) types.push_back(std::move(type));
  }
  DllFunctions().Add(std::make_unique<TDLLFunction>(library, std::move(types), function));
}

void StartSynchron(std::string& rest) {
  // This has to come first: it cuts the visibility word off, and what remains in rest is the
  // command line to start. Any word other than "visible", once translated, starts the program
  // hidden.
  const bool visible = base::AnsiLowerCase(TranslateToEnglish(NextWord(rest))) == "visible";
  // A program that cannot be started returns at once, as every synchronous start does.
  (void)RunProgramAndWait(rest, "", visible);
}

// The system beep: the platform layer offers none, so the terminal's bell stands for it.
void Beep() {
  std::fputc('\a', stderr);
  std::fflush(stderr);
}

}  // namespace


void InstallSystemCommands() {
  using S = TKVSystem;
  // Cuts two words in a fixed order; the first is taken in its own statement so that the second
  // call sees the shortened text.
  const auto words = [](std::string& rest) {
    std::string first = NextWord(rest);
    return std::pair{first, NextWord(rest)};
  };
  RegisterSystemCommand("showcalendar", [](S& s, std::string&) { ShowCalendar(s); });
  RegisterSystemCommand("processmessages", [](S&, std::string&) { vcl::Application().ProcessMessagesMidway(); });
  RegisterSystemCommand("delete", [](S&, std::string& rest) { DeleteModel(NextWord(rest)); });
  RegisterSystemCommand("load", [](S&, std::string& rest) { LoadModel(NextWord(rest)); });
  RegisterSystemCommand("copymodel", [words](S&, std::string& rest) {
    const auto [form, copy] = words(rest);
    CopyModel(form, copy);
  });
  RegisterSystemCommand("starttransaction", [words](S&, std::string& rest) {
    const auto [alias, isolation] = words(rest);
    StartTransaction(alias, isolation);
  });
  RegisterSystemCommand("commit", [](S&, std::string& rest) { CommitTransaction(NextWord(rest)); });
  RegisterSystemCommand("rollback", [](S&, std::string& rest) { RollbackTransaction(NextWord(rest)); });
  // For both delays, text without a number means 0.
  RegisterSystemCommand("delay", [](S&, std::string& rest) { BusyWait(NumberOf(NextWord(rest))); });
  RegisterSystemCommand("delaymsg", [](S&, std::string& rest) { WaitProcessingMessages(NumberOf(NextWord(rest))); });
  RegisterSystemCommand("logoff", [](S&, std::string& rest) { Logoff(NextWord(rest)); });
  RegisterSystemCommand("login", [](S&, std::string& rest) {
    const LoginArguments login = CutLoginArguments(rest);
    Login(login.alias, login.user, login.password);
  });
  // The whole rest is the path, so blanks inside it are kept.
  RegisterSystemCommand("privatedir", [](S&, std::string& rest) { SetPrivateDirectory(rest); });
  RegisterSystemCommand("translatemodels", [](S&, std::string& rest) { TranslateModels(rest); });
  RegisterSystemCommand("edit", [](S&, std::string& rest) { Edit(rest); });
  RegisterSystemCommand("loaddefinition", [](S&, std::string& rest) {
    LoadForeignDefinitions(FileNames(rest));
    // Loading clears the field cache itself, but the finder's names must go too. Since failures
    // are shown and not raised, this runs after a failed load as well.
    ClearCaches();
  });
  RegisterSystemCommand("deletedefinition", [](S&, std::string& rest) {
    UnloadForeignDefinitions(FileNames(rest));
    ClearCaches();
  });
  RegisterSystemCommand("deletecomponent", [](S&, std::string& rest) { DeleteComponent(rest); });
  RegisterSystemCommand("bringtofront", [](S&, std::string& rest) { ZOrder(rest, true); });
  RegisterSystemCommand("sendtoback", [](S&, std::string& rest) { ZOrder(rest, false); });
  RegisterSystemCommand("setfocus", [](S&, std::string& rest) { SetFocus(rest); });
  RegisterSystemCommand("dllfunction", [](S&, std::string& rest) { DeclareDllFunction(rest); });
  // Registered so that a program using it gets a clear message.
  RegisterSystemCommand("startas400manager", [](S&, std::string&) {
    throw RuntimeError("Der AS/400-Manager ist nicht verfügbar");
  });
  RegisterSystemCommand("null", [](S&, std::string& rest) { Null(rest); });
  RegisterSystemCommand("beep", [](S&, std::string&) { Beep(); });
  RegisterSystemCommand("startsynchron", [](S&, std::string& rest) { StartSynchron(rest); });
}

}  // namespace kv
