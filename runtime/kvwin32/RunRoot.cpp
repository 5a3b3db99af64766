// The composition root; the order is in RunRoot.h.
#include "kvwin32/RunRoot.h"

#include "core/DebugServices.h"
#include "core/Finder.h"
#include "core/Interpreter.h"
#include "core/ProgramServices.h"
#include "core/PropertyServices.h"
#include "core/ServiceStrings.h"
#include "core/SystemComponent.h"
#include "core/UpperLayers.h"
#include "data/DataFile.h"
#include "data/DataServices.h"
#include "data/FieldCache.h"
#include "data/SystemForm.h"
#include "data/forms/GridDataDialogs.h"
#include "forms/DateForm.h"
#include "forms/InputForm.h"
#include "host/AS400Manager.h"
#include "host/Socket.h"
#include "host/as400/ClientAccess.h"
#include "db/Session.h"
#include "design/EditProperty.h"
#include "design/FormDesigner.h"
#include "design/MakeSqlForm.h"
#include "design/RegisterEditDlg.h"
#include "kvwin32/RunLayer.h"
#include "kvwin32/StartUp.h"
#include "system/SystemCommandSet.h"
#include "testdriver/TestRun.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"

namespace kv {

Run::Run(RunOptions options) {
  try {
    Build(options);
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the forms and hooks
    // set up so far are taken down here before the error goes on.
    TakeDown();
    throw;
  }
}

Run::~Run() { TakeDown(); }

void Run::Build(const RunOptions& options) {
  // 0
  if (options.testRun) InstallTestRun();
  // 1
  if (options.installationSettings) ReadRunSettings();
  InitServiceStrings();
  InitRuntimeWinsock();
  InstallProgramServices();
  PlugPropertyServices();
  PlugDebugServices();
  SetProgramPath(options.programPath);
  // 2
  vcl::TApplication* application = nullptr;
  // Without an application the pointer stays null and the forms below are made without an owner;
  // TakeDown deletes them in both cases.
  if (options.application) {
    application = &vcl::Application();
    application->Initialize();
  }
  m_interpreter = new TInterpreter(application);
  if (application != nullptr) application->SetMainForm(m_interpreter);
  m_finder = new TFinder(application);
  SetFinder(m_finder);
  m_systemForm = new TKVSystemForm(application);  // the waits of the system calls use it
  m_dateForm = new TBrDateForm(application);
  m_dateForm->SetCalendarDate(base::Now());  // the System's calendar starts at the run's start
  m_inputForm = new TInputForm(application);
  // 3
  if (options.session != nullptr) {
    // A session given by the caller is only borrowed: m_ownSession stays empty, so TakeDown
    // unplugs the session but does not destroy it.
    m_session = options.session;
  } else {
    m_ownSession = OpenEngineSession();
    m_session = m_ownSession.get();
  }
  SetEngineSession(m_session);
  // 4
  m_layers = std::make_unique<RunLayers>(m_interpreter, m_dateForm);
  PlugUpperLayers(m_layers.get());
  // A missing AutoCreate table is made only when the user says so.
  TDataFile::ConfirmHook = [](const std::string& question) {
    return vcl::MessageDlg(question, vcl::mtConfirmation, vcl::TMsgDlgButtons{vcl::mbYes, vcl::mbNo}) == vcl::mrYes;
  };
  TheFieldCache().SetRoot(m_interpreter);
  // The dialog component's search and filter dialogs stand on the data grid.
  SetDataDialogsMaker(&MakeGridDataDialogs);
  InstallDataServices();
  InstallSystemCommands();
  as400::BindClientAccess();
  InstallHostCommands();
  CreateFormDesigner();
  RegisterPropertyEditors();
  // The page editor asks names with the run's input form unless the caller brings its own.
  DesignerPlugs designer = options.designer;
  // Only plugs the caller left empty are filled, in a copy, since the options are const. The
  // defaults use the input form and the interpreter form, so both must exist by now.
  if (!designer.pageEditor) designer.pageEditor = PageEditorAsking(*m_inputForm, m_interpreter);
  if (!designer.sqlBuilder) designer.sqlBuilder = SqlBuilderDialog(m_interpreter);
  if (!designer.as400Systems) designer.as400Systems = &as400::ClientAccessSystemNames;
  PlugDesigner(std::move(designer));
  // 5
  RegisterStreamClasses();
  m_finder->SetRoot(m_interpreter);
  // 6
  SetDataSetGlobal(true);
}

// Must cope with a build that stopped at any step: deleting a null form does nothing, and the
// layers and the session are unplugged only if they were set. The forms go while the layers and
// the session are still in place.
void Run::TakeDown() {
  // The cache's root is the interpreter form, so it is cleared before that form is deleted.
  TheFieldCache().SetRoot(nullptr);
  delete m_inputForm;
  delete m_dateForm;
  delete m_systemForm;
  delete m_finder;
  SetFinder(nullptr);
  delete m_interpreter;
  m_inputForm = nullptr;
  m_dateForm = nullptr;
  m_systemForm = nullptr;
  m_finder = nullptr;
  m_interpreter = nullptr;
  // The core holds a plain pointer to the layers, so it is cleared before m_layers.reset()
  // destroys them. The engine session below follows the same order.
  if (m_layers) PlugUpperLayers(nullptr);
  TDataFile::ConfirmHook = nullptr;
  SetDataDialogsMaker(nullptr);
  // The default plugs were made with the input form and the interpreter form, both deleted above,
  // so they are replaced by empty ones.
  PlugDesigner({});
  m_layers.reset();
  if (m_session != nullptr) SetEngineSession(nullptr);
  m_ownSession.reset();
  DoneRuntimeWinsock();
  m_session = nullptr;
}

}  // namespace kv
