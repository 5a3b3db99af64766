// The composition root: the one place that builds a run. It stands above every layer, plugs
// them into the core and sets every hook, in this order:
//
//   0  for kvwin32, the switches of an unattended run that ReadTestRun read (testdriver/
//      TestRun.h): the dialog answers and the script's idle step. They stay past the run,
//      so a failing build still shows its error box unattended and the status reads the
//      script
//   1  for kvwin32, the installation's run-time settings (ReadRunSettings, RunLayer.h): drive
//      table, Windows directory, shares, program table; then the core's own services: service
//      strings, program, property and debug services; the program's path (which decides the
//      run mode)
//   2  the application (when the run has one) and the run-time's own forms: the interpreter
//      form (main form, owner of every form of the project), the finder, the system form,
//      the date dialog, the input form
//   3  the engine session, made the data files' one (given, or from the engine's settings)
//   4  the upper layers (RunLayers, RunLayer.h) plugged into the core; the field cache under
//      the interpreter form; the data layer's classes and services; the System commands;
//      the form designer, its property editors and what they reach (DesignerPlugs)
//   5  the stream classes of the vocabulary; the finder's root := the interpreter form
//   6  DataSetGlobal on, as the System component has it from its creation
//
// and takes it down: the forms (the interpreter form last), the layers, the designer's plugs,
// the session. kvwin32 (StartUp.cpp), the in-process tests and the benchmarks build their run here; nothing else plugs a layer or sets a hook between
// layers.
//
// A new layer plugs in here: its library is linked into kv_startup; what the core or a
// sibling layer must reach of it becomes an entry of core/UpperLayers.h (with a no-op
// default) overridden in RunLayers; its classes and services are registered in step 4 (or
// its stream classes in StreamClasses.cpp), each step a plain call below. Slots already
// named in RunLayers: the line-code interpreter, the data-bound dialog controls, the
// printer, the date dialog.
#pragma once

#include <memory>
#include <string>

#include "design/DesignerPlugs.h"

namespace db {
class Session;
}

namespace vcl {
class TApplication;
}

namespace kv {

class RunLayers;
class TBrDateForm;
class TFinder;
class TInputForm;
class TInterpreter;
class TKVSystemForm;

struct RunOptions {
  // argv[0]: "kvwin32" runs interpreted, any other name compiled.
  std::string programPath = "kvwin32";
  // Initialise the application and make the interpreter form its main form; without, the
  // run's forms have no owner (tests that need no message loop).
  bool application = true;
  // The engine session the data files use; null opens the run's own (OpenEngineSession).
  db::Session* session = nullptr;
  // Install the unattended switches ReadTestRun read (kvwin32 only).
  bool testRun = false;
  // Read the installation's run-time settings beside the engine configuration (kvwin32 only;
  // in-process runs keep the paths and programs their caller set).
  bool installationSettings = false;
  // The SQL query builder, page editor and printer lists the designer's editors reach.
  DesignerPlugs designer;
};

class Run {
public:
  explicit Run(RunOptions options = {});
  ~Run();
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  TInterpreter& Interpreter() const { return *m_interpreter; }
  TFinder& Finder() const { return *m_finder; }
  // The date dialog, which holds the System component's calendar date.
  TBrDateForm& DateForm() const { return *m_dateForm; }
  db::Session& Session() const { return *m_session; }

private:
  void Build(const RunOptions& options);
  void TakeDown();

  TInterpreter* m_interpreter = nullptr;
  TFinder* m_finder = nullptr;
  TKVSystemForm* m_systemForm = nullptr;
  TBrDateForm* m_dateForm = nullptr;
  TInputForm* m_inputForm = nullptr;
  std::unique_ptr<db::Session> m_ownSession;
  db::Session* m_session = nullptr;
  std::unique_ptr<RunLayers> m_layers;
};

}  // namespace kv
