// The run's upper layers as the core reaches them (core/UpperLayers.h): the data layer's
// part (data/DataLayer.h), then dialog forms and their dispatch hooks, the finder, the
// standard error box, RefreshDataFiles and the property editors' dialogs. The composition
// root (RunRoot.h) makes one and plugs it; nothing else does.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/DataLayer.h"

namespace db {
class Session;
}

namespace vcl {
class TComponent;
class TCustomForm;
}  // namespace vcl

namespace kv {

class TBrDateForm;

class RunLayers final : public DataLayer {
public:
  // interpreter: the main form, owner of every form of the run and of new dialog forms.
  explicit RunLayers(vcl::TComponent* interpreter, TBrDateForm* dateForm = nullptr)
      : m_interpreter(interpreter), m_dateForm(dateForm) {}

  const vcl::TMetaClass* DialogFormClass() const override;
  vcl::TCustomForm* NewDialogForm(vcl::TComponent* owner) override;
  void InstallEventHooks(vcl::TCustomForm& form) override;
  void HookDefinitionsForm(vcl::TCustomForm& form) override;
  void ComponentCreated(vcl::TComponent& created) override;
  void ShowHandlerError(const std::exception& e) override;
  vcl::TComponent* LookUpComponent(vcl::TComponent* start, std::string_view name) override;
  void RefreshDataFiles(vcl::TCustomForm& definitions) override;
  bool HasPropertyDialogs() const override { return true; }
  void OpenPropertyDialog(const std::string& reference) override;
  // The line-code interpreter (runtime/interp).
  bool HasLineRunner() const override { return true; }
  void RunLines(vcl::TComponent& form, const std::string& sourceFile, const std::vector<std::string>& lines) override;
  void ProjectStarting() override;
  void CreateLocals(vcl::TCustomForm& form) override;
  // KVPrint: the printing layer's queues, print dialog and a form's image on the default queue.
  bool HasFormPrinter() const override;
  bool ConfirmPrintDialog() override;
  void PrintFormImage(vcl::TCustomForm& form) override;
  // "showcalendar": the run's date dialog.
  std::optional<int> ShowCalendarDialog(base::TDateTime& date) override;
  // The System component's calendar date: the date dialog's.
  std::optional<base::TDateTime> CalendarDate() const override;
  bool SetCalendarDate(base::TDateTime date) override;
  // Slots for layers still to come, each an UpperLayers entry overridden here: the data-bound dialog controls (StoreFieldText,
  // RestoreFieldText).

private:
  vcl::TComponent* m_interpreter;
  TBrDateForm* m_dateForm;
};

// The engine session of the run, made the data files' one: its aliases come from the file
// KV_ENGINE_CONFIG names, else from kvdb.cfg in the installation's root when it is there,
// else there are none (a data file may still name a directory). Without a private
// directory in the file, the run's temporary directory is it.
std::unique_ptr<db::Session> OpenEngineSession();
// The engine configuration's file as OpenEngineSession looks for it.
std::string EngineConfigFile();

// The installation's run-time settings (base/RunSettings.h), kvwin32.cfg beside the engine
// configuration, over the current drive table, Windows directory, shares and program table;
// without the file they stay. Each line it skips is written to the run's log.
void ReadRunSettings();

// Sets Running on the definitions form, then refreshes every data file on it whose table is
// open and named; a refresh that raises is logged by the file's name and skipped.
void RefreshDataFiles(vcl::TCustomForm& definitions);

}  // namespace kv
