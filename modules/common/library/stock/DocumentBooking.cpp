// The stock step of a document save (DocumentBooking.h): the procedures in the order of the
// booking, then the step that writes what they collected.
#include "library/stock/DocumentBooking.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "library/DataFiles.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/Protab.h"
#include "library/ProtabRow.h"
#include "library/Transaction.h"
#include "library/article/ArticleIndex.h"
#include "library/article/ArticleRules.h"
#include "library/article/BillOfMaterials.h"
#include "library/pricing/PriceRules.h"
#include "library/stock/StockBooking.h"
#include "library/stock/StockRules.h"
#include "sdk/Sql.h"
#include "startup/Procedure.h"

using namespace kvmod;

namespace kvlib::stock {
namespace {

namespace st = kvmod::stock;

// An earlier issue put back: the stock up by its quantity, the order stock down by it for the
// running orders and cancellations (never below 0), the row deleted.
struct Reversal {
  std::int64_t number = 0;
  std::string key;
  int quantity = 0;
  int orderStockDelta = 0;
};
// The order stock moved by delta, or set to value when absolute (recomputed); never below 0.
struct OrderStockChange {
  std::string key;
  int value = 0;
  bool absolute = false;
};
struct Movement {
  std::string article, key, date, name, plz, place, description, positionKey;
  std::int64_t document = 0;
  int customer = 0;
  int quantity = 0;
  double sum = 0;
  bool keepNumber = false;  // in the position's FA_D_POSARCHIV (letter 62)
};
// Every position of the document forgets its booking number (letter 62).
struct ArchiveReset {
  std::int64_t document = 0;
};
using Write = std::variant<Reversal, OrderStockChange, Movement, ArchiveReset>;

// What the booking needs of an article: its stock code and description.
struct ArticleInfo {
  bool found = false;
  std::string code, description;
};

struct Plan {
  std::vector<Write> writes;
  std::vector<std::string> messages;
  int movements = 0;
  // Looked up once an issue or position each, never walked in order: hashed, as most keys
  // and every notice of a reversal share a long start a tree compares again at each level.
  std::unordered_set<std::string> notices;                // shown in this step already
  std::unordered_map<std::string, ArticleInfo> articles;  // read in this step already, by key
  std::unordered_map<std::string, std::string> keys;      // the key of each article number met, by number
  // The bills of materials of the document's articles, read at once before its positions.
  std::map<std::string, std::vector<kvlib::article::ComponentLine>> components;
  bool componentsRead = false;
};

Plan* g_plan = nullptr;

void Execute(Plan& plan);

// The plan of the standing step, or one of the procedure's own that its end writes.
class Scope {
public:
  Scope() : m_own(g_plan == nullptr) {
    if (m_own) g_plan = &m_plan;
  }
  ~Scope() {
    if (m_own) g_plan = nullptr;
  }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
  Plan& Collected() const { return *g_plan; }
  void Done() {
    if (!m_own) return;
    g_plan = nullptr;
    m_own = false;
    Execute(m_plan);
  }

private:
  bool m_own;
  Plan m_plan;
};

std::string Text(const char* ring) { return kvlib::TextOf(ring); }
std::string Var(const char* name) { return Text(GetCharField(name)); }
int Kind() { return GetIntField("fa_d_formularnr"); }
bool Changed() { return Var("v_fa_statuspositionen") == "GE\xC4NDERT"; }

// A notice, shown once a step: a document of many positions does not show the same text again
// for each of them.
void Notice(const std::string& text) {
  if (g_plan != nullptr && !g_plan->notices.insert(text).second) return;
  kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(text.c_str());
  Call(gl_na_fenster_zeigen);
}
void HideNotice() { kvlib::GL_NA_Fenster.SetVisible(false); }

// A field of the row a data file stands on.
std::string FieldText(kv4::Component* file, const char* field) {
  SetProperty("field", file, field);
  return Text(GetProperty("fieldtext", file));
}
double FieldValue(kv4::Component* file, const char* field) {
  SetProperty("field", file, field);
  return GetFloatProperty("fieldvalue", file);
}
int Whole(double value) { return static_cast<int>(std::trunc(value)); }

// The key of the article ak_d_nummer (ak_d_artikelindex), by which its stock figures change.
// It depends on the number alone: a step asks gl_artikelindexgross once a number (the walk
// needs the keys of the positions it has already read ahead) and sets the field itself after.
std::string ArticleKey() {
  if (g_plan == nullptr) {
    Call(gl_artikelindexgross);
    return Var("ak_d_artikelindex");
  }
  const std::string number = Var("ak_d_nummer");
  const auto known = g_plan->keys.find(number);
  if (known != g_plan->keys.end()) {
    SetCharField("ak_d_artikelindex", known->second.c_str());
    return known->second;
  }
  Call(gl_artikelindexgross);
  return g_plan->keys.emplace(number, Var("ak_d_artikelindex")).first->second;
}

// What the booking needs of an article, read by its exact key, two fields only, and once a
// step (a save reverses and books the same articles), the document's all at once.

// The articles of these keys that the step has not read yet, in few queries.
void ReadArticles(const std::vector<std::string>& keys) {
  std::vector<std::string> unknown;
  // A key read before is only looked up: an emplace would make its node first.
  for (const std::string& key : keys)
    if (!g_plan->articles.contains(key)) {
      g_plan->articles.emplace(key, ArticleInfo{});
      unknown.push_back(key);
    }
  constexpr std::size_t kBatch = 100;
  for (std::size_t from = 0; from < unknown.size(); from += kBatch) {
    sql::Statement select("Select AK_D_ARTIKELINDEX, AK_D_LAGERCODE, AK_D_ARTIKELBEZEICHNUNG from AK_DATEI "
                          "where AK_D_ARTIKELINDEX in (");
    for (std::size_t i = from; i < unknown.size() && i < from + kBatch; ++i) {
      if (i > from) select.Sql(", ");
      select.Value(unknown[i]);
    }
    kvlib::SQL_Datei.SetBoolProperty("active", false);
    kvlib::SQL_Datei.SetProperty("databasename", kvlib::Artikel_Datei.Property("databasename"));
    kvlib::SQL_Datei.SetProperty("sqlselect", select.Sql(")").c_str());
    for (; !kvlib::SQL_Datei.BoolProperty("eof"); kvlib::SQL_Datei.Order("N\xE4" "chster")) {
      const auto known = g_plan->articles.find(FieldText(kvlib::SQL_Datei, "AK_D_ARTIKELINDEX"));
      if (known == g_plan->articles.end()) continue;  // another spelling of a key: not exactly it
      known->second = {true, FieldText(kvlib::SQL_Datei, "AK_D_LAGERCODE"),
                       FieldText(kvlib::SQL_Datei, "AK_D_ARTIKELBEZEICHNUNG")};
    }
    kvlib::SQL_Datei.SetBoolProperty("active", false);
  }
}

const ArticleInfo& Article(const std::string& key) {
  ReadArticles({key});
  return g_plan->articles[key];
}

// The keys gl_artikelindexgross would make of these numbers, new to the step, each once: the
// string manager upper-cases byte by byte, so all of them go through it in one text, a line
// each. When a number would reach ak_d_nummer otherwise than it stands (trailing blanks) or
// holds a line break, all are left to ArticleKey, one call each, in their order.
void LearnKeys(const std::vector<std::string>& numbers) {
  std::vector<const std::string*> unknown;
  std::string text;
  std::unordered_set<std::string> met;
  for (const std::string& number : numbers) {
    if (g_plan->keys.count(number) != 0 || !met.insert(number).second) continue;
    if (number.empty() || number.back() == ' ' || number.find('\n') != std::string::npos) return;
    if (!unknown.empty()) text += '\n';
    text += kvlib::article::KeyText(number);
    unknown.push_back(&number);
  }
  if (unknown.empty()) return;
  kvlib::TextManager.SetProperty("text", text.c_str());
  kvlib::TextManager.Order("Schreibegross");
  const std::string upper = Text(kvlib::TextManager.Property("text"));
  std::vector<std::string> keys;
  for (std::size_t from = 0;;) {
    const std::size_t end = upper.find('\n', from);
    keys.push_back(upper.substr(from, end == std::string::npos ? std::string::npos : end - from));
    if (end == std::string::npos) break;
    from = end + 1;
  }
  if (keys.size() != unknown.size()) return;
  for (std::size_t i = 0; i < keys.size(); ++i) g_plan->keys.emplace(*unknown[i], keys[i]);
  // The string manager as the last number's own call leaves it.
  kvlib::TextManager.SetProperty("text", keys.back().c_str());
}

// The key of each of these article numbers; ak_d_nummer and ak_d_artikelindex are left on the
// last of them, as a call for each would leave them.
std::vector<std::string> KeysOf(const std::vector<std::string>& numbers) {
  LearnKeys(numbers);
  std::vector<std::string> keys;
  for (const std::string& number : numbers) {
    const auto known = g_plan->keys.find(number);
    if (known != g_plan->keys.end()) {
      keys.push_back(known->second);
      continue;
    }
    SetCharField("ak_d_nummer", number.c_str());
    keys.push_back(ArticleKey());
  }
  if (!numbers.empty()) {
    SetCharField("ak_d_nummer", numbers.back().c_str());
    SetCharField("ak_d_artikelindex", keys.back().c_str());
  }
  return keys;
}

std::vector<kvlib::article::ComponentLine> Components(const std::string& number) {
  if (!g_plan->componentsRead) return kvlib::article::BillOfMaterials(number);
  const auto found = g_plan->components.find(number);
  return found != g_plan->components.end() ? found->second : std::vector<kvlib::article::ComponentLine>{};
}

// The article row ak_d_nummer reached for its prices: true when it is the article.
bool FindArticle() {
  EnsureActive(kvlib::Artikel_Datei);
  return kvlib::article::PositionByNumber();
}

// A statement on the database of a data file, through the update work file.
void Exec(const DataFile& ofAlias, const sql::Statement& statement) {
  kvlib::SQL_UpdateDatei.SetBoolProperty("active", false);
  kvlib::SQL_UpdateDatei.SetProperty("databasename", ofAlias.Property("databasename"));
  kvlib::SQL_UpdateDatei.SetProperty("sqlexec", statement.c_str());
}

// The order stock moved by the delta on the server, never below 0.
void OrderStockTerm(sql::Statement& s, int delta) {
  s.Sql("AK_D_AUFTRAGSBESTAND = CASE WHEN COALESCE(AK_D_AUFTRAGSBESTAND, 0) + (").Value(delta);
  s.Sql(") < 0 THEN 0 ELSE COALESCE(AK_D_AUFTRAGSBESTAND, 0) + (").Value(delta).Sql(") END");
}

// The stock changes of a step, summed per article: one statement each, in key order, after
// the rows; an article whose issues were reversed and booked alike is not written at all.
using StockChanges = std::map<std::string, int>;

// The order stock of a reversed issue; the stock goes into the sums, the row is deleted first.
void Run(const Reversal& r, StockChanges& stock) {
  stock[r.key] += r.quantity;
  if (r.orderStockDelta == 0) return;
  sql::Statement s("Update AK_DATEI SET ");
  OrderStockTerm(s, -r.orderStockDelta);
  s.Sql(" where AK_D_ARTIKELINDEX = ").Value(r.key);
  Exec(kvlib::Artikel_Datei, s);
}

// The reversed issues' rows, many at a time.
void RemoveIssues(const std::vector<std::int64_t>& numbers) {
  constexpr std::size_t kBatch = 100;
  for (std::size_t from = 0; from < numbers.size(); from += kBatch) {
    sql::Statement remove("Delete from LA_DATEI where LA_D_ZUABGANG = 'A' and LA_D_NUMMER in (");
    for (std::size_t i = from; i < numbers.size() && i < from + kBatch; ++i) {
      if (i > from) remove.Sql(", ");
      remove.Value(numbers[i]);
    }
    Exec(kvlib::LagER_DATEI, remove.Sql(")"));
  }
}

void WriteStock(const StockChanges& stock) {
  for (const auto& [key, delta] : stock) {
    if (delta == 0) continue;
    sql::Statement s("Update AK_DATEI SET AK_D_LAGERBESTAND = COALESCE(AK_D_LAGERBESTAND, 0) + (");
    s.Value(delta).Sql(") where AK_D_ARTIKELINDEX = ").Value(key);
    Exec(kvlib::Artikel_Datei, s);
  }
}

void Run(const OrderStockChange& c) {
  sql::Statement s("Update AK_DATEI SET ");
  if (c.absolute) s.Sql("AK_D_AUFTRAGSBESTAND = ").Value(c.value < 0 ? 0 : c.value);
  else OrderStockTerm(s, c.value);
  s.Sql(" where AK_D_ARTIKELINDEX = ").Value(c.key);
  Exec(kvlib::Artikel_Datei, s);
}

void Run(const Movement& m, std::int64_t number, StockChanges& stock) {
  Notice(" Lagerabbuchungen werden gespeichert.... ");
  const Record& row = kvlib::LagER_Satz;
  row.Order("L\xF6scheFeldInhalte");
  row["la_d_nummer"].SetFloat(static_cast<double>(number));
  row["la_d_artikelnummer"].SetText(m.article.c_str());
  row["la_d_datum"].SetText(m.date.c_str());
  row["la_d_vorgangsnummer"].SetFloat(static_cast<double>(m.document));
  row["la_d_kundennummer"].SetInt(m.customer);
  row["la_d_kundenname"].SetText(m.name.c_str());
  row["la_d_plz"].SetText(m.plz.c_str());
  row["la_d_ort"].SetText(m.place.c_str());
  row["la_d_stueckzahl"].SetInt(m.quantity);
  row["la_d_bezeichnung"].SetText(m.description.c_str());
  row["la_d_summe"].SetFloat(m.sum);
  row["la_d_zuabgang"].SetText(kvlib::stock::kIssue);
  kvlib::LagER_DATEI.SetIndexName("LA_D_NUMMER");
  kvlib::LagER_DATEI.Order("SchreibeNeuAus LagER_Satz");
  Notice(" Lagerbestand im Artikel korrigieren.... ");
  stock[m.key] -= m.quantity;
  if (!m.keepNumber) return;
  Notice(" Buchungsnummer in Auftragspos. speichern.... ");
  sql::Statement archive("Update FA_POS SET FA_D_POSARCHIV = ");
  archive.Value(std::to_string(number)).Sql(" where FA_D_POSSCHLUESSEL = ").Value(m.positionKey);
  Exec(kvlib::fakturapos_datei, archive);
}

void Run(const ArchiveReset& a) {
  sql::Statement s("Update FA_POS SET FA_D_POSARCHIV = '0' where FA_D_POSAUFTRAGSNUMMER = ");
  s.Value(a.document);
  Exec(kvlib::fakturapos_datei, s);
}

void ShowMessages(const Plan& plan) {
  for (const std::string& text : plan.messages) {
    kvlib::Haupt_Dialog1.SetCaption(text.c_str());
    Call(gl_okmeldung);
  }
}

void Execute(Plan& plan) {
  if (plan.writes.empty()) return ShowMessages(plan);
  // The writes' notices count as the step's too.
  struct Running {
    explicit Running(Plan& p) { g_plan = &p; }
    ~Running() { g_plan = nullptr; }
  } running(plan);
  std::int64_t number = 0;
  if (plan.movements > 0) {
    number = kvlib::stock::DrawNumbers(plan.movements);
    if (number == 0) {
      HideNotice();
      return ShowMessages(plan);
    }
  }
  EnsureActive(kvlib::LagER_DATEI);
  struct Runner {
    std::int64_t& number;
    StockChanges& stock;
    void operator()(const Movement& m) const { Run(m, number++, stock); }
    void operator()(const Reversal& r) const { Run(r, stock); }
    void operator()(const OrderStockChange& c) const { Run(c); }
    void operator()(const ArchiveReset& a) const { Run(a); }
  };
  auto steps = [&] {
    std::vector<std::int64_t> reversed;
    for (const Write& write : plan.writes)
      if (const auto* r = std::get_if<Reversal>(&write)) reversed.push_back(r->number);
    RemoveIssues(reversed);
    StockChanges stock;
    for (const Write& write : plan.writes) std::visit(Runner{number, stock}, write);
    WriteStock(stock);
  };
  InTransactions({Text(kvlib::LagER_DATEI.Property("databasename")), Text(kvlib::Artikel_Datei.Property("databasename")),
                  Text(kvlib::fakturapos_datei.Property("databasename"))},
                 steps);
  if (Var("v_database").rfind("NOSQL", 0) == 0) {
    kvlib::LagER_DATEI.SetBoolProperty("active", false);
    kvlib::LagER_DATEI.SetBoolProperty("active", true);
  }
  HideNotice();
  ShowMessages(plan);
}

// The position's field of the data file the booking walks (v_datendatei).
kv4::Component* PositionFile() { return GetCompPointer(GetCharField("v_datendatei")); }

// The order stock of the running orders' positions of article ak_d_nummer (each partial sum
// cut to a whole number).
int RunningOrderStock() {
  sql::Statement select("Select FA_D_POSSTUECKZAHL from FA_POS where FA_D_POSARTIKELNUMMER = ");
  select.Value(Var("ak_d_nummer")).Sql(" and FA_D_POSFORMULARGRUPPE = 1");
  kvlib::SQL_Datei.SetBoolProperty("active", false);
  kvlib::SQL_Datei.SetProperty("databasename", kvlib::fakturapos_datei.Property("databasename"));
  kvlib::SQL_Datei.SetProperty("sqlselect", select.c_str());
  int sum = 0;
  for (; !kvlib::SQL_Datei.BoolProperty("eof"); kvlib::SQL_Datei.Order("N\xE4" "chster"))
    sum = Whole(sum + FieldValue(kvlib::SQL_Datei, "FA_D_POSSTUECKZAHL"));
  kvlib::SQL_Datei.SetBoolProperty("active", false);
  return sum;
}

// The customer's price list, "1" unless the customer's row says otherwise.
std::string PriceList() {
  std::string list = Var("ku_d_preisliste");
  if (!list.empty()) return list;
  SetCharField("ku_d_preisliste", "1");
  const int customer = GetIntField("fa_d_kundennummer");
  EnsureActive(kvlib::Kunden_Datei);
  SetIntField("ku_d_nummer", customer);
  kvlib::Kunden_Datei.SetIndexName("KU_D_NUMMER");
  kvlib::Kunden_Datei.Order("FindePassenden Kunden_Satz");
  if (!kvlib::Kunden_Datei.BoolProperty("eof") && FieldValue(kvlib::Kunden_Datei, "KU_D_NUMMER") == customer)
    SetCharField("ku_d_preisliste", FieldText(kvlib::Kunden_Datei, "KU_D_PREISLISTE").c_str());
  return Var("ku_d_preisliste");
}

}  // namespace


DocumentStep::DocumentStep() : m_own(g_plan == nullptr) {
  if (m_own) g_plan = new Plan;
}

DocumentStep::~DocumentStep() {
  if (!m_own) return;
  delete g_plan;
  g_plan = nullptr;
}

void DocumentStep::Finish() {
  if (!m_own) return;
  m_own = false;
  struct Owned {
    Plan* plan;
    ~Owned() { delete plan; }
  } owned{g_plan};
  g_plan = nullptr;
  Execute(*owned.plan);
}

namespace {


int Abbuchen() {
  Call(fa_la_buchen);
  return 0;
}

// The card's position controls left alone while the walk sets each position's fields into the
// position record: each field set would show in the card's position fields. Told once at the
// end, after the record is cleared.
class PositionControlsDetached {
public:
  PositionControlsDetached() { kvlib::RovazadPOS_Satz.Order("BedienelementeAbschalten"); }
  ~PositionControlsDetached() { kvlib::RovazadPOS_Satz.Order("BedienelementeAnschalten"); }
  PositionControlsDetached(const PositionControlsDetached&) = delete;
  PositionControlsDetached& operator=(const PositionControlsDetached&) = delete;
};

// A position row of the document, read ahead of the walk.
struct PositionRow {
  std::string number;
  std::int64_t owner = 0;
  int supplier = 0;
};

void OtherDocument(std::int64_t owner) {
  g_plan->messages.push_back(
      "Fehler: Die Sicherheits\xFC" "berpr\xFC" "fung ergab, das die zu verarbeitende Artikelposition nicht zu "
      "diesem Auftrag geh\xF6rt!, bitte Vorgang nocheinmal speichern und evtuell melden (Auftrag-Nr: " +
      std::to_string(owner) + ").");
}

// Whether fa_la_artikelpruefen goes on past the article: a missing one, one without stock and
// an "Immer Buchen" one of unchanged positions end it.
bool GoesOn(const ArticleInfo& article) {
  return article.found && article.code != st::kNoStock && !(article.code == st::kAlways && !Changed());
}

int Buchen() {
  Scope scope;
  const PositionControlsDetached detached;
  Notice(" pr\xFC" "fe evtl. Lagerabbuchungen.... ");
  {
    kvlib::ProtabVisit visit;
    if (visit.Position(3)) SetCharField("protab_einstellungen", visit.Text("PROTAB_EINSTELLUNGEN").c_str());
  }
  kvlib::fakturapos_satz.Order("BedienelementeAbschalten");
  // The positions through a statement on either database kind, in their order: the fields the
  // walk and the article check read (v_datendatei), of a row's hundred. The document is a
  // parameter: the text, the same for every document, lets the engine read the fields the
  // last walk read alone from the first row on.
  const std::int64_t document = static_cast<std::int64_t>(GetFloatField("fa_d_nummer"));
  kvlib::SQL_Suchdatei.SetBoolProperty("active", false);
  kvlib::SQL_Suchdatei.SetProperty("databasename", kvlib::fakturapos_datei.Property("databasename"));
  kvlib::SQL_Suchdatei.SetProperty("paramname", "vorgang");
  kvlib::SQL_Suchdatei.SetProperty("paramvalue", std::to_string(document).c_str());
  kvlib::SQL_Suchdatei.SetProperty(
      "sqlselect", "Select FA_D_POSARTIKELNUMMER, FA_D_POSAUFTRAGSNUMMER, FA_D_POSLIEFERANT, FA_D_POSSCHLUESSEL, "
                   "FA_D_POSKUNDENNUMMER, FA_D_POSSTUECKZAHL, FA_D_POSBEZEICHNUNG, FA_D_POSSUMME from FA_POS "
                   "Where FA_D_POSAUFTRAGSNUMMER = :vorgang order by FA_D_POSNUMMER");
  SetCharField("v_datendatei", "SQL_SUCHDATEI");
  const bool dropShipment = Var("fa_d_intsuchkode") == "STRECKE";
  // The rows read ahead, in the walk's order, with what the walk decides by.
  std::vector<PositionRow> rows;
  for (; !kvlib::SQL_Suchdatei.BoolProperty("eof"); kvlib::SQL_Suchdatei.Order("N\xE4" "chster")) {
    kv4::Component* positions = kvlib::SQL_Suchdatei;
    PositionRow row;
    row.number = FieldText(positions, "FA_D_POSARTIKELNUMMER");
    row.owner = static_cast<std::int64_t>(FieldValue(positions, "FA_D_POSAUFTRAGSNUMMER"));
    if (dropShipment) row.supplier = Whole(FieldValue(positions, "FA_D_POSLIEFERANT"));
    rows.push_back(std::move(row));
  }
  // The articles of the positions, read before the walk.
  std::vector<std::string> numbers;
  for (const PositionRow& row : rows)
    if (!row.number.empty()) numbers.push_back(row.number);
  ReadArticles(KeysOf(numbers));
  const auto checked = [&](const PositionRow& row) {
    return row.owner == document && !(dropShipment && row.supplier > 0) && !row.number.empty();
  };
  const bool anyBooks = std::any_of(rows.begin(), rows.end(), [&](const PositionRow& row) {
    if (!checked(row)) return false;
    // A number with trailing blanks may reach the article check otherwise than the keys above.
    const auto key = g_plan->keys.find(row.number);
    if (row.number.back() == ' ' || key == g_plan->keys.end()) return true;
    const auto article = g_plan->articles.find(key->second);
    return article == g_plan->articles.end() || GoesOn(article->second);
  });
  if (anyBooks) {
    // The bills of materials of the articles and their components' articles, read before the
    // walk: only a position that gets past its article check books them.
    Plan& plan = scope.Collected();
    plan.components = kvlib::article::BillsOfMaterials(numbers);
    plan.componentsRead = true;
    std::vector<std::string> parts;
    for (const auto& [composed, lines] : plan.components)
      for (const kvlib::article::ComponentLine& line : lines) parts.push_back(line.number);
    if (!parts.empty()) ReadArticles(KeysOf(parts));
    for (kvlib::SQL_Suchdatei.Order("Erster"); !kvlib::SQL_Suchdatei.BoolProperty("eof");
         kvlib::SQL_Suchdatei.Order("N\xE4" "chster")) {
      kv4::Component* positions = kvlib::SQL_Suchdatei;
      SetCharField("fa_d_posartikelnummer", FieldText(positions, "FA_D_POSARTIKELNUMMER").c_str());
      const std::int64_t owner = static_cast<std::int64_t>(FieldValue(positions, "FA_D_POSAUFTRAGSNUMMER"));
      SetFloatField("fa_d_posauftragsnummer", static_cast<double>(owner));
      SetIntField("fa_d_poslieferant", Whole(FieldValue(positions, "FA_D_POSLIEFERANT")));
      if (owner != document) {
        OtherDocument(owner);
        continue;
      }
      if (dropShipment && GetIntField("fa_d_poslieferant") > 0) continue;
      if (!Var("fa_d_posartikelnummer").empty()) Call(fa_la_artikelpruefen);
    }
  } else {
    // No position gets past its article check: the walk would only leave the article number
    // of the last position checked, which the records cleared below keep in the article logo.
    const PositionRow* last = nullptr;
    for (const PositionRow& row : rows) {
      if (row.owner != document) OtherDocument(row.owner);
      else if (checked(row)) last = &row;
    }
    if (last != nullptr) SetCharField("ak_d_nummer", last->number.c_str());
  }
  kvlib::SQL_Suchdatei.SetBoolProperty("active", false);
  kvlib::fakturapos_satz.Order("L\xF6scheFeldInhalte");
  kvlib::RovazadPOS_Satz.Order("L\xF6scheFeldInhalte");
  kvlib::Artikel_Satz.Order("L\xF6scheFeldInhalte");
  kvlib::fakturapos_satz.Order("BedienelementeAnschalten");
  kvlib::LibraryProtab().Read(3);
  HideNotice();
  scope.Done();
  return 0;
}

int ArtikelPruefen() {
  Scope scope;
  SetCharField("ak_d_artikelbezeichnung", "");
  SetCharField("ak_d_nummer", GetCharField("fa_d_posartikelnummer"));
  const std::string key = ArticleKey();
  const ArticleInfo article = Article(key);
  if (!article.found) return 0;
  const std::string& code = article.code;
  SetCharField("ak_d_lagercode", code.c_str());
  SetCharField("ak_d_artikelbezeichnung", article.description.c_str());
  if (!GoesOn(article)) return 0;

  kv4::Component* position = PositionFile();
  SetCharField("fa_d_posschluessel", FieldText(position, "FA_D_POSSCHLUESSEL").c_str());
  SetFloatField("fa_d_posauftragsnummer", FieldValue(position, "FA_D_POSAUFTRAGSNUMMER"));
  SetIntField("fa_d_poskundennummer", Whole(FieldValue(position, "FA_D_POSKUNDENNUMMER")));
  const int quantity = Whole(FieldValue(position, "FA_D_POSSTUECKZAHL"));
  SetIntField("fa_d_posstueckzahl", quantity);
  SetFloatField("v_stueckzahl", quantity);
  SetCharField("v_zahltext", FieldText(position, "FA_D_POSBEZEICHNUNG").c_str());
  Call(gl_nurascii);
  SetCharField("la_d_bezeichnung", GetCharField("v_zahltext"));
  SetFloatField("fa_d_possumme", FieldValue(position, "FA_D_POSSUMME"));

  Notice(" Auftragsbest\xE4nde werden korrigiert.... ");
  const int kind = Kind();
  if (SettingsLetter(32)) scope.Collected().writes.push_back(OrderStockChange{key, kind < 3 ? quantity : -quantity, false});
  else if (SettingsLetter(36) || code == st::kOnConfirmation)
    scope.Collected().writes.push_back(OrderStockChange{key, RunningOrderStock(), true});

  if (st::Books(code, kind)) Call(fa_la_bebuchen);
  if (st::BooksBack(code, kind, SettingsLetter(44))) {
    SetIntField("fa_d_posstueckzahl", -quantity);
    SetFloatField("v_stueckzahl", -quantity);
    Call(fa_la_bebuchen);
  }
  scope.Done();
  return 0;
}

int BeBuchen() {
  Scope scope;
  Notice(" Lagerabbuchungen werden ausgef\xFChrt.... ");
  const std::vector<kvlib::article::ComponentLine> lines = Components(Var("ak_d_nummer"));
  if (lines.empty()) {
    SetFloatField("la_d_summe", GetFloatField("fa_d_possumme"));
    Call(fa_la_buchungausfuehren);
  }
  const int quantity = GetIntField("fa_d_posstueckzahl");
  for (const kvlib::article::ComponentLine& line : lines) {
    SetCharField("ak_d_nummer", line.number.c_str());
    SetFloatField("v_stueckzahl", kvlib::article::BookedComponentQuantity(line.perUnit, quantity,
                                                                          [](double x) { return Round(x); }));
    const ArticleInfo& component = Article(ArticleKey());
    if (!component.found || component.code == st::kNoStock || !FindArticle()) continue;
    Call(fa_la_summe_stueckliste);
    Call(fa_la_buchungausfuehren);
  }
  scope.Done();
  return 0;
}

// The component's price by the scales of its price list (the pricing library's rule), the
// subsidy price for type "S", times the units its price group counts.
int SummeStueckliste() {
  kvlib::pricing::Scales list1, list2;
  kv4::Component* article = kvlib::Artikel_Datei;
  for (std::size_t i = 0; i < kvlib::pricing::kScales; ++i) {
    const std::string n = std::to_string(i + 1);
    list1.sales[i] = FieldValue(article, ("AK_D_VKPREIS" + n).c_str());
    list2.sales[i] = FieldValue(article, ("AK_D_VK2PREIS" + n).c_str());
    SetFloatField(("ak_d_vkpreis" + n).c_str(), list1.sales[i]);
    SetFloatField(("ak_d_vk2preis" + n).c_str(), list2.sales[i]);
  }
  SetCharField("ak_d_artikelbezeichnung", FieldText(article, "AK_D_ARTIKELBEZEICHNUNG").c_str());
  const std::string priceGroup = FieldText(article, "AK_D_PREISGRUPPE");
  SetCharField("ak_d_preisgruppe", priceGroup.c_str());
  const double subsidyPrice = FieldValue(article, "AK_D_SUB_KATALOG_VK");
  SetFloatField("ak_d_sub_katalog_vk", subsidyPrice);
  const std::string type = FieldText(article, "AK_D_TYP");
  SetCharField("ak_d_typ", type.c_str());
  const int scale = Whole(FieldValue(article, "AK_D_STAFFELGRUPPE"));
  SetIntField("ak_d_staffelgruppe", scale);
  {
    // Without the scale row every minimum is 0.
    kvlib::ProtabVisit visit;
    if (scale != 0 && visit.Position(scale))
      for (std::size_t step = 1; step < kvlib::pricing::kScales; ++step)
        list1.minimum[step] = list2.minimum[step] = visit.Value(("PROTAB_ZAHL" + std::to_string(step + 1)).c_str());
  }
  const int quantity = Whole(GetFloatField("v_stueckzahl"));
  const kvlib::pricing::Scales& scales = PriceList() == "2" ? list2 : list1;
  const double price = type == "S" ? subsidyPrice : kvlib::pricing::PriceByScales(scales, quantity, 0).sales;
  SetFloatField("v_rundung", price * st::PricedUnits(priceGroup, quantity));
  Call(gl_zahlrunden);
  SetFloatField("la_d_summe", GetFloatField("v_rundung"));
  return 0;
}

int BuchungAusfuehren() {
  Scope scope;
  Movement m;
  m.article = Var("ak_d_nummer");
  m.key = ArticleKey();
  m.date = Var(SettingsLetter(43) ? "fa_d_erfasstam" : "fa_d_datum").substr(0, 10);
  m.document = static_cast<std::int64_t>(GetFloatField("fa_d_posauftragsnummer"));
  m.customer = GetIntField("fa_d_poskundennummer");
  m.name = Var("fa_d_name");
  m.plz = Var("fa_d_plz");
  m.place = Var("fa_d_ort");
  m.quantity = st::MovementQuantity(Kind(), Whole(GetFloatField("v_stueckzahl")));
  const std::string own = Var("ak_d_artikelbezeichnung");
  m.description = (own.empty() ? Var("la_d_bezeichnung") : own).substr(0, 35);
  SetCharField("la_d_bezeichnung", m.description.c_str());
  m.sum = GetFloatField("la_d_summe");
  m.keepNumber = SettingsLetter(62);
  m.positionKey = Var("fa_d_posschluessel");
  Plan& plan = scope.Collected();
  plan.writes.push_back(m);
  ++plan.movements;
  scope.Done();
  return 0;
}

// An earlier issue of the document, as the reversal reads it.
struct EarlierIssue {
  double number;
  int quantity;
  std::string article;
};

// What fa_la_buchungenpruefen makes of an issue of this article, decided from the step's
// keys and articles: inert when it neither reverses nor says anything, then with the notice
// it shows, if any. An article the step has not read exactly is checked as before.
struct Inertness {
  bool inert = false;
  std::optional<std::string> notice;
};
Inertness InertCheck(const std::string& article, int kind, bool changed) {
  if (article.empty() || article.back() == ' ') return {};
  const auto key = g_plan->keys.find(article);
  if (key == g_plan->keys.end()) return {};
  const auto found = g_plan->articles.find(key->second);
  if (found == g_plan->articles.end() || !found->second.found) return {};
  const std::string& code = found->second.code;
  if (code == st::kAlways && kind != 17 && !changed) return {true, std::nullopt};
  if (st::Reverses(code, kind)) return {};
  return {true, " Suche/storniere bisherige Lagerbuchungen (" + article + ")."};
}

// The fields as the check of this issue leaves them.
void LeaveAsChecked(const EarlierIssue& issue) {
  SetFloatField("la_d_nummer", issue.number);
  SetIntField("la_d_stueckzahl", issue.quantity);
  SetCharField("la_d_artikelnummer", issue.article.c_str());
  SetCharField("ak_d_nummer", GetCharField("la_d_artikelnummer"));
  const auto found = g_plan->articles.find(ArticleKey());
  if (found != g_plan->articles.end()) SetCharField("ak_d_lagercode", found->second.code.c_str());
}

int Stornieren() {
  Scope scope;
  const int kind = Kind();
  // The order card's choice of purchase orders; the programs without it make none here.
  kv4::Component* orders = kvlib::ProgramComponent("fa_rg_bestellungen");
  const int ordersChosen = orders != nullptr ? GetIntProperty("itemindex", orders) : 0;
  if ((kind == 17 && !SettingsLetter(8)) || (st::IsCreditNote(kind) && !SettingsLetter(44)) ||
      (SettingsLetter(28) && (ordersChosen == 1 || ordersChosen == 2)))
    return 0;
  Notice(" pr\xFC" "fe bisherige Lagerbuchungen.... ");
  const std::int64_t document = static_cast<std::int64_t>(GetFloatField("fa_d_nummer"));
  // The three fields the walk reads: a row holds a dozen more. The document's issues have no
  // index of their own, and the engine took them in the order of their numbers by walking the
  // numbers' index over every movement and seeking each row: they come as stored, and are put
  // in that order here.
  sql::Statement select("Select LA_D_NUMMER, LA_D_STUECKZAHL, LA_D_ARTIKELNUMMER from LA_DATEI "
                        "where LA_D_VORGANGSNUMMER = ");
  select.Value(document).Sql(" and LA_D_ZUABGANG = 'A'");
  kvlib::SQL_Datei.SetBoolProperty("active", false);
  kvlib::SQL_Datei.SetProperty("databasename", kvlib::LagER_DATEI.Property("databasename"));
  kvlib::SQL_Datei.SetProperty("sqlselect", select.c_str());
  if (kvlib::SQL_Datei.BoolProperty("eof")) {
    kvlib::SQL_Datei.SetBoolProperty("active", false);
    return 0;
  }
  // The issues first, so that checking one moves no cursor of the walk; by their numbers, an
  // empty one (which reads 0) first, as the engine orders it, issues of one number as stored.
  struct Stored {
    bool empty;
    double number;
    EarlierIssue issue;
  };
  std::vector<Stored> stored;
  for (; !kvlib::SQL_Datei.BoolProperty("eof"); kvlib::SQL_Datei.Order("N\xE4" "chster")) {
    const double number = FieldValue(kvlib::SQL_Datei, "LA_D_NUMMER");
    const bool empty = number == 0 && FieldText(kvlib::SQL_Datei, "LA_D_NUMMER").empty();
    stored.push_back({empty, number,
                      {std::trunc(number), Whole(FieldValue(kvlib::SQL_Datei, "LA_D_STUECKZAHL")),
                       FieldText(kvlib::SQL_Datei, "LA_D_ARTIKELNUMMER")}});
  }
  kvlib::SQL_Datei.SetBoolProperty("active", false);
  std::stable_sort(stored.begin(), stored.end(), [](const Stored& a, const Stored& b) {
    if (a.empty != b.empty) return a.empty;
    return a.number < b.number;
  });
  std::vector<EarlierIssue> issues;
  issues.reserve(stored.size());
  for (Stored& s : stored) issues.push_back(std::move(s.issue));
  std::vector<std::string> numbers;
  for (const EarlierIssue& issue : issues) numbers.push_back(issue.article);
  ReadArticles(KeysOf(numbers));
  // The issues whose check neither reverses nor says anything are not checked one by one:
  // their notices come down to the last new one the checks would show before the next issue
  // checked (each counts as shown at once: only the next inert checks ask before it shows),
  // and the last issue's fields are left as its check would leave them.
  std::optional<std::string> pending;
  const auto showPending = [&] {
    if (!pending) return;
    kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(pending->c_str());
    Call(gl_na_fenster_zeigen);
    pending.reset();
  };
  const bool changed = Changed();
  const EarlierIssue* lastInert = nullptr;
  for (const EarlierIssue& issue : issues) {
    Inertness inert = InertCheck(issue.article, kind, changed);
    if (inert.inert) {
      if (inert.notice && g_plan->notices.insert(*inert.notice).second) pending = std::move(inert.notice);
      lastInert = &issue;
      continue;
    }
    showPending();
    lastInert = nullptr;
    SetFloatField("la_d_nummer", issue.number);
    SetIntField("la_d_stueckzahl", issue.quantity);
    SetCharField("la_d_artikelnummer", issue.article.c_str());
    Call(fa_la_buchungenpruefen);
  }
  showPending();
  if (lastInert != nullptr) LeaveAsChecked(*lastInert);
  kvlib::LagER_Satz.Order("L\xF6scheFeldInhalte");
  kvlib::Artikel_Satz.Order("L\xF6scheFeldInhalte");
  HideNotice();
  if (SettingsLetter(62) && Changed()) scope.Collected().writes.push_back(ArchiveReset{document});
  scope.Done();
  return 0;
}

int BuchungenPruefen() {
  Scope scope;
  const std::string article = Var("la_d_artikelnummer");
  SetCharField("ak_d_nummer", article.c_str());
  const ArticleInfo found = Article(ArticleKey());
  if (!found.found) {
    scope.Collected().messages.push_back(
        "Fehler: Die Sicherheits\xFC" "berpr\xFC" "fung ergab, das der Artikel " + article +
        " nicht (mehr) in der Artikelkartei vorhanden ist, bitte evtl. Vorgang nocheinmal speichern und Lagerkarte "
        "und/oder Artikelkartei \xFC" "berpr\xFC" "fen.");
    scope.Done();
    return 0;
  }
  const std::string& code = found.code;
  SetCharField("ak_d_lagercode", code.c_str());
  const int kind = Kind();
  if (code == st::kAlways && kind != 17 && !Changed()) return 0;
  Notice(" Suche/storniere bisherige Lagerbuchungen (" + article + ").");
  if (st::Reverses(code, kind)) Call(fa_la_rueckbuchen);
  scope.Done();
  return 0;
}

int RueckBuchen() {
  Scope scope;
  const int kind = Kind();
  const int quantity = Whole(GetFloatField("la_d_stueckzahl"));
  scope.Collected().writes.push_back(Reversal{static_cast<std::int64_t>(GetFloatField("la_d_nummer")), ArticleKey(),
                                              quantity, kind < 3 || kind == 17 ? quantity : 0});
  scope.Done();
  return 0;
}

}  // namespace
}  // namespace kvlib::stock

KV_PROCEDURE(fa_la_abbuchen) { return kvlib::stock::Abbuchen(); }
KV_PROCEDURE(fa_la_buchen) { return kvlib::stock::Buchen(); }
KV_PROCEDURE(fa_la_artikelpruefen) { return kvlib::stock::ArtikelPruefen(); }
KV_PROCEDURE(fa_la_bebuchen) { return kvlib::stock::BeBuchen(); }
KV_PROCEDURE(fa_la_summe_stueckliste) { return kvlib::stock::SummeStueckliste(); }
KV_PROCEDURE(fa_la_buchungausfuehren) { return kvlib::stock::BuchungAusfuehren(); }
KV_PROCEDURE(fa_la_stornieren) { return kvlib::stock::Stornieren(); }
KV_PROCEDURE(fa_la_buchungenpruefen) { return kvlib::stock::BuchungenPruefen(); }
KV_PROCEDURE(fa_la_rueckbuchen) { return kvlib::stock::RueckBuchen(); }
