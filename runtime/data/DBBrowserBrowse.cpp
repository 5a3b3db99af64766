// The table browser's modal browse (ExecuteBrowser) and its detail windows (NewConnection).
#include "data/DBBrowser.h"

#include "base/AnsiCase.h"
#include "core/Interpreter.h"
#include "core/RuntimeError.h"
#include "core/StrUtils.h"
#include "data/DataFile.h"
#include "data/MemDataSet.h"
#include "data/RecordBuffer.h"
#include "data/TableForm.h"
#include "data/VariableServices.h"
#include "vcl/Forms.h"
#include "vcl/Screen.h"

#include <memory>

namespace kv {

using namespace vcl;

namespace {

// Virtual key codes that end a browse. Enter chooses the current record, the other two leave
// without a choice.
constexpr std::uint16_t kBrowseEnter = 13, kBrowsePause = 19, kBrowseEscape = 27;

// Writes to each field that VariableFields finds under the name. Where it finds none, nothing is
// written and no error is raised.
void SetBrowseFlag(std::string_view name, bool value) {
  for (TMemField* f : VariableFields(name)) f->SetValue(db::Value::Bool(value));
}

// A missing component and one that is no TSatz raise the same error, so callers may use the result
// without a null test.
TSatz* BrowseBufferNamed(const std::string& name) {
  TComponent* c = FindDefinitionComponent(name);
  auto* buffer = dynamic_cast<TSatz*>(c);
  if (!buffer) throw RuntimeError("Komponente " + name + " nicht gefunden");
  return buffer;
}

// The search starts at the component itself and climbs through its owners, not its parents; null
// when no owner is a form.
TCustomForm* FormOf(TComponent* c) {
  for (TComponent* o = c; o; o = o->Owner())
    if (auto* form = dynamic_cast<TCustomForm*>(o)) return form;
  return nullptr;
}

}  // namespace

// What a running browse must know when its browser goes: the loop then ends like Escape
// without touching the freed browser.
class BrowseRun {
public:
  // Lives on the stack of ExecuteBrowser. The browser points to it through m_run, and ForgetBrowse
  // clears the pointer held here.
  explicit BrowseRun(TDBBrowser& b) : browser(&b) {}
  TDBBrowser* browser;
};

// Needs at least four words: tokens[0] names the detail data file, tokens[1] to tokens[3] go to
// Connect, and those from index 4 on are detail fields to show in the master's rows. Each call
// appends one entry to m_details and one to m_addedVirtual.
void TDBBrowser::AddDetailWindow(const std::vector<std::string>& tokens) {
  auto* source = dynamic_cast<TDataFile*>(FindDefinitionComponent(tokens[0]));
  if (!source) throw RuntimeError("DatenDatei \"" + tokens[0] + "\" für DBBrowser \"" + Name() + "\" nicht gefunden.");
  auto* master = dynamic_cast<TDataFile*>(m_bound);
  if (!master) throw RuntimeError("DatenDatei \"" + m_dataFileName + "\" für DBBrowser \"" + Name() + "\" nicht gefunden.");
  if (!source->Active()) source->SetActive(true);
  // The further words must name fields of the detail table before anything is made.
  std::vector<std::string> virtualLines;
  for (std::size_t i = 4; i < tokens.size(); ++i) {
    const int no = source->Records().FindField(tokens[i]);
    if (no < 0) throw RuntimeError("Feld '" + tokens[i] + "' nicht gefunden");
    const db::FieldDef& def = source->Records().FieldDefAt(no);
    // A line in the form of VirtualFields, "name;type;size", taken from the detail's own
    // definition. DetailLookup later finds the calculated field by this same name.
    virtualLines.push_back(def.name + ";" + db::FieldTypeName(def.type) + ";" + std::to_string(def.size));
  }
  const int n = static_cast<int>(m_details.size());
  // Held by the unique_ptr until it is listed in m_details, so an exception from Connect or from
  // the field changes destroys the half-made window.
  auto window = std::make_unique<TTableForm>(this);
  window->SetCaption(tokens[0]);
  int x = 0, y = 0;
  // Left and Top are relative to the parent, so they are summed up the parent chain. A browser at
  // 10 in a form at 200 gives x = 210, which puts the first window at 270 and the second at 290.
  for (TControl* c = this; c; c = c->Parent()) {
    x += c->Left();
    y += c->Top();
  }
  window->SetBounds(x + 60 + 20 * n, y + 40 + 20 * n, Width(), Height());
  window->Font()->Assign(*Font());
  window->Connect(*source, m_dataFileName, tokens[1], tokens[2], tokens[3]);
  if (!virtualLines.empty()) {
    // The new lines go behind the existing ones. ExecuteBrowser relies on that when it takes them
    // away again from the end of the list.
    TStringList lines;
    lines.Assign(*master->VirtualFields());
    for (const std::string& line : virtualLines) lines.Add(line);
    m_addedVirtual.push_back(static_cast<int>(virtualLines.size()));
    master->SetVirtualFields(&lines);
    RefreshColumns();
  } else {
    m_addedVirtual.push_back(0);
  }
  window->FreeNotification(this);
  m_details.push_back(window.release());
}

// A second call must not replace the hook again: m_calcBefore would then hold this browser's own
// hook, and DetailLookup would call itself without end.
void TDBBrowser::StartDetailLookup(TDataFile& file) {
  if (m_lookupFile) return;
  m_lookupFile = &file;
  m_calcBefore = file.OnCalcRecord();
  file.SetOnCalcRecord([this](RecordDataSet& record) { DetailLookup(record); });
}

// Does nothing to a file when no lookup is running, so every way out of a browse may call it. The
// moved-from m_calcBefore is set to null because a moved std::function has no specified content.
void TDBBrowser::StopDetailLookup() {
  TDataFile* file = m_lookupFile;
  m_lookupFile = nullptr;
  if (file) file->SetOnCalcRecord(std::move(m_calcBefore));
  m_calcBefore = nullptr;
}

// Fills the detail columns of one master record. The earlier hook runs first, so fields it
// calculates can serve as the key. Fields are matched by name, and where two details share a field
// name the later window's value stays.
void TDBBrowser::DetailLookup(RecordDataSet& record) {
  if (m_calcBefore) m_calcBefore(record);
  for (TTableForm* window : m_details) {
    TDataFile* detail = window->File();
    if (!detail || !detail->Active()) continue;
    window->Detach();
    // The master field's text of this record is the first key field of the detail's index.
    std::string masterField = window->MasterFieldText();
    // Of "KUNDE;POS" only "KUNDE" is kept; without a semicolon find gives npos and the whole text
    // stays.
    masterField = masterField.substr(0, masterField.find(';'));
    const int at = record.FindField(masterField);
    if (at < 0) continue;
    const std::string key = ValueText(record.FieldDefAt(at).type, record.Get(at));
    // None found: the copied fields stay as calculated, empty.
    if (!window->LookUp(key)) continue;
    RecordDataSet& found = detail->Records();
    for (int i = 0; i < found.FieldCount(); ++i) {
      const int into = record.FindField(found.FieldDefAt(i).name);
      if (into >= 0) record.Set(into, found.Get(i));
    }
  }
}

void TDBBrowser::KeyDown(std::uint16_t& key, TShiftState shift) {
  Settle();
  // These keys belong to the browse only while it runs; otherwise the grid gets them. Setting key
  // to 0 marks the key as handled.
  if (m_browsing && (key == kBrowseEnter || key == kBrowsePause || key == kBrowseEscape)) {
    BrowseKey(key);
    key = 0;
    return;
  }
  TCustomDBGrid::KeyDown(key, shift);
}

void TDBBrowser::DblClick() {
  Settle();
  if (m_browsing) return BrowseKey(kBrowseEnter);
  TCustomDBGrid::DblClick();
}

// EingabeEnde becomes false for Enter and true for the other keys. m_browseEnd is set last: if
// ChooseRecords throws because a buffer is missing, the loop is not told to end.
void TDBBrowser::BrowseKey(std::uint16_t key) {
  m_browseChosen = key == kBrowseEnter;
  m_browseByKey = true;
  SetBrowseFlag("EingabeEnde", !m_browseChosen);
  if (m_browseChosen) ChooseRecords();
  m_browseEnd = true;
}

// Copies the current row into the browser's buffer and each open detail's row into the buffer its
// window names. Windows without a buffer name are passed over.
void TDBBrowser::ChooseRecords() {
  if (!m_dataSet.empty() && m_rows && m_rows->Records()) BrowseBufferNamed(m_dataSet)->ReadRecordFrom(*m_rows->Records(), true);
  for (TTableForm* window : m_details) {
    if (window->BufferName().empty() || !window->File() || !window->File()->Active()) continue;
    BrowseBufferNamed(window->BufferName())->ReadRecordFrom(window->File()->Records(), true);
  }
}

// Leaves m_browseByKey unset, so ExecuteBrowser itself sets EingabeEnde to true after the loop.
void TDBBrowser::EndBrowse() {
  if (!m_browsing) return;
  m_browseChosen = false;
  m_browseEnd = true;
}

void TDBBrowser::ForgetBrowse() {
  if (m_run) m_run->browser = nullptr;
  m_run = nullptr;
}

// Returns true only when a record was chosen. A call while a browse is running returns false at
// once and leaves that browse alone.
bool TDBBrowser::ExecuteBrowser() {
  if (m_browsing) return false;
  if (!m_rows) Bind();
  Settle();
  if (!m_rows) throw RuntimeError("DatenDatei \"" + m_dataFileName + "\" für DBBrowser \"" + Name() + "\" nicht gefunden.");
  if (!m_dataSet.empty()) BrowseBufferNamed(m_dataSet);  // the finder's message before the browse
  // The rows may come from something other than a data file. Then file and table are null, and the
  // steps for index, range and virtual fields drop out.
  auto* file = dynamic_cast<TDataFile*>(m_bound);
  db::TableCursor* table = file ? file->Table() : nullptr;

  // 1-3: the data set opened with its controls held back, the windows placed, the browser in front.
  if (table) table->DisableControls();
  std::vector<std::string> namesBefore = m_rows->FieldNames();
  try {
    if (file && !file->Active()) file->SetActive(true);
    if (m_oneTable && file && !m_details.empty()) StartDetailLookup(*file);
    for (TTableForm* window : m_details) {
      if (m_oneTable) {
        window->Detach();
        window->Hide();
      } else {
        // Placed anew when its place lies beyond the screen.
        if (window->Left() >= Screen().Width() || window->Top() >= Screen().Height())
          window->SetBounds(60, 40, window->Width(), window->Height());
        window->Attach();
        window->Show();
      }
    }
    if (TCustomForm* form = FormOf(this)) {
      form->Show();
      form->BringToFront();
    }
    BringToFront();
    if (table) table->Refresh();
    // 4, 5: only the named fields in their order; the range on the current index.
    if (!m_dataFields.empty()) {
      std::vector<std::string> names;
      // Tokens are cut from a copy, so m_dataFields is still whole for the next browse. The first
      // empty token ends the list.
      std::string rest = m_dataFields, token;
      while (CutNextToken(rest, token), !token.empty()) names.push_back(token);
      m_rows->SetFieldNames(names);
      LayoutChanged();
    }
    if (table && (!m_rangeStart.empty() || !m_rangeEnd.empty()) && table->CurrentIndex()) {
      // The bounds are converted by the type of the index's first field. With only a start given,
      // low holds one value and high stays empty.
      const db::FieldDef& def = table->Def().fields[static_cast<std::size_t>(table->CurrentIndex()->fieldNos.front())];
      std::vector<db::Value> low, high;
      if (!m_rangeStart.empty()) low.push_back(ValueFromText(def, m_rangeStart));
      if (!m_rangeEnd.empty()) high.push_back(ValueFromText(def, m_rangeEnd));
      table->SetRange(low, high);
      file->RecordChanged();
    }
  } catch (...) {
    // m_browsing is not set yet here, so after the error a new call can start a browse.
    StopDetailLookup();
    if (table) table->EnableControls();
    if (m_rows) m_rows->SetFieldNames(namesBefore);
    throw;
  }
  // 6, 7: the loop until a browse key, or until the browser or its form goes, or a chain.
  if (table) table->EnableControls();
  // The flags are cleared before m_browsing is set, since BrowseKey and EndBrowse work only from
  // then on.
  m_browseEnd = false;
  m_browseChosen = false;
  m_browseByKey = false;
  m_browsing = true;
  BrowseRun run(*this);
  m_run = &run;
  TCustomForm* form = FormOf(this);
  // HandleMessage can destroy the browser, so run.browser is tested before any member is read,
  // here and after each message.
  while (run.browser && !m_browseEnd) {
    if (form && !form->Visible()) break;
    if (Interpreter() && !Interpreter()->NextProject().empty()) break;
    Application().HandleMessage();
    if (run.browser && !m_browseEnd && CanFocus()) SetFocus();
  }
  if (!run.browser) {
    // The browser is gone: from here only the free function and locals may be used, no member.
    SetBrowseFlag("EingabeEnde", true);
    return false;
  }
  if (!m_browseByKey) SetBrowseFlag("EingabeEnde", true);  // ended like Escape
  m_run = nullptr;
  m_browsing = false;
  const bool chosen = m_browseChosen;
  // 8: fields and windows as before the browse (the data file may have gone meanwhile).
  if (m_bound != file) file = nullptr;
  if (m_rows) {
    try {
      // The old names may no longer fit the rows. An empty list then stands in for them instead of
      // an error reaching the caller.
      m_rows->SetFieldNames(namesBefore);
    } catch (const std::exception&) {
      m_rows->SetFieldNames({});
    }
  }
  StopDetailLookup();
  if (file && file->Table() && (!m_rangeStart.empty() || !m_rangeEnd.empty())) file->Table()->CancelRange();
  int added = 0;
  for (int n : m_addedVirtual) added += n;
  // Deleting a window notifies this browser (FreeNotification), so the members are emptied first
  // and the loop runs over its own copy.
  std::vector<TTableForm*> windows = m_details;
  m_details.clear();
  m_addedVirtual.clear();
  for (TTableForm* window : windows) delete window;
  if (file && added > 0) {
    TStringList lines;
    lines.Assign(*file->VirtualFields());
    // Windows that added 2 and 1 lines give added = 3, and the last three lines go. The count test
    // stops the loop if the list has become shorter meanwhile.
    for (int i = 0; i < added && lines.Count() > 0; ++i) lines.Delete(lines.Count() - 1);
    file->SetVirtualFields(&lines);
  }
  if (file && !file->Active()) file->SetActive(true);
  LayoutChanged();
  return chosen;
}

}  // namespace kv
