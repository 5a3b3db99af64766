// Every published property of every registered class reads and writes through its editor
// as text, sub-properties included, and every value an editor lists can be set.
#include <set>

#include "DesignFixture.h"
#include "base/AnsiCase.h"
#include "data/Query.h"
#include "kvwin32/StartUp.h"
#include "design/IdeContainer.h"
#include "vcl/Buttons.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Menus.h"
#include "vcl/PropAccess.h"
#include "vcl/StdCtrls.h"
#include "vcl/TabNotBk.h"

namespace {

using designtest::Names;

class EveryProperty : public designtest::DesignFixture {
protected:
  void SetUp() override {
    DesignFixture::SetUp();
    // The run registered the stream classes; these are the editor's and the class library's
    // own beyond them.
    kv::RegisterDesignClasses();
    vcl::RegisterClasses({&kv::TKVDialogForm::StaticClass(), &vcl::TLabel::StaticClass(), &vcl::TBevel::StaticClass(),
                          &vcl::TImage::StaticClass(), &vcl::TRadioGroup::StaticClass(),
                          &vcl::TSplitter::StaticClass(), &vcl::TBitBtn::StaticClass(),
                          &vcl::TTabbedNotebook::StaticClass(), &vcl::TMenuItem::StaticClass(),
                          &vcl::TMainMenu::StaticClass(), &vcl::TPopupMenu::StaticClass()});
    viewer = new kv::TEventManager(root);
    viewer->SetName("Ereignisse");
    kv::FormDesigner()->SetEventViewer(viewer);
    // A property that answers with a message box must not wait for a click.
    vcl::SetMessageDlgHook([](const vcl::MessageDlgRequest&) { return vcl::mrOk; });
  }
  void TearDown() override {
    vcl::SetMessageDlgHook(nullptr);
    kv::FormDesigner()->SetEventViewer(nullptr);
    DesignFixture::TearDown();
  }

  // Reads, writes back and reads again; lists and sets each listed value; goes into
  // sub-properties. Records what it checked as "Class.Path".
  void Exercise(vcl::TComponent& component, vcl::TPropertyEditor& editor, const std::string& path) {
    SCOPED_TRACE(component.ClassName() + "." + path);
    checked.insert(component.ClassName() + "." + path);
    kv::FormDesigner()->SetEditedComponent(&component);
    const vcl::TPropertyAttributes attributes = editor.GetAttributes();
    if (kWriteOnly.count(component.ClassName() + "." + editor.GetName())) return;
    const std::string before = editor.GetValue();
    if (attributes.Contains(vcl::paSubProperties)) {
      editor.GetProperties([&](vcl::TPropertyEditorPtr sub) { Exercise(component, *sub, path + "." + sub->GetName()); });
      return;
    }
    if (editor.Prop().kind == vcl::TypeKind::Method) return ExerciseEvent(component, editor, before);
    if (editor.Prop().kind == vcl::TypeKind::Class && !editor.Prop().componentReference)
      if (auto* lines = dynamic_cast<vcl::TStrings*>(vcl::GetObjectProp(component, editor.GetName())))
        return ExerciseList(component, editor, *lines);
    if (editor.Prop().ReadOnly() || attributes.Contains(vcl::paReadOnly)) return;
    if (kStateless.count(editor.GetName())) return;
    if (kRefused.count(editor.GetName()) || kRefused.count(component.ClassName() + "." + editor.GetName()))
      return ExpectRefused(editor, before);
    if (editor.GetName() == "ActiveControl" && before.empty()) return ExpectRefused(editor, before);
    editor.SetValue(before);
    EXPECT_EQ(editor.GetValue(), before);
    if (!attributes.Contains(vcl::paValueList)) return;
    const Names values = editor.Values();
    if (kInformational.count(editor.GetName()) || kConstant.count(component.ClassName() + "." + editor.GetName()))
      return;
    for (const std::string& v : values) {
      editor.SetValue(v);
      EXPECT_TRUE(base::AnsiSameText(editor.GetValue(), v)) << v << " read back as " << editor.GetValue();
    }
    editor.SetValue(before);
  }

  // A string list takes its own lines back through its editor; one that the component fills
  // itself refuses them.
  void ExerciseList(vcl::TComponent& component, vcl::TPropertyEditor& editor, vcl::TStrings& lines) {
    const std::string text = lines.Text();
    if (editor.Prop().ReadOnly()) return ExpectRefusedList(editor, lines, text);
    editor.SetValue(text);
    EXPECT_EQ(ListText(component, editor.GetName()), text);
  }
  void ExpectRefusedList(vcl::TPropertyEditor& editor, vcl::TStrings& lines, const std::string& text) {
    try {
      editor.SetValue("Neu\r\n" + text);
      ADD_FAILURE() << "accepted";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find("kann nicht gesetzt werden"), std::string::npos) << e.what();
    }
    EXPECT_EQ(lines.Text(), text);
  }
  static std::string ListText(vcl::TComponent& component, const std::string& property) {
    return dynamic_cast<vcl::TStrings&>(*vcl::GetObjectProp(component, property)).Text();
  }

  // The component's own setter refuses: the editor passes its German text through and the
  // value stays.
  void ExpectRefused(vcl::TPropertyEditor& editor, const std::string& before) {
    try {
      editor.SetValue(before);
      ADD_FAILURE() << "accepted";
    } catch (const std::exception& e) {
      const std::string text = e.what();
      EXPECT_TRUE(text.find("kann nicht gesetzt werden") != std::string::npos ||
                  text.find("kann nur gelesen werden") != std::string::npos ||
                  text == "Komponente existiert nicht, oder ist eine unsichtbare Komponente")
          << text;
    }
    EXPECT_EQ(editor.GetValue(), before);
  }

  void ExerciseEvent(vcl::TComponent& component, vcl::TPropertyEditor& editor, const std::string& before) {
    const std::string eventName = editor.GetName().substr(2);
    editor.SetValue(component.Name() + eventName);
    const std::string bound = editor.GetValue();
    // Bound when the form forwards that event; then the viewer knows its handler.
    const bool pageChange = eventName == "Change" && editor.Prop().eventParamCount == 3;
    if (!bound.empty()) {
      EXPECT_EQ(bound, viewer->GetEventHandlerName(component.Name(), pageChange ? "PageChange" : eventName));
    }
    editor.SetValue("");
    EXPECT_EQ(editor.GetValue(), "");
    (void)before;
  }

  // Properties whose text starts an action, so writing their own value back is no no-op.
  const std::set<std::string> kStateless = {
      "Order",       // runs a command
      "State",       // a report's command: prints, previews or saves
      "ItemXY",      // reads a cell's text, writes "column row text"
      "NewTableName",  // renames the table
      "SQLExec",     // runs a statement
      "SQLSelect",   // opens a query
      "Bookmark",    // goes to a bookmark
      "FieldValue", "FieldText", "FilterFieldValue", "FilterFieldText", "ParamValue",  // the current field
      "AnDatenSatz",  // binds the control to a buffer; write only, it reads back nil
  };
  // Published for the streams, but the component refuses a value.
  const std::set<std::string> kRefused = {"BoF", "EoF", "ChangeStamp", "FieldSize", "FieldType", "RecordCount", "ModalMode",
                                          "StackCount", "TKVTree.ItemCount", "TKVTree.Node",
                                          "AsValue", "TDDEManager.ErrorMessage"};
  // Reading raises by definition (the DDE manager's command property).
  // The bound memo's Item raises past its last line: the field names that its DataField
  // lists, set in turn, leave it with the (empty) text of its field; its own tests cover it.
  const std::set<std::string> kWriteOnly = {"TDDEManager.Order", "TDialogMemo.Item"};
  // Always the same value whatever is written (kept for old streams).
  const std::set<std::string> kConstant = {"TDataFile.AS400Optimize", "TDatenDatei.AS400Optimize", "TSatz.Active",
                                           "TSpeicher.Active",
                                           "TDDEManager.Connection",  // no service here: stays false
                                           "TGUIBtn.Down"};  // outside a group a button never stays down
  // Lists that name what a property may refer to, not values it takes on this fixture
  // (a table of another database, a page the notebook does not have ...).
  const std::set<std::string> kInformational = {"TableName", "DatabaseName", "IndexName", "Field", "FilterField",
                                                "IndexFieldNames", "MasterSource", "DataFileName", "ActiveControl",
                                                "Name", "Component", "Memo", "PopupMenu", "Menu", "FocusControl"};

  kv::TEventManager* viewer = nullptr;
  std::set<std::string> checked;
};

TEST_F(EveryProperty, ReadsAndWritesThroughItsEditor) {
  int classes = 0;
  for (const vcl::TMetaClass* meta : vcl::RegisteredClasses()) {
    if (!meta->CanCreate() || !meta->IsComponentClass()) continue;
    // The System component's properties are clock readings and commands, not stored values;
    // its own tests cover them.
    if (meta->Name() == "TKVSystem") continue;
    // The version-3 file and reader and the text-file component open the file itself, the
    // ASCII export runs on State and refuses reading NewField; their own tests cover them.
    if (meta->Name() == "TKV3DataFile" || meta->Name() == "TKv3DB" || meta->Name() == "TKVFiler" ||
        meta->Name() == "TKVAsciiExport")
      continue;
    // The file manager works on the disk and refuses without a file; the string manager's
    // position and formula refuse writes with their own texts. Their own tests cover them.
    if (meta->Name() == "TFileManager" || meta->Name() == "TStringManager") continue;
    // The printer's settings record a command and read back as that command ("Font Arial"),
    // its states run jobs; its own tests cover them.
    if (meta->Name() == "TKVPrinter") continue;
    // The import runs on State, the job client reads the job table, the stored procedure
    // needs a server's procedure: their own tests cover them.
    if (meta->Name() == "TKVAsciiImport" || meta->Name() == "TJobClient" || meta->Name() == "TKVServerProc") continue;
    // The browser's NewConnection and SelectIndex are commands on a bound data file and
    // IsSelected refuses writes; its own tests cover them.
    if (meta->Name() == "TDBBrowser") continue;
    // The thin-client server listens once the installation's token is there and its Order runs
    // commands on named windows; its own tests cover them.
    if (meta->Name() == "TjKVServer") continue;
    // The serial port's SendStr and Order cannot be read and its received characters and
    // event values cannot be written, as defined; its own tests cover them.
    if (meta->Name() == "TPortComp") continue;
    // The AS/400 connection's Active connects, and no client for it exists here; its own
    // tests cover it.
    if (meta->Name() == "TKVAS400") continue;
    // The telnet GUI's Connected opens a host session, its input properties type into it and
    // its read-only ones refuse writes, as defined; its own tests cover them.
    if (meta->Name() == "TTnGUI") continue;
    // The HLLAPI host GUI's Connected needs a session (the 3270 one refuses) and TextPart
    // cannot be written, as defined; its own tests cover them.
    if (meta->Name() == "TKVGUI" || meta->Name() == "TKVHostGui") continue;
    SCOPED_TRACE(meta->Name());
    vcl::TComponent* component = vcl::CreateComponent(*meta, form);
    component->SetName("Probe" + std::to_string(++classes));
    if (auto* control = dynamic_cast<vcl::TControl*>(component); control && !dynamic_cast<vcl::TCustomForm*>(control))
      control->SetParent(form);
    if (auto* dataFile = dynamic_cast<kv::TDataFile*>(component)) {
      dataFile->SetDatabaseName("TESTDB");
      dataFile->SetTableName("KUNDEN");
      dataFile->SetActive(true);
    }
    if (auto* query = dynamic_cast<kv::TKVQuery*>(component)) {
      query->SetDatabaseName("TESTDB");
      query->SQL()->SetText("SELECT * FROM KUNDEN");
    }
    vcl::TFormDesigner& designer = *kv::FormDesigner();
    designer.SetEditedComponent(component);
    int properties = 0;
    vcl::GetComponentProperties(*component, designer, [&](vcl::TPropertyEditorPtr editor) {
      ++properties;
      try {
        Exercise(*component, *editor, editor->GetName());
      } catch (const std::exception& e) {
        ADD_FAILURE() << meta->Name() << "." << editor->GetName() << ": " << e.what();
      }
    });
    EXPECT_EQ(properties, static_cast<int>(meta->Properties().size()));
    delete component;
  }
  EXPECT_GT(classes, 20);
  // A sample of what must have been reached, sub-properties included.
  for (const char* path : {"TEdit.Font.Size", "TEdit.Font.Style.fsBold", "TDatenDatei.TableName", "TSatz.Order",
                           "TKVDialogForm.ActiveControl", "TMemo.Lines", "TIDEContainer.Component",
                           "TButton.OnClick", "TTabbedNotebook.ActivePage", "TMenuItem.ShortCut"})
    EXPECT_TRUE(checked.count(path)) << path;
}

// Every string list of every class takes a write by text through its setter, and a list that
// the component fills itself refuses it with its message, never changing silently: the
// printer's bins, the file manager's list, the System component's lists, a browser's fields.
TEST_F(EveryProperty, AListTheComponentFillsRefusesAWriteByText) {
  std::set<std::string> refused;
  int lists = 0;
  for (const vcl::TMetaClass* meta : vcl::RegisteredClasses()) {
    if (!meta->CanCreate() || !meta->IsComponentClass()) continue;
    SCOPED_TRACE(meta->Name());
    vcl::TComponent* component = vcl::CreateComponent(*meta, form);
    for (const vcl::PropInfo* prop : meta->Properties()) {
      if (prop->kind != vcl::TypeKind::Class || prop->componentReference) continue;
      vcl::TStrings* lines = nullptr;
      try {
        lines = dynamic_cast<vcl::TStrings*>(vcl::GetObjectProp(*component, prop->name));
      } catch (const std::exception&) {
        // A list that cannot be read now (the System component's controls of no component)
        // cannot be written either.
        EXPECT_ANY_THROW(vcl::SetPropText(*component, prop->name, "Probe", form)) << prop->name;
        continue;
      }
      if (!lines) continue;
      ++lists;
      const std::string path = meta->Name() + "." + prop->name;
      const std::string before = lines->Text();
      try {
        vcl::SetPropText(*component, prop->name, "Probe\r\nZeile\r\n", form);
        EXPECT_FALSE(prop->ReadOnly()) << path << " has no setter but took the lines";
      } catch (const std::exception& e) {
        const std::string text = e.what();
        refused.insert(path);
        EXPECT_TRUE(text == "Kann nicht gesetzt werden." || text.find("kann nicht gesetzt werden") != std::string::npos)
            << path << ": " << text;
        EXPECT_EQ(ListText(*component, prop->name), before) << path;
      }
    }
    delete component;
  }
  EXPECT_GT(lists, 20);
  for (const char* path : {"TKVPrinter.Bins", "TFileManager.FileList", "TKVSystem.Params", "TDBBrowser.VisibleFields"})
    EXPECT_TRUE(refused.count(path)) << path;
}

}  // namespace
