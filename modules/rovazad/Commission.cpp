// The representatives' commissions: at save the representative's percentage from the
// document's margin, written into every position of the document; the settlement dialog with
// its stored choices of PROTAB row 21; the representative's address for a list heading; and
// one settlement row per position in the workstation's PR_STATI.db. The arithmetic is the
// pricing area's (library/pricing/PriceRules.h).
#include <cmath>
#include <string>

#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/Protab.h"
#include "library/ProtabRow.h"
#include "library/pricing/PositionPricing.h"
#include "library/pricing/PriceRules.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"

using namespace kvmod;
using rovazad::Text;

namespace {

// The name refers to the card's shared record itself, so a field set through Doc changes the open
// document at once.
const Record& Doc = Rovazad_Satz;

// Letters 1 to 6 of this row's settings text belong to the six check boxes of the settlement
// dialog, in the order of their numbers.
constexpr int kDialogRow = 21;
constexpr int kCheckBoxes = 6;

// The number typed into the card's representative field: digits only, else none (0).
int TypedRepresentative() {
  // The text comes from the control, not from the record, so a number still being typed already
  // counts.
  const std::string typed = rovazad::Trimmed(Text(fa_kartei.fa_d_vertreternr.Property("edittext")));
  // Nine digits stay below the limit of int, so stoi cannot overflow: "999999999" converts, a
  // tenth digit gives 0. Signs and decimal points give 0 too, so the result is never negative.
  if (typed.empty() || typed.size() > 9 || typed.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::stoi(typed);
}

// A representative's number is also the number of its PROTAB row. A missing row and a stored
// percentage of 0 both come back as 0, so the caller cannot tell them apart and treats both as no
// fixed percentage.
double FixedPercentage(int representative) {
  if (representative <= 0) return 0;
  kvlib::ProtabVisit visit;
  return visit.Position(representative) ? visit.Value("PROTAB_VERTRETER_PROZENTE") : 0;
}

// Settings letter 23 of the order row as stored: while the dialog is open the record holds
// row 21.
bool CommissionOnTotal() {
  // Without the order row the second test is not reached and the answer is false, as if the letter
  // were off.
  kvlib::ProtabVisit visit;
  return visit.Position(rovazad::kOrderRow) && kvlib::pricing::Letter(visit.Text("PROTAB_EINSTELLUNGEN"), 23);
}

// The file is looked up by the name held in v_datendatei at the moment of the call, so the
// variable must be set first. The result can be null and has to be tested.
kv4::Component* PositionFile() { return GetCompPointer(v_datendatei.Get()); }

// Reading takes two steps, choosing the field and then fetching it from the current row. The
// chosen field stays set on the file, which is why each read names its own field first.
std::string PositionText(kv4::Component* file, const char* field) {
  SetProperty("field", file, field);
  return Text(GetProperty("fieldtext", file));
}

double PositionValue(kv4::Component* file, const char* field) {
  SetProperty("field", file, field);
  return GetFloatProperty("fieldvalue", file);
}

// Turns the row on which the file stands into one settlement row; the caller moves the file. The
// values are gathered into the statistics record, Settle works out amount, basis and percentage,
// and the record is then appended and emptied.
void WriteSettlementRow(kv4::Component* file, bool onTotal) {
  using namespace kvlib::pricing;
  const Record& S = Statistik_Satz;
  S["st_d_indexzahl"].SetInt(Doc["fa_d_nummer"].Int());
  S["st_d_alpha1"].SetText(PositionText(file, "FA_D_POSSCHLUESSEL").c_str());
  const double total = PositionValue(file, "FA_D_POSSUMME");
  S["st_d_num2"].SetFloat(total);
  RovazadPOS_Satz["fa_d_possumme"].SetFloat(total);
  double p = PositionValue(file, "FA_D_POSPROVISIONPROZENTE");
  S["st_d_num4"].SetFloat(p);
  RovazadPOS_Satz["fa_d_posprovisionprozente"].SetFloat(p);
  // The global v_zahltext carries the description into gl_nurascii and the result back out, so
  // nothing may use it between these lines.
  v_zahltext = PositionText(file, "FA_D_POSBEZEICHNUNG").c_str();
  Call(gl_nurascii);
  S["st_d_alpha2"].SetText(v_zahltext.Get());
  S["st_d_alpha3"].SetText(PositionText(file, "FA_D_POSARTIKELNUMMER").c_str());
  // Truncated toward zero: a quantity of 2.9 is costed as 2.
  const auto quantity = static_cast<long long>(std::trunc(PositionValue(file, "FA_D_POSSTUECKZAHL")));
  const std::string priceGroup = PositionText(file, "FA_D_POSPREISGRUPPE");
  const double cost = PurchaseCost(quantity, priceGroup, PositionValue(file, "FA_D_POSEKPREIS"),
                                   PositionValue(file, "FA_D_POSEKPREIS2"));
  const std::string commission = PositionText(file, "FA_D_POSPROVISION");
  RovazadPOS_Satz["fa_d_posprovision"].SetText(commission.c_str());
  // From here p is the representative's share, no longer the position's own percentage. It must be
  // worked out before Settle, which takes it as input.
  p = RepresentativeShare(p, v_druckzaehler.Get(), Doc["fa_d_vertreternr"].Int(), Doc["fa_d_vertreternr2"].Int(),
                          Doc["fa_d_vertreterprozente2"].Float());
  const SettlementRow row = Settle({total, cost, p, commission, Doc["fa_d_formularnr"].Int(),
                                    Doc["fa_d_vertretungsprozente"].Float(), onTotal},
                                   &kvlib::pricing::Cents);
  S["st_d_num3"].SetFloat(row.amount);
  S["st_d_num5"].SetFloat(row.basis);
  // Replaces the position's percentage put into the same field above, so the stored row carries
  // the percentage that Settle returned.
  S["st_d_num4"].SetFloat(row.percentage);
  Statistik_Datei.Order("SchreibeNeuAus Statistik_Satz");
  // Emptied after the write, so that no value of this position reaches the next row.
  S.Order("LöscheFeldInhalte");
}

}  // namespace

// The percentage enters the statement as an SQL number: a decimal comma would break it.
KV_PROCEDURE(fa_vertreterprozente_ermitteln) {
  // A representative with a fixed percentage ends the procedure here: neither the header nor the
  // positions are touched.
  if (FixedPercentage(TypedRepresentative()) > 0) return 0;
  Call(fa_summe);
  // The sums are read from the record after fa_summe has run. An empty result means no percentage
  // could be given, and then the stored ones stay as they are.
  const std::optional<double> percentage =
      kvlib::pricing::MarginPercentage(Doc["fa_d_summe"].Float(), Doc["fa_d_eksumme"].Float(), Doc["fa_d_skontoabzug"].Float(),
                                       Protab_Satz["protab_zahl25"].Float(), &kvlib::pricing::Cents);
  if (!percentage) return 0;
  Doc["fa_d_vertreterprozente"].SetFloat(*percentage);
  // The shared query is closed before it is pointed at the database of the positions.
  SQL_Suchdatei.SetBoolProperty("active", false);
  SQL_Suchdatei.SetProperty("databasename", RovazadPOS_Datei.Property("databasename"));
  sql::Statement update("Update FA_POS SET FA_D_POSPROVISIONPROZENTE= ");
  // One statement reaches all positions with this document number, without walking through them.
  update.Value(*percentage).Sql(" Where FA_D_POSAUFTRAGSNUMMER= ").Value(Doc["fa_d_nummer"].Int());
  SQL_Suchdatei.SetProperty("sqlexec", update.c_str());
  // The update went past the open position file; closing and reopening it makes it read the
  // changed rows.
  RovazadPOS_Datei.SetBoolProperty("active", false);
  RovazadPOS_Datei.SetBoolProperty("active", true);
  return 0;
}

// Without row 21 every box stays off and the first choice is taken; the record is not loaded
// from a neighbouring row.
KV_PROCEDURE(fa_provabrechnung_start) {
  const bool stored = kvlib::LibraryProtab().Read(kDialogRow);
  // A row with an empty settings text gets 150 letters N in the record, so each letter position
  // exists with its box off.
  if (stored && Text(Protab_Satz["protab_einstellungen"].Text()).empty())
    Protab_Satz["protab_einstellungen"].SetText(std::string(150, 'N').c_str());
  const std::string letters = stored ? Text(Protab_Satz["protab_einstellungen"].Text()) : std::string();
  const auto& dialog = FA_ProvAbrechnung;
  // The choice is stored as a floating number and cut to a whole index, so 1.0 selects the second
  // entry, as the index counts from 0.
  dialog.fa_rg_provabrechnung.SetIntProperty(
      "itemindex", stored ? static_cast<int>(std::trunc(Protab_Satz["protab_zahl3"].Float())) : 0);
  // The box is found by its built name, for k = 3 "FA_cb3_ProvAbrechnung". A box the dialog lacks
  // is passed over.
  for (int k = 1; k <= kCheckBoxes; ++k) {
    kv4::Component* box = GetCompPointer(("FA_cb" + std::to_string(k) + "_ProvAbrechnung").c_str());
    if (box == nullptr) continue;
    SetBoolProperty("checked", box, 0);
    if (kvlib::pricing::Letter(letters, k)) SetBoolProperty("checked", box, 1);
  }
  // The number field and its label follow the first box. This is set before the dialog is shown,
  // as the click handler below covers later changes.
  const bool first = dialog.FA_cb1_ProvAbrechnung.BoolProperty("checked");
  dialog.protab_zahl13.SetVisible(first);
  dialog.tkprotab_zahl13.SetVisible(first);
  dialog.Order("ExklusivAnzeigen");
  return 0;
}

// Repeats the visibility rule of the dialog's start; a change to one belongs in the other as well.
KV_ON(FA_ProvAbrechnung, FA_cb1_ProvAbrechnung, Klick) {
  const auto& dialog = FA_ProvAbrechnung;
  const bool first = dialog.FA_cb1_ProvAbrechnung.BoolProperty("checked");
  dialog.protab_zahl13.SetVisible(first);
  dialog.tkprotab_zahl13.SetVisible(first);
  return 0;
}

// Copies the address from the row numbered like the document's representative into the fields of
// the same names. Without such a row those fields keep what they held.
KV_PROCEDURE(fa_vertreter_holen) {
  kvlib::ProtabVisit visit;
  if (!visit.Position(Doc["fa_d_vertreternr"].Int())) return 0;
  for (const char* field : {"PROTAB_VERTRETERNAME", "PROTAB_VERTRETERSTRASSE", "PROTAB_VERTRETERPLZ", "PROTAB_VERTRETERORT"})
    SetCharField(field, visit.Text(field).c_str());
  return 0;
}

// Walks the position file from first to last and writes one settlement row for each. The file is
// resolved after fa_database_posbereich has run, and when none is found nothing is written.
KV_PROCEDURE(fa_provisionspositionen) {
  fa_kartei.fa_akbrowser1.SetProperty("datafilename", "");
  Call(fa_database_posbereich);
  Statistik_Datei.SetIndexName("ST_D_Indexzahl");
  kv4::Component* file = PositionFile();
  if (file == nullptr) return 0;
  // Read once before the walk, so all rows of one run are settled by the same setting.
  const bool onTotal = CommissionOnTotal();
  SetProperty("order", file, "erster");
  // The end is tested before the first row, so an empty file writes nothing. WriteSettlementRow
  // must not move the file, or rows would be skipped or repeated.
  while (GetBoolProperty("eof", file) != 1) {
    WriteSettlementRow(file, onTotal);
    SetProperty("order", file, "Nächster");
  }
  return 0;
}
