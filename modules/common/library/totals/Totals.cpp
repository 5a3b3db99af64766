// gm_fa_summe and its position step gm_fa_positionssummierung: an order document's totals
// from its stored positions. They work on the named variables of the header and position
// records, keep their running sums in the local print fields pr_num1 … 8 and v_num2, and
// write each position's sum and the fields it takes from the header back into its row. The
// arithmetic is TotalsRules.h's; this file reads and writes the fields around it.
#include "library/totals/Totals.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/TextRules.h"
#include "library/document/DocumentRules.h"
#include "library/document/Profile.h"
#include "library/totals/DocumentStore.h"
#include "library/totals/TotalsRules.h"
#include "sdk/Sql.h"
#include "startup/Procedure.h"

using namespace kvmod;

namespace kvmod::totals {
namespace {

const document::Profile& kProfile = document::kOrders;

// A record field's names: its data file's ("FA_D_" + name) and its named variable's
// ("fa_d_" + name), made once for a run of many positions instead of at every read.
struct Names {
  std::string field;
  std::string var;
};
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
using KnownNames = std::unordered_map<std::string, Names, NameHash, std::equal_to<>>;
const KnownNames::value_type& NamesOfText(std::string_view name) {
  static KnownNames known;
  auto found = known.find(name);
  if (found == known.end()) {
    Names names{kProfile.Field(std::string(name).c_str()), {}};
    names.var = names.field;
    for (char& c : names.var) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    found = known.emplace(std::string(name), std::move(names)).first;
  }
  return *found;
}
// The names this file asks are its literals, which stay where they are: a name asked before
// is found by its address without hashing its text; its text is compared all the same, so
// that a name built at run time in the same place is never taken for another.
const Names& NamesOf(const char* name) {
  struct Known {
    const char* name = nullptr;
    const KnownNames::value_type* names = nullptr;
  };
  static Known slots[256];
  Known& slot = slots[(reinterpret_cast<std::uintptr_t>(name) >> 2) % std::size(slots)];
  if (slot.name != name || slot.names->first != name) slot = {name, &NamesOfText(name)};
  return slot.names->second;
}
const char* Var(const char* name) { return NamesOf(name).var.c_str(); }
std::string RingText(const char* ring) { return ring != nullptr ? std::string(ring) : std::string(); }
double Num(const char* name) { return GetFloatField(Var(name)); }
std::int64_t Whole(const char* name) { return static_cast<std::int64_t>(std::trunc(Num(name))); }
std::string Txt(const char* name) { return RingText(GetCharField(Var(name))); }
void SetNum(const char* name, double value) { SetFloatField(Var(name), value); }

// A name of this file's literals as a template argument: its variable is found once for the
// name, by a static of its own, instead of at every ask (most asks of a document's sum are of
// literals, dozens a document).
template <std::size_t N>
struct Literal {
  char text[N];
  consteval Literal(const char (&name)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = name[i];
  }
};
template <Literal name>
const char* Var() {
  static const char* const var = NamesOfText(name.text).second.var.c_str();
  return var;
}
template <Literal name>
double Num() {
  return GetFloatField(Var<name>());
}
template <Literal name>
std::int64_t Whole() {
  return static_cast<std::int64_t>(std::trunc(Num<name>()));
}
template <Literal name>
std::string Txt() {
  return RingText(GetCharField(Var<name>()));
}
template <Literal name>
void SetNum(double value) {
  SetFloatField(Var<name>(), value);
}
// The variables of a list of names, found once for the place that keeps them.
template <std::size_t N>
std::array<const char*, N> VarsOf(const char* const (&names)[N]) {
  std::array<const char*, N> vars{};
  for (std::size_t n = 0; n < N; ++n) vars[n] = Var(names[n]);
  return vars;
}

constexpr const char* kAccumulators[] = {"pr_num1", "pr_num2", "pr_num3", "pr_num4",
                                         "pr_num5", "pr_num6", "pr_num7", "pr_num8"};
const char* Accumulator(int n) { return kAccumulators[n - 1]; }

// The totals round as gl_zahlrunden does, worked here for the amounts it rounds alike; the
// last amount is handed to it once at the end (LeaveRounding), so v_rundung and v_zahltext
// stand as if every amount had gone through it.
struct LastRounded {
  bool any = false;
  double value = 0;
};
LastRounded g_lastRounded;

double Rounded(double value) {
  g_lastRounded = {true, value};
  if (const std::optional<double> here = text::RundeBetragHier(value)) return *here;
  SetFloatField("v_rundung", value);
  Call(gl_zahlrunden);
  return GetFloatField("v_rundung");
}

void LeaveRounding() {
  if (!g_lastRounded.any) return;
  SetFloatField("v_rundung", g_lastRounded.value);
  Call(gl_zahlrunden);
  g_lastRounded = {};
}

// The running sums as the named variables hold them between two positions.
totals::Sums ReadSums() {
  totals::Sums sums;
  for (int n = 0; n < 4; ++n) {
    sums.net[n] = GetFloatField(Accumulator(n + 1));
    sums.cashNet[n] = GetFloatField(Accumulator(n + 5));
  }
  sums.cost = GetFloatField("v_num2");
  sums.provisionssumme = Num<"PROVISIONSSUMME">();
  sums.provR = Num<"PROVSUMMEVERTRETER_R">();
  sums.provG = Num<"PROVSUMMEVERTRETER_G">();
  return sums;
}

void WriteSums(const totals::Sums& sums) {
  for (int n = 0; n < 4; ++n) {
    SetFloatField(Accumulator(n + 1), sums.net[n]);
    SetFloatField(Accumulator(n + 5), sums.cashNet[n]);
  }
  SetFloatField("v_num2", sums.cost);
  SetNum<"PROVISIONSSUMME">(sums.provisionssumme);
  SetNum<"PROVSUMMEVERTRETER_R">(sums.provR);
  SetNum<"PROVSUMMEVERTRETER_G">(sums.provG);
}

// The position fields SumPosition reads from the row of the walk; on the tables the fields
// the header goes into as well (CopyHeaderIntoRow compares them), after the first kReadCount.
constexpr const char* kReadColumns[] = {
    "POSSCHLUESSEL", "POSKW", "POSINTLIEFERTERMIN", "POSPROVISIONPROZENTE", "POSSTUECKZAHL", "POSPREISGRUPPE",
    "POSRABATT", "POSRABATT2", "POSRABATT3", "POSPREIS", "POSSUMME", "POSEKPREIS", "POSEKPREIS2", "POSPROVISION",
    "POSMWST", "POSSKONTO",
    // CopyHeaderIntoRow's, as document::kCarriedNumbers, kCarriedShare and kCarriedTexts name them.
    "POSKUNDENNUMMER", "POSVERTRETERNR", "POSVERTRETERNR2", "POSFORMULARNR", "POSFORMULARGRUPPE", "POSVERTRETUNGSPROZ",
    "POSDATUM", "POSERFASSTAM", "POSPLZ", "POSSUCHKODE", "POSBRANCHE"};
constexpr std::size_t kReadCount = 16;
constexpr std::size_t kTablesReadCount = std::size(kReadColumns);

// The places of kReadColumns, by which the step names the fields it reads.
enum Column : std::size_t {
  kKey, kWeek, kInternalDate, kCommissionPercent, kQuantity, kUnit, kDiscount1, kDiscount2, kDiscount3, kPrice,
  kSum, kCost1, kCost2, kCommission, kVat, kCashDiscount,
  kFirstCarried  // the carried numbers, the share, then the carried texts
};
constexpr std::size_t kCarriedShareColumn = kFirstCarried + std::size(document::kCarriedNumbers);
constexpr std::size_t kFirstCarriedText = kCarriedShareColumn + 1;
static_assert(kFirstCarried == kReadCount);

// The data file's name of each column, made once.
const std::string& FieldOf(std::size_t column) {
  static const std::vector<std::string> fields = [] {
    std::vector<std::string> names;
    for (const char* name : kReadColumns) names.push_back(kProfile.Field(name));
    return names;
  }();
  return fields[column];
}

// The text fields of kReadColumns; the others are read as numbers, and as text too when 0
// where the step asks whether they are blank (kBlankAsked).
constexpr bool kTextColumn[kTablesReadCount] = {true,  false, true,  false, false, true,  false, false, false,
                                                false, false, false, false, true,  false, true,  false, false,
                                                false, false, false, false, true,  true,  true,  true,  true};
// The numbers whose text the step on the tables asks when they read 0 (Row::Holds: the week
// and the commission percentage): a text is a read of its own, and of no other number asked.
constexpr bool kBlankAsked[kTablesReadCount] = {false, true, false, true};

constexpr bool SameName(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) ++a, ++b;
  return *a == *b;
}
constexpr bool NamesTheCarriedFields() {
  std::size_t n = kReadCount;
  for (const document::CarriedField& c : document::kCarriedNumbers)
    if (!SameName(kReadColumns[n++], c.position)) return false;
  if (!SameName(kReadColumns[n++], document::kCarriedShare.position)) return false;
  for (const document::CarriedField& c : document::kCarriedTexts)
    if (!SameName(kReadColumns[n++], c.position)) return false;
  return n == kTablesReadCount;
}
static_assert(NamesTheCarriedFields());
// Each column where kReadColumns names its field.
constexpr bool NamesTheColumns() {
  struct Named {
    Column column;
    const char* name;
  };
  constexpr Named kNamed[] = {{kKey, "POSSCHLUESSEL"},      {kWeek, "POSKW"},           {kInternalDate, "POSINTLIEFERTERMIN"},
                              {kCommissionPercent, "POSPROVISIONPROZENTE"},            {kQuantity, "POSSTUECKZAHL"},
                              {kUnit, "POSPREISGRUPPE"},    {kDiscount1, "POSRABATT"},  {kDiscount2, "POSRABATT2"},
                              {kDiscount3, "POSRABATT3"},   {kPrice, "POSPREIS"},       {kSum, "POSSUMME"},
                              {kCost1, "POSEKPREIS"},       {kCost2, "POSEKPREIS2"},    {kCommission, "POSPROVISION"},
                              {kVat, "POSMWST"},            {kCashDiscount, "POSSKONTO"}};
  static_assert(std::size(kNamed) == kFirstCarried);
  for (const Named& n : kNamed)
    if (!SameName(kReadColumns[n.column], n.name)) return false;
  return true;
}
static_assert(NamesTheColumns());

// A position row read ahead (PositionsAhead), its fields by their place in kReadColumns.
struct AheadRow {
  double value[kTablesReadCount] = {};
  std::string text[kTablesReadCount];
  bool textRead[kTablesReadCount] = {};
};

// The row a data file stands on, its fields by their columns. A position step reads some
// fields twice (a 0 asks for its text, a blank is written): the field selected and what was
// read of it are kept until the next field, a write or Forget, so each read asks the file
// once. Nothing else selects a field of the file within a step.
//
// A row read ahead (PositionsAhead) answers from memory. A server's step writes no field of
// its row; on the tables a step that would write one only notes so (`wouldWrite`): the
// document is then walked on the file instead.
class Row {
public:
  explicit Row(kv4::Component* file) : m_file(file) {}
  explicit Row(const AheadRow& ahead, bool* wouldWrite = nullptr)
      : m_file(nullptr), m_ahead(&ahead), m_wouldWrite(wouldWrite) {}
  double Value(std::size_t column) const {
    if (m_ahead) return m_ahead->value[column];
    Select(column);
    if (!m_value) m_value = GetFloatProperty("fieldvalue", m_file);
    return *m_value;
  }
  // Good until the next call on the row.
  const std::string& Text(std::size_t column) const {
    if (m_ahead) {
      if (!m_ahead->textRead[column])
        throw std::logic_error(std::string("totals: no text read ahead for ") + kReadColumns[column]);
      return m_ahead->text[column];
    }
    Select(column);
    if (!m_text) m_text = RingText(GetProperty("fieldtext", m_file));
    return *m_text;
  }
  // The field, just read as `read`, holds this number and is not blank: a blank field reads 0,
  // so only a 0 asks for its text.
  bool Holds(std::size_t column, double value, double read) const {
    if (read != value) return false;
    return value != 0 || !Text(column).empty();
  }
  void SetValue(std::size_t column, double value) const {
    if (m_ahead) return NotWritten();
    Select(column);
    Written();
    SetFloatProperty("fieldvalue", m_file, value);
  }
  // On the tables each field write edits, re-reads and posts the whole row: a value the
  // field holds already is not written.
  void ChangeValue(std::size_t column, double value) const {
    if (Value(column) != value) SetValue(column, value);
  }
  void ChangeText(std::size_t column, const std::string& value) const {
    if (Text(column) == value) return;
    if (m_ahead) return NotWritten();
    Written();
    SetProperty("fieldtext", m_file, value.c_str());
  }
  // The file moved on to another row.
  void Forget() const {
    if (m_ahead) return;
    m_selected = kNone;
    Written();
  }

private:
  static constexpr std::size_t kNone = kTablesReadCount;
  void NotWritten() const {
    if (m_wouldWrite == nullptr) throw std::logic_error("totals: a row read ahead is not written");
    *m_wouldWrite = true;
  }
  void Select(std::size_t column) const {
    if (m_selected == column) return;
    SetProperty("field", m_file, FieldOf(column).c_str());
    m_selected = column;
    Written();
  }
  void Written() const {
    m_value.reset();
    m_text.reset();
  }
  kv4::Component* m_file;
  const AheadRow* m_ahead = nullptr;
  bool* m_wouldWrite = nullptr;
  mutable std::size_t m_selected = kNone;
  mutable std::optional<double> m_value;
  mutable std::optional<std::string> m_text;
};

// A statement on the position table through the update file, on the position file's alias.
void Exec(const sql::Statement& statement) {
  kvlib::SQL_UpdateDatei.SetBoolProperty("active", false);
  kvlib::SQL_UpdateDatei.SetProperty("databasename", kvlib::RovazadPOS_Datei.Property("databasename"));
  kvlib::SQL_UpdateDatei.SetProperty("sqlexec", statement.c_str());
}

// One field of the position row of key.
template <class Value>
void UpdatePosition(const std::string& key, const char* field, Value value) {
  sql::Statement update("Update ");
  update.Name(kProfile.positionTable).Sql(" SET ").Name(kProfile.Field(field)).Sql(" = ").Value(value);
  update.Sql(" Where ").Name(kProfile.Field("POSSCHLUESSEL")).Sql(" = ").Value(key);
  Exec(update);
}

using document::CarriedField;
using document::kCarriedNumbers;
using document::kCarriedShare;
using document::kCarriedTexts;

constexpr std::size_t kNumbers = std::size(kCarriedNumbers);
constexpr std::size_t kTexts = std::size(kCarriedTexts);

// What a position step takes from the header: the same for every position of a run, since
// the step changes no header value.
struct HeaderValues {
  double numbers[kNumbers] = {};
  double share = 0;
  std::string texts[kTexts];
  double week = 0;
  std::string internalDate;
  double representativePercent = 0;
  totals::Context context;
};

HeaderValues ReadHeaderValues() {
  HeaderValues h;
  // The carried fields' header variables: the numbers, the share, the texts.
  static const auto vars = [] {
    std::array<const char*, kNumbers + 1 + kTexts> v{};
    std::size_t i = 0;
    for (const CarriedField& c : kCarriedNumbers) v[i++] = Var(c.header);
    v[i++] = Var(kCarriedShare.header);
    for (const CarriedField& c : kCarriedTexts) v[i++] = Var(c.header);
    return v;
  }();
  for (std::size_t n = 0; n < kNumbers; ++n) h.numbers[n] = GetFloatField(vars[n]);
  h.share = GetFloatField(vars[kNumbers]);
  for (std::size_t n = 0; n < kTexts; ++n) h.texts[n] = RingText(GetCharField(vars[kNumbers + 1 + n]));
  h.week = Num<"KW">();
  h.internalDate = Txt<"INTERNERLIEFERTERMIN">();
  h.representativePercent = Num<"VERTRETERPROZENTE">();
  h.context = {static_cast<int>(Whole<"FORMULARNR">()), Num<"VERTRETUNGSPROZENTE">(), GetFloatField("v_num1")};
  return h;
}

// On the tables the header goes into the row the position step stands on. Each field write is
// a write of the row: a value it holds already is not written again.
void CopyHeaderIntoRow(const Row& row, const HeaderValues& h) {
  for (std::size_t n = 0; n < kNumbers; ++n) row.ChangeValue(kFirstCarried + n, h.numbers[n]);
  row.ChangeValue(kCarriedShareColumn, h.share);
  for (std::size_t n = 0; n < kTexts; ++n) row.ChangeText(kFirstCarriedText + n, h.texts[n]);
}

// On a server one update copies it into all positions of the document.
void CopyHeaderIntoPositions(std::int64_t number) {
  sql::Statement update("Update ");
  update.Name(kProfile.positionTable).Sql(" SET ");
  for (const CarriedField& c : kCarriedNumbers)
    update.Name(kProfile.Field(c.position)).Sql(" = ").Value(Whole(c.header)).Sql(", ");
  update.Name(kProfile.Field(kCarriedShare.position)).Sql(" = ").Value(Num(kCarriedShare.header));
  for (const CarriedField& c : kCarriedTexts)
    update.Sql(", ").Name(kProfile.Field(c.position)).Sql(" = ").Value(Txt(c.header));
  update.Sql(" Where ").Name(kProfile.Field("POSAUFTRAGSNUMMER")).Sql(" = ").Value(number);
  Exec(update);
}

// What a position step leaves in the position fields it read (the position record's, and
// every other buffer's of the same names).
struct Shown {
  totals::Position position;
  std::string commission, cashDiscount;
  double sum = 0;
  double pricedQuantity = 0;
};

void Show(const Shown& shown) {
  const totals::Position& p = shown.position;
  SetNum<"POSSTUECKZAHL">(p.quantity);
  SetCharField(Var<"POSPREISGRUPPE">(), p.unit.c_str());
  SetFloatField("v_stueckzahl", shown.pricedQuantity);
  static constexpr const char* kDiscounts[] = {"POSRABATT", "POSRABATT2", "POSRABATT3"};
  static const auto discounts = VarsOf(kDiscounts);
  for (int n = 0; n < 3; ++n) SetFloatField(discounts[n], p.discounts[n]);
  SetNum<"POSPREIS">(p.price);
  SetNum<"POSSUMME">(shown.sum);
  SetNum<"POSEKPREIS">(p.cost1);
  SetNum<"POSEKPREIS2">(p.cost2);
  SetNum<"POSPROVISIONPROZENTE">(p.commissionPercent);
  SetCharField(Var<"POSPROVISION">(), shown.commission.c_str());
  SetNum<"POSMWST">(p.vat);
  SetCharField(Var<"POSSKONTO">(), shown.cashDiscount.c_str());
}

// Where a position step runs. Inside the document's sum only the last position's fields are
// set, once after the walk: nothing reads them in between, and they end as each step left them.
struct Step {
  bool tables = false;
  bool server = false;
  std::optional<Shown> last;
};

// One position of the row the file stands on into the sums.
void SumPosition(const Row& row, const HeaderValues& h, Step& step, totals::Sums& sums) {
  row.Forget();
  const bool tables = step.tables;
  const bool server = step.server;
  // Only a server's step names its row by the key.
  const std::string key = server ? Txt<"POSSCHLUESSEL">() : std::string();
  if (tables) CopyHeaderIntoRow(row, h);
  // A number field the header would fill with the value it holds already (not blank) is left
  // as it stands: on the tables each field write is a write of the row.
  const double week = row.Value(kWeek);
  if (std::trunc(week) == 0) {
    if (tables && !row.Holds(kWeek, h.week, week)) row.SetValue(kWeek, h.week);
    else if (server && static_cast<std::int64_t>(std::trunc(h.week)) != 0)
      UpdatePosition(key, "POSKW", static_cast<std::int64_t>(std::trunc(h.week)));
  }
  if (row.Text(kInternalDate).empty()) {
    if (tables) row.ChangeText(kInternalDate, h.internalDate);
    else if (server && !h.internalDate.empty()) UpdatePosition(key, "POSINTLIEFERTERMIN", h.internalDate);
  }
  double commissionPercent = row.Value(kCommissionPercent);
  if (commissionPercent == 0) {
    if (tables && !row.Holds(kCommissionPercent, h.representativePercent, commissionPercent)) {
      row.SetValue(kCommissionPercent, h.representativePercent);
      // On the tables a percentage filled here counts now; a server's query row still holds
      // the old one.
      commissionPercent = h.representativePercent;
    } else if (server && h.representativePercent != 0) {
      UpdatePosition(key, "POSPROVISIONPROZENTE", h.representativePercent);
    }
  }

  Shown shown;
  totals::Position& position = shown.position;
  position.quantity = static_cast<int>(std::trunc(row.Value(kQuantity)));
  position.unit = row.Text(kUnit);
  shown.pricedQuantity = document::PricedQuantity(position.quantity, position.unit);
  for (std::size_t n = 0; n < 3; ++n) position.discounts[n] = row.Value(kDiscount1 + n);
  position.price = row.Value(kPrice);
  const double sum = Rounded(
      document::PositionSumUnrounded(position.quantity, position.unit, position.price, position.discounts));
  shown.sum = sum;
  if (sum != 0) {
    // A blank field reads 0, never this sum.
    if (row.Value(kSum) != sum) {
      if (tables) row.SetValue(kSum, sum);
      else if (server) UpdatePosition(key, "POSSUMME", sum);
    }
  }
  position.cost1 = row.Value(kCost1);
  position.cost2 = row.Value(kCost2);
  position.commissionPercent = commissionPercent;
  shown.commission = row.Text(kCommission);
  position.commission = shown.commission == "J";
  position.vat = static_cast<int>(std::trunc(row.Value(kVat)));
  shown.cashDiscount = row.Text(kCashDiscount);
  position.cashDiscount = shown.cashDiscount == "J";

  totals::AddPosition(sums, position, sum, h.context);
  step.last = std::move(shown);
}

void SumPositionsOnTheServer(std::int64_t number, const HeaderValues& h, Step& step, totals::Sums& sums) {
  SetCharField("v_datendatei", "SQL_SUCHDATEI");
  const kvmod::DataFile& rows = kvlib::SQL_Suchdatei;
  rows.SetBoolProperty("active", false);
  rows.SetProperty("databasename", kvlib::RovazadPOS_Datei.Property("databasename"));
  // Only the columns the step reads: a fetch converts every column it brings, and a position
  // row has some seventy.
  sql::Statement select("Select ");
  bool later = false;
  for (const char* field : kReadColumns) {
    if (later) select.Sql(", ");
    later = true;
    select.Name(kProfile.Field(field));
  }
  select.Sql(" from ").Name(kProfile.positionTable).Sql(" Where ").Name(kProfile.Field("POSAUFTRAGSNUMMER"));
  select.Sql("= ").Value(number);
  select.Sql(" order by ").Name(kProfile.Field("POSNUMMER")).Sql(" ASC");
  rows.SetProperty("sqlselect", select.c_str());
  rows.Order("erster");
  const Row row(rows);
  kvlib::RovazadPOS_Datei.SetIndexName(kProfile.Field("POSSCHLUESSEL").c_str());
  const std::string find = std::string("FindePassenden ") + kProfile.positionRecord;
  const char* keyVar = Var<"POSSCHLUESSEL">();
  // The position file is moved onto each row's key, and nothing between two rows looks where
  // it stands (the step reads the query's row, its buffer is not changed by a search): it is
  // moved once, onto the last row's key, where the walk leaves it. A search is a query a row.
  std::string last;
  while (!rows.BoolProperty("eof")) {
    row.Forget();
    last = row.Text(kKey);
    SetCharField(keyVar, last.c_str());
    SumPosition(row, h, step, sums);
    rows.Order("Nächster");
  }
  if (!step.last) return;
  SetCharField(keyVar, last.c_str());
  kvlib::RovazadPOS_Datei.Order(find.c_str());
}

void SumPositionsOnTheTables(std::int64_t number, const HeaderValues& h, Step& step, totals::Sums& sums) {
  SetCharField("v_datendatei", kProfile.positionFile);
  const kvmod::DataFile& rows = kvlib::RovazadPOS_Datei;
  rows.SetIndexName(kProfile.Field("POSAUFTRAGSNUMMER").c_str());
  // Setting a range reads its first row, whatever range stood before.
  rows.SetProperty("range", (std::to_string(number) + " " + std::to_string(number)).c_str());
  const Row row(rows);
  while (!rows.BoolProperty("eof")) {
    SumPosition(row, h, step, sums);
    rows.Order("Nächster");
  }
}

// The positions a PositionsAhead read, by document, each taken by the document's sum once;
// and where the walk of the last document summed from them would have left the position
// file, put there once when the run ends: on a server the key of its last position searched
// for, on the tables the range of the document walked to its end.
struct Ahead {
  std::map<std::int64_t, std::vector<AheadRow>> documents;
  bool keyIndex = false;  // a server's walk chose the key's index
  std::optional<std::string> lastKey;
  std::optional<std::int64_t> lastRange;  // the document whose range a walk on the tables set last
};
Ahead* g_ahead = nullptr;

// The walk of the document from the positions read ahead, into the sums as the walk adds them;
// false when they were not read ahead, or when on the tables the walk would write a field of
// one of them (then nothing is added, and the document is walked on the file).
bool SumPositionsAhead(std::int64_t number, const HeaderValues& h, Step& step, totals::Sums& sums) {
  if (g_ahead == nullptr || (!step.server && !step.tables)) return false;
  const auto found = g_ahead->documents.find(number);
  if (found == g_ahead->documents.end()) return false;
  const std::vector<AheadRow> rows = std::move(found->second);
  g_ahead->documents.erase(found);
  if (step.tables) {
    Step tried = step;
    totals::Sums trial = sums;
    bool wouldWrite = false;
    for (const AheadRow& ahead : rows) SumPosition(Row(ahead, &wouldWrite), h, tried, trial);
    if (wouldWrite) return false;
    SetCharField("v_datendatei", kProfile.positionFile);
    step = std::move(tried);
    sums = trial;
    g_ahead->lastRange = number;
    return true;
  }
  SetCharField("v_datendatei", "SQL_SUCHDATEI");
  const char* keyVar = Var<"POSSCHLUESSEL">();
  for (const AheadRow& ahead : rows) {
    SetCharField(keyVar, ahead.text[0].c_str());
    SumPosition(Row(ahead), h, step, sums);
  }
  g_ahead->keyIndex = true;
  if (!rows.empty()) g_ahead->lastKey = rows.back().text[0];
  return true;
}

// The position file put where the walk of the last document summed ahead leaves it.
void LeaveAsWalked(const Ahead& ahead) {
  const kvmod::DataFile& file = kvlib::RovazadPOS_Datei;
  if (ahead.lastRange) {
    // As SumPositionsOnTheTables leaves it, and its record cleared as gm_fa_summe leaves it.
    file.SetIndexName(kProfile.Field("POSAUFTRAGSNUMMER").c_str());
    file.SetProperty("range", (std::to_string(*ahead.lastRange) + " " + std::to_string(*ahead.lastRange)).c_str());
    while (!file.BoolProperty("eof")) file.Order("Nächster");
    kvlib::RovazadPOS_Satz.Order("LöscheFeldInhalte");
    return;
  }
  if (!ahead.keyIndex) return;
  file.SetIndexName(kProfile.Field("POSSCHLUESSEL").c_str());
  if (!ahead.lastKey) return;
  const char* keyVar = Var<"POSSCHLUESSEL">();
  const std::string kept = Txt<"POSSCHLUESSEL">();
  SetCharField(keyVar, ahead.lastKey->c_str());
  file.Order((std::string("FindePassenden ") + kProfile.positionRecord).c_str());
  SetCharField(keyVar, kept.c_str());
}

// While positions are read ahead the position record's controls stay switched off, once for
// the run: each sum would switch them off and on again, two record commands a document that
// change nothing while they are off.
void Stand(std::unique_ptr<Ahead> ahead) {
  kvlib::RovazadPOS_Satz.Order("BedienelementeAbschalten");
  g_ahead = ahead.release();
}
struct ControlsOn {
  ControlsOn() = default;
  ControlsOn(const ControlsOn&) = delete;
  ControlsOn& operator=(const ControlsOn&) = delete;
  ~ControlsOn() { kvlib::RovazadPOS_Satz.Order("BedienelementeAnschalten"); }
};

}  // namespace

PositionsAhead::PositionsAhead(const std::vector<long long>& documents)
    : m_own(g_ahead == nullptr), m_exceptions(std::uncaught_exceptions()) {
  if (!m_own) return;
  // The read stands once it is whole: one that fails leaves nothing read ahead behind.
  auto ahead = std::make_unique<Ahead>();
  // On the tables a walk sets a range a document, the largest part of its sum: a query's rows
  // cost less. Its rows come in the order of the walk, by the number's index, then as stored.
  const DocumentStore store = DocumentStoreNow();
  const bool tables = store == DocumentStore::Tables;
  if (store == DocumentStore::Other) {
    Stand(std::move(ahead));
    return;
  }
  const std::size_t columns = tables ? kTablesReadCount : kReadCount;
  const char* fields[kTablesReadCount];
  for (std::size_t n = 0; n < columns; ++n) fields[n] = NamesOf(kReadColumns[n]).field.c_str();
  // A run of consecutive documents by its bounds: each number listed costs the statement's
  // preparation a value of its own.
  constexpr std::size_t kShortestRange = 16;
  constexpr std::size_t kPerStatement = 500;
  const kvmod::DataFile& rows = kvlib::SQL_Suchdatei;
  const std::vector<long long> sorted = sql::SortedOnce(documents);
  const std::span<const long long> numbers(sorted);
  for (const auto& section : sql::NumberSections(numbers, kShortestRange, kPerStatement)) {
    for (const long long document : section.numbers) ahead->documents[document];
    sql::Statement select("Select ");
    select.Name(kProfile.Field("POSAUFTRAGSNUMMER"));
    for (std::size_t n = 0; n < columns; ++n) select.Sql(", ").Name(kProfile.Field(kReadColumns[n]));
    select.Sql(" from ").Name(kProfile.positionTable).Sql(" Where ").Name(kProfile.Field("POSAUFTRAGSNUMMER"));
    select.Matching(section);
    select.Sql(" order by ").Name(kProfile.Field("POSAUFTRAGSNUMMER")).Sql(" ASC, ");
    if (tables) select.Sql("rowid ASC");
    else select.Name(kProfile.Field("POSNUMMER")).Sql(" ASC");
    rows.SetBoolProperty("active", false);
    rows.SetProperty("databasename", kvlib::RovazadPOS_Datei.Property("databasename"));
    rows.SetProperty("sqlselect", select.c_str());
    const std::string numberField = kProfile.Field("POSAUFTRAGSNUMMER");
    for (rows.Order("erster"); !rows.BoolProperty("eof"); rows.Order("Nächster")) {
      rows.SetProperty("field", numberField.c_str());
      const auto number = static_cast<std::int64_t>(std::trunc(rows.FloatProperty("fieldvalue")));
      AheadRow& row = ahead->documents[number].emplace_back();
      for (std::size_t n = 0; n < columns; ++n) {
        rows.SetProperty("field", fields[n]);
        if (!kTextColumn[n]) row.value[n] = rows.FloatProperty("fieldvalue");
        row.textRead[n] = kTextColumn[n] || (tables && kBlankAsked[n] && row.value[n] == 0);
        if (row.textRead[n]) row.text[n] = RingText(rows.Property("fieldtext"));
      }
    }
    rows.SetBoolProperty("active", false);
  }
  Stand(std::move(ahead));
}

PositionsAhead::~PositionsAhead() {
  if (!m_own) return;
  const std::unique_ptr<Ahead> ahead(g_ahead);
  g_ahead = nullptr;
  const ControlsOn on;
  // A run that fails leaves the file as it stands.
  if (std::uncaught_exceptions() == m_exceptions) LeaveAsWalked(*ahead);
}

}  // namespace kvmod::totals

using namespace kvmod::totals;

KV_PROCEDURE(gm_fa_positionssummierung) {
  const Row row(GetCompPointer(GetCharField("v_datendatei")));
  Step step;
  const DocumentStore store = DocumentStoreNow();
  step.tables = store == DocumentStore::Tables;
  step.server = store == DocumentStore::Server;
  totals::Sums sums = ReadSums();
  SumPosition(row, ReadHeaderValues(), step, sums);
  Show(*step.last);
  WriteSums(sums);
  LeaveRounding();
  return 0;
}

namespace {

// The running sums and the totals they end in start at 0. A walk on the file may show them
// to what hears its rows; positions summed ahead show nothing, and every one of these is set
// again before the sum ends, so there they are not set twice. A sum that fails on the way
// leaves the document's totals at 0 all the same.
constexpr const char* kDocumentTotals[] = {"SUMME", "BRUTTOSUMME", "MWSTBETRAG1", "MWSTBETRAG2",
                                           "MWSTBETRAG3", "SKONTO", "SKONTOBRUTTO"};
void ZeroDocumentTotals() {
  for (const char* total : kDocumentTotals) SetNum(total, 0);
}
void ZeroSums() {
  for (int n = 1; n <= 8; ++n) SetFloatField(Accumulator(n), 0);
  ZeroDocumentTotals();
  for (const char* total : {"PROVISIONSSUMME", "PROVSUMMEVERTRETER_R", "PROVSUMMEVERTRETER_G"}) SetNum(total, 0);
  SetFloatField("v_num2", 0);
}

// After the walk: the last position shown, the running sums set, the positions left, and
// the document's totals from the sums.
void SumUp(std::int64_t number, const Step& step, const totals::Sums& sums) {
  if (step.last) Show(*step.last);
  WriteSums(sums);
  if (Txt<"ERFASSTAM">().empty()) SetCharField(Var<"ERFASSTAM">(), Txt<"DATUM">().c_str());
  if (step.server) CopyHeaderIntoPositions(number);
  kvlib::RovazadPOS_Satz.Order("LöscheFeldInhalte");
  if (g_ahead == nullptr) kvlib::RovazadPOS_Satz.Order("BedienelementeAnschalten");

  totals::Header header;
  static constexpr const char* kRates[] = {"MWST1", "MWST2", "MWST3"};
  static constexpr const char* kVat[] = {"MWSTBETRAG1", "MWSTBETRAG2", "MWSTBETRAG3"};
  static const auto rates = VarsOf(kRates);
  for (int n = 0; n < 3; ++n) header.vatRate[n] = GetFloatField(rates[n]);
  header.rate = Num<"WAEHRUNGSKURS">();
  header.formNumber = static_cast<int>(Whole<"FORMULARNR">());
  header.representativePercent = Num<"VERTRETERPROZENTE">();
  header.agencyPercent = Num<"VERTRETUNGSPROZENTE">();
  header.cashDeduction = Num<"SKONTOABZUG">();
  header.cost = Num<"EKSUMME">();
  header.cashPercent = GetFloatField("v_num1");
  const totals::Totals t = totals::ComputeTotals(sums, header, Rounded);
  LeaveRounding();
  SetNum<"SUMME">(t.summe);
  static const auto vat = VarsOf(kVat);
  for (int n = 0; n < 3; ++n) SetFloatField(vat[n], t.vat[n]);
  SetNum<"BRUTTOSUMME">(t.brutto);
  SetNum<"SKONTO">(t.skonto);
  SetNum<"SKONTOBRUTTO">(t.skontoBrutto);
  SetNum<"EKSUMME">(t.cost);
  SetNum<"PROVISIONSSUMME">(t.provisionssumme);
  SetNum<"PROVSUMMEVERTRETER_R">(t.provR);
  SetNum<"PROVSUMMEVERTRETER_G">(t.provG);
  SetNum<"WAEHRUNGSKURS">(t.rate);
  SetNum<"SKONTOABZUG">(totals::CashDeductionOf(header.formNumber, header.cashDeduction));
  static constexpr const char* kAmounts[] = {"fi_d_betrag0", "fi_d_betrag1", "fi_d_betrag2", "fi_d_betrag3"};
  static constexpr const char* kDeductions[] = {"fi_d_skontoabzug0", "fi_d_skontoabzug1", "fi_d_skontoabzug2",
                                                "fi_d_skontoabzug3"};
  for (int n = 0; n < 4; ++n) {
    SetFloatField(kAmounts[n], t.betrag[n]);
    SetFloatField(kDeductions[n], t.skontoabzug[n]);
  }
}

}  // namespace

KV_PROCEDURE(gm_fa_summe) {
  const double callersNum1 = GetFloatField("v_num1");
  const double callersNum2 = GetFloatField("v_num2");
  SetFloatField("v_num1", document::CashDiscountPercent(Txt<"ZAHLUNGSBEDINGUNGEN">()));
  kvlib::Fibu_Satz.Order("LöscheFeldinhalte");
  // A read ahead holds them off already (Stand).
  if (g_ahead == nullptr) kvlib::RovazadPOS_Satz.Order("BedienelementeAbschalten");

  const std::int64_t number = Whole<"NUMMER">();
  Step step;
  const DocumentStore store = DocumentStoreNow();
  step.server = store == DocumentStore::Server;
  step.tables = store == DocumentStore::Tables;
  // The running sums stay here across the positions and go into their fields once after;
  // they start at 0.
  totals::Sums sums;
  // A program whose start has not opened its data files yet still sums.
  if (!kvlib::RovazadPOS_Datei.BoolProperty("active")) kvlib::RovazadPOS_Datei.SetBoolProperty("active", true);
  bool ahead = false;
  if (step.server || step.tables) {
    const HeaderValues header = ReadHeaderValues();
    try {
      ahead = SumPositionsAhead(number, header, step, sums);
    } catch (...) {
      ZeroSums();
      throw;
    }
    if (!ahead) {
      ZeroSums();
      if (step.server) SumPositionsOnTheServer(number, header, step, sums);
      else SumPositionsOnTheTables(number, header, step, sums);
      // The walk put the file where it leaves it, later than any document summed ahead.
      if (g_ahead != nullptr && step.server) g_ahead->keyIndex = false;
      if (g_ahead != nullptr && step.server && step.last) g_ahead->lastKey.reset();
      if (g_ahead != nullptr && step.tables) g_ahead->lastRange.reset();
    }
  } else {
    ZeroSums();
  }
  try {
    SumUp(number, step, sums);
  } catch (...) {
    if (ahead) ZeroDocumentTotals();
    throw;
  }
  SetFloatField("v_num1", callersNum1);
  SetFloatField("v_num2", callersNum2);
  return 0;
}

