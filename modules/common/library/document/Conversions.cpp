// The conversions of the document core (Conversions.h): rows read and written through the
// profile's position file and record, or, for a move whose rows stand as numbered, by one
// statement on its work file; statements on the work file, every value quoted.
#include "library/document/Conversions.h"

#include <cctype>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "library/Transaction.h"
#include "library/document/DocumentRules.h"
#include "library/document/Work.h"
#include "sdk/Sql.h"
#include "startup/Services.h"

namespace kvmod::document {
// Named: the library is compiled in unity batches.
namespace conversions {

// The named variable of a record field: the field's name in lower case.
std::string Var(const Profile& profile, const char* name) {
  std::string var = profile.Field(name);
  for (char& c : var) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return var;
}

std::string KeyOf(long long document, int position, const std::string& mark) {
  const auto key = PositionKey(document, position, mark);
  if (!key) throw kv4::ServiceError("Positionsschlüssel länger als 15 Zeichen");
  return *key;
}

// A value of the target's header that its positions carry (DocumentRules.h), for the
// position record's variable.
struct Carried {
  std::string var;
  bool number = false;
  double value = 0;
  std::string text;
};
using CarriedValues = std::vector<Carried>;

// The carried values the target's header holds, read from its stored row; a field left empty
// there is not carried (the position keeps its own, as the totals' copy would leave it).
CarriedValues HeaderCarried(const Profile& profile, const Work& work, std::int64_t target) {
  CarriedValues values;
  std::vector<std::pair<CarriedField, bool>> fields;
  for (const CarriedField& c : kCarriedNumbers) fields.emplace_back(c, true);
  fields.emplace_back(kCarriedShare, true);
  // The search code is the position's own field, no header value.
  for (const CarriedField& c : kCarriedTexts)
    if (std::string(c.position) != c.header) fields.emplace_back(c, false);
  // The carried fields alone: a header row holds a hundred.
  sql::Statement select("Select ");
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) select.Sql(", ");
    select.Name(profile.Field(fields[i].first.header));
  }
  select.Sql(" from ").Name(profile.headerTable).Sql(" Where ").Name(profile.Field("NUMMER")).Sql(" = ").Value(target);
  bool read = false;
  work.Rows(select, [&](kv4::Component* file) {
    if (read) return;
    read = true;
    for (const auto& [field, number] : fields) {
      SetProperty("field", file, profile.Field(field.header).c_str());
      const std::string text = Text(GetProperty("fieldtext", file));
      if (text.empty()) continue;
      values.push_back({Var(profile, field.position), number, number ? GetFloatProperty("fieldvalue", file) : 0, text});
    }
  });
  return values;
}

// The record, holding a row of source, written again as position `to` of target.
void WriteCopy(const Profile& profile, const PositionCopy& copy, int to, const std::string& mark,
               const CarriedValues& carried) {
  kv4::Component* positions = Named(profile.positionFile);
  SetCharField(Var(profile, "POSSCHLUESSEL").c_str(), KeyOf(copy.target, to, mark).c_str());
  SetIntField(Var(profile, "POSNUMMER").c_str(), to);
  SetFloatField(Var(profile, "POSAUFTRAGSNUMMER").c_str(), static_cast<double>(copy.target));
  if (copy.dropPurchaseText) SetCharField(Var(profile, "POSBEBEZEICHNUNG").c_str(), "");
  if (copy.nullWeek) SetProperty("order", Named("__kvsystem"), ("NULL " + profile.Field("POSKW")).c_str());
  for (const Carried& c : carried) {
    if (c.number) SetFloatField(c.var.c_str(), c.value);
    else SetCharField(c.var.c_str(), c.text.c_str());
  }
  SetProperty("order", positions, ("SchreibeNeuAus " + std::string(profile.positionRecord)).c_str());
}

// Position `from` of source found by its key, read into the record and written again as
// position `to` of target.
void CopyOne(const Profile& profile, const PositionCopy& copy, int from, int to, const std::string& mark,
             const CarriedValues& carried) {
  kv4::Component* positions = Named(profile.positionFile);
  const std::string record = profile.positionRecord;
  const std::string keyField = profile.Field("POSSCHLUESSEL");
  const std::string key = KeyOf(copy.source, from, mark);
  SetCharField(Var(profile, "POSSCHLUESSEL").c_str(), key.c_str());
  SetProperty("indexname", positions, keyField.c_str());
  SetProperty("order", positions, ("FindePassenden " + record).c_str());
  SetProperty("field", positions, keyField.c_str());
  // The caller found every position first; one gone meanwhile ends the copy unwritten.
  if (GetBoolProperty("eof", positions) == 1 || Text(GetProperty("fieldtext", positions)) != key)
    throw kv4::ServiceError("Die Position Nr. " + std::to_string(from) + " fehlt in diesem Vorgang.");
  SetProperty("order", positions, ("LeseIn " + record).c_str());
  WriteCopy(profile, copy, to, mark, carried);
}

// The rows of source in the order of their numbers, by one select on the work file: the
// column named, or every column without one.
sql::Statement SourceRows(const Profile& profile, long long source, const std::string& column = {}) {
  sql::Statement select("Select ");
  if (column.empty()) select.Sql("*");
  else select.Name(column);
  select.Sql(" from ").Name(profile.positionTable).Sql(" Where ");
  select.Name(profile.Field("POSAUFTRAGSNUMMER")).Sql(" = ").Value(static_cast<std::int64_t>(source));
  select.Sql(" order by ").Name(profile.Field("POSNUMMER"));
  return select;
}

// Whether source's rows are exactly its positions 1 … count under their keys, in the order of
// their numbers: then one walk over them reads what a search of each key would.
bool WalkMatchesKeys(const Profile& profile, const Work& work, const PositionCopy& copy, const std::string& mark) {
  const std::string keyField = profile.Field("POSSCHLUESSEL");
  int n = 0;
  bool matches = true;
  work.Select(SourceRows(profile, copy.source, keyField), keyField.c_str(), [&](const std::string& key) {
    ++n;
    if (n > copy.count || key != KeyOf(copy.source, n, mark)) matches = false;
  });
  return matches && n == copy.count;
}

// The record's controls left alone while rows pass through it: each read and write would
// show the row in the card's fields.
class ControlsDetached {
public:
  explicit ControlsDetached(const char* record) : m_record(Named(record)) {
    SetProperty("order", m_record, "BedienelementeAbschalten");
  }
  ~ControlsDetached() { SetProperty("order", m_record, "BedienelementeAnschalten"); }
  ControlsDetached(const ControlsDetached&) = delete;
  ControlsDetached& operator=(const ControlsDetached&) = delete;

private:
  kv4::Component* m_record;
};

void CopyAll(const Profile& profile, const PositionCopy& copy, const std::string& mark,
             const CarriedValues& carried = {}) {
  // A range the card set on the document's positions would hide the rows by key.
  SetProperty("range", Named(profile.positionFile), "");
  const ControlsDetached detached(profile.positionRecord);
  const Work work(profile);
  // A search of each key costs a read of the index for every position: the rows are read by
  // one walk where they stand as their keys say.
  if (copy.count > 1 && WalkMatchesKeys(profile, work, copy, mark)) {
    const std::string readIn = std::string("LeseIn ") + profile.positionRecord;
    int to = copy.firstTarget;
    work.Rows(SourceRows(profile, copy.source), [&](kv4::Component* file) {
      SetProperty("order", file, readIn.c_str());
      WriteCopy(profile, copy, to++, mark, carried);
    });
    return;
  }
  for (int i = 1; i <= copy.count; ++i) CopyOne(profile, copy, i, copy.firstTarget + i - 1, mark, carried);
}

// A field of the position record by its description line ("FA_D_POSPREIS;num;0").
struct RecordField {
  std::string name;
  std::string kind;
};

// The position record's fields, read through the scratch list V_SBFMemo; none when the
// program has no such list.
std::vector<RecordField> RecordFields(const char* record) {
  std::vector<RecordField> fields;
  kv4::Component* memo = GetCompPointer("V_SBFMemo");
  if (memo == nullptr) return fields;
  SetProperty("order", memo, "leeren");
  SetProperty("order", memo, ("LeseAus FieldDesc von " + std::string(record)).c_str());
  const int lines = GetIntProperty("itemcount", memo);
  for (int i = 0; i < lines; ++i) {
    SetIntProperty("itemindex", memo, i);
    const std::string line = Text(GetProperty("item", memo));
    const std::size_t first = line.find(';');
    const std::size_t second = first == std::string::npos ? first : line.find(';', first + 1);
    if (second == std::string::npos) continue;
    fields.push_back({line.substr(0, first), line.substr(first + 1, second - first - 1)});
  }
  SetProperty("order", memo, "leeren");
  return fields;
}

// Whether source's rows are exactly its positions 1 … count, each under its own key and
// number, in the order of their numbers: then a row's new key and number follow from its
// number alone.
bool RowsStandAsNumbered(const Profile& profile, const Work& work, const PositionCopy& copy, const std::string& mark) {
  const std::string keyField = profile.Field("POSSCHLUESSEL");
  const std::string numberField = profile.Field("POSNUMMER");
  sql::Statement select("Select ");
  select.Name(keyField).Sql(", ").Name(numberField).Sql(" from ").Name(profile.positionTable).Sql(" Where ");
  select.Name(profile.Field("POSAUFTRAGSNUMMER")).Sql(" = ").Value(static_cast<std::int64_t>(copy.source));
  select.Sql(" order by ").Name(numberField);
  int n = 0;
  bool matches = true;
  work.Rows(select, [&](kv4::Component* file) {
    ++n;
    SetProperty("field", file, keyField.c_str());
    const std::string key = Text(GetProperty("fieldtext", file));
    SetProperty("field", file, numberField.c_str());
    const double number = GetFloatProperty("fieldvalue", file);
    if (n > copy.count || key != KeyOf(copy.source, n, mark) || number != n) matches = false;
  });
  return matches && n == copy.count;
}

// The rows of source written as target's by one insert of a select of them, each field as
// the record's write would leave it: a number field with decimals ("num") empty becomes 0,
// the fields target's header carries are taken from its stored row. False, with nothing
// written, when the record or the rows are not as that needs (a field of another kind, a
// record that writes empty numbers, a file that writes empty texts as blanks, rows whose keys
// or numbers stray): the rows then go through the record one by one. The documents' numbers
// and the shift are bound parameters: the text is the same for every move of a program, so
// the engine translates and prepares it once.
bool CopyAllAtOnce(const Profile& profile, const Work& work, const PositionCopy& copy, const std::string& mark,
                   const CarriedValues& carried) {
  if (copy.count < 1) return false;
  if (GetBoolProperty("writenull", Named(profile.positionRecord)) == 1) return false;
  if (GetBoolProperty("nullasblanks", Named(profile.positionFile)) == 1) return false;
  const std::vector<RecordField> fields = RecordFields(profile.positionRecord);
  if (fields.empty()) return false;
  for (const RecordField& f : fields)
    if (f.kind != "Zahl" && f.kind != "num" && f.kind != "alpha" && f.kind != "Memo" && f.kind != "Datum") return false;
  // The longest new key is refused as a row's write would refuse it.
  KeyOf(copy.target, copy.firstTarget + copy.count - 1, mark);
  if (!RowsStandAsNumbered(profile, work, copy, mark)) return false;
  const std::int64_t shift = copy.firstTarget - 1;
  const std::string numberField = profile.Field("POSNUMMER");
  const auto same = [](const std::string& name, const std::string& other) {
    if (name.size() != other.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(name[i])) != std::tolower(static_cast<unsigned char>(other[i])))
        return false;
    return true;
  };
  const auto carriedHeaderField = [&](const std::string& name) -> std::string {
    for (const Carried& c : carried)
      if (same(name, c.var)) {
        for (const CarriedField& field : kCarriedNumbers)
          if (same(name, profile.Field(field.position))) return profile.Field(field.header);
        if (same(name, profile.Field(kCarriedShare.position))) return profile.Field(kCarriedShare.header);
        for (const CarriedField& field : kCarriedTexts)
          if (same(name, profile.Field(field.position))) return profile.Field(field.header);
      }
    return {};
  };
  sql::Statement columns("Insert into ");
  columns.Name(profile.positionTable).Sql(" (");
  sql::Statement values(") Select ");
  bool later = false;
  for (const RecordField& f : fields) {
    if (later) {
      columns.Sql(", ");
      values.Sql(", ");
    }
    later = true;
    columns.Name(f.name);
    const std::string header = carriedHeaderField(f.name);
    if (same(f.name, profile.Field("POSSCHLUESSEL"))) {
      values.Sql("CAST(CAST(:ziel AS INTEGER) AS VARCHAR(11)) || '/' || CAST(CAST(").Name(numberField);
      values.Sql(" + CAST(:versatz AS INTEGER) AS INTEGER) AS VARCHAR(11))");
      if (!mark.empty()) values.Sql(" || ").Value(mark);
    } else if (same(f.name, numberField)) {
      values.Name(numberField).Sql(" + CAST(:versatz AS INTEGER)");
    } else if (same(f.name, profile.Field("POSAUFTRAGSNUMMER"))) {
      values.Sql("CAST(:ziel AS INTEGER)");
    } else if (copy.dropPurchaseText && same(f.name, profile.Field("POSBEBEZEICHNUNG"))) {
      values.Sql("NULL");
    } else if (copy.nullWeek && same(f.name, profile.Field("POSKW"))) {
      values.Sql("NULL");
    } else if (!header.empty()) {
      values.Sql("(Select ").Name(header).Sql(" from ").Name(profile.headerTable).Sql(" Where ");
      values.Name(profile.Field("NUMMER")).Sql(" = :ziel)");
    } else if (f.kind == "num") {
      values.Sql("COALESCE(").Name(f.name).Sql(", 0)");
    } else {
      values.Name(f.name);
    }
  }
  values.Sql(" from ").Name(profile.positionTable).Sql(" Where ").Name(profile.Field("POSAUFTRAGSNUMMER"));
  values.Sql(" = :quelle");
  columns.Sql(values);
  kv4::Component* file = Named(profile.work);
  const std::pair<const char*, std::int64_t> parameters[] = {
      {"ziel", copy.target}, {"quelle", copy.source}, {"versatz", shift}};
  for (const auto& [name, value] : parameters) {
    SetProperty("paramname", file, name);
    SetProperty("paramvalue", file, std::to_string(value).c_str());
  }
  work.Exec(columns);
  return true;
}

// A statement on another alias through the profile's work file.
void ExecOn(const Profile& profile, const std::string& alias, const sql::Statement& statement) {
  kv4::Component* file = Named(profile.work);
  SetBoolProperty("active", file, 0);
  SetProperty("databasename", file, alias.c_str());
  SetProperty("sqlexec", file, statement.c_str());
}

}  // namespace conversions

using namespace conversions;

void CopyPositions(const Profile& profile, const PositionCopy& copy, const std::string& mark) {
  const Work work(profile);
  kvlib::InTransaction(work.Alias(), [&] { CopyAll(profile, copy, mark); });
}

std::string CollectiveShortContent(long long target, const std::string& shortContent) {
  std::string text = "SR#" + std::to_string(target) + " " + shortContent;
  if (text.size() > kShortContentLength) text.resize(kShortContentLength);
  return text;
}

void MoveOntoCollective(const Profile& profile, const CollectiveMove& move, const std::string& mark) {
  const Work work(profile);
  const auto source = static_cast<std::int64_t>(move.positions.source);
  const auto target = static_cast<std::int64_t>(move.positions.target);
  sql::Statement header("Update ");
  header.Name(profile.headerTable).Sql(" SET ").Name(profile.Field("KURZINHALT")).Sql(" = ").Value(move.shortContent);
  header.Sql(", ").Name(profile.Field("FORMULARTYP")).Sql(" = ").Value("Storniert");
  header.Sql(", ").Name(profile.Field("FORMULARNR")).Sql(" = 17, ").Name(profile.Field("FORMULARGRUPPE")).Sql(" = 5");
  header.Sql(" Where ").Name(profile.Field("NUMMER")).Sql(" = ").Value(source);
  sql::Statement positions("Update ");
  positions.Name(profile.positionTable).Sql(" SET ").Name(profile.Field("POSFORMULARNR")).Sql(" = 17, ");
  positions.Name(profile.Field("POSFORMULARGRUPPE")).Sql(" = 5 Where ").Name(profile.Field("POSAUFTRAGSNUMMER"));
  positions.Sql(" = ").Value(source);
  const std::string stockAlias = Text(GetProperty("databasename", Named(move.stockFile.c_str())));
  sql::Statement stock("Update ");
  stock.Name(move.stockTable).Sql(" SET LA_D_VORGANGSNUMMER = ").Value(target);
  stock.Sql(" Where LA_D_VORGANGSNUMMER = ").Value(source);
  // The moved rows take the collective invoice's header values at once: its save then finds
  // them in place instead of writing each row again.
  const CarriedValues carried = HeaderCarried(profile, work, target);
  kvlib::InTransactions({work.Alias(), stockAlias}, [&] {
    // One statement writes the rows where they stand as numbered; else each goes through
    // the record.
    if (!CopyAllAtOnce(profile, work, move.positions, mark, carried)) CopyAll(profile, move.positions, mark, carried);
    work.Exec(header);
    work.Exec(positions);
    ExecOn(profile, stockAlias, stock);
    if (move.addressee) MoveAddressee(profile, *move.addressee);
  });
}

}  // namespace kvmod::document
