// The interpreter form: the run-time's main form, never shown while a project runs, owner of
// every form of the running project. It carries the loader's and the run loop's state:
//
//   RunProjects(file)
//     while NextProject:  finder root := this
//       LoadProjectFile   system form, swap list, definitions (unless kept), event viewer,
//                         then "{" procedures, -1 embedded files, other markers program forms
//                         ("DEFS" merged into the definitions form), "|" module library
//       compiled mode:    load ModuleFile, bind it, RefreshDataFiles, run
//                         _<start form>_exec@0 when the module exports it
//       always:           unload and delete the module, delete the embedded files, free
//                         every owned component whose lower-case name is not kept
//
// A module that cannot be loaded skips its program silently. An exception of the start
// procedure is shown in the error box and the loop goes on; one of loading or binding
// leaves RunProjects after the clean-up. Chaining (KVStart) only records NextProject and
// the keep list; the change happens when the start procedure has returned.
// What the layers above add (the dialog form class and its hooks, the field cache,
// RefreshDataFiles) comes through UpperLayers.h; the data files read DefsMerged here.
// Not here: the dispatcher of control events, the line-code interpreter.
#pragma once

#include <map>
#include <set>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ModuleLibrary.h"
#include "core/ProjectFile.h"
#include "vcl/Forms.h"
#include "vcl/Strings.h"

namespace kv {

enum class RunMode { Interpreted, Compiled };

// Interpreted when the program's file name, lower-cased and with ".exe" added where it has
// none, is "kvwin32.exe"; compiled otherwise.
RunMode RunModeOfProgram(std::string_view programPath);

// The run-time's own executable (argv[0] as start-up found it).
void SetProgramPath(std::string path);
const std::string& ProgramPath();

// Code texts of a form: lower-case list-box name ("___...") to its lines.
using CodeLists = std::map<std::string, std::vector<std::string>>;

class TInterpreter : public vcl::TForm {
public:
  KV_CLASS(TInterpreter)
  explicit TInterpreter(vcl::TComponent* owner);
  ~TInterpreter() override;

  // Message 3024 runs the whole application; any other message is left alone.
  static constexpr std::uint32_t kStartMessage = 3024;
  void HandleStartMessage(std::uint32_t message, std::intptr_t wParam, std::intptr_t lParam, bool& handled);
  // The project file that message 3024 runs.
  void SetStartProject(std::string fileName) { m_startProject = std::move(fileName); }

  void RunProjects(const std::string& fileName);
  // True when a module could not be loaded and no program ran its start procedure: the run
  // failed though every step was skipped cleanly.
  bool StartedNothing() const { return m_moduleFailed && !m_programStarted; }
  void LoadProjectFile(const std::string& fileName);
  // The end of a program: every owned component whose lower-case name is not kept is freed.
  void FreeFormsNotKept();

  // Chaining: what KVStart recorded for the change of program.
  const std::string& NextProject() const { return m_nextProject; }
  void SetNextProject(std::string fileName) { m_nextProject = std::move(fileName); }
  vcl::TStringList& KeepList() { return m_keepList; }
  bool IsKept(std::string_view name) const;

  RunMode Mode() const { return m_mode; }
  const std::string& ModuleFile() const { return m_moduleFile; }
  ModuleLibrary* Module() const { return m_module.get(); }
  vcl::TCustomForm* SystemForm() const { return m_systemForm; }
  vcl::TCustomForm* DefinitionsForm() const { return m_definitionsForm; }
  vcl::TCustomForm* EventViewerForm() const { return m_eventViewerForm; }
  vcl::TCustomForm* StartForm() const { return m_startForm; }
  vcl::TCustomForm* ProcedureForm() const { return m_procedureForm; }
  // A "DEFS" form was merged into the definitions form (false again when a new load begins).
  bool DefsMerged() const { return m_defsMerged; }
  void SetDefsMerged(bool merged) { m_defsMerged = merged; }
  // "$" + lower-case name + "$" to the procedure's lines.
  const std::map<std::string, std::vector<std::string>>& Procedures() const { return m_procedures; }
  // Lines "name=temporary file" of the embedded files and swapped-out form models.
  vcl::TStringList& SwappedOutForms() { return m_swappedOut; }
  // True once for a form the start swapped out unread: read back, it is prepared as the
  // loader prepares a program form (PrepareProgramForm).
  bool TakeSwappedOutUnread(std::string_view name);
  const CodeLists* CodeListsOf(const vcl::TComponent* form) const;

  void CollectCodeLists(vcl::TCustomForm& form);
  // What a program form read from its stream needs before it runs (design-time containers
  // gone, data files hidden); a form read back from its swap file needs it as well.
  static void PrepareProgramForm(vcl::TCustomForm& form);
  void InstallEventHooks(vcl::TCustomForm& form);

  // For every "name=file" line from the last to the first the file is deleted; then emptied.
  static void DeleteTempFiles(vcl::TStringList* list);

protected:
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

private:
  vcl::TCustomForm* ReadEmptiedForm(const ResourceRecord& record);
  vcl::TCustomForm* ReadForm(const ResourceRecord& record);
  void ReadProgramForm(const ProgramForm& record, const std::vector<std::string>& swapList, bool& first);
  bool SwapOutUnread(const ProgramForm& record, const std::vector<std::string>& swapList);
  void MergeDefs(vcl::TCustomForm& defs);
  void WriteEmbeddedFile(const EmbeddedFile& file);
  void WriteModuleFile(const std::vector<std::uint8_t>& bytes);
  void RunOneProject();
  void RefreshDataFiles();
  void UnloadModule();

  std::string m_startProject;
  std::string m_nextProject;
  vcl::TStringList m_keepList;
  RunMode m_mode = RunMode::Interpreted;
  std::string m_moduleFile;
  std::unique_ptr<ModuleLibrary> m_module;
  vcl::TCustomForm* m_systemForm = nullptr;
  vcl::TCustomForm* m_definitionsForm = nullptr;
  vcl::TCustomForm* m_eventViewerForm = nullptr;
  vcl::TCustomForm* m_startForm = nullptr;
  vcl::TCustomForm* m_procedureForm = nullptr;
  vcl::TComponent* m_savedFinderRoot = nullptr;
  bool m_defsMerged = false;
  bool m_moduleFailed = false;
  bool m_programStarted = false;
  std::map<std::string, std::vector<std::string>> m_procedures;
  vcl::TStringList m_swappedOut;
  std::set<std::string> m_swappedOutUnread;  // lower case
  std::map<const vcl::TComponent*, CodeLists> m_codeLists;
};

// The one interpreter form of the run; null before start-up created it.
TInterpreter* Interpreter();
// DefsMerged of the run's interpreter; false without one.
bool DefsMerged();

}  // namespace kv
