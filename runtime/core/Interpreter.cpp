// The interpreter form: loader and run loop; the design is in Interpreter.h.
#include "core/Interpreter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "base/AnsiCase.h"
#include "base/Cp1252.h"
#include "base/WinPath.h"
#include "core/Dispatcher.h"
#include "core/DllFunction.h"
#include "core/GridLanguage.h"
#include "core/Finder.h"
#include "core/UpperLayers.h"
#include "core/ProcessUtils.h"
#include "core/RuntimeError.h"
#include "core/StrUtils.h"
#include "core/SystemComponent.h"
#include "vcl/Buttons.h"
#include "vcl/Filer.h"
#include "vcl/Forms.h"
#include "vcl/ResourceRecord.h"
#include "vcl/StdCtrls.h"

namespace kv {
namespace {

TInterpreter* g_interpreter = nullptr;
std::string g_programPath = "kvwin32";

constexpr std::string_view kDefinitionsName = "definitionen";
constexpr std::string_view kDefsForm = "DEFS";
constexpr std::string_view kCodeListPrefix = "___";

// A new file of the run's temporary directory holding the bytes; its name.
std::string WriteTempBytes(std::span<const std::uint8_t> bytes) {
  return WriteTempFile({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  std::ifstream in(path, std::ios::binary);
  if (error || !in) return {};
  std::vector<std::uint8_t> bytes(size);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// A stream read into a new component (not yet owned by anyone) or into the given one. A
// dialog form is made in design state; once its stream is read, it and everything it owns
// leave it.
vcl::TCustomForm* ReadFormStream(std::span<const std::uint8_t> stream, vcl::TComponent* into) {
  vcl::TComponent* root = vcl::ReadComponentStream(stream, into);
  auto* form = dynamic_cast<vcl::TCustomForm*>(root);
  if (form == nullptr) {
    const std::string className = root->ClassName();
    if (into == nullptr) delete root;
    throw RuntimeError("Komponente der Klasse " + className + " ist kein Formular");
  }
  form->SetDesigning(false, true);
  return form;
}

// Components of a form from the last to the first: a visit may free the one it is given.
template <class Fn>
void ForEachComponentBackwards(vcl::TComponent& owner, Fn fn) {
  for (int i = owner.ComponentCount() - 1; i >= 0; --i) {
    if (i >= owner.ComponentCount()) continue;
    fn(owner.Components(i));
  }
}

// The record buffers' fields and the finder's names may point into forms that changed.
void ClearCaches() {
  Layers().FormsChanged();
  if (TFinder* finder = Finder()) finder->ClearNameCache();
}

}  // namespace

RunMode RunModeOfProgram(std::string_view programPath) {
  return base::SameProgramName(programPath, "kvwin32.exe") ? RunMode::Interpreted : RunMode::Compiled;
}

void SetProgramPath(std::string path) { g_programPath = std::move(path); }
const std::string& ProgramPath() { return g_programPath; }

TInterpreter* Interpreter() { return g_interpreter; }
bool DefsMerged() { return g_interpreter != nullptr && g_interpreter->DefsMerged(); }

const vcl::TMetaClass& TInterpreter::StaticClass() {
  static const vcl::TMetaClass meta = vcl::MetaClassOf<TInterpreter, vcl::TForm>("TInterpreter");
  return meta;
}

TInterpreter::TInterpreter(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetName("Interpreter");
  SetCaption("Interpreter");
  SetWindowState(vcl::wsMinimized);
  m_keepList.SetSorted(true);
  m_keepList.SetDuplicates(vcl::dupIgnore);
  if (g_interpreter == nullptr) g_interpreter = this;
  SetGermanGridTexts();
}

TInterpreter::~TInterpreter() {
  Destroying();
  UnloadModule();
  DeleteTempFiles(&m_swappedOut);
  DestroyComponents();
  // The outside functions line code declared die with the interpreter form.
  if (g_interpreter == this) DllFunctions().Clear();
  if (g_interpreter == this) g_interpreter = nullptr;
}

bool TInterpreter::IsKept(std::string_view name) const { return m_keepList.IndexOf(Lower(name)) >= 0; }

const CodeLists* TInterpreter::CodeListsOf(const vcl::TComponent* form) const {
  auto it = m_codeLists.find(form);
  return it != m_codeLists.end() ? &it->second : nullptr;
}

void TInterpreter::Notification(vcl::TComponent* component, vcl::TOperation operation) {
  vcl::TForm::Notification(component, operation);
  if (operation != vcl::opRemove) return;
  m_codeLists.erase(component);
  if (component == m_systemForm) m_systemForm = nullptr;
  if (component == m_definitionsForm) m_definitionsForm = nullptr;
  if (component == m_eventViewerForm) m_eventViewerForm = nullptr;
  if (component == m_startForm) m_startForm = nullptr;
  if (component == m_procedureForm) m_procedureForm = nullptr;
}

// ---- start message -----------------------------------------------------------------------

void TInterpreter::HandleStartMessage(std::uint32_t message, std::intptr_t, std::intptr_t, bool& handled) {
  if (message != kStartMessage || m_startProject.empty()) return;
  handled = true;
  SetVisible(false);
  // Ignoring every later 3024 stands for removing the hook: the hook is running right now.
  const std::string project = std::exchange(m_startProject, {});
  try {
    RunProjects(project);
  } catch (...) {
    Close();
    vcl::Application().Terminate();
    throw;
  }
  Close();
  vcl::Application().Terminate();
}

// ---- run loop ----------------------------------------------------------------------------

void TInterpreter::RunProjects(const std::string& fileName) {
  m_nextProject = fileName;
  while (!m_nextProject.empty()) {
    TFinder* finder = Finder();
    m_savedFinderRoot = finder != nullptr ? finder->Root() : nullptr;
    if (finder != nullptr) finder->SetRoot(this);
    try {
      RunOneProject();
    } catch (...) {
      UnloadModule();
      FreeFormsNotKept();
      if (finder != nullptr) finder->SetRoot(m_savedFinderRoot);
      throw;
    }
    UnloadModule();
    FreeFormsNotKept();
    if (finder != nullptr) finder->SetRoot(m_savedFinderRoot);
    vcl::Application().ProcessMessages();
  }
}

void TInterpreter::RunOneProject() {
  const std::string project = std::exchange(m_nextProject, {});
  Layers().ProjectStarting();
  LoadProjectFile(project);
  ClearCaches();
  m_procedureForm = NewDialogForm(this);
  if (m_mode == RunMode::Compiled) {
    const std::vector<std::uint8_t> bytes = ReadBytes(m_moduleFile);
    std::string reason = "keine Modulbibliothek";
    if (!bytes.empty()) {
      m_module = ModuleLibrary::Load({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, &reason);
    }
    if (m_module != nullptr) {
      SetDispatchModule(m_module.get());
      InitModuleLibrary(*m_module);
      RefreshDataFiles();
      // The start event: _<start form>_exec@0 when the module exports it; its exception is
      // shown by the dispatcher and the run goes on.
      if (m_startForm != nullptr) RunStartProcedure(m_startForm->Name());
      m_programStarted = true;
    } else if (!m_moduleFile.empty()) {
      // The program is skipped, but a run that starts nothing must not look like success.
      // Worded and encoded as the run-time's other errors on standard error.
      const std::string message = "Modul \"" + project + "\" konnte nicht geladen werden: " + reason;
      std::fprintf(stderr, "kvwin32: Fehler: %s\n", base::Cp1252ToUtf8(message).c_str());
      m_moduleFailed = true;
    }
  }
  // Interpreted mode: the start form's "___quelle"; its exception was shown and leaves the run.
  if (m_mode == RunMode::Interpreted && m_startForm != nullptr) RunEventOrProcedure(*m_startForm, "___quelle");
  UnloadModule();
  ClearCaches();
  DeleteTempFiles(&m_swappedOut);
  m_swappedOutUnread.clear();
}

void TInterpreter::RefreshDataFiles() {
  if (m_definitionsForm != nullptr) Layers().RefreshDataFiles(*m_definitionsForm);
}

void TInterpreter::UnloadModule() {
  if (m_module != nullptr) {
    SetDispatchModule(nullptr);
    m_module.reset();
  }
  if (!m_moduleFile.empty()) std::remove(m_moduleFile.c_str());
}

void TInterpreter::FreeFormsNotKept() {
  ForEachComponentBackwards(*this, [&](vcl::TComponent* c) {
    if (!IsKept(c->Name())) delete c;
  });
  ClearCaches();
}

bool TInterpreter::TakeSwappedOutUnread(std::string_view name) { return m_swappedOutUnread.erase(Lower(name)) != 0; }

void TInterpreter::DeleteTempFiles(vcl::TStringList* list) {
  if (list == nullptr) return;
  for (int i = list->Count() - 1; i >= 0; --i) {
    const std::string line = list->Get(i);
    const auto equals = line.find('=');
    if (equals != std::string::npos) std::remove(line.substr(equals + 1).c_str());
  }
  list->Clear();
}

// ---- loader ------------------------------------------------------------------------------

// The form is made first and emptied of what its constructor made, so that the components
// the stream carries (the event viewer's EventListBox) are not there twice.
vcl::TCustomForm* TInterpreter::ReadEmptiedForm(const ResourceRecord& record) {
  const vcl::TMetaClass& meta = vcl::FindClass(ReadStreamRoot(record.stream).className);
  vcl::TObject* made = meta.Create(this);
  auto* form = dynamic_cast<vcl::TCustomForm*>(made);
  if (form == nullptr) {
    delete made;
    throw RuntimeError("Komponente der Klasse " + meta.Name() + " ist kein Formular");
  }
  form->DestroyComponents();
  try {
    return ReadFormStream(record.stream, form);
  } catch (...) {
    delete form;
    throw;
  }
}

vcl::TCustomForm* TInterpreter::ReadForm(const ResourceRecord& record) {
  vcl::TCustomForm* form = ReadFormStream(record.stream, nullptr);
  InsertComponent(form);
  return form;
}

void TInterpreter::LoadProjectFile(const std::string& fileName) {
  m_mode = RunModeOfProgram(ProgramPath());
  try {
    // Chained names are Windows paths of the module's; mapped, their case no longer matters.
    const std::shared_ptr<const ProjectFile> kept = ReadProjectFileKept(base::MapWinPath(fileName));
    const ProjectFile& project = *kept;
    m_systemForm = ReadForm(project.systemForm);
    if (!IsKept(kDefinitionsName)) {
      vcl::TCustomForm* definitions = NewDialogForm(this);
      m_definitionsForm = definitions;
      definitions->SetName("Definitionen");
      ReadFormStream(project.definitions.stream, definitions);
      definitions->SetVisible(false);
      definitions->SetName("Definitionen");
      Layers().HookDefinitionsForm(*definitions);
      Layers().CreateLocals(*definitions);
    }
    m_eventViewerForm = ReadEmptiedForm(project.eventViewer);
    m_defsMerged = false;
    m_procedures.clear();
    bool first = true;
    for (const ProjectRecord& record : project.records) {
      if (const auto* procedure = std::get_if<LineCodeProcedure>(&record))
        m_procedures["$" + Lower(procedure->name) + "$"] = procedure->lines;
      else if (const auto* file = std::get_if<EmbeddedFile>(&record))
        WriteEmbeddedFile(*file);
      else
        ReadProgramForm(std::get<ProgramForm>(record), project.swapList, first);
    }
    if (project.moduleLibrary) WriteModuleFile(*project.moduleLibrary);
    if (m_mode == RunMode::Interpreted) RefreshDataFiles();
  } catch (...) {
    m_keepList.Clear();
    throw;
  }
  m_keepList.Clear();
}

void TInterpreter::PrepareProgramForm(vcl::TCustomForm& form) {
  const vcl::TMetaClass* dataFile = vcl::GetClass("TDataFile");
  const vcl::TMetaClass* record = vcl::GetClass("TSatz");
  ForEachComponentBackwards(form, [&](vcl::TComponent* c) {
    // Design-time containers have no place at run time; data files and records (of
    // whichever class derived from them) are never shown.
    if (c->ClassName() == "TIDEContainer") {
      delete c;
    } else if ((dataFile != nullptr && c->InheritsFrom(*dataFile)) || (record != nullptr && c->InheritsFrom(*record))) {
      if (auto* control = dynamic_cast<vcl::TControl*>(c)) control->SetVisible(false);
    }
  });
}

void TInterpreter::ReadProgramForm(const ProgramForm& record, const std::vector<std::string>& swapList,
                                   bool& first) {
  vcl::TCustomForm* form = nullptr;
  if (!IsKept(record.name)) {
    if (!first && SwapOutUnread(record, swapList)) return;
    form = ReadFormStream(record.record.stream, nullptr);
    PrepareProgramForm(*form);
    InsertComponent(form);
    InstallEventHooks(*form);
  } else {
    TFinder* finder = Finder();
    form = dynamic_cast<vcl::TCustomForm*>(finder != nullptr ? finder->FindComponentByPath(nullptr, record.name)
                                                             : FindComponent(record.name));
    if (form == nullptr) return;
  }
  if (form->Name() == kDefsForm && m_definitionsForm != nullptr) {
    MergeDefs(*form);
    form = m_definitionsForm;
    m_defsMerged = true;
  }
  if (first) {
    m_startForm = form;
    first = false;
  } else {
    for (const std::string& name : swapList) {
      if (Lower(name) != Lower(form->Name())) continue;
      // The System command writes the form to a temporary file and frees it; "load" brings
      // it back with its code lists.
      auto* system = m_definitionsForm != nullptr ? dynamic_cast<TKVSystem*>(m_definitionsForm->FindComponent("System"))
                                                  : nullptr;
      if (system == nullptr) break;
      system->SetOrder("delete " + form->Name());
      return;
    }
  }
  CollectCodeLists(*form);
}

// A form on the swap list goes to its temporary file as the project holds it, unread: "load"
// reads it from there and prepares it as the loader would have, so the start neither builds
// nor writes back the many forms a program keeps swapped out. Whatever is not plainly such a
// form (no System component, a name the loader treats apart, a class that is no form) takes
// the reading road, which reports it as before.
bool TInterpreter::SwapOutUnread(const ProgramForm& record, const std::vector<std::string>& swapList) {
  auto* system = m_definitionsForm != nullptr ? dynamic_cast<TKVSystem*>(m_definitionsForm->FindComponent("System"))
                                              : nullptr;
  if (system == nullptr) return false;
  StreamRoot head;
  try {
    head = ReadStreamRoot(record.record.stream);
  } catch (const std::exception&) {
    return false;
  }
  const vcl::TMetaClass* formClass = vcl::GetClass(head.className);
  if (formClass == nullptr || !formClass->InheritsFrom(vcl::TCustomForm::StaticClass()) || head.name == kDefsForm)
    return false;
  const bool listed = std::any_of(swapList.begin(), swapList.end(),
                                  [&](const std::string& name) { return base::AnsiSameText(name, head.name); });
  if (!listed) return false;
  const std::string path = WriteTempBytes(vcl::MakeResourceRecord(head.name, record.record.stream));
  const std::string old = m_swappedOut.Values(head.name);
  if (!old.empty() && old != path) std::remove(old.c_str());
  m_swappedOut.SetValues(head.name, path);
  m_swappedOutUnread.insert(Lower(head.name));
  system->KeepOrder("delete " + head.name);
  return true;
}

void TInterpreter::MergeDefs(vcl::TCustomForm& defs) {
  ForEachComponentBackwards(defs, [&](vcl::TComponent* c) {
    auto* control = dynamic_cast<vcl::TControl*>(c);
    if (control != nullptr && control->Parent() == &defs) control->SetParent(nullptr);
    defs.RemoveComponent(c);
    m_definitionsForm->InsertComponent(c);
    if (control != nullptr && control->Parent() == nullptr) control->SetParent(m_definitionsForm);
  });
  delete &defs;
  CollectCodeLists(*m_definitionsForm);
}

void TInterpreter::WriteEmbeddedFile(const EmbeddedFile& file) {
  m_swappedOut.SetValues(file.name, WriteTempBytes(file.content));
}

void TInterpreter::WriteModuleFile(const std::vector<std::uint8_t>& bytes) {
  m_moduleFile = WriteTempBytes(bytes);
}

void TInterpreter::CollectCodeLists(vcl::TCustomForm& form) {
  CodeLists& lists = m_codeLists[&form];
  ForEachComponentBackwards(form, [&](vcl::TComponent* c) {
    // The name first: it rules out nearly every component without a cast.
    if (!c->Name().starts_with(kCodeListPrefix)) return;
    auto* listBox = dynamic_cast<vcl::TListBox*>(c);
    if (listBox == nullptr) return;
    std::vector<std::string> lines;
    for (int i = 0; i < listBox->Items()->Count(); ++i) lines.push_back(listBox->Items()->Get(i));
    lists[Lower(listBox->Name())] = std::move(lines);
    if (m_mode == RunMode::Compiled) delete listBox;
  });
}

void TInterpreter::InstallEventHooks(vcl::TCustomForm& form) {
  Layers().InstallEventHooks(form);
  // A close button would close its form by itself; the module decides that.
  for (int i = 0; i < form.ComponentCount(); ++i) {
    auto* button = dynamic_cast<vcl::TBitBtn*>(form.Components(i));
    if (button != nullptr && button->Kind() == vcl::bkClose) button->SetKind(vcl::bkCustom);
  }
  Layers().CreateLocals(form);
  // FIXME: the image double-click handler once data-bound images exist.
}

}  // namespace kv
