/*
 * Shows a dialog in which the user puts together an SQL query, tries it out and stores it in a
 * file. Choosing an alias fills the tables, clicking a table its fields; fields dropped on the
 * insert list become entries, and conditions collect as lines in a memo. "Erstellen" turns both
 * into statement text with the help of SqlQueryModel, while testing and executing read only that
 * text. The used tables are derived from the entries. SqlBuilderDialog wraps the form: it copies a
 * request in and copies the results back only after OK.
 */
#include "design/MakeSqlForm.h"

#include <algorithm>

#include "core/RuntimeError.h"
#include "data/DataFile.h"
#include "data/DataRowSource.h"
#include "data/Query.h"
#include "db/Database.h"
#include "db/Session.h"
#include "design/EditProperty.h"
#include "design/Listers.h"
#include "design/SqlQueryModel.h"
#include "design/UnwatchedDialog.h"
#include "vcl/Dialogs.h"

namespace kv {

using namespace vcl;

const TMetaClass& TMakeSQLForm::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TMakeSQLForm, TForm>("TMakeSQLForm");
  return meta;
}

namespace {

constexpr const char* kSqlFileFilter = "SQL-Abfragedatei|*.sql|alle Dateien|*.*";

// Adapts a function without parameters to the event type; the sender is dropped, as no handler
// here needs it.
TNotifyEvent SqlFormHandler(std::function<void()> fn) {
  return TNotifyEvent([fn = std::move(fn)](TObject*) { fn(); });
}

// Owner and parent differ on purpose: the owner, here the form, frees the control, while the
// parent is the form or notebook page it appears on and its position counts from. A null name
// leaves the control unnamed, as for the labels.
template <class Control>
Control* AddSqlControl(TComponent& owner, TWinControl& parent, const char* name, int left, int top, int width, int height) {
  auto* control = new Control(&owner);
  if (name != nullptr) control->SetName(name);
  control->SetParent(&parent);
  control->SetBounds(left, top, width, height);
  return control;
}

void AddSqlLabel(TComponent& owner, TWinControl& parent, const char* caption, int left, int top) {
  auto* label = AddSqlControl<TLabel>(owner, parent, nullptr, left, top, 120, 16);
  label->SetCaption(caption);
}

// A null caption leaves the text to SetKind, which the constructor calls afterwards for those
// buttons.
TBitBtn* AddSqlButton(TComponent& owner, TWinControl& parent, const char* name, const char* caption, int top) {
  auto* button = AddSqlControl<TBitBtn>(owner, parent, name, 472, top, 89, 25);
  if (caption != nullptr) button->SetCaption(caption);
  return button;
}

// A table's name as the list shows it: without an extension.
std::string WithoutExtension(const std::string& table) {
  // "kunden.db" gives "kunden" and "a.b.db" gives "a.b"; a name without a dot or with its only dot
  // in front, such as ".db", stays whole.
  const std::size_t dot = table.rfind('.');
  return dot == std::string::npos || dot == 0 ? table : table.substr(0, dot);
}

// Empty when nothing is selected, which FillFieldsOf takes as "no table".
std::string SelectedText(const TListBox& list) {
  const int at = list.ItemIndex();
  return at >= 0 && at < list.Items()->Count() ? list.Items()->Get(at) : std::string();
}

}  // namespace

TMakeSQLForm::TMakeSQLForm(TComponent* owner) : TForm(owner) {
  SetName("MakeSQLForm");
  SetCaption("SQL Abfrage erstellen");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(569);
  SetClientHeight(440);

  AddSqlLabel(*this, *this, "Alias:", 8, 12);
  m_alias = AddSqlControl<TComboBox>(*this, *this, "DataBaseName", 56, 8, 200, 24);
  m_alias->SetStyle(csDropDownList);

  m_notebook = AddSqlControl<TTabbedNotebook>(*this, *this, "Notebook", 8, 40, 456, 250);
  // The notebook starts with one page, which only gets its title; the others are inserted behind
  // it. The conditions page must keep index 1, because the OnChange handler tests for it.
  m_notebook->Pages()->Put(0, "Felder");
  m_notebook->InsertPage(1, "Bedingungen");
  m_notebook->InsertPage(2, "Resultierende Tabelle");
  TWinControl& fieldsPage = *m_notebook->Page(0);
  TWinControl& conditionsPage = *m_notebook->Page(1);
  TWinControl& resultPage = *m_notebook->Page(2);

  AddSqlLabel(*this, fieldsPage, "Tabellen", 4, 4);
  m_tables = AddSqlControl<TListBox>(*this, fieldsPage, "TableListBox", 4, 22, 110, 190);
  m_tables->SetSorted(true);
  // Automatic dragging makes this list a drag source for the insert list; a table dragged there
  // stands for all its fields.
  m_tables->SetDragMode(dmAutomatic);
  AddSqlLabel(*this, fieldsPage, "Felder der Tabelle", 118, 4);
  m_fields = AddSqlControl<TListBox>(*this, fieldsPage, "FieldListBox", 118, 22, 110, 190);
  m_fields->SetMultiSelect(true);
  m_fields->SetDragMode(dmAutomatic);
  m_functions = AddSqlControl<TListBox>(*this, fieldsPage, "FunctionListBox", 232, 22, 60, 190);
  for (const char* function : {"Feld", "Sum", "Count", "AVG", "Min", "Max"}) m_functions->Items()->Add(function);
  // Preselected, so that a drop made before any choice passes "Feld" to SelectEntry and not an
  // empty text.
  m_functions->SetItemIndex(0);
  AddSqlLabel(*this, fieldsPage, "einzufügende Felder", 296, 4);
  // Not sorted, unlike the table list: the user sets the order by dragging, and the entries go to
  // BuildStatement in that order.
  m_toInsert = AddSqlControl<TListBox>(*this, fieldsPage, "FieldToInsertListBox", 296, 22, 150, 190);
  m_toInsert->SetMultiSelect(true);
  m_toInsert->SetDragMode(dmAutomatic);
  m_toInsert->SetHint("linke Maustaste für Position ändern / rechte Maustaste für Löschen");
  m_toInsert->SetShowHint(true);
  m_popup = new TPopupMenu(this);
  m_popup->SetName("PopupMenu1");
  auto* deleteItem = new TMenuItem(this);
  deleteItem->SetName("Loeschen1");
  deleteItem->SetCaption("Löschen");
  m_popup->Items()->Add(deleteItem);
  m_toInsert->SetPopupMenu(m_popup);
  deleteItem->OnClick() = SqlFormHandler([this] { DeleteEntriesClick(); });

  AddSqlLabel(*this, conditionsPage, "benutze Tabellen", 4, 4);
  m_usedTables = AddSqlControl<TListBox>(*this, conditionsPage, "UsedTableListBox", 4, 22, 110, 110);
  m_usedTables->SetSorted(true);
  AddSqlLabel(*this, conditionsPage, "verfügbare Felder", 118, 4);
  m_usedFields = AddSqlControl<TListBox>(*this, conditionsPage, "UsedFieldListBox", 118, 22, 110, 110);
  m_operators = AddSqlControl<TListBox>(*this, conditionsPage, "OperatorListBox", 232, 22, 50, 110);
  for (const char* op : {"=", "<>", ">", "<", ">=", "<=", "or", "and", "(", ")"}) m_operators->Items()->Add(op);
  m_restrictEdit = AddSqlControl<TEdit>(*this, conditionsPage, "RestrictEdit", 4, 140, 400, 24);
  m_restrictOk = AddSqlControl<TButton>(*this, conditionsPage, "SpeedButton1", 408, 140, 38, 24);
  m_restrictOk->SetCaption("OK");
  m_restrictMemo = AddSqlControl<TMemo>(*this, conditionsPage, "RestrictMemo", 4, 168, 442, 50);
  m_restrictMemo->SetWordWrap(false);

  m_query = new TKVQuery(this);
  m_query->SetName("Query");
  m_grid = AddSqlControl<TCustomDBGrid>(*this, resultPage, "DBGrid1", 4, 4, 442, 214);
  // The row source stands between query and grid: it reads the query and tells the grid through
  // the two callbacks when rows or columns have changed.
  m_rows = std::make_unique<DataRowSource>(*m_query);
  m_rows->SetOnChanged([this] { m_grid->DataChanged(); });
  m_rows->SetOnLayoutChanged([this] { m_grid->LayoutChanged(); });
  m_grid->SetRowSource(m_rows.get());

  m_sql = AddSqlControl<TMemo>(*this, *this, "SQL", 8, 296, 456, 136);
  m_sql->SetWordWrap(false);
  m_sql->SetScrollBars(ssBoth);

  TBitBtn* create = AddSqlButton(*this, *this, "BitBtn1", "Erstellen", 40);
  TBitBtn* execute = AddSqlButton(*this, *this, "Button1", "Ausführen", 72);
  TBitBtn* clear = AddSqlButton(*this, *this, "BitBtn5", "Löschen", 104);
  TBitBtn* test = AddSqlButton(*this, *this, "BitBtn2", "Te&sten", 136);
  TBitBtn* ok = AddSqlButton(*this, *this, "BitBtn3", nullptr, 184);
  ok->SetKind(bkOK);
  TBitBtn* abort = AddSqlButton(*this, *this, "BitBtn4", nullptr, 216);
  abort->SetKind(bkCancel);
  TBitBtn* help = AddSqlButton(*this, *this, "BitBtn8", nullptr, 248);
  help->SetKind(bkHelp);
  help->SetCaption("Hilfe");
  TBitBtn* save = AddSqlButton(*this, *this, "BitBtn6", "&Speichern", 296);
  TBitBtn* load = AddSqlButton(*this, *this, "BitBtn7", "&Laden", 328);
  // The OK kind makes its button the default one, so this has to follow SetKind. Enter then runs
  // the test instead of closing the dialog.
  ok->SetDefault(false);
  test->SetDefault(true);

  // The handlers are connected after all controls have been created, so none can run while a
  // member it uses is still null.
  m_alias->OnChange() = SqlFormHandler([this] { DataBaseNameClick(); });
  m_tables->OnClick() = SqlFormHandler([this] { TableListBoxClick(); });
  m_usedTables->OnClick() = SqlFormHandler([this] { UsedTableListBoxClick(); });
  m_functions->OnDblClick() = SqlFormHandler([this] { FunctionListBoxDblClick(); });
  m_operators->OnDblClick() = SqlFormHandler([this] { OperatorListBoxDblClick(); });
  m_usedFields->OnDblClick() = SqlFormHandler([this] { UsedFieldListBoxDblClick(); });
  m_restrictOk->OnClick() = SqlFormHandler([this] { SpeedButton1Click(); });
  m_toInsert->OnDragOver() = TDragOverEvent([this](TObject*, TObject* source, int, int, TDragState, bool& accept) {
    accept = FieldToInsertDragOver(source);
  });
  m_toInsert->OnDragDrop() = TDragDropEvent([this](TObject*, TObject* source, int x, int y) {
    FieldToInsertDragDrop(source, x, y);
  });
  // The used tables depend on the entries of the first page, so they are derived anew each time
  // the conditions page is opened.
  m_notebook->OnChange() = TPageChangeEvent([this](TObject*, int page, bool&) {
    if (page == 1) RecomputeUsedTables();
  });
  create->OnClick() = SqlFormHandler([this] { CreateClick(); });
  execute->OnClick() = SqlFormHandler([this] { ExecuteClick(); });
  clear->OnClick() = SqlFormHandler([this] { ClearClick(); });
  test->OnClick() = SqlFormHandler([this] { TestClick(); });
  save->OnClick() = SqlFormHandler([this] { SaveClick(); });
  load->OnClick() = SqlFormHandler([this] { LoadClick(); });

  // 1: the database names the engine offers.
  for (const std::string& name : design::DatabaseNames(*this)) m_alias->Items()->Add(name);
}

TMakeSQLForm::~TMakeSQLForm() {
  // The grid lets go of the rows first, then the rows go while the query they read still lives.
  // Grid and query are freed only later by the base class; without these steps the member m_rows
  // would be gone while the grid still pointed to it.
  m_grid->SetRowSource(nullptr);
  m_rows.reset();
}

// An empty or unknown alias gives index -1, and DataBaseNameClick then just empties the lists. It
// is called directly, so the lists do not depend on whether setting the index fires OnChange.
void TMakeSQLForm::SelectAlias(const std::string& alias) {
  m_alias->SetItemIndex(alias.empty() ? -1 : m_alias->Items()->IndexOf(alias));
  DataBaseNameClick();
}

void TMakeSQLForm::DataBaseNameClick() {
  // 2: the alias's tables; the query follows the alias.
  m_query->SetActive(false);
  // The query is closed by now; it could still have been open from a test on the former alias.
  m_query->SetDatabaseName(m_alias->Text());
  // Emptied before the engine is asked, so that an alias that fails to open does not leave the
  // former one's tables standing.
  m_tables->Items()->Clear();
  m_fields->Items()->Clear();
  if (m_alias->ItemIndex() < 0) return;
  // The list keeps only the shortened name, so the later field lookup and the entries use it as
  // well.
  for (const std::string& table : EngineSession().OpenDatabase(m_alias->Text()).TableNames())
    m_tables->Items()->Add(WithoutExtension(table));
}

// Serves both table lists, and always asks the alias chosen at the moment. The target is emptied
// first: if the table cannot be described, it stays empty instead of showing another table's
// fields.
void TMakeSQLForm::FillFieldsOf(const std::string& table, TListBox& into) {
  into.Items()->Clear();
  if (table.empty()) return;
  // Engine errors (an invalid alias or table) come with the engine's own message.
  for (const db::FieldDef& field : EngineSession().OpenDatabase(m_alias->Text()).DescribeTable(table).fields)
    into.Items()->Add(field.name);
}

void TMakeSQLForm::TableListBoxClick() { FillFieldsOf(SelectedText(*m_tables), *m_fields); }

void TMakeSQLForm::UsedTableListBoxClick() { FillFieldsOf(SelectedText(*m_usedTables), *m_usedFields); }

void TMakeSQLForm::AppendToRestriction(const std::string& text) {
  m_restrictEdit->SetText(m_restrictEdit->Text() + " " + text);
}

void TMakeSQLForm::FunctionListBoxDblClick() {
  if (m_functions->ItemIndex() >= 0) AppendToRestriction(SelectedText(*m_functions));
}

void TMakeSQLForm::OperatorListBoxDblClick() {
  if (m_operators->ItemIndex() >= 0) AppendToRestriction(SelectedText(*m_operators));
}

// The field goes in with its table, as in "Kunden.Nr", because several used tables may have a
// field of the same name.
void TMakeSQLForm::UsedFieldListBoxDblClick() {
  if (m_usedFields->ItemIndex() >= 0)
    AppendToRestriction(SelectedText(*m_usedTables) + "." + SelectedText(*m_usedFields));
}

// Each condition becomes a line of its own in brackets, so that an "or" inside it stays together
// when it is combined with other lines.
void TMakeSQLForm::SpeedButton1Click() {
  m_restrictMemo->Lines()->Add("(" + m_restrictEdit->Text() + ")");
  m_restrictEdit->SetText("");
}

// Has to accept the same three sources that FieldToInsertDragDrop handles.
bool TMakeSQLForm::FieldToInsertDragOver(TObject* source) const {
  return source == m_toInsert || source == m_tables || source == m_fields;
}

void TMakeSQLForm::FieldToInsertDragDrop(TObject* source, int x, int y) {
  if (source == m_toInsert) {
    const int from = m_toInsert->ItemIndex();
    const int to = m_toInsert->ItemAtPos(x, y, true);
    // No place where no entry lies.
    if (from < 0 || to < 0 || from == to) return;
    // Moving entry 0 to place 2 turns A, B, C into B, C, A; the item index follows the moved
    // entry.
    m_toInsert->Items()->Move(from, to);
    m_toInsert->SetItemIndex(to);
    return;
  }
  const std::string function = SelectedText(*m_functions);
  const std::string table = SelectedText(*m_tables);
  // A dropped table takes every field in the field list, whatever is selected there; a drop from
  // the field list takes only the selected ones.
  const bool all = source == m_tables;
  if (!all && source != m_fields) return;
  // All fields of one drop get the same function and table. Entries already present are not looked
  // for, so the same drop made twice adds them twice.
  for (int i = 0; i < m_fields->Items()->Count(); ++i)
    if (all || m_fields->Selected(i))
      m_toInsert->Items()->Add(design::SelectEntry(function, table, m_fields->Items()->Get(i)));
}

void TMakeSQLForm::DeleteEntriesClick() {
  // Runs backwards because a deletion moves up the entries behind it; the indexes still to be
  // tested stay valid.
  for (int i = m_toInsert->Items()->Count() - 1; i >= 0; --i)
    if (m_toInsert->Selected(i)) m_toInsert->Items()->Delete(i);
}

void TMakeSQLForm::RecomputeUsedTables() {
  m_usedTables->Items()->Clear();
  for (const std::string& table : design::UsedTables(LinesOf(*m_toInsert->Items()))) m_usedTables->Items()->Add(table);
  // The rebuilt table list has no selection that these fields could belong to.
  m_usedFields->Items()->Clear();
}

// Brings the used tables up to date first, so that they fit the entries the statement is built
// from. The lines are gathered before the memo is replaced: an error while building leaves the old
// statement, a success overwrites changes made by hand.
void TMakeSQLForm::CreateClick() {
  RecomputeUsedTables();
  TStringList lines;
  for (const std::string& line : design::BuildStatement(LinesOf(*m_toInsert->Items()), LinesOf(*m_restrictMemo->Lines())))
    lines.Add(line);
  m_sql->Lines()->Assign(lines);
}

// Opening the query runs the statement, and its rows appear in the grid of the result page. The
// text comes from the memo, so a statement typed or changed by hand is tested as it stands.
void TMakeSQLForm::TestClick() {
  m_query->SetActive(false);
  m_query->SQL()->Assign(*m_sql->Lines());
  m_query->SetActive(true);
}

void TMakeSQLForm::ExecuteClick() {
  const std::string word = design::FirstStatementWord(LinesOf(*m_sql->Lines()));
  // Anything but a query changes data: only after the user said so.
  if (word != "SELECT" &&
      MessageDlg("Soll die Anweisung \"" + word + "\" wirklich ausgeführt werden?", mtConfirmation,
                 TMsgDlgButtons{mbYes, mbNo}) != mrYes)
    return;
  // The query may still hold the rows of a test, so it is closed before the statement is executed.
  m_query->SetActive(false);
  m_query->SetSQLExec(m_sql->Lines()->Text());
}

// Empties the statement and the two lists it is built from; alias and table selection stay, so
// work can go on in the same database.
void TMakeSQLForm::ClearClick() {
  m_sql->Lines()->Clear();
  m_toInsert->Items()->Clear();
  m_restrictMemo->Lines()->Clear();
}

void TMakeSQLForm::SaveClick() {
  FileDialogRequest request;
  request.save = true;
  request.title = "SQL- Abfrage speichern";
  request.filter = kSqlFileFilter;
  request.overwritePrompt = true;
  std::optional<std::string> path = RunFileDialog(request);
  if (!path) return;
  // The default extension "*.sql" for a name without one.
  const std::size_t slash = path->find_last_of("/\\");
  // Only a dot behind the last slash counts: "/daten.alt/abfrage" becomes
  // "/daten.alt/abfrage.sql", while "abfrage.txt" stays.
  if (path->find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos) *path += ".sql";
  // The lists are stored beside the statement, so that LoadClick can bring back the inputs and not
  // just the finished text.
  design::SqlQueryDescription description;
  description.alias = m_alias->Text();
  description.fields = LinesOf(*m_toInsert->Items());
  description.usedTables = LinesOf(*m_usedTables->Items());
  description.restrictions = LinesOf(*m_restrictMemo->Lines());
  description.sql = LinesOf(*m_sql->Lines());
  TStringList lines;
  for (const std::string& line : design::WriteDescription(description)) lines.Add(line);
  lines.SaveToFile(*path);
}

void TMakeSQLForm::LoadClick() {
  FileDialogRequest request;
  request.title = "SQL Abfrageschema laden";
  request.filter = kSqlFileFilter;
  const std::optional<std::string> path = RunFileDialog(request);
  if (!path) return;
  TStringList file;
  file.LoadFromFile(*path);
  // The whole file is checked before anything changes.
  const design::SqlQueryDescription description = design::ReadDescription(LinesOf(file));
  try {
    SelectAlias(description.alias);
  } catch (const std::exception&) {
    // The alias's errors are not the file's: the lists are still taken.
  }
  // Replaces what a list holds rather than adding to it.
  const auto fill = [](TStrings& into, const design::Lines& lines) {
    into.Clear();
    for (const std::string& line : lines) into.Add(line);
  };
  fill(*m_toInsert->Items(), description.fields);
  // Taken from the file as they are; opening the conditions page or "Erstellen" derives them anew
  // from the entries.
  fill(*m_usedTables->Items(), description.usedTables);
  fill(*m_restrictMemo->Lines(), description.restrictions);
  fill(*m_sql->Lines(), description.sql);
}

// The returned function keeps only the pointer to the owner, which therefore has to outlive it.
// Each call makes its own form, so nothing carries over from one request to the next except
// through the request.
SqlBuilder SqlBuilderDialog(TComponent* owner) {
  return [owner](SqlBuilderRequest& request) {
    TMakeSQLForm form(owner);
    // The alias goes first: selecting it empties only the table and field lists, not the contents
    // filled in next.
    form.SelectAlias(request.databaseName);
    form.FieldToInsertListBox()->Items()->Assign(request.fields);
    form.RestrictMemo()->Lines()->Assign(request.conditions);
    form.SQL()->Lines()->Assign(request.sql);
    if (ShowModalUnlessUnwatched(form, "OK") != mrOk) return false;
    // The contents are copied while the form still exists; its lists end with it when the function
    // returns.
    request.fields.Assign(*form.FieldToInsertListBox()->Items());
    request.conditions.Assign(*form.RestrictMemo()->Lines());
    request.databaseName = form.DataBaseName()->Text();
    request.sql.Assign(*form.SQL()->Lines());
    return true;
  };
}

}  // namespace kv
