// The value lists of the own editors: the engine's aliases and tables, the definitions
// form's data sets, their fields and indexes, files of an alias directory, fixed choices.
#include "design/Listers.h"

#include <algorithm>
#include <filesystem>

#include "data/DataFile.h"
#include "data/ServerProc.h"
#include "design/DataSources.h"
#include "design/EditProperty.h"
#include "base/AnsiCase.h"
#include "vcl/Screen.h"
#include "vcl/StdCtrls.h"
#include "vcl/TabNotBk.h"

namespace kv::design {

namespace {

bool IsClass(const vcl::TComponent& c, const char* className) { return vcl::ComponentClass(className).Fits(c.ClassType()); }

std::string Sibling(vcl::TComponent& c, const char* name) { return EditProperty().GetProperty(c, name); }

// Null also when the named component is of another class; the callers turn that into an empty
// list.
TDataFile* DataFileNamed(const std::string& name) { return dynamic_cast<TDataFile*>(DefinitionComponent(name)); }

Names IndexNamesOfNamed(const std::string& name) {
  TDataFile* dataFile = DataFileNamed(name);
  return dataFile ? IndexNamesOf(*dataFile) : Names();
}

// The directory an alias's "PATH" names, or the current directory for none.
std::filesystem::path AliasDirectory(const std::string& alias) {
  if (alias.empty()) return std::filesystem::current_path();
  return EngineSession().Alias(alias).Param("PATH");
}

struct FileMask {
  bool hidden = false;       // names beginning with "." count as hidden
  bool directories = false;  // directory entries too
};

// Lists one directory level, without descending. The extension must be passed in lower case with
// its dot, because only the file's side is lowered before comparing: ".dat" finds "KUNDEN.DAT". An
// empty extension lets every name through.
Names FilesIn(const std::filesystem::path& dir, const std::string& extension, FileMask mask) {
  Names names;
  std::error_code ec;
  // A directory that cannot be opened is reported in ec and yields no entries, so the list is
  // empty instead of an exception being raised.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (!mask.hidden && name.starts_with('.')) continue;
    if (!mask.directories && entry.is_directory(ec)) continue;
    if (!extension.empty() && base::AnsiLowerCase(entry.path().extension().string()) != extension) continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The static inside the function is built at the first call, so a setter may run before this
// file's other statics exist. Until a list is set the function is empty and must not be called.
std::function<Names()>& ReportPrinters() {
  static std::function<Names()> list;
  return list;
}
std::function<Names()>& LibraryPrinters() {
  static std::function<Names()> list;
  return list;
}

}  // namespace

Names DatabaseNames(vcl::TComponent&) {
  // FIXME: open database components join the aliases once the database component exists.
  Names names = EngineSession().Config().AliasNames();
  // Compared as text without regard to case, so that "kunden" and "Kunden" stand together.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return base::AnsiCompareText(a, b) < 0;
  });
  return names;
}

// A data file answers for itself, a browser through the data file it names. A name that leads to
// no data file gives an empty list, not an error.
Names IndexNames(vcl::TComponent& c) {
  if (auto* dataFile = dynamic_cast<TDataFile*>(&c)) return IndexNamesOf(*dataFile);
  if (IsClass(c, "TDBBrowser")) return IndexNamesOfNamed(Sibling(c, "DataFileName"));
  return {};
}

Names SearchFieldNames(vcl::TComponent& c) { return IndexNamesOfNamed(Sibling(c, "DataFileName")); }

Names IndexFieldNames(vcl::TComponent& c) {
  auto* dataFile = dynamic_cast<TDataFile*>(&c);
  if (!dataFile) return {};
  // The fields of the primary index in the table's field order; the data file's own
  // IndexName and IndexFieldNames are not touched, so its current index stays as it was.
  const db::TableDef def = TableDefOf(*dataFile);
  const db::IndexDef* primary = def.PrimaryIndex();
  Names names;
  // A table without a primary index offers no fields.
  if (!primary) return names;
  // With the table fields Name, Nr, Ort and a primary index on Ort, Name the result is Name, Ort.
  // Key and field names match without regard to case.
  for (const db::FieldDef& f : def.fields)
    if (std::any_of(primary->fields.begin(), primary->fields.end(),
                    [&](const std::string& k) { return base::AnsiSameText(k, f.name); }))
      names.push_back(f.name);
  return names;
}

// The value of MasterSource is taken as the name of a data file among the definitions, and the
// fields offered are those of that master, not of the edited component.
Names MasterFieldNames(vcl::TComponent& c) {
  const std::string master = Sibling(c, "MasterSource");
  if (master.empty()) return {};
  TDataFile* dataFile = DataFileNamed(master);
  return dataFile ? FieldNamesOf(*dataFile) : Names();
}

Names FieldDefNames(vcl::TComponent& c) {
  auto* dataFile = dynamic_cast<TDataFile*>(&c);
  return dataFile ? FieldNamesOf(*dataFile) : Names();
}

Names TableNames(vcl::TComponent& c) {
  // This class gets its tables from the files in the alias directory, without opening a database.
  // For the others the engine opens the database, and an error it raises passes through to the
  // caller.
  if (IsClass(c, "TKV3DataFile")) return V3TableFileNames(c);
  const std::string database = Sibling(c, "DatabaseName");
  return EngineSession().OpenDatabase(database).TableNames();
}

Names V3TableFileNames(vcl::TComponent& c) {
  // Hidden names and directories count too, so a directory called "alt.dat" is offered like a
  // file.
  return FilesIn(AliasDirectory(Sibling(c, "DatabaseName")), ".dat", {true, true});
}

Names ExportAsciiFileNames(vcl::TComponent& c) {
  // Any extension is offered, but neither directories nor names beginning with a dot;
  // ImportAsciiFileNames differs only in letting the dot names in.
  return FilesIn(AliasDirectory(Sibling(c, "AsciiDatabase")), "", {false, false});
}

Names ImportAsciiFileNames(vcl::TComponent& c) {
  return FilesIn(AliasDirectory(Sibling(c, "AsciiDatabase")), "", {true, false});
}

Names DataFieldNames(vcl::TComponent& c) { return DataSetFieldNames(Sibling(c, "DataFileName")); }

Names FieldNames(vcl::TComponent& c) {
  if (auto* dataFile = dynamic_cast<TDataFile*>(&c)) return FieldNamesOf(*dataFile);
  if (auto* buffer = dynamic_cast<TSatz*>(&c)) return BufferFieldNames(*buffer);  // a buffer: its own fields
  return {};
}

Names DataFileNames(vcl::TComponent&) {
  Names names;
  TKVDialogForm* defs = DefinitionsForm();
  // The test of defs in the loop condition makes a missing definitions form give an empty list.
  // The names keep the order of the components on the form.
  for (int i = 0; defs && i < defs->ComponentCount(); ++i) {
    vcl::TComponent* comp = defs->Components(i);
    // Queries are recognised by their class name, data files by their C++ type.
    if (dynamic_cast<TDataFile*>(comp) || IsClass(*comp, "TKVQuery")) names.push_back(comp->Name());
  }
  return names;
}

Names LookupDataFieldNames(vcl::TComponent& c) { return DataSetFieldNames(Sibling(c, "LookupFile")); }

Names LookupComboFieldNames(vcl::TComponent& c) {
  const std::string bufferName = Sibling(c, "DataSetName");
  if (bufferName.empty()) return {};
  // A name that belongs to something other than a buffer gives null here and so an empty list.
  auto* buffer = dynamic_cast<TSatz*>(DefinitionComponent(bufferName));
  return buffer ? BufferFieldNames(*buffer) : Names();
}

Names DialogDataFieldNames(vcl::TComponent& c) { return DataSetFieldNames(Sibling(c, "DataSet")); }

Names DataSetNames(vcl::TComponent&) {
  Names names;
  TKVDialogForm* defs = DefinitionsForm();
  for (int i = 0; defs && i < defs->ComponentCount(); ++i)
    if (dynamic_cast<TSatz*>(defs->Components(i))) names.push_back(defs->Components(i)->Name());
  return names;
}

Names DataSetAndFileNames(vcl::TComponent&) {
  Names names;
  TKVDialogForm* defs = DefinitionsForm();
  // Buffers and data files come mixed, in the form's component order; the extra test for
  // "TKVQuery" in DataFileNames is not made here.
  for (int i = 0; defs && i < defs->ComponentCount(); ++i) {
    vcl::TComponent* comp = defs->Components(i);
    if (dynamic_cast<TSatz*>(comp) || dynamic_cast<TDataFile*>(comp)) names.push_back(comp->Name());
  }
  return names;
}

Names BereichNames(vcl::TComponent&) { return {"global", "lokal"}; }

Names DeviceNames(vcl::TComponent& c) {
  // A report printer gets its own list, every other component the library's. The list is tested
  // before the call because calling an empty std::function throws.
  const std::function<Names()>& list = IsClass(c, "TKVPrinter") ? ReportPrinters() : LibraryPrinters();
  return list ? list() : Names();
}

// The function is kept, not its result: DeviceNames calls it anew each time, so the names can
// change during the run. An empty function gives an empty list again.
void SetReportPrinters(std::function<Names()> list) { ReportPrinters() = std::move(list); }
void SetLibraryPrinters(std::function<Names()> list) { LibraryPrinters() = std::move(list); }

// Gathers the buffer fields of every dialog form the screen knows, not just of the form that owns
// the edited component.
Names DialogFieldNames(vcl::TComponent&) {
  Names names;
  vcl::TScreen& screen = vcl::Screen();
  for (int i = 0; i < screen.FormCount(); ++i) {
    auto* form = dynamic_cast<TKVDialogForm*>(screen.Forms(i));
    // For a form of another kind the cast gives null, and the loop ends before the form is
    // touched.
    for (int k = 0; form && k < form->ComponentCount(); ++k)
      if (auto* buffer = dynamic_cast<TSatz*>(form->Components(k)))
        for (std::string& name : BufferFieldNames(*buffer)) names.push_back(std::move(name));
  }
  // Sorting has to come first, since std::unique drops only neighbours. Both comparisons ignore
  // case, so "Name" and "NAME" end up side by side and one of them stays; which spelling that is,
  // is not fixed.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return base::AnsiCompareText(a, b) < 0;
  });
  names.erase(std::unique(names.begin(), names.end(),
                          [](const std::string& a, const std::string& b) { return base::AnsiSameText(a, b); }),
              names.end());
  return names;
}

Names MemoNames(vcl::TComponent& c) {
  Names names;
  // The memos are looked for among the components of the same owner; a component without an owner
  // gets an empty list.
  vcl::TComponent* form = c.Owner();
  for (int i = 0; form && i < form->ComponentCount(); ++i)
    if (dynamic_cast<vcl::TMemo*>(form->Components(i))) names.push_back(form->Components(i)->Name());
  return names;
}

Names ActivePageNames(vcl::TComponent& c) {
  auto* notebook = dynamic_cast<vcl::TTabbedNotebook*>(&c);
  Names names;
  // The page titles in page order; for a component that is no notebook the loop does not start.
  for (int i = 0; notebook && i < notebook->Pages()->Count(); ++i) names.push_back(notebook->Pages()->Get(i));
  return names;
}

Names DialogKindNames(vcl::TComponent&) {
  return {"OpenDialog", "SaveDialog", "MessageDialog", "SearchDialog", "FilterDialog"};
}

Names FileModeNames(vcl::TComponent&) { return {"fmOpenRead", "fmOpenWrite", "fmOpenReadWrite", "fmCreate"}; }

Names ProcParamNames(vcl::TComponent& c) {
  Names names;
  // The cast is to a reference, so the component must be a TKVServerProc: another class raises
  // std::bad_cast, where most lists here would just be empty.
  for (const db::ProcParam& p : dynamic_cast<TKVServerProc&>(c).Procedure().Params()) names.push_back(p.name);
  return names;
}

Names ProcNames(vcl::TComponent& c) {
  // The same precondition as in ProcParamNames; the database named by the component is opened to
  // ask for its procedures.
  return EngineSession().OpenDatabase(dynamic_cast<TKVServerProc&>(c).DatabaseName()).ProcedureNames();
}

Names JobNames(vcl::TComponent&) {
  db::Session& session = EngineSession();
  // The job table is opened by directory and file name, not through an alias.
  db::TableCursor jobs(session, session.NetFileDir(), "kvjobs.db");
  jobs.Open();
  Names names;
  // The field number is looked up once after opening and used for every record. The names come in
  // the cursor's order, and a server entered twice appears twice.
  const int serverName = jobs.FieldNo("ServerName");
  for (jobs.First(); !jobs.Eof(); jobs.Next()) names.push_back(jobs.Field(serverName).AsText());
  return names;
}

// The host client's system list, through its function table (empty without the client).
std::function<Names()>& AS400Systems() {
  static std::function<Names()> list;
  return list;
}

void SetAS400Systems(std::function<Names()> list) { AS400Systems() = std::move(list); }

Names AS400SystemNames(vcl::TComponent&) { return AS400Systems() ? AS400Systems()() : Names{}; }

Names AS400ComponentNames(vcl::TComponent& c) {
  Names names;
  vcl::TComponent* owner = c.Owner();
  // The class name is compared literally, so a component of a derived class with its own name is
  // not listed, nor is anything outside the owner of the edited component.
  for (int i = 0; owner && i < owner->ComponentCount(); ++i)
    if (owner->Components(i)->ClassName() == "TKVAS400") names.push_back(owner->Components(i)->Name());
  return names;
}

}  // namespace kv::design
