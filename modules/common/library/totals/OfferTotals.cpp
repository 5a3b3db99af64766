// gm_an_summe and gm_be_summe with their position steps: the totals of a quotation and of a
// purchase order from the sums stored in their positions, VAT position by position. Unlike
// the order totals they never recompute a position's sum; like them they copy the header
// values every position carries into the rows and fill an empty week and commission
// percentage. Running sums live in the header's named variables between two positions.
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/document/DocumentRules.h"
#include "library/totals/DocumentStore.h"
#include "library/totals/OfferTotals.h"
#include "sdk/Sql.h"
#include "startup/Procedure.h"

using namespace kvmod;

namespace kvmod::totals {
// Named: the library is compiled in unity batches.
namespace offers {

// One of the two document kinds: its field prefix, its position table and files.
struct Kind {
  const char* prefix;        // "AN_D_", "BE_D_"
  const char* positionTable;
  const char* positionFileName;
  const kvmod::DataFile& positionFile;
  const kvmod::Record& positionRecord;
  // The position fields its step reads, all a server's walk fetches: a fetch converts every
  // column it brings, and a position row has some forty.
  std::span<const char* const> readColumns;
};

std::string Ring(const char* ring) { return ring != nullptr ? std::string(ring) : std::string(); }

// The names made of a kind's prefix and a field, each made once: the steps name their fields
// by literals, a position's step a dozen times. An entry counts only for the text it was made
// of, so a name built elsewhere at the same address (a temporary's) is made anew; entries stay
// where they are, so a name given out stays valid while others are made.
class Names {
public:
  template <class Make>
  const std::string& Of(const Kind& kind, const char* name, Make make) {
    Entry& e = m_entries[{kind.prefix, name}];
    if (!e.made || e.source != name) {
      e.source = name;
      e.name = make();
      e.made = true;
    }
    return e.name;
  }

private:
  struct Entry {
    bool made = false;
    std::string source, name;
  };
  std::map<std::pair<const char*, const char*>, Entry> m_entries;
};

const std::string& Var(const Kind& kind, const char* name) {
  static Names vars;
  return vars.Of(kind, name, [&] {
    std::string var = std::string(kind.prefix) + name;
    for (char& c : var) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return var;
  });
}
const std::string& Column(const Kind& kind, const char* name) {
  static Names columns;
  return columns.Of(kind, name, [&] { return std::string(kind.prefix) + name; });
}
double Num(const Kind& kind, const char* name) { return GetFloatField(Var(kind, name).c_str()); }
std::int64_t Whole(const Kind& kind, const char* name) { return static_cast<std::int64_t>(std::trunc(Num(kind, name))); }
std::string Txt(const Kind& kind, const char* name) { return Ring(GetCharField(Var(kind, name).c_str())); }
void SetNum(const Kind& kind, const char* name, double value) { SetFloatField(Var(kind, name).c_str(), value); }
void AddNum(const Kind& kind, const char* name, double value) { SetNum(kind, name, Num(kind, name) + value); }

double Rounded(double value) {
  SetFloatField("v_rundung", value);
  Call(gl_zahlrunden);
  return GetFloatField("v_rundung");
}
void RoundNum(const Kind& kind, const char* name) { SetNum(kind, name, Rounded(Num(kind, name))); }

// The row the file of v_datendatei stands on, for one position step: the field selected and
// what was read of it are kept until the next field or a write, so the step's second look at
// a field (an empty week filled, a value compared before it is written) asks the file once.
class Row {
public:
  Row(const Kind& kind, kv4::Component* file) : m_kind(kind), m_file(file) {}
  double Value(const char* name) const {
    Select(name);
    if (!m_value) m_value = GetFloatProperty("fieldvalue", m_file);
    return *m_value;
  }
  std::string Text(const char* name) const {
    Select(name);
    if (!m_hasText) {
      m_text = Ring(GetProperty("fieldtext", m_file));
      m_hasText = true;
    }
    return m_text;
  }
  // A value the row holds already is not written again: each field write is a row write.
  void Put(const char* name, double value) const {
    if (Value(name) == value) return;
    Written();
    SetFloatProperty("fieldvalue", m_file, value);
  }
  void Put(const char* name, const std::string& value) const {
    if (Text(name) == value) return;
    Written();
    SetProperty("fieldtext", m_file, value.c_str());
  }

private:
  // The steps name their fields by literals: the same literal is the same field (another
  // spelling of it only selects it again).
  void Select(const char* name) const {
    if (m_selected == name) return;
    SetProperty("field", m_file, Column(m_kind, name).c_str());
    m_selected = name;
    Written();
  }
  void Written() const {
    m_value.reset();
    m_hasText = false;
  }
  const Kind& m_kind;
  kv4::Component* m_file;
  mutable const char* m_selected = nullptr;
  mutable std::optional<double> m_value;
  // A flag, not an optional string: GCC's -Wmaybe-uninitialized misfires on its copy when
  // optimising.
  mutable bool m_hasText = false;
  mutable std::string m_text;
};

void Exec(const Kind& kind, const sql::Statement& statement) {
  kvlib::SQL_UpdateDatei.SetBoolProperty("active", false);
  kvlib::SQL_UpdateDatei.SetProperty("databasename", kind.positionFile.Property("databasename"));
  kvlib::SQL_UpdateDatei.SetProperty("sqlexec", statement.c_str());
}

template <class Value>
void UpdateRow(const Kind& kind, const char* field, Value value) {
  sql::Statement update("Update ");
  update.Name(kind.positionTable).Sql(" SET ").Name(Column(kind, field)).Sql(" = ").Value(value);
  update.Sql(" Where ").Name(Column(kind, "POSSCHLUESSEL")).Sql(" = ").Value(Txt(kind, "POSSCHLUESSEL"));
  Exec(kind, update);
}

// The header values each position carries: position field, header variable, text or number.
struct Copied {
  const char* position;
  const char* header;
  bool text;
};

// On the tables into the row the step stands on; on a server by one update of all rows.
template <std::size_t N>
void CopyIntoRow(const Kind& kind, const Row& row, const Copied (&copied)[N]) {
  for (const Copied& c : copied) {
    if (c.text) row.Put(c.position, Txt(kind, c.header));
    else row.Put(c.position, Num(kind, c.header));
  }
}
template <std::size_t N>
void CopyIntoPositions(const Kind& kind, std::int64_t number, const Copied (&copied)[N]) {
  sql::Statement update("Update ");
  update.Name(kind.positionTable).Sql(" SET ");
  bool first = true;
  for (const Copied& c : copied) {
    if (!first) update.Sql(", ");
    first = false;
    update.Name(Column(kind, c.position)).Sql(" = ");
    if (c.text) update.Value(Txt(kind, c.header));
    else update.Value(Num(kind, c.header));
  }
  update.Sql(" Where ").Name(Column(kind, "POSAUFTRAGSNUMMER")).Sql(" = ").Value(number);
  Exec(kind, update);
}

// The step for each position of the document, on the tables through the position file's
// range, on a server through the search file's rows (the key of each in the header's
// position-key variable); step takes the row the file stands on.
template <class Step>
void EachPosition(const Kind& kind, std::int64_t number, Step step) {
  if (DocumentStoreNow() == DocumentStore::Server) {
    SetCharField("v_datendatei", "SQL_SUCHDATEI");
    const kvmod::DataFile& rows = kvlib::SQL_Suchdatei;
    rows.SetBoolProperty("active", false);
    rows.SetProperty("databasename", kind.positionFile.Property("databasename"));
    sql::Statement select("Select ");
    for (std::size_t n = 0; n < kind.readColumns.size(); ++n) {
      if (n > 0) select.Sql(", ");
      select.Name(Column(kind, kind.readColumns[n]));
    }
    select.Sql(" from ").Name(kind.positionTable);
    select.Sql(" Where ").Name(Column(kind, "POSAUFTRAGSNUMMER")).Sql("= ").Value(number);
    select.Sql(" order by ").Name(Column(kind, "POSNUMMER")).Sql(" ASC");
    rows.SetProperty("sqlselect", select.c_str());
    while (!rows.BoolProperty("eof")) {
      // A row of its own each time: the step selects other fields of the same file.
      const Row row(kind, rows);
      SetCharField(Var(kind, "POSSCHLUESSEL").c_str(), row.Text("POSSCHLUESSEL").c_str());
      step(row);
      rows.Order("Nächster");
    }
    rows.SetBoolProperty("active", false);
  } else if (DocumentStoreNow() == DocumentStore::Tables) {
    SetCharField("v_datendatei", kind.positionFileName);
    const kvmod::DataFile& rows = kind.positionFile;
    if (!rows.BoolProperty("active")) rows.SetBoolProperty("active", true);
    rows.SetIndexName(Column(kind, "POSAUFTRAGSNUMMER").c_str());
    // The range replaces the one before and leaves the file on its first row: neither a
    // range cancelled first nor a move to the first row reads the rows once more.
    rows.SetProperty("range", (std::to_string(number) + " " + std::to_string(number)).c_str());
    while (!rows.BoolProperty("eof")) {
      // A row of its own each time, as on a server.
      const Row row(kind, rows);
      step(row);
      rows.Order("Nächster");
    }
    rows.SetProperty("range", "");
  }
}

// An empty week (and, for quotations, an empty commission percentage) of the row filled from
// the header: written on the tables, one row's update on a server.
template <class RowOf>
void FillEmptyWith(const Kind& kind, const RowOf& row, const char* field, double value, bool whole,
                   DocumentStore database) {
  if (std::trunc(row.Value(field)) != 0 && whole) return;
  if (!whole && row.Value(field) != 0) return;
  if (database == DocumentStore::Tables) row.Put(field, value);
  else if (database == DocumentStore::Server) {
    // A row that holds that value already (not null) needs no statement.
    if (!row.Text(field).empty() && row.Value(field) == value) return;
    if (whole) UpdateRow(kind, field, static_cast<std::int64_t>(value));
    else UpdateRow(kind, field, value);
  }
}
void FillEmpty(const Kind& kind, const Row& row, const char* field, const char* header, bool whole) {
  FillEmptyWith(kind, row, field, whole ? static_cast<double>(Whole(kind, header)) : Num(kind, header), whole,
                DocumentStoreNow());
}

// VAT class n (1 … 3) of the position's sum into the header's amount n.
void AddVat(const Kind& kind, int vatClass, double sum) {
  if (vatClass < 1 || vatClass > 3) return;
  const std::string n = std::to_string(vatClass);
  AddNum(kind, ("MWSTBETRAG" + n).c_str(), sum / 100 * Num(kind, ("MWST" + n).c_str()));
}

// The fields the position steps below read.
constexpr const char* kQuotationRead[] = {"POSSCHLUESSEL", "POSKW", "POSPROVISIONPROZENTE", "POSSUMME", "POSSTUECKZAHL",
                                          "POSPREISGRUPPE", "POSEKPREIS", "POSEKPREIS2", "POSPROVISION", "POSMWST",
                                          "POSSKONTO"};
constexpr const char* kPurchaseRead[] = {"POSSCHLUESSEL", "POSKW", "POSSUMME", "POSMWST", "POSSTUECKZAHL",
                                         "POSPREISGRUPPE", "POSVKPREIS"};

const Kind& Quotation() {
  static const Kind kind{"AN_D_", "AN_POS", "AnfragePOS_Datei", kvlib::AnfragePOS_Datei, kvlib::AnfragePOS_Satz,
                         kQuotationRead};
  return kind;
}
const Kind& PurchaseOrder() {
  static const Kind kind{"BE_D_", "BE_POS", "BestellPOS_Datei", kvlib::BestellPOS_Datei, kvlib::BestellPOS_Satz,
                         kPurchaseRead};
  return kind;
}

constexpr Copied kQuotationCopied[] = {
    {"POSKUNDENNUMMER", "KUNDENNUMMER", false}, {"POSDATUM", "DATUM", true},
    {"POSVERTRETERNR", "VERTRETERNR", false},   {"POSVERTRETERNR2", "VERTRETERNR2", false},
    {"POSVERTRETUNGSPROZ", "VERTRETUNGSPROZENTE", false}, {"POSPLZ", "PLZ", true},
    {"POSBRANCHE", "POSBRANCHE", true}};
constexpr Copied kPurchaseCopied[] = {
    {"POSLIEFERANTENNUMMER", "LIEFERANTENNUMMER", false}, {"POSDATUM", "DATUM", true}, {"POSPLZ", "PLZ", true},
    {"POSFORMULARNUMMER", "FORMULARNR", false},           {"POSFORMULARGRUPPE", "FORMULARGRUPPE", false}};

// The quantity the prices of the row apply to, into the position's quantity and v_stueckzahl.
double PricedQuantityOf(const Kind& kind, const Row& row) {
  const int quantity = static_cast<int>(std::trunc(row.Value("POSSTUECKZAHL")));
  SetNum(kind, "POSSTUECKZAHL", quantity);
  const double priced = document::PricedQuantity(quantity, row.Text("POSPREISGRUPPE"));
  SetFloatField("v_stueckzahl", priced);
  return priced;
}

// What gm_be_positionssummierung reads of the purchase order's header, which stands while
// its positions are summed.
struct PurchaseHeader {
  DocumentStore database = DocumentStore::Other;
  double week = 0;
  std::array<double, 3> rates{};
  std::array<std::string, std::size(kPurchaseCopied)> texts;  // a copied text field's value
  std::array<double, std::size(kPurchaseCopied)> numbers{};    // a copied number field's value
};
PurchaseHeader ReadPurchaseHeader(const Kind& kind) {
  PurchaseHeader h;
  h.database = DocumentStoreNow();
  h.week = static_cast<double>(Whole(kind, "KW"));
  for (std::size_t n = 0; n < h.rates.size(); ++n) h.rates[n] = Num(kind, ("MWST" + std::to_string(n + 1)).c_str());
  // On a server too: the positions a run noted are compared with them.
  if (h.database != DocumentStore::Other)
    for (std::size_t i = 0; i < std::size(kPurchaseCopied); ++i) {
      if (kPurchaseCopied[i].text) h.texts[i] = Txt(kind, kPurchaseCopied[i].header);
      else h.numbers[i] = Num(kind, kPurchaseCopied[i].header);
    }
  return h;
}

// The purchase order's running totals while its positions are summed.
struct PurchaseSums {
  double sum = 0;
  std::array<double, 3> vat{};
  double selling = 0;
};

// gm_be_positionssummierung on the row into sums: its header values copied on the tables,
// its empty week filled, its sum, VAT and selling value added; the priced quantity it gives.
template <class RowOf>
double SumPurchasePosition(const Kind& kind, const RowOf& row, const PurchaseHeader& h, PurchaseSums& sums) {
  if (h.database == DocumentStore::Tables)
    for (std::size_t i = 0; i < std::size(kPurchaseCopied); ++i) {
      if (kPurchaseCopied[i].text) row.Put(kPurchaseCopied[i].position, h.texts[i]);
      else row.Put(kPurchaseCopied[i].position, h.numbers[i]);
    }
  FillEmptyWith(kind, row, "POSKW", h.week, true, h.database);
  const double sum = row.Value("POSSUMME");
  sums.sum += sum;
  const int vatClass = static_cast<int>(std::trunc(row.Value("POSMWST")));
  if (vatClass >= 1 && vatClass <= 3) sums.vat[vatClass - 1] += sum / 100 * h.rates[vatClass - 1];
  const int quantity = static_cast<int>(std::trunc(row.Value("POSSTUECKZAHL")));
  const double priced = document::PricedQuantity(quantity, row.Text("POSPREISGRUPPE"));
  sums.selling += priced * row.Value("POSVKPREIS");
  return priced;
}

// The position fields the purchase-order step reads, as a run noted them after each write.
constexpr const char* kNotedFields[] = {"POSSUMME", "POSMWST", "POSSTUECKZAHL", "POSPREISGRUPPE", "POSVKPREIS", "POSKW",
                                        "POSLIEFERANTENNUMMER", "POSDATUM", "POSPLZ", "POSFORMULARNUMMER",
                                        "POSFORMULARGRUPPE"};
constexpr std::size_t kNotedCount = std::size(kNotedFields);
// Of a text field the step reads the text, of the others the value (on a server their text too:
// whether they are empty).
constexpr bool kNotedText[kNotedCount] = {false, false, false, true, false, false, false, true, true, false, false};

struct NotedRow {
  std::array<double, kNotedCount> values{};
  std::array<std::string, kNotedCount> texts;
};

// The positions noted for one purchase order, in the order written: the order of the walk
// (by the number's index, then as stored).
struct Noted {
  std::int64_t number = 0;
  bool server = false;
  std::vector<NotedRow> rows;
};
std::optional<Noted> g_noted;

std::size_t NotedIndex(std::string_view name) {
  for (std::size_t i = 0; i < kNotedCount; ++i)
    if (name == kNotedFields[i]) return i;
  return kNotedCount;  // not reached: the step names noted fields alone
}

// A noted position read as the step reads a row.
class NotedRowView {
public:
  explicit NotedRowView(const NotedRow& row) : m_row(row) {}
  double Value(const char* name) const { return m_row.values.at(NotedIndex(name)); }
  std::string Text(const char* name) const { return m_row.texts.at(NotedIndex(name)); }
  // Noted rows are summed only when each holds what the step would put (HoldsHeader).
  void Put(const char*, double) const {}
  void Put(const char*, const std::string&) const {}

private:
  const NotedRow& m_row;
};

// Whether the step would leave the row as it stands: it holds the header's values, and a
// week or the header's week, as Row::Put and FillEmptyWith compare them. On a server, where
// every row is updated with the header's values, a number must not be empty (an empty text
// is written as the empty value it reads as).
template <class RowOf>
bool HoldsHeader(const RowOf& row, const PurchaseHeader& h) {
  const bool server = h.database == DocumentStore::Server;
  for (std::size_t i = 0; i < std::size(kPurchaseCopied); ++i) {
    const Copied& c = kPurchaseCopied[i];
    if (c.text ? row.Text(c.position) != h.texts[i]
               : row.Value(c.position) != h.numbers[i] || (server && row.Text(c.position).empty()))
      return false;
  }
  const double week = row.Value("POSKW");
  if (std::trunc(week) != 0) return true;
  return week == h.week && (!server || !row.Text("POSKW").empty());
}

// Whether the position file holds the rows of that purchase order noted and no other.
bool HoldsNotedAlone(const Kind& kind, std::int64_t number, std::size_t noted) {
  const kvmod::DataFile& rows = kvlib::SQL_Suchdatei;
  rows.SetBoolProperty("active", false);
  rows.SetProperty("databasename", kind.positionFile.Property("databasename"));
  sql::Statement count("Select Count(*) as ANZAHL from ");
  count.Name(kind.positionTable).Sql(" Where ").Name(Column(kind, "POSAUFTRAGSNUMMER")).Sql("= ").Value(number);
  rows.SetProperty("sqlselect", count.c_str());
  rows.SetProperty("field", "ANZAHL");
  const double held = rows.FloatProperty("fieldvalue");
  rows.SetBoolProperty("active", false);
  return held == static_cast<double>(noted);
}

// The noted positions of that purchase order when they are what its sum would read and leave
// as they stand: none when the step must read the rows.
const std::vector<NotedRow>* NotedToSum(const Kind& kind, std::int64_t number, const PurchaseHeader& h) {
  if (!g_noted || g_noted->number != number || h.database == DocumentStore::Other) return nullptr;
  for (const NotedRow& row : g_noted->rows)
    if (!HoldsHeader(NotedRowView(row), h)) return nullptr;
  if (!HoldsNotedAlone(kind, number, g_noted->rows.size())) return nullptr;
  return &g_noted->rows;
}

}  // namespace offers

WrittenPurchasePositions::WrittenPurchasePositions(std::int64_t number) {
  offers::g_noted = offers::Noted{number, DocumentStoreNow() == DocumentStore::Server, {}};
}
WrittenPurchasePositions::~WrittenPurchasePositions() { offers::g_noted.reset(); }

void WrittenPurchasePositions::NoteWritten() {
  if (!offers::g_noted) return;
  const offers::Kind& k = offers::PurchaseOrder();
  offers::NotedRow& row = offers::g_noted->rows.emplace_back();
  for (std::size_t i = 0; i < offers::kNotedCount; ++i) {
    if (!offers::kNotedText[i]) row.values[i] = offers::Num(k, offers::kNotedFields[i]);
    if (offers::kNotedText[i] || offers::g_noted->server) row.texts[i] = offers::Txt(k, offers::kNotedFields[i]);
  }
}

}  // namespace kvmod::totals

using namespace kvmod::totals::offers;
using kvmod::totals::DocumentStore;
using kvmod::totals::DocumentStoreNow;

KV_PROCEDURE(gm_an_positionssummierung) {
  const Kind& k = Quotation();
  const Row row(k, GetCompPointer(GetCharField("v_datendatei")));
  if (DocumentStoreNow() == DocumentStore::Tables) CopyIntoRow(k, row, kQuotationCopied);
  FillEmpty(k, row, "POSKW", "KW", true);
  FillEmpty(k, row, "POSPROVISIONPROZENTE", "VERTRETERPROZENTE", false);
  const double sum = row.Value("POSSUMME");
  SetNum(k, "POSSUMME", sum);
  AddNum(k, "SUMME", sum);
  const double quantity = PricedQuantityOf(k, row);
  SetNum(k, "POSEKPREIS", row.Value("POSEKPREIS"));
  SetNum(k, "POSEKPREIS2", row.Value("POSEKPREIS2"));
  SetFloatField("v_num2", GetFloatField("v_num2") + quantity * Num(k, "POSEKPREIS") + quantity * Num(k, "POSEKPREIS2"));
  const std::string commission = row.Text("POSPROVISION");
  SetCharField("an_d_posprovision", commission.c_str());
  if (commission == "J") AddNum(k, "PROVISIONSSUMME", sum);
  const int vatClass = static_cast<int>(std::trunc(row.Value("POSMWST")));
  SetNum(k, "POSMWST", vatClass);
  AddVat(k, vatClass, sum);
  const std::string cashDiscount = row.Text("POSSKONTO");
  SetCharField("an_d_posskonto", cashDiscount.c_str());
  const double percent = GetFloatField("v_num1");
  if (cashDiscount == "J" && percent > 0) {
    const double d = sum / 100 * percent;
    AddNum(k, "SKONTO", d);
    if (vatClass == 0) AddNum(k, "SKONTOBRUTTO", d);
    else if (vatClass >= 1 && vatClass <= 3)
      AddNum(k, "SKONTOBRUTTO", d + d / 100 * Num(k, ("MWST" + std::to_string(vatClass)).c_str()));
  }
  return 0;
}

KV_PROCEDURE(gm_an_summe) {
  const Kind& k = Quotation();
  const double callersNum1 = GetFloatField("v_num1");
  const double callersNum2 = GetFloatField("v_num2");
  SetFloatField("v_num1", kvmod::document::CashDiscountPercent(Txt(k, "ZAHLUNGSBEDINGUNGEN")));
  for (const char* total : {"SUMME", "BRUTTOSUMME", "MWSTBETRAG1", "MWSTBETRAG2", "MWSTBETRAG3", "SKONTO", "SKONTOBRUTTO",
                            "PROVISIONSSUMME"})
    SetNum(k, total, 0);
  SetFloatField("v_num2", 0);
  if (Num(k, "SKONTOABZUG") < 1) SetNum(k, "SKONTOABZUG", 0);
  k.positionRecord.Order("BedienelementeAbschalten");
  const std::int64_t number = Whole(k, "NUMMER");
  EachPosition(k, number, [](const Row&) { Call(gm_an_positionssummierung); });
  if (DocumentStoreNow() == DocumentStore::Server) CopyIntoPositions(k, number, kQuotationCopied);
  k.positionRecord.Order("LöscheFeldInhalte");
  k.positionRecord.Order("BedienelementeAnschalten");
  for (const char* vat : {"MWSTBETRAG1", "MWSTBETRAG2", "MWSTBETRAG3"}) RoundNum(k, vat);
  SetNum(k, "BRUTTOSUMME", Num(k, "SUMME") + Num(k, "MWSTBETRAG1") + Num(k, "MWSTBETRAG2") + Num(k, "MWSTBETRAG3"));
  // The cost takes the rate as it stands: a rate of 0 gives a cost of 0.
  const double cost = GetFloatField("v_num2");
  if (cost > 0) SetNum(k, "EKSUMME", Rounded(cost * Num(k, "WAEHRUNGSKURS")));
  if (Num(k, "WAEHRUNGSKURS") == 0) SetNum(k, "WAEHRUNGSKURS", 1);
  const double rate = Num(k, "WAEHRUNGSKURS");
  const int form = static_cast<int>(Whole(k, "FORMULARNR"));
  const double sign = form == 12 || form == 13 ? -1 : 1;
  for (const char* amount : {"BRUTTOSUMME", "SUMME", "MWSTBETRAG1", "MWSTBETRAG2", "MWSTBETRAG3"})
    SetNum(k, amount, Num(k, amount) * rate * sign);
  for (const char* amount : {"MWSTBETRAG1", "MWSTBETRAG2", "MWSTBETRAG3", "BRUTTOSUMME", "SUMME"}) RoundNum(k, amount);
  SetFloatField("v_num1", callersNum1);
  SetFloatField("v_num2", callersNum2);
  return 0;
}

KV_PROCEDURE(gm_be_positionssummierung) {
  const Kind& k = PurchaseOrder();
  const Row row(k, GetCompPointer(GetCharField("v_datendatei")));
  if (DocumentStoreNow() == DocumentStore::Tables) CopyIntoRow(k, row, kPurchaseCopied);
  FillEmpty(k, row, "POSKW", "KW", true);
  const double sum = row.Value("POSSUMME");
  SetNum(k, "POSSUMME", sum);
  AddNum(k, "SUMME", sum);
  const int vatClass = static_cast<int>(std::trunc(row.Value("POSMWST")));
  SetNum(k, "POSMWST", vatClass);
  AddVat(k, vatClass, sum);
  const double quantity = PricedQuantityOf(k, row);
  SetNum(k, "POSVKPREIS", row.Value("POSVKPREIS"));
  AddNum(k, "VKSUMME", quantity * Num(k, "POSVKPREIS"));
  return 0;
}

KV_PROCEDURE(gm_be_summe) {
  const Kind& k = PurchaseOrder();
  for (const char* total : {"VKSUMME", "SUMME", "BRUTTOSUMME", "MWSTBETRAG1", "MWSTBETRAG2", "MWSTBETRAG3"})
    SetNum(k, total, 0);
  k.positionRecord.Order("BedienelementeAbschalten");
  const std::int64_t number = Whole(k, "NUMMER");
  // gm_be_positionssummierung's work for every position, with the header's values read once
  // and its running sums kept here until the last: the step reads and writes a dozen named
  // variables a position. The additions are the step's, in its order; the position fields it
  // sets are cleared below, v_stueckzahl is left as the last position leaves it.
  const PurchaseHeader header = ReadPurchaseHeader(k);
  PurchaseSums sums{Num(k, "SUMME"), {Num(k, "MWSTBETRAG1"), Num(k, "MWSTBETRAG2"), Num(k, "MWSTBETRAG3")},
                    Num(k, "VKSUMME")};
  std::optional<double> lastPriced;
  if (const std::vector<NotedRow>* noted = NotedToSum(k, number, header)) {
    // The rows just written, as written: the walk would read them back and change nothing.
    SetCharField("v_datendatei", header.database == DocumentStore::Server ? "SQL_SUCHDATEI" : k.positionFileName);
    for (const NotedRow& row : *noted) lastPriced = SumPurchasePosition(k, NotedRowView(row), header, sums);
  } else {
    EachPosition(k, number, [&](const Row& row) { lastPriced = SumPurchasePosition(k, row, header, sums); });
    if (DocumentStoreNow() == DocumentStore::Server) CopyIntoPositions(k, number, kPurchaseCopied);
  }
  SetNum(k, "SUMME", sums.sum);
  SetNum(k, "MWSTBETRAG1", sums.vat[0]);
  SetNum(k, "MWSTBETRAG2", sums.vat[1]);
  SetNum(k, "MWSTBETRAG3", sums.vat[2]);
  SetNum(k, "VKSUMME", sums.selling);
  if (lastPriced) SetFloatField("v_stueckzahl", *lastPriced);
  k.positionRecord.Order("BedienelementeAnschalten");
  k.positionRecord.Order("LöscheFeldInhalte");
  SetNum(k, "BRUTTOSUMME", Num(k, "SUMME") + Num(k, "MWSTBETRAG1") + Num(k, "MWSTBETRAG2") + Num(k, "MWSTBETRAG3"));
  if (Num(k, "WAEHRUNGSKURS") == 0) SetNum(k, "WAEHRUNGSKURS", 1);
  const double rate = Num(k, "WAEHRUNGSKURS");
  for (const char* amount : {"BRUTTOSUMME", "SUMME", "MWSTBETRAG1", "MWSTBETRAG2", "MWSTBETRAG3", "VKSUMME"}) {
    SetNum(k, amount, Num(k, amount) * rate);
    RoundNum(k, amount);
  }
  return 0;
}
