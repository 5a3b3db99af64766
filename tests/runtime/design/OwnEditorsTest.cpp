// The run-time's own editors: their value lists from the engine, the definitions form and
// the owner form, the special editors, TEditProperty and the helpers of the commands.
#include <fstream>

#include "DesignFixture.h"
#include "FakeComponents.h"
#include "core/RuntimeError.h"
#include "data/ServerProc.h"
#include "data/controls/DialogFeld.h"
#include "design/FilterEditor.h"
#include "design/MaskEditor.h"
#include "design/OwnEditors.h"
#include "forms/Dialog.h"
#include "vcl/DesignDialogs.h"
#include "vcl/PropAccess.h"
#include "vcl/StdCtrls.h"
#include "vcl/TabNotBk.h"

namespace {

using namespace designtest;

// The helpers build on each other: EditorOf fetches the editor for a property, and ValuesOf and
// EditorName go through it. A call to any of the three leaves its component as the run designer's
// edited component.
class OwnEditors : public DesignFixture {
protected:
  // The class name is a template argument, so each kName gives a type of its own. The component
  // gets its name here because many of the lists under test consist of component names.
  template <const char* kName>
  TNamed<kName>* Fake(vcl::TComponent* owner, const char* name) {
    auto* c = new TNamed<kName>(owner);
    c->SetName(name);
    return c;
  }
  // The edited component is set before the lookup, so that an editor which asks the designer for
  // it meets the right one. A missing editor is recorded as a failure but does not stop the test:
  // the null pointer is returned, and a caller that uses it directly relies on the editor being
  // there.
  vcl::TPropertyEditorPtr EditorOf(vcl::TComponent& c, const char* property) {
    vcl::RunDesigner().SetEditedComponent(&c);
    vcl::TPropertyEditorPtr e = vcl::FindPropertyEditor(vcl::RunDesigner(), c, property);
    EXPECT_NE(e, nullptr) << c.ClassName() << "." << property;
    return e;
  }
  // With no editor the result is an empty list. A test that expects Names{} still fails in that
  // case, because EditorOf has already recorded the failure.
  Names ValuesOf(vcl::TComponent& c, const char* property) {
    vcl::TPropertyEditorPtr e = EditorOf(c, property);
    return e ? e->Values() : Names();
  }
  // The two families of list editors are asked by separate casts, and each answers with its own
  // name. For other editors the result is the typeid name, whose spelling depends on the compiler,
  // so comparing with a literal class name works for list editors only.
  std::string EditorName(vcl::TComponent& c, const char* property) {
    vcl::TPropertyEditorPtr e = EditorOf(c, property);
    if (auto* list = dynamic_cast<kv::TListProperty*>(e.get())) return list->EditorName();
    if (auto* list = dynamic_cast<kv::TListComponentProperty*>(e.get())) return list->EditorName();
    return e ? typeid(*e).name() : "";
  }
};

// Each row checks which editor the lookup picks for a class and property. The class matters:
// DataField gives TDataFieldNameProperty on the lookup combo but TDataFieldProperty on the other
// component. Different properties can also share one editor, as MasterSource, DataFileName and
// LookupFile do.
TEST_F(OwnEditors, TheTablesEditorsServeTheirProperties) {
  auto* combo = Fake<kLookupCombo>(form, "Auswahl");
  auto* other = Fake<kOther>(form, "Anderes");
  struct Row {
    vcl::TComponent* component;
    const char* property;
    const char* editor;
  };
  const Row rows[] = {
      {customers, "DatabaseName", "TDatabaseNameProperty"}, {customers, "IndexName", "TIndexNameProperty"},
      {customers, "IndexFieldNames", "TIndexFieldNamesProperty"}, {customers, "FilterField", "TFieldNameProperty"},
      {customers, "TableName", "TTableNameProperty"},     {customers, "Field", "TFieldProperty"},
      {customers, "MasterSource", "TDataFileNameProperty"}, {customers, "MasterFields", "TMasterFieldsProperty"},
      {buffer, "DataFileName", "TDataFileNameProperty"},  {buffer, "Field", "TFieldProperty"},
      {combo, "DataField", "TDataFieldNameProperty"},     {other, "DataField", "TDataFieldProperty"},
      {other, "DataSetName", "TDataSetNameProperty"},     {other, "LookupFile", "TDataFileNameProperty"},
      {other, "LookupDataField", "TLookupDataFieldProperty"}, {other, "SearchField", "TSearchFieldProperty"},
      {other, "AsciiDatabase", "TDatabaseNameProperty"},  {other, "Bereich", "TBereichProperty"},
      {other, "Device", "TDeviceProperty"},               {other, "PatternMemo", "TMemoProperty"},
      {other, "DialogKind", "TDlgTypeProperty"},          {other, "AS400Name", "TAS400NameProperty"},
      {other, "AS400", "TAS400Property"},
  };
  for (const Row& r : rows) EXPECT_EQ(EditorName(*r.component, r.property), r.editor) << r.property;
  // Registered for one class only: another class keeps the plain text editor.
  EXPECT_EQ(typeid(*EditorOf(*other, "JobName")), typeid(vcl::TStringProperty));
  // typeid on the dereferenced editor compares the exact dynamic type, so an editor merely derived
  // from TStringProperty would fail here.
  EXPECT_EQ(typeid(*EditorOf(*other, "FileMode")), typeid(vcl::TStringProperty));
  EXPECT_EQ(typeid(*EditorOf(*other, "MessageDialogType")), typeid(kv::TMsgDlgTypeProperty));
  EXPECT_EQ(typeid(*EditorOf(*form, "ActiveControl")), typeid(kv::TActiveControlProperty));
  EXPECT_EQ(typeid(*EditorOf(*customers, "SQL")), typeid(kv::TSQLProperty));
  // The whole attribute set is compared. An editor that offered a dialog besides its value list
  // would fail.
  for (const char* property : {"DatabaseName", "Bereich"})
    EXPECT_EQ(EditorOf(*other, property)->GetAttributes(), vcl::TPropertyAttributes{vcl::paValueList});
}

TEST_F(OwnEditors, DatabasesTablesIndexesAndFieldsComeFromTheEngine) {
  // A second table is created beside KUNDEN, so the list of table names must reflect the state of
  // the database at the time of the question.
  session->OpenDatabase("TESTDB").ExecSql("CREATE TABLE ORTE (PLZ VARCHAR(5))");
  EXPECT_EQ(ValuesOf(*customers, "DatabaseName"), (Names{"ARCHIV", "TESTDB"}));
  EXPECT_EQ(ValuesOf(*customers, "TableName"), (Names{"KUNDEN", "ORTE"}));
  EXPECT_EQ(ValuesOf(*customers, "IndexName"), (Names{"NAME"}));
  EXPECT_EQ(ValuesOf(*customers, "FilterField"), (Names{"FILIALE", "NAME", "NR"}));
  EXPECT_EQ(ValuesOf(*customers, "Field"), (Names{"FILIALE", "NAME", "NR"}));
  // The record buffer lists its own field names, not those of the table. KD_NR stands before
  // KD_NAME, so this list is not sorted by name.
  EXPECT_EQ(ValuesOf(*buffer, "Field"), (Names{"KD_NR", "KD_NAME"}));
  auto* browser = Fake<kBrowser>(form, "Liste");
  // The browser knows its data file by name alone. Its lists follow that name to the data file and
  // from there to the table's indexes.
  browser->SetDataFileName("KundenDatei");
  EXPECT_EQ(ValuesOf(*browser, "IndexName"), (Names{"NAME"}));
  // SearchField offers NAME alone, although the same table lists three fields above.
  EXPECT_EQ(ValuesOf(*browser, "SearchField"), (Names{"NAME"}));
  // A component that names no data file gets an empty list and no error.
  EXPECT_EQ(ValuesOf(*Fake<kOther>(form, "Anderes"), "IndexName"), Names{});
}

// Local tables have no stored procedures: the list of names is empty (the server's names
// are in the stored procedure's tests).
TEST_F(OwnEditors, ProcedureNamesComeFromTheEngine) {
  auto* proc = new kv::TKVServerProc(defs);
  proc->SetName("Prozedur");
  proc->SetDatabaseName("TESTDB");
  EXPECT_EQ(EditorName(*proc, "ServProcName"), "TServProcNameProperty");
  // For ParamName the test covers the choice of editor, not the values.
  EXPECT_EQ(EditorName(*proc, "ParamName"), "TParamNameProperty");
  EXPECT_EQ(ValuesOf(*proc, "ServProcName"), Names{});
}

// The table is open on the index NAME while the editor is asked for the fields of the primary key.
// The answer must be FILIALE and NR, and finding it must not leave the table on another index.
TEST_F(OwnEditors, IndexFieldNamesListThePrimaryKeyInFieldOrderAndKeepTheIndex) {
  customers->SetIndexName("NAME");
  customers->SetActive(true);
  EXPECT_EQ(ValuesOf(*customers, "IndexFieldNames"), (Names{"FILIALE", "NR"}));
  EXPECT_EQ(customers->IndexName(), "NAME");
  EXPECT_EQ(customers->IndexFieldNames(), "");
  // The component's property could still read NAME while the open table had been switched, so the
  // index of the table itself is checked too.
  EXPECT_EQ(customers->Table()->IndexName(), "NAME");
}

// Components of the definitions form fall into two groups: data files and queries appear under
// DataFileName, LookupFile and MasterSource, while record buffers and TSpeicher appear under
// DataSetName. The asking component sits on another form, so the lists do not come from its owner.
TEST_F(OwnEditors, NamesOfTheDefinitionsFormsDataSets) {
  auto* query = Fake<kQuery>(defs, "Abfrage");
  auto* store = new kv::TSpeicher(defs);
  store->SetName("Merker");
  // This description yields the single field M_WERT, which the DataField list shows further down.
  store->SetFieldDescLines({"M_WERT;num;0;"});
  auto* other = Fake<kOther>(form, "Anderes");
  EXPECT_EQ(ValuesOf(*other, "DataFileName"), (Names{"KundenDatei", query->Name()}));
  EXPECT_EQ(ValuesOf(*other, "LookupFile"), (Names{"KundenDatei", "Abfrage"}));
  EXPECT_EQ(ValuesOf(*other, "DataSetName"), (Names{"KundenSatz", "Merker"}));
  EXPECT_EQ(ValuesOf(*customers, "MasterSource"), (Names{"KundenDatei", "Abfrage"}));
  // The DataField list depends on the current DataFileName: for KundenDatei it holds the fields of
  // the table, for Merker the one field described above.
  other->SetDataFileName("KundenDatei");
  EXPECT_EQ(ValuesOf(*other, "DataField"), (Names{"FILIALE", "NAME", "NR"}));
  // Merker is not among the names offered for DataFileName, yet once it is set as the value its
  // fields are found.
  other->SetDataFileName("Merker");
  EXPECT_EQ(ValuesOf(*other, "DataField"), (Names{"M_WERT"}));
  other->SetLookupFile("KundenSatz");
  EXPECT_EQ(ValuesOf(*other, "LookupDataField"), (Names{"KD_NR", "KD_NAME"}));
  // MasterFields follows MasterSource and not DataFileName. The latter is set at this point, and
  // the list is still empty until MasterSource gets a value.
  EXPECT_EQ(ValuesOf(*other, "MasterFields"), Names{});
  other->SetMasterSource("KundenDatei");
  EXPECT_EQ(ValuesOf(*other, "MasterFields"), (Names{"FILIALE", "NAME", "NR"}));
}

// DataSetName decides this list. With nothing named it is empty, with the record buffer it holds
// the buffer's fields, and after a change to a data file it is empty again.
TEST_F(OwnEditors, TheLookupCombosDataFieldNeedsARecordBuffer) {
  auto* combo = Fake<kLookupCombo>(form, "Auswahl");
  EXPECT_EQ(ValuesOf(*combo, "DataField"), Names{});
  combo->SetDataSetName("KundenSatz");
  EXPECT_EQ(ValuesOf(*combo, "DataField"), (Names{"KD_NR", "KD_NAME"}));
  combo->SetDataSetName("KundenDatei");  // a data file is no record buffer
  EXPECT_EQ(ValuesOf(*combo, "DataField"), Names{});
}

TEST_F(OwnEditors, TheDefinitionsFormListedLastServesAndNoneGivesEmptyLists) {
  auto* other = Fake<kOther>(form, "Anderes");
  // This component has no owner and serves as the owner of the second form, which keeps that form
  // apart from the fixture's own components.
  vcl::TComponent secondRoot(nullptr);
  auto* second = new kv::TKVDialogForm(&secondRoot);
  second->SetName("Definitionen");
  auto* file = new kv::TDatenDatei(second);
  file->SetName("ZweiteDatei");
  // The lists of the two forms are not merged: KundenDatei is missing although its form still
  // exists.
  EXPECT_EQ(ValuesOf(*other, "DataFileName"), (Names{"ZweiteDatei"}));
  // A component takes itself off its owner's list when it is deleted, so secondRoot does not free
  // the form a second time at the end of the test.
  delete second;
  // With the second form gone and this one renamed, no form is found as the definitions form. The
  // lists are then empty, although the renamed form still holds its data sets.
  defs->SetName("Anders");
  EXPECT_EQ(ValuesOf(*other, "DataFileName"), Names{});
  EXPECT_EQ(ValuesOf(*other, "DataSetName"), Names{});
}

// Besides the fixed lists, the test checks the two conditions for a component name to be offered:
// it must be of the right class, and it must sit on the same form as the component being edited.
TEST_F(OwnEditors, FixedChoicesMemosPagesAndHostComponents) {
  auto* other = Fake<kOther>(form, "Anderes");
  EXPECT_EQ(ValuesOf(*other, "Bereich"), (Names{"global", "lokal"}));
  EXPECT_EQ(ValuesOf(*other, "DialogKind"),
            (Names{"OpenDialog", "SaveDialog", "MessageDialog", "SearchDialog", "FilterDialog"}));
  EXPECT_EQ(ValuesOf(*Fake<kFiler>(form, "Datei"), "FileMode"),
            (Names{"fmOpenRead", "fmOpenWrite", "fmOpenReadWrite", "fmCreate"}));
  // Two memos belong in the list. The edit field below has the wrong class and the third memo the
  // wrong form, so neither may appear.
  for (const char* name : {"Notiz1", "Notiz2"}) (new vcl::TMemo(form))->SetName(name);
  (new vcl::TEdit(form))->SetName("KeinMemo");
  (new vcl::TMemo(defs))->SetName("FremdesMemo");
  EXPECT_EQ(ValuesOf(*other, "PatternMemo"), (Names{"Notiz1", "Notiz2"}));
  auto* notebook = new vcl::TTabbedNotebook(form);
  notebook->SetName("Reiter");
  // Each line becomes one page, and the list for ActivePage shows the captions in page order.
  notebook->Pages()->SetText("Kopf\r\nPositionen\r\nSumme\r\n");
  EXPECT_EQ(ValuesOf(*notebook, "ActivePage"), (Names{"Kopf", "Positionen", "Summe"}));
  // Of the three components created here Host1 alone qualifies: KeinHost has another class and
  // Host2 is owned by the definitions form.
  Fake<kAS400>(form, "Host1");
  Fake<kOther>(form, "KeinHost");
  Fake<kAS400>(defs, "Host2");
  EXPECT_EQ(ValuesOf(*other, "AS400"), (Names{"Host1"}));
  EXPECT_EQ(ValuesOf(*other, "AS400Name"), Names{});  // no client-access library here
}

// A run whose designer has printer lists and an SQL builder plugged in.
class PluggedEditors : public OwnEditors {
protected:
  // The functions are put into the designer before the base SetUp runs, so they are already in
  // place for whatever the fixture sets up with it.
  void SetUp() override {
    designer.reportPrinters = [] { return Names{"Berichtsdrucker"}; };
    designer.libraryPrinters = [] { return Names{"Laser", "Nadel"}; };
    designer.as400Systems = [] { return Names{"S1044", "ENTWICKLUNG"}; };
    // The replacement for the builder notes what it was given and then overwrites the whole
    // request, even when it is about to answer false. That lets the cancel case prove that the
    // changes in the request are thrown away.
    designer.sqlBuilder = [this](kv::SqlBuilderRequest& r) {
      // The database name and the SQL must be copied before the lines below change them, since the
      // request comes in by reference.
      seen.databaseName = r.databaseName;
      seen.sql.Assign(r.sql);
      r.databaseName = "ARCHIV";
      r.fields.SetText("NAME\r\n");
      r.conditions.SetText("NAME <> ''\r\n");
      r.sql.SetText("SELECT NAME FROM KUNDEN\r\n");
      return builderOk;
    };
    OwnEditors::SetUp();
  }
  // False stands for a cancelled builder. The value is read at each call, so a test can switch it
  // between two dialogs.
  bool builderOk = false;
  // Holds the database name and the SQL text of the latest request, and nothing of its fields or
  // conditions.
  kv::SqlBuilderRequest seen;
};

// The printer component reads the report printers, the other component the library's list. Both
// kinds are plugged in with different names, so a mix-up would show.
TEST_F(PluggedEditors, DevicesComeFromThePrinterListsOfTheirKind) {
  EXPECT_EQ(ValuesOf(*Fake<kPrinter>(form, "Drucker"), "Device"), (Names{"Berichtsdrucker"}));
  EXPECT_EQ(ValuesOf(*Fake<kOther>(form, "Anderes"), "Device"), (Names{"Laser", "Nadel"}));
}

// The names keep the order in which they were delivered: S1044 stays before ENTWICKLUNG, which a
// sorted list would reverse.
TEST_F(PluggedEditors, TheSystemsOfTheHostClientAreListedForAS400Name) {
  EXPECT_EQ(ValuesOf(*Fake<kOther>(form, "Anderes"), "AS400Name"), (Names{"S1044", "ENTWICKLUNG"}));
}

// The counterpart of the plugged run: the same two components get empty lists when the designer
// has no printer functions, and no error.
TEST_F(OwnEditors, WithoutPrinterListsDevicesListNothing) {
  EXPECT_EQ(ValuesOf(*Fake<kPrinter>(form, "Drucker"), "Device"), Names{});
  EXPECT_EQ(ValuesOf(*Fake<kOther>(form, "Anderes"), "Device"), Names{});
}

TEST_F(OwnEditors, JobNamesAreTheServersOfTheJobTableInTableOrder) {
  // The database is opened by its path and not by an alias. The editor has to look into the same
  // place, because its values come from the rows inserted below.
  db::Database& net = session->OpenDatabase((dir / "net").string());
  net.ExecSql("CREATE TABLE kvjobs (ServerName VARCHAR(30), JobNr INTEGER)");
  // The names go in unsorted on purpose of the check: sorted by name, Abgleich would come first,
  // but the expected list ends with it.
  for (const char* server : {"Druck", "Export", "Abgleich"})
    net.ExecSql("INSERT INTO kvjobs (ServerName) VALUES (?)", {db::Value::Text(server)});
  EXPECT_EQ(ValuesOf(*Fake<kJobClient>(form, "Auftrag"), "JobName"), (Names{"Druck", "Export", "Abgleich"}));
}

// Here nobody creates the job table. The error must reach the caller of Values and not turn into
// an empty list, which would look like a table without servers.
TEST_F(OwnEditors, AMissingJobTablePassesTheEnginesError) {
  vcl::TPropertyEditorPtr e = EditorOf(*Fake<kJobClient>(form, "Auftrag"), "JobName");
  EXPECT_THROW(e->Values(), std::exception);
}

TEST_F(OwnEditors, AsciiFilesOfAnExportOmitHiddenOnesAndOfAnImportListThem) {
  const std::filesystem::path ascii = dir / "ascii";
  std::filesystem::create_directory(ascii);
  // A subdirectory lies among the files and must not appear in any of the three lists.
  std::filesystem::create_directory(ascii / "unter");
  // The names cover a hidden file with a leading dot, two spellings of the same extension, and a
  // text file.
  for (const char* name : {"kunden.txt", ".versteckt", "alt.dat", "NEU.DAT"}) std::ofstream(ascii / name) << "x";
  db::AliasDef alias;
  alias.name = "ASCII";
  alias.driver = "sqlite";
  alias.params["PATH"] = ascii.string();
  // The alias goes into a copy of the configuration, so the fixture's session keeps its own set of
  // aliases.
  db::EngineConfig config = session->Config();
  config.AddAlias(alias);
  db::Session withAscii(config);
  // The editors ask the engine session set here, so it has to know the alias ASCII before the
  // lists are read.
  kv::SetEngineSession(&withAscii);
  auto* exporter = Fake<kAsciiExport>(form, "Ausgabe");
  auto* importer = Fake<kAsciiImport>(form, "Eingabe");
  auto* v3 = Fake<kV3DataFile>(form, "AltDatei");
  exporter->SetAsciiDatabase("ASCII");
  importer->SetAsciiDatabase("ASCII");
  v3->SetDatabaseName("ASCII");
  // The order follows character codes: capitals come before small letters, so NEU.DAT precedes
  // alt.dat. In the import's list the dot sorts before both.
  EXPECT_EQ(ValuesOf(*exporter, "AsciiFile"), (Names{"NEU.DAT", "alt.dat", "kunden.txt"}));
  EXPECT_EQ(ValuesOf(*importer, "AsciiFile"), (Names{".versteckt", "NEU.DAT", "alt.dat", "kunden.txt"}));
  // For this class the table names are the files with the extension dat in either case, so
  // kunden.txt drops out.
  EXPECT_EQ(ValuesOf(*v3, "TableName"), (Names{"NEU.DAT", "alt.dat"}));
  // The session withAscii is local to this test. The fixture's session must be set again before it
  // ends, or the global pointer would refer to a destroyed object.
  kv::SetEngineSession(session.get());
}

TEST_F(OwnEditors, MessageTypesReadByNameAndIgnoreOtherTexts) {
  auto* other = Fake<kOther>(form, "Anderes");
  vcl::TPropertyEditorPtr e = EditorOf(*other, "MessageDialogType");
  EXPECT_EQ(e->Values(), (Names{"mtWarning", "mtError", "mtInformation", "mtConfirmation"}));
  // The text is matched without regard to case, and GetValue then gives back the usual spelling,
  // mtError.
  e->SetValue("MTERROR");
  EXPECT_EQ(other->MessageDialogType(), vcl::mtError);
  EXPECT_EQ(e->GetValue(), "mtError");
  // An unknown text raises no error and leaves the earlier value, unlike ActiveControl, whose
  // editor throws.
  e->SetValue("Unsinn");
  EXPECT_EQ(other->MessageDialogType(), vcl::mtError);
  // mtCustom is not among the four choices, so the editor has no name for it and shows an empty
  // text.
  other->SetMessageDialogType(vcl::mtCustom);
  EXPECT_EQ(e->GetValue(), "");
}

// Both controls sit on the form, but a label has no window of its own and cannot take the focus.
// That is why the list offers the edit field alone.
TEST_F(OwnEditors, TheActiveControlMustBeAWindowedControlOfTheForm) {
  auto* edit = new vcl::TEdit(form);
  edit->SetName("Eingabe");
  edit->SetParent(form);
  auto* label = new vcl::TLabel(form);
  label->SetName("Titel");
  label->SetParent(form);
  vcl::TPropertyEditorPtr e = EditorOf(*form, "ActiveControl");
  EXPECT_EQ(e->Values(), (Names{"Eingabe"}));
  EXPECT_EQ(e->GetValue(), "");
  // The name is found without regard to case, and GetValue shows the component's own spelling
  // afterwards.
  e->SetValue("eingabe");
  EXPECT_EQ(form->ActiveControl(), edit);
  EXPECT_EQ(e->GetValue(), "Eingabe");
  // Each name fails for a different reason: Titel is a label, the empty text names nothing,
  // Gibtsnicht does not exist, and KundenDatei is a data file and no control. As the empty text is
  // refused too, this editor cannot clear the property.
  for (const char* bad : {"Titel", "", "Gibtsnicht", "KundenDatei"}) {
    try {
      e->SetValue(bad);
      ADD_FAILURE() << bad;
    } catch (const std::exception& error) {
      EXPECT_STREQ(error.what(), "Komponente existiert nicht, oder ist eine unsichtbare Komponente");
    }
    // A refused name must leave the earlier control in place.
    EXPECT_EQ(form->ActiveControl(), edit);
  }
}

TEST_F(PluggedEditors, TheSqlBuilderChangesTheDataFileOnlyOnOk) {
  customers->SQL()->SetText("SELECT * FROM KUNDEN\r\n");
  customers->SQLFields()->SetText("NR\r\n");
  customers->SQLConditions()->SetText("NR > 0\r\n");
  // The result is true although the builder answers false: it tells that a dialog editor was
  // opened, not that a value changed.
  EXPECT_TRUE(kv::EditPropertyDialog(*customers, "SQL"));
  EXPECT_EQ(seen.databaseName, "TESTDB");
  EXPECT_EQ(seen.sql.Text(), "SELECT * FROM KUNDEN\r\n");
  // SQL, fields, conditions and database name all keep their old values, although the builder
  // wrote new ones into the request.
  EXPECT_EQ(customers->SQL()->Text(), "SELECT * FROM KUNDEN\r\n");
  EXPECT_EQ(customers->SQLFields()->Text(), "NR\r\n");
  EXPECT_EQ(customers->SQLConditions()->Text(), "NR > 0\r\n");
  EXPECT_EQ(customers->DatabaseName(), "TESTDB");
  builderOk = true;
  // After OK the request is taken over as a whole, so editing SQL also moves the data file to the
  // database ARCHIV.
  EXPECT_TRUE(kv::EditPropertyDialog(*customers, "SQL"));
  EXPECT_EQ(customers->SQL()->Text(), "SELECT NAME FROM KUNDEN\r\n");
  EXPECT_EQ(customers->SQLFields()->Text(), "NAME\r\n");
  EXPECT_EQ(customers->SQLConditions()->Text(), "NAME <> ''\r\n");
  EXPECT_EQ(customers->DatabaseName(), "ARCHIV");
}

TEST_F(OwnEditors, EditOpensOnlyDialogEditors) {
  auto* memo = new vcl::TMemo(form);
  memo->SetName("Notiz");
  int opened = 0;
  // The hook takes the place of the dialog for string lists. It counts its calls and returns true,
  // which makes the new lines the property's value.
  vcl::SetStringListDialogHook([&](vcl::TStrings& lines) {
    ++opened;
    lines.SetText("neu\r\n");
    return true;
  });
  EXPECT_TRUE(kv::EditPropertyDialog(*memo, "Lines"));
  // Left exists but its editor has no dialog, and Gibtsnicht is no property at all. Both give
  // false, and the count of 1 below shows that no dialog came up.
  EXPECT_FALSE(kv::EditPropertyDialog(*memo, "Left"));
  EXPECT_FALSE(kv::EditPropertyDialog(*memo, "Gibtsnicht"));
  // The hook refers to a local counter and therefore has to be removed before the test ends.
  vcl::SetStringListDialogHook(nullptr);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(memo->Lines()->Text(), "neu\r\n");
}

TEST_F(OwnEditors, SiblingPropertiesAreFoundWithExactCase) {
  kv::TEditProperty& sibling = kv::EditProperty();
  EXPECT_EQ(sibling.GetProperty(*customers, "TableName"), "KUNDEN");
  // A name in the wrong case counts as unknown, and an unknown name gives an empty text, so a
  // caller cannot tell it from a property that is empty.
  EXPECT_EQ(sibling.GetProperty(*customers, "tablename"), "");
  EXPECT_EQ(sibling.GetProperty(*customers, "Gibtsnicht"), "");
  sibling.SetProperty(*customers, "IndexName", "NAME");
  EXPECT_EQ(customers->IndexName(), "NAME");
}

TEST_F(OwnEditors, StringListsGoInAndOutOfStringListPropertiesOnly) {
  auto* memo = new vcl::TMemo(form);
  memo->SetName("Notiz");
  vcl::TStringList lines;
  lines.SetText("eins\r\nzwei\r\n");
  kv::WriteStringListProperty(*memo, "Lines", lines);
  EXPECT_EQ(memo->Lines()->Text(), "eins\r\nzwei\r\n");
  vcl::TStringList back;
  // Here the small spelling does find Lines, unlike the exact comparison in TEditProperty.
  kv::ReadStringListProperty(*memo, "lines", back);
  EXPECT_EQ(back.Text(), "eins\r\nzwei\r\n");
  // Three ways of not being a string list: Name holds text, Font is an object of another kind, and
  // Gibtsnicht is missing. Each throws, so no lines are lost silently.
  for (const char* notAList : {"Name", "Font", "Gibtsnicht"})
    EXPECT_THROW(kv::WriteStringListProperty(*memo, notAList, lines), kv::RuntimeError) << notAList;
}

// An edit field's EditMask and the dialog component's FileTypes open their dialogs: what the
// dialog gives becomes the value, a cancel changes nothing, and a filter without pattern is
// an answer the filter editor does not take.
TEST_F(OwnEditors, TheMaskAndFilterEditorsSetTheirPropertiesThroughTheirDialogs) {
  auto* edit = new kv::TDialogFeld(form);
  edit->SetName("PLZ");
  auto* dialog = new kv::TDialog(form);
  dialog->SetName("Dialog1");
  EXPECT_NE(dynamic_cast<kv::TMaskProperty*>(EditorOf(*edit, "EditMask").get()), nullptr);
  EXPECT_NE(dynamic_cast<kv::TFilterProperty*>(EditorOf(*dialog, "FileTypes").get()), nullptr);
  vcl::ModalDialogRequest asked;
  vcl::ModalDialogAnswer answer;
  // The hook keeps the request for the checks and returns whatever answer holds at that moment, so
  // the loop can change it from row to row. A cancel is also an answer, one without a text.
  vcl::SetModalDialogHook([&](const vcl::ModalDialogRequest& request) -> std::optional<vcl::ModalDialogAnswer> {
    asked = request;
    return answer;
  });
  struct Row {
    vcl::TComponent* component;
    const char* property;
    vcl::ModalDialogAnswer answer;  // none: cancelled
    const char* title;
    const char* shown;              // what the dialog showed
    const char* value;              // the property afterwards
  };
  // The rows depend on their order, since each dialog shows what the row before left behind. The
  // first sets the mask, the second cancels and keeps it, and the third answers with an empty
  // text, which clears the mask and is thus not the same as a cancel.
  const Row rows[] = {
      {edit, "EditMask", "00000;1;_", "Eingabemasken-Editor", "", "00000;1;_"},
      {edit, "EditMask", std::nullopt, "Eingabemasken-Editor", "00000;1;_", "00000;1;_"},
      {edit, "EditMask", "", "Eingabemasken-Editor", "00000;1;_", ""},
      {dialog, "FileTypes", "Texte|*.txt|Alle|*.*", "Filter-Editor", "", "Texte|*.txt|Alle|*.*"},
      {dialog, "FileTypes", std::nullopt, "Filter-Editor", "Texte|*.txt|Alle|*.*", "Texte|*.txt|Alle|*.*"},
  };
  for (const Row& r : rows) {
    answer = r.answer;
    EXPECT_TRUE(kv::EditPropertyDialog(*r.component, r.property)) << r.property;
    EXPECT_EQ(asked.kind, "Eingabe");
    EXPECT_EQ(asked.title, r.title);
    EXPECT_EQ(asked.defaultAnswer, r.shown) << r.property;
    EXPECT_EQ(vcl::GetPropText(*r.component, r.property), r.value) << r.property;
  }
  EXPECT_EQ(edit->EditMask(), "");
  // The last row was for FileTypes, so the request still held here carries the filter editor's
  // check. The assertion stops the test before an empty function could be called.
  ASSERT_TRUE(asked.refusal);
  EXPECT_EQ(asked.refusal("Texte|*.txt|Bilder|*.bmp;*.ico"), "");
  EXPECT_EQ(asked.refusal(""), "");
  // The check returns an empty text for an answer it takes and otherwise the message to show. With
  // an odd number of parts the last name, Alle, has no pattern.
  EXPECT_EQ(asked.refusal("Texte|*.txt|Alle"), "Der Filter \"Alle\" hat kein Dateimuster (Name|Muster)");
  // A pattern made of blanks counts as missing.
  EXPECT_EQ(asked.refusal("Texte| "), "Der Filter \"Texte\" hat kein Dateimuster (Name|Muster)");
  vcl::SetModalDialogHook(nullptr);
}

// The filter editor's lines and the property's text, both ways.
TEST(FilterEditor, LinesAndFileTypesConvertBothWays) {
  using Filters = std::vector<kv::FileFilter>;
  EXPECT_EQ(kv::FileFiltersOf(""), Filters{});
  EXPECT_EQ(kv::FileFiltersOf("Texte|*.txt|Alle|*.*"), (Filters{{"Texte", "*.txt"}, {"Alle", "*.*"}}));
  // A name without a pattern is kept with an empty one, so the editor can name it in its message.
  EXPECT_EQ(kv::FileFiltersOf("Texte|*.txt|Alle"), (Filters{{"Texte", "*.txt"}, {"Alle", ""}}));
  // A pair with both parts empty is left out, so no stray bars end up in the text.
  EXPECT_EQ(kv::FileTypesOf({{"Texte", "*.txt"}, {"", ""}, {"Bilder", "*.bmp;*.ico"}}), "Texte|*.txt|Bilder|*.bmp;*.ico");

  kv::TFilterEditorForm editor(nullptr, "Texte|*.txt|Alle|*.*");
  EXPECT_EQ(editor.Lines().Lines()->Text(), "Texte|*.txt\r\nAlle|*.*\r\n");
  // Blanks around the name and the pattern are cut off and the empty line is skipped: three lines
  // give two filters.
  editor.Lines().Lines()->SetText(" Bilder | *.bmp \r\n\r\nAlle|*.*\r\n");
  EXPECT_EQ(editor.FileTypes(), "Bilder|*.bmp|Alle|*.*");
  editor.Lines().Lines()->SetText("Bilder\r\n");
  // The line without a bar is accepted as text in the editor. The error comes when the result is
  // asked for.
  EXPECT_THROW((void)editor.FileTypes(), kv::RuntimeError);
}

// The mask editor shows the parts of the mask and its test line takes input through it.
TEST(MaskEditor, ThePartsOfTheMaskAndTheTestLine) {
  // Semicolons divide the mask into three parts: the mask proper, 0 for literals that are not
  // saved, and the character shown for blanks, here a space.
  kv::TMaskEditorForm editor(nullptr, "!99/99/00;0; ");
  EXPECT_EQ(editor.MaskEdit().Text(), "!99/99/00");
  EXPECT_FALSE(editor.SaveLiterals().Checked());
  EXPECT_EQ(editor.BlankEdit().Text(), " ");
  EXPECT_EQ(editor.TestEdit().EditMask(), "!99/99/00;0; ");
  editor.SaveLiterals().SetChecked(true);
  // TextEdited acts as input by the user. Together with the box ticked above it turns the ending
  // from 0 and a space into 1 and an asterisk, and the test line must follow at once.
  editor.BlankEdit().TextEdited("*");
  EXPECT_EQ(editor.EditMask(), "!99/99/00;1;*");
  EXPECT_EQ(editor.TestEdit().EditMask(), "!99/99/00;1;*");
  editor.MaskEdit().TextEdited("");
  // Without a mask proper the result is empty, not the two remaining parts on their own.
  EXPECT_EQ(editor.EditMask(), "");
}

}  // namespace
