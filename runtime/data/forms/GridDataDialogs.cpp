#include "data/forms/GridDataDialogs.h"

#include "base/AnsiCase.h"
#include "core/RuntimeError.h"
#include "data/DataFile.h"
#include "data/Query.h"
#include "data/forms/FilterDialog.h"
#include "data/forms/SearchDialog.h"
#include "vcl/Dialogs.h"

#include <algorithm>
#include <exception>
#include <functional>

namespace kv {

namespace {

// The search runs on a data file (its table or its SQL rows) or on a query component.
std::unique_ptr<TSearchDialogForm> SearchFormFor(const std::string& name) {
  vcl::TComponent* component = FindDefinitionComponent(name);
  if (auto* file = dynamic_cast<TDataFile*>(component)) return std::make_unique<TSearchDialogForm>(nullptr, *file);
  if (auto* query = dynamic_cast<TKVQuery*>(component)) return std::make_unique<TSearchDialogForm>(nullptr, *query);
  throw RuntimeError("Komponente \"" + base::AnsiUpperCase(name) + "\" nicht gefunden");
}

// What a filter narrows: a data file's table or SQL rows, or a query component's rows.
struct FilterTarget {
  db::TableDef def;  // the fields the criteria name, by number
  std::function<void(std::optional<db::FilterNode>)> apply;
};

db::TableDef QueryFields(const db::QueryCursor& query) {
  db::TableDef def;
  for (int i = 0; i < query.FieldCount(); ++i) def.fields.push_back(query.FieldDefAt(i));
  return def;
}

// The rows of a query: the cursor runs anew without the rows the criteria refuse.
void FilterQueryRows(db::QueryCursor& query, std::optional<db::FilterNode> criteria) {
  query.SetRowFilter(std::move(criteria));
  if (query.Active()) query.First();
}

FilterTarget FilterTargetNamed(const std::string& name) {
  vcl::TComponent* component = FindDefinitionComponent(name);
  if (auto* file = dynamic_cast<TDataFile*>(component)) {
    const auto apply = [file](std::optional<db::FilterNode> criteria) { file->SetDialogFilter(std::move(criteria)); };
    if (db::TableCursor* table = file->Table(); table && table->Active()) return {table->Def(), apply};
    if (db::QueryCursor* query = file->Query(); query && query->Active()) return {QueryFields(*query), apply};
    throw RuntimeError("Operation bei geschlossener DatenDatei nicht ausführbar.");
  }
  if (auto* queryComponent = dynamic_cast<TKVQuery*>(component)) {
    db::QueryCursor* query = queryComponent->Query();
    if (!query || !query->Active()) throw RuntimeError("Abfrage ist nicht geöffnet");
    return {QueryFields(*query), [query](std::optional<db::FilterNode> criteria) { FilterQueryRows(*query, std::move(criteria)); }};
  }
  throw RuntimeError("Komponente \"" + base::AnsiUpperCase(name) + "\" nicht gefunden");
}

// A closed component forgets its filter too; a query component's cursor keeps it otherwise.
void ClearFilterOf(const std::string& name) {
  vcl::TComponent* component = FindDefinitionComponent(name);
  if (auto* file = dynamic_cast<TDataFile*>(component)) file->SetDialogFilter(std::nullopt);
  else if (auto* query = dynamic_cast<TKVQuery*>(component); query && query->Query())
    FilterQueryRows(*query->Query(), std::nullopt);
}

// The fields a filter can ask for: pictures and other bytes have no text to compare.
std::vector<std::string> FilterFields(const db::TableDef& def) {
  std::vector<std::string> fields;
  for (const db::FieldDef& f : def.fields)
    if (!db::IsBlobType(f.type) && f.type != db::ftMemo) fields.push_back(f.name);
  return fields;
}

// The answer "FELD=wert;FELD2=wert2" as a new search, each value matched as the dialog
// would by default; an empty answer enters nothing.
FilterCriteria CriteriaOfAnswer(const std::string& answer, const db::TableDef& def) {
  FilterCriteria criteria;
  std::size_t start = 0;
  while (start <= answer.size()) {
    const std::size_t end = std::min(answer.find(';', start), answer.size());
    const std::string part = answer.substr(start, end - start);
    start = end + 1;
    if (part.find_first_not_of(' ') == std::string::npos) continue;
    const std::size_t eq = part.find('=');
    if (eq == std::string::npos) throw RuntimeError("Filter ungültig: \"" + part + "\" (FELD=wert)");
    std::string field = part.substr(0, eq);
    field.erase(0, field.find_first_not_of(' '));
    field.erase(field.find_last_not_of(' ') + 1);
    if (def.FieldIndex(field) < 0) throw RuntimeError("Feld " + base::AnsiUpperCase(field) + " nicht gefunden");
    criteria.Of(field).value = part.substr(eq + 1);
  }
  (void)criteria.Compile(def);  // a value the field cannot read is refused here
  return criteria;
}

std::string AnswerOfCriteria(const FilterCriteria& criteria) {
  std::string text;
  for (const FieldCriterion* c : criteria.Entered())
    if (!c->byRange) text += (text.empty() ? "" : ";") + c->field + "=" + c->value;
  return text;
}

class GridDataDialogs : public DataDialogs {
public:
  bool Search(TDialog& dialog) override {
    const std::unique_ptr<TSearchDialogForm> form = SearchFormFor(dialog.DataFileName());
    form->SetCaption(dialog.Caption());
    return form->Execute();
  }

  bool Filter(TDialog& dialog) override {
    const FilterTarget target = FilterTargetNamed(dialog.DataFileName());
    const db::TableDef& def = target.def;
    const bool same = !m_fileName.empty() && base::AnsiSameText(m_fileName, dialog.DataFileName());
    std::optional<FilterCriteria> chosen;
    vcl::ModalDialogRequest request{"Filter", dialog.Caption(), "", same ? AnswerOfCriteria(m_criteria) : ""};
    request.refusal = [def](const std::string& answer) -> std::string {  // a copy: it may outlive the table
      try {
        (void)CriteriaOfAnswer(answer, def);
      } catch (const std::exception& e) {
        return e.what();
      }
      return {};
    };
    if (const std::optional<vcl::ModalDialogAnswer> answer = vcl::AnswerModalDialog(request)) {
      if (!*answer) return false;
      chosen = CriteriaOfAnswer(**answer, def);
    } else {
      TFilterDialogForm form(nullptr, FilterFields(def), same ? m_criteria : FilterCriteria());
      form.SetCaption(dialog.Caption());
      if (form.ShowModal() != vcl::mrOk) return false;
      chosen = form.Criteria();
    }
    // Compiled before anything is kept, so that a value a field refuses changes nothing.
    std::optional<db::FilterNode> node = chosen->Compile(def);
    m_criteria = std::move(*chosen);
    m_fileName = dialog.DataFileName();
    target.apply(std::move(node));
    return true;
  }

  void ApplyFilter() override {
    if (m_fileName.empty()) return;
    const FilterTarget target = FilterTargetNamed(m_fileName);
    target.apply(m_criteria.Compile(target.def));
  }

  void ClearFilter() override {
    if (!m_fileName.empty()) ClearFilterOf(m_fileName);
  }

private:
  FilterCriteria m_criteria;
  std::string m_fileName;
};

}  // namespace

std::unique_ptr<DataDialogs> MakeGridDataDialogs() { return std::make_unique<GridDataDialogs>(); }

}  // namespace kv
