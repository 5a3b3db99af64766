// gm_fa_summe and its position step gm_fa_positionssummierung: an order document's totals
// from its stored positions. They work on the named variables of the header and position
// records, keep their running sums in the local print fields pr_num1 … 8 and v_num2, and
// write each position's sum and the fields it takes from the header back into its row. The
// arithmetic is TotalsRules.h's; this file reads and writes the fields around it.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>

#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/document/DocumentRules.h"
#include "library/document/Profile.h"
#include "library/totals/TotalsRules.h"
#include "sdk/Sql.h"
#include "startup/Procedure.h"

using namespace kvmod;

namespace kvmod::totals {
namespace {

const document::Profile& kProfile = document::kOrders;

// The named variable of a record field: "fa_d_" + name.
std::string Var(const char* name) {
  std::string var = kProfile.Field(name);
  for (char& c : var) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return var;
}
std::string RingText(const char* ring) { return ring != nullptr ? std::string(ring) : std::string(); }
double Num(const char* name) { return GetFloatField(Var(name).c_str()); }
std::int64_t Whole(const char* name) { return static_cast<std::int64_t>(std::trunc(Num(name))); }
std::string Txt(const char* name) { return RingText(GetCharField(Var(name).c_str())); }
void SetNum(const char* name, double value) { SetFloatField(Var(name).c_str(), value); }

std::string Accumulator(int n) { return "pr_num" + std::to_string(n); }

double Rounded(double value) {
  SetFloatField("v_rundung", value);
  Call(gl_zahlrunden);
  return GetFloatField("v_rundung");
}

bool DatabaseIs(const char* kind) { return RingText(GetCharField("v_database")).rfind(kind, 0) == 0; }

// The running sums as the named variables hold them between two positions.
totals::Sums ReadSums() {
  totals::Sums sums;
  for (int n = 0; n < 4; ++n) {
    sums.net[n] = GetFloatField(Accumulator(n + 1).c_str());
    sums.cashNet[n] = GetFloatField(Accumulator(n + 5).c_str());
  }
  sums.cost = GetFloatField("v_num2");
  sums.provisionssumme = Num("PROVISIONSSUMME");
  sums.provR = Num("PROVSUMMEVERTRETER_R");
  sums.provG = Num("PROVSUMMEVERTRETER_G");
  return sums;
}

void WriteSums(const totals::Sums& sums) {
  for (int n = 0; n < 4; ++n) {
    SetFloatField(Accumulator(n + 1).c_str(), sums.net[n]);
    SetFloatField(Accumulator(n + 5).c_str(), sums.cashNet[n]);
  }
  SetFloatField("v_num2", sums.cost);
  SetNum("PROVISIONSSUMME", sums.provisionssumme);
  SetNum("PROVSUMMEVERTRETER_R", sums.provR);
  SetNum("PROVSUMMEVERTRETER_G", sums.provG);
}

// The row a data file stands on, its fields by their names without the prefix.
class Row {
public:
  explicit Row(kv4::Component* file) : m_file(file) {}
  double Value(const char* name) const {
    Select(name);
    return GetFloatProperty("fieldvalue", m_file);
  }
  std::string Text(const char* name) const {
    Select(name);
    return RingText(GetProperty("fieldtext", m_file));
  }
  // The field holds this number, and is not blank.
  bool Holds(const char* name, double value) const { return !Text(name).empty() && Value(name) == value; }
  void SetValue(const char* name, double value) const {
    Select(name);
    SetFloatProperty("fieldvalue", m_file, value);
  }
  // On the tables each field write edits, re-reads and posts the whole row: a value the
  // field holds already is not written.
  void ChangeValue(const char* name, double value) const {
    Select(name);
    if (GetFloatProperty("fieldvalue", m_file) != value) SetFloatProperty("fieldvalue", m_file, value);
  }
  void ChangeText(const char* name, const std::string& value) const {
    Select(name);
    if (RingText(GetProperty("fieldtext", m_file)) != value) SetProperty("fieldtext", m_file, value.c_str());
  }

private:
  void Select(const char* name) const { SetProperty("field", m_file, kProfile.Field(name).c_str()); }
  kv4::Component* m_file;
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

// On the tables the header goes into the row the position step stands on. Each field write is
// a write of the row: a value it holds already is not written again.
void CopyHeaderIntoRow(const Row& row) {
  for (const CarriedField& c : kCarriedNumbers) row.ChangeValue(c.position, Num(c.header));
  row.ChangeValue(kCarriedShare.position, Num(kCarriedShare.header));
  for (const CarriedField& c : kCarriedTexts) row.ChangeText(c.position, Txt(c.header));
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

void SumPositionsOnTheServer(std::int64_t number) {
  SetCharField("v_datendatei", "SQL_SUCHDATEI");
  const kvmod::DataFile& rows = kvlib::SQL_Suchdatei;
  rows.SetBoolProperty("active", false);
  rows.SetProperty("databasename", kvlib::RovazadPOS_Datei.Property("databasename"));
  sql::Statement select("Select * from ");
  select.Name(kProfile.positionTable).Sql(" Where ").Name(kProfile.Field("POSAUFTRAGSNUMMER")).Sql("= ").Value(number);
  select.Sql(" order by ").Name(kProfile.Field("POSNUMMER")).Sql(" ASC");
  rows.SetProperty("sqlselect", select.c_str());
  rows.Order("erster");
  const Row row(rows);
  kvlib::RovazadPOS_Datei.SetIndexName(kProfile.Field("POSSCHLUESSEL").c_str());
  const std::string find = std::string("FindePassenden ") + kProfile.positionRecord;
  while (!rows.BoolProperty("eof")) {
    SetCharField(Var("POSSCHLUESSEL").c_str(), row.Text("POSSCHLUESSEL").c_str());
    kvlib::RovazadPOS_Datei.Order(find.c_str());
    Call(gm_fa_positionssummierung);
    rows.Order("Nächster");
  }
}

void SumPositionsOnTheTables(std::int64_t number) {
  SetCharField("v_datendatei", kProfile.positionFile);
  const kvmod::DataFile& rows = kvlib::RovazadPOS_Datei;
  rows.SetIndexName(kProfile.Field("POSAUFTRAGSNUMMER").c_str());
  rows.SetProperty("range", "");
  rows.SetProperty("range", (std::to_string(number) + " " + std::to_string(number)).c_str());
  while (!rows.BoolProperty("eof")) {
    Call(gm_fa_positionssummierung);
    rows.Order("Nächster");
  }
}

}  // namespace
}  // namespace kvmod::totals

using namespace kvmod::totals;

KV_PROCEDURE(gm_fa_positionssummierung) {
  const Row row(GetCompPointer(GetCharField("v_datendatei")));
  const bool tables = DatabaseIs("NOSQL");
  const bool server = DatabaseIs("SQL");
  const std::string key = Txt("POSSCHLUESSEL");
  if (tables) CopyHeaderIntoRow(row);
  // A number field the header would fill with the value it holds already (not blank) is left
  // as it stands: on the tables each field write is a write of the row.
  if (std::trunc(row.Value("POSKW")) == 0) {
    if (tables && !row.Holds("POSKW", Num("KW"))) row.SetValue("POSKW", Num("KW"));
    else if (server && Whole("KW") != 0) UpdatePosition(key, "POSKW", Whole("KW"));
  }
  if (row.Text("POSINTLIEFERTERMIN").empty()) {
    if (tables) row.ChangeText("POSINTLIEFERTERMIN", Txt("INTERNERLIEFERTERMIN"));
    else if (server && !Txt("INTERNERLIEFERTERMIN").empty())
      UpdatePosition(key, "POSINTLIEFERTERMIN", Txt("INTERNERLIEFERTERMIN"));
  }
  if (row.Value("POSPROVISIONPROZENTE") == 0) {
    if (tables && !row.Holds("POSPROVISIONPROZENTE", Num("VERTRETERPROZENTE")))
      row.SetValue("POSPROVISIONPROZENTE", Num("VERTRETERPROZENTE"));
    else if (server && Num("VERTRETERPROZENTE") != 0)
      UpdatePosition(key, "POSPROVISIONPROZENTE", Num("VERTRETERPROZENTE"));
  }

  totals::Position position;
  position.quantity = static_cast<int>(std::trunc(row.Value("POSSTUECKZAHL")));
  SetNum("POSSTUECKZAHL", position.quantity);
  position.unit = row.Text("POSPREISGRUPPE");
  SetCharField(Var("POSPREISGRUPPE").c_str(), position.unit.c_str());
  SetFloatField("v_stueckzahl", document::PricedQuantity(position.quantity, position.unit));
  const char* discounts[] = {"POSRABATT", "POSRABATT2", "POSRABATT3"};
  for (int n = 0; n < 3; ++n) {
    position.discounts[n] = row.Value(discounts[n]);
    SetNum(discounts[n], position.discounts[n]);
  }
  position.price = row.Value("POSPREIS");
  SetNum("POSPREIS", position.price);
  const double sum = Rounded(
      document::PositionSumUnrounded(position.quantity, position.unit, position.price, position.discounts));
  SetNum("POSSUMME", sum);
  if (sum != 0) {
    if (!row.Holds("POSSUMME", sum)) {
      if (tables) row.SetValue("POSSUMME", sum);
      else if (server) UpdatePosition(key, "POSSUMME", sum);
    }
  }
  position.cost1 = row.Value("POSEKPREIS");
  SetNum("POSEKPREIS", position.cost1);
  position.cost2 = row.Value("POSEKPREIS2");
  SetNum("POSEKPREIS2", position.cost2);
  // Read again: on the tables a percentage filled above counts now, a server's query row
  // still holds the old one.
  position.commissionPercent = row.Value("POSPROVISIONPROZENTE");
  SetNum("POSPROVISIONPROZENTE", position.commissionPercent);
  const std::string commission = row.Text("POSPROVISION");
  SetCharField(Var("POSPROVISION").c_str(), commission.c_str());
  position.commission = commission == "J";
  position.vat = static_cast<int>(std::trunc(row.Value("POSMWST")));
  SetNum("POSMWST", position.vat);
  const std::string cashDiscount = row.Text("POSSKONTO");
  SetCharField(Var("POSSKONTO").c_str(), cashDiscount.c_str());
  position.cashDiscount = cashDiscount == "J";

  totals::Sums sums = ReadSums();
  const totals::Context context{static_cast<int>(Whole("FORMULARNR")), Num("VERTRETUNGSPROZENTE"),
                                GetFloatField("v_num1")};
  totals::AddPosition(sums, position, sum, context);
  WriteSums(sums);
  return 0;
}

KV_PROCEDURE(gm_fa_summe) {
  const double callersNum1 = GetFloatField("v_num1");
  const double callersNum2 = GetFloatField("v_num2");
  for (int n = 1; n <= 8; ++n) SetFloatField(Accumulator(n).c_str(), 0);
  SetFloatField("v_num1", document::CashDiscountPercent(Txt("ZAHLUNGSBEDINGUNGEN")));
  for (const char* total : {"SUMME", "BRUTTOSUMME", "MWSTBETRAG1", "MWSTBETRAG2", "MWSTBETRAG3", "SKONTO", "SKONTOBRUTTO",
                            "PROVISIONSSUMME", "PROVSUMMEVERTRETER_R", "PROVSUMMEVERTRETER_G"})
    SetNum(total, 0);
  kvlib::Fibu_Satz.Order("LöscheFeldinhalte");
  SetFloatField("v_num2", 0);
  kvlib::RovazadPOS_Satz.Order("BedienelementeAbschalten");

  const std::int64_t number = Whole("NUMMER");
  const bool server = DatabaseIs("SQL");
  // A program whose start has not opened its data files yet still sums.
  if (!kvlib::RovazadPOS_Datei.BoolProperty("active")) kvlib::RovazadPOS_Datei.SetBoolProperty("active", true);
  if (server) SumPositionsOnTheServer(number);
  else if (DatabaseIs("NOSQL")) SumPositionsOnTheTables(number);
  if (Txt("ERFASSTAM").empty()) SetCharField(Var("ERFASSTAM").c_str(), Txt("DATUM").c_str());
  if (server) CopyHeaderIntoPositions(number);
  kvlib::RovazadPOS_Satz.Order("LöscheFeldInhalte");
  kvlib::RovazadPOS_Satz.Order("BedienelementeAnschalten");

  totals::Header header;
  for (int n = 0; n < 3; ++n) header.vatRate[n] = GetFloatField(Var(("MWST" + std::to_string(n + 1)).c_str()).c_str());
  header.rate = Num("WAEHRUNGSKURS");
  header.formNumber = static_cast<int>(Whole("FORMULARNR"));
  header.representativePercent = Num("VERTRETERPROZENTE");
  header.agencyPercent = Num("VERTRETUNGSPROZENTE");
  header.cashDeduction = Num("SKONTOABZUG");
  header.cost = Num("EKSUMME");
  header.cashPercent = GetFloatField("v_num1");
  const totals::Totals t = totals::ComputeTotals(ReadSums(), header, Rounded);
  SetNum("SUMME", t.summe);
  for (int n = 0; n < 3; ++n) SetFloatField(Var(("MWSTBETRAG" + std::to_string(n + 1)).c_str()).c_str(), t.vat[n]);
  SetNum("BRUTTOSUMME", t.brutto);
  SetNum("SKONTO", t.skonto);
  SetNum("SKONTOBRUTTO", t.skontoBrutto);
  SetNum("EKSUMME", t.cost);
  SetNum("PROVISIONSSUMME", t.provisionssumme);
  SetNum("PROVSUMMEVERTRETER_R", t.provR);
  SetNum("PROVSUMMEVERTRETER_G", t.provG);
  SetNum("WAEHRUNGSKURS", t.rate);
  SetNum("SKONTOABZUG", totals::CashDeductionOf(header.formNumber, header.cashDeduction));
  for (int n = 0; n < 4; ++n) {
    SetFloatField(("fi_d_betrag" + std::to_string(n)).c_str(), t.betrag[n]);
    SetFloatField(("fi_d_skontoabzug" + std::to_string(n)).c_str(), t.skontoabzug[n]);
  }
  SetFloatField("v_num1", callersNum1);
  SetFloatField("v_num2", callersNum2);
  return 0;
}
