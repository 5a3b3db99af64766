// The commission settlement: the dialog's OK stores its choices in PROTAB row 21, selects the
// documents of the period and groups chosen, collects their representatives in PR_Feld.db and
// runs the statement model once per representative; the statement with position lines, the
// short statement of one line per document, and the commission journal of the agency
// documents. Nothing is marked settled: a run can be repeated with the same result.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/Protab.h"
#include "library/ProtabRow.h"
#include "library/lists/JournalSteps.h"
#include "library/pricing/PriceRules.h"
#include "sdk/Globals.h"
#include "sdk/Program.h"
#include "sdk/Sql.h"

using namespace kvmod;
using rovazad::Text;

KV_EXTERN_PROCEDURE(fa_provabrechnung_start);
KV_EXTERN_PROCEDURE(fa_vertreter_holen);
KV_EXTERN_PROCEDURE(fa_provisionspositionen);

namespace settlement {

const Record& Doc = Rovazad_Satz;
constexpr int kDialogRow = 21;

// The order settings that the statements of one run follow, read when the run starts.
struct OrderLetters {
  bool onTotal = false;             // 23: commission on the turnover
  bool discountKeepsShare = false;  // 24: a cash discount does not reduce it
};
OrderLetters g_letters;

int Whole(double value) { return static_cast<int>(std::trunc(value)); }

bool Checked(int box) {
  kv4::Component* c = GetCompPointer(("FA_cb" + std::to_string(box) + "_ProvAbrechnung").c_str());
  return c != nullptr && GetBoolProperty("checked", c) == 1;
}

// Only the fields the dialog shows go into row 21, which also holds a user, a representative
// and a program part.
void StoreChoices() {
  std::string letters = Text(Protab_Satz["protab_einstellungen"].Text());
  if (letters.size() < 6) letters.resize(6, 'N');
  for (int box = 1; box <= 6; ++box) letters[static_cast<std::size_t>(box - 1)] = Checked(box) ? 'J' : 'N';
  Protab_Satz["protab_einstellungen"].SetText(letters.c_str());
  Protab_Satz["protab_zahl3"].SetFloat(FA_ProvAbrechnung.fa_rg_provabrechnung.IntProperty("itemindex"));
  const std::vector<std::string> fields = {"PROTAB_EINSTELLUNGEN", "PROTAB_ZAHL3",  "PROTAB_DATUM1", "PROTAB_DATUM2",
                                           "PROTAB_ZAHL10",        "PROTAB_ZAHL11", "PROTAB_ZAHL13", "PROTAB_ZAHL14"};
  const Protab& protab = kvlib::LibraryProtab();
  if (protab.WriteFields(kDialogRow, fields)) return;
  // No row 21 yet: made with the dialog's fields, the rest empty.
  Protab_Satz["protab_nummer"].SetInt(kDialogRow);
  kvlib::PROTAB_Datei.Order("SchreibeNeuAus PROTAB_Satz");
}

struct DateKind {
  sql::Fragment between, from, to;
};
constexpr DateKind kDateKinds[] = {
    {"(FA_D_DATUM BETWEEN ", "(FA_D_DATUM >= ", "(FA_D_DATUM <= "},
    {"(FA_D_ZAHLDATUM BETWEEN ", "(FA_D_ZAHLDATUM >= ", "(FA_D_ZAHLDATUM <= "},
    {"(FA_D_ERFASSTAM BETWEEN ", "(FA_D_ERFASSTAM >= ", "(FA_D_ERFASSTAM <= "},
};

// The condition of the documents: the period on the chosen date, then the document groups of
// boxes 2 to 5 (box 6 adds the agency kinds of boxes 2 to 4) in one pair of parentheses; none
// without a group.
std::optional<sql::Statement> Condition() {
  int kind = Whole(Protab_Satz["protab_zahl3"].Float());
  if (kind < 0 || kind > 2) kind = 0;
  const DateKind& dates = kDateKinds[kind];
  const std::string from = Text(Protab_Satz["protab_datum1"].Text()), to = Text(Protab_Satz["protab_datum2"].Text());
  const bool agency = Checked(6);
  sql::Statement c("");
  if (!from.empty() && !to.empty()) c.Sql(dates.between).Value(from).Sql(" and ").Value(to).Sql(")");
  else if (!from.empty()) c.Sql(dates.from).Value(from).Sql(")");
  else if (!to.empty()) c.Sql(dates.to).Value(to).Sql(")");
  const bool dated = !from.empty() || !to.empty();
  bool first = true;
  const auto part = [&](int box, sql::Fragment kinds, sql::Fragment agencyKind) {
    if (!Checked(box)) return;
    if (!first) c.Sql(" or ");
    else if (dated) c.Sql(" and (");
    else c.Sql("(");
    c.Sql(kinds);
    if (agency) c.Sql(agencyKind);
    first = false;
  };
  part(2, "FA_D_FORMULARNR = 1 or FA_D_FORMULARNR = 2", " or FA_D_FORMULARNR = 14");
  part(3,
       "FA_D_FORMULARNR = 3 or FA_D_FORMULARNR = 4 or FA_D_FORMULARNR = 6 or FA_D_FORMULARNR = 7 or FA_D_FORMULARNR = 8 "
       "or FA_D_FORMULARNR = 11 or FA_D_FORMULARNR = 12",
       " or FA_D_FORMULARNR = 15");
  part(4, "FA_D_FORMULARNR = 5 or FA_D_FORMULARNR = 13", " or FA_D_FORMULARNR = 16");
  part(5, "FA_D_FORMULARNR = 9", "");
  if (first) return std::nullopt;
  c.Sql(")");
  return c;
}

// The representatives of one column of the selected documents within the range, each a row of
// PR_Feld.db once.
void CollectRepresentatives(const sql::Statement& condition, bool secondColumn, int from, int to) {
  sql::Statement select(secondColumn ? sql::Fragment("Select distinct FA_D_VERTRETERNR2 from FA_DATEI where ")
                                     : sql::Fragment("Select distinct FA_D_VERTRETERNR from FA_DATEI where "));
  select.Sql(condition).Sql(" and (FA_D_PROVISIONSSUMME <> 0)");
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", Rovazad_Datei.Property("databasename"));
  kvsystem.SetProperty("cursor", "crWarteSQL");
  SQL_Datei.SetProperty("sqlselect", select.c_str());
  kvsystem.SetProperty("cursor", "crStandard");
  const char* field = secondColumn ? "FA_D_VERTRETERNR2" : "FA_D_VERTRETERNR";
  for (SQL_Datei.Order("Erster"); !SQL_Datei.BoolProperty("eof"); SQL_Datei.Order("N\xE4" "chster")) {
    SQL_Datei.SetProperty("field", field);
    const int n = Whole(SQL_Datei.FloatProperty("fieldvalue"));
    if (n < from || n > to) continue;
    SetIntField("pr_feldindex", n);
    KVWrite(DruckFeld_Datei, DruckFeld_Satz, " ");
  }
  SQL_Datei.SetBoolProperty("active", false);
}

std::vector<int> CollectedRepresentatives() {
  std::vector<int> numbers;
  for (DruckFeld_Datei.Order("Erster"); !DruckFeld_Datei.BoolProperty("eof"); DruckFeld_Datei.Order("N\xE4" "chster")) {
    DruckFeld_Datei.SetProperty("field", "PR_FELDINDEX");
    numbers.push_back(Whole(DruckFeld_Datei.FloatProperty("fieldvalue")));
  }
  return numbers;
}

void Notice(const std::string& text) {
  kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(text.c_str());
  Call(gl_na_fenster_zeigen);
}

void Run() {
  StoreChoices();
  const bool vat = Checked(1) && Protab_Satz["protab_zahl13"].Float() > 0;
  v_num2 = vat ? Protab_Satz["protab_zahl13"].Float() : 0.0;
  v_num4 = Protab_Satz["protab_zahl14"].Float();
  const int from = std::max(1, Whole(Protab_Satz["protab_zahl10"].Float()));
  const int to = std::max(from, Whole(Protab_Satz["protab_zahl11"].Float()));
  const std::optional<sql::Statement> condition = Condition();
  if (!condition) return kvlib::Message("Bitte w\xE4hlen Sie mindestens eine Vorgangsgruppe aus.");
  DruckFeld_Datei.SetIndexName("PR_Feldindex");
  DruckFeld_Datei.DeleteAll();
  DruckFeld_Satz.Order("L\xF6scheFeldInhalte");
  Notice(" Ermittle Vertreternummern aus Auftr\xE4gen.... ");
  CollectRepresentatives(*condition, false, from, to);
  CollectRepresentatives(*condition, true, from, to);
  kvlib::GL_NA_Fenster.SetVisible(false);
  const std::vector<int> representatives = CollectedRepresentatives();
  if (representatives.empty())
    return kvlib::Message("Ihre Eingaben erbrachten kein Ergebniss, es wurden keine Datens\xE4tze gefunden....");
  // Only now the order row replaces row 21 in the record the dialog's fields show.
  Call(fa_protab_lesen);
  g_letters = {rovazad::Letter(23), rovazad::Letter(24)};
  FA_ProvAbrechnung.SetVisible(false);
  v_druckerkanal = "";
  v_druckzaehler = 0;
  V_Memo2.Order("leeren");
  for (int n : representatives) {
    Notice(" Verarbeite Vertreter Nr. " + std::to_string(n) + ".... ");
    sql::Statement documents("Select * from FA_DATEI where ");
    documents.Sql(*condition).Sql(" and  (FA_D_PROVISIONSSUMME <> 0) and ((FA_D_VERTRETERNR  = ");
    documents.Value(n).Sql(") or   (FA_D_VERTRETERNR2 = ").Value(n).Sql(")) order by FA_D_DATUM ASC");
    SQL_Selektdatei.SetBoolProperty("active", false);
    SQL_Selektdatei.SetProperty("databasename", Rovazad_Datei.Property("databasename"));
    SQL_Selektdatei.SetProperty("sqlselect", documents.c_str());
    v_druckzaehler = n;
    Call(gl_reportmodell);
  }
  kvlib::GL_NA_Fenster.SetVisible(false);
  FA_ProvAbrechnung.Order("Schliessen");
}

// The commission of the document in the record for the representative settled; a repeated
// request for the same document gives nothing.
std::optional<kvlib::pricing::DocumentCommission> RequestedDocument(const Control& splitNote) {
  const double number = Doc["fa_d_nummer"].Float();
  if (number == v_num1.Get()) return std::nullopt;
  v_num1 = number;
  kvlib::pricing::DocumentCommissionInput in;
  in.settled = v_druckzaehler.Get();
  in.first = Doc["fa_d_vertreternr"].Int();
  in.second = Doc["fa_d_vertreternr2"].Int();
  in.secondShare = Doc["fa_d_vertreterprozente2"].Float();
  in.percentage = Doc["fa_d_vertreterprozente"].Float();
  in.total = Doc["fa_d_summe"].Float();
  in.cost = Doc["fa_d_eksumme"].Float();
  in.cashDiscount = Doc["fa_d_skontoabzug"].Float();
  in.base = Doc["fa_d_provisionssumme"].Float();
  in.onMargin = Doc["fa_d_provsummevertreter_r"].Float();
  in.onTurnover = Doc["fa_d_provsummevertreter_g"].Float();
  in.deviating = Doc["fa_d_provisionabweichend"].Float();
  in.minimumMargin = v_num4.Get();
  in.onTotal = g_letters.onTotal;
  in.discountKeepsShare = g_letters.discountKeepsShare;
  const kvlib::pricing::DocumentCommission c = kvlib::pricing::CommissionOfDocument(in);
  splitNote.SetVisible(c.split);
  return c;
}

// gl_zahltext's text: two decimals cut, not rounded.
std::string CutText(double value) {
  v_zahltext = kvlib::TextOf(FloatToStr(value)).c_str();
  Call(gl_zahltext);
  return Text(v_zahltext.Get());
}

struct VatTexts {
  const Control& vatName;
  const Control& vat;
  const Control& grossName;
  const Control& gross;
};

void PrepareVat(const VatTexts& t) {
  const bool shown = v_num2.Get() > 0;
  for (const Control* c : {&t.vatName, &t.vat, &t.grossName, &t.gross}) c->SetVisible(shown);
  if (shown) t.vatName.SetCaption(("zzgl. Mwst " + kvlib::lists::RoundedText(v_num2.Get()) + " %").c_str());
}

// VAT on the share total and the gross amount, refreshed at every document.
void ShowVat(const VatTexts& t, double share) {
  if (v_num2.Get() <= 0) return;
  const double vat = kvlib::lists::ShowAmount(t.vat, share / 100 * v_num2.Get());
  kvlib::lists::ShowAmount(t.gross, share + vat);
}

// The heading of the representative settled; one without a row shows no other's name.
void Heading(const Control& head, const Control& representative, const Control& sum) {
  for (const char* field : {"protab_vertretername", "protab_vertreterstrasse", "protab_vertreterplz", "protab_vertreterort"})
    SetCharField(field, "");
  Doc["fa_d_vertreternr"].SetInt(v_druckzaehler.Get());
  Call(fa_vertreter_holen);
  representative.SetCaption(("Nr. " + std::to_string(v_druckzaehler.Get()) + "  " +
                             kvlib::TextOf(GetCharField("protab_vertretername")) + ", " +
                             kvlib::TextOf(GetCharField("protab_vertreterstrasse")) + ", " +
                             kvlib::TextOf(GetCharField("protab_vertreterplz")) + " " +
                             kvlib::TextOf(GetCharField("protab_vertreterort")))
                                .c_str());
  sum.SetCaption(("Nettosummen :  " + Text(v_landeswaehrung.Get())).c_str());
  head.SetCaption(("Vertreterabrechnung " + Text(v_kunde.Get())).c_str());
}

// The printer of the report: the list printer when there is one, else the print dialog.
void ListPrinter(const Control& report) {
  const std::string device = Text(v_druckkanal_listen.Get());
  report.SetBoolProperty("displayprintdialog", device.empty());
  if (!device.empty()) report.SetProperty("device", device.c_str());
}

void Print(const Control& report) {
  v_num1 = 0.0;
  Rovazad_Satz.Order("BedienelementeAbschalten");
  report.SetProperty("state", v_drucker.Get());
  Rovazad_Satz.Order("BedienelementeAnschalten");
}

// The position lines of the documents to settle in PR_STATI.db, the split applied to each
// position's percent.
void WritePositionLines() {
  Statistik_Datei.DeleteAll();
  fa_kartei.fa_akbrowser1.SetProperty("datafilename", "");
  for (SQL_Selektdatei.Order("Erster"); !SQL_Selektdatei.BoolProperty("eof"); SQL_Selektdatei.Order("N\xE4" "chster")) {
    SQL_Selektdatei.Order("LeseIn Rovazad_Satz");
    Call(fa_provisionspositionen);
  }
  SQL_Selektdatei.Order("Erster");
}

}  // namespace settlement

KV_ON(FA_ProvAbrechnung, fa_bok_provabrechnung, Klick) {
  settlement::Run();
  return 0;
}

KV_ON(FA_ProvAbrechnung, fa_babb_provabrechnung, Klick) {
  FA_ProvAbrechnung.Order("Schliessen");
  return 0;
}

KV_ON(FA_ProvAbrechnung, FA_ProvAbrechnung, Schliessen) {
  FA_ProvAbrechnung.Order("Schliessen");
  return 0;
}

KV_START(FA_VABRECH_Liste) {
  using namespace settlement;
  const auto& f = FA_VABRECH_Liste;
  for (const char* total : {"pr_num2", "pr_num4", "pr_num6"}) SetFloatField(total, 0);
  PrepareVat({f.t_mwstbezeichnung, f.t_mwst, f.t_bruttobezeichnung, f.t_brutto});
  WritePositionLines();
  Notice(" Erstellung beendet, Druckaufbereitung.... ");
  Heading(f.t_kopf, f.t_vertreter, f.t_summe);
  Statistik_Datei.SetIndexName("ST_D_Indexzahl");
  Statistik_Datei.SetProperty("mastersource", "SQL_Selektdatei");
  Statistik_Datei.SetProperty("masterfields", "FA_D_NUMMER");
  ListPrinter(f.fa_vertreterabrechung_report);
  try {
    Print(f.fa_vertreterabrechung_report);
  } catch (...) {
    Statistik_Datei.SetProperty("mastersource", "");
    Statistik_Datei.SetProperty("masterfields", "");
    throw;
  }
  Statistik_Datei.SetProperty("mastersource", "");
  Statistik_Datei.SetProperty("masterfields", "");
  return 0;
}

KV_ON(FA_VABRECH_Liste, fa_vertreterabrechung_report, SatzNachfrage) {
  using namespace settlement;
  const auto& f = FA_VABRECH_Liste;
  const auto c = RequestedDocument(f.tpr_hinweis);
  if (!c) return 0;
  SetFloatField("pr_num1", c->net);
  SetFloatField("pr_num3", c->base);
  SetFloatField("pr_num5", c->share);
  SetFloatField("pr_num2", GetFloatField("pr_num2") + c->net);
  SetFloatField("pr_num4", GetFloatField("pr_num4") + c->base);
  SetFloatField("pr_num6", GetFloatField("pr_num6") + c->share);
  kvlib::lists::ShowAmount(f.td_nettoeinzel, GetFloatField("pr_num1"));
  kvlib::lists::ShowAmount(f.td_nettogesamt, GetFloatField("pr_num2"));
  kvlib::lists::ShowAmount(f.td_provisioneinzel, GetFloatField("pr_num3"));
  kvlib::lists::ShowAmount(f.td_provisiongesamt, GetFloatField("pr_num4"));
  kvlib::lists::ShowAmount(f.td_anteileinzel, GetFloatField("pr_num5"));
  kvlib::lists::ShowAmount(f.td_anteilgesamt, GetFloatField("pr_num6"));
  ShowVat({f.t_mwstbezeichnung, f.t_mwst, f.t_bruttobezeichnung, f.t_brutto}, GetFloatField("pr_num6"));
  return 0;
}

KV_START(FA_VABRECH_Liste2) {
  using namespace settlement;
  const auto& f = FA_VABRECH_Liste2;
  DruckFeld_Satz.Order("L\xF6scheFeldInhalte");
  PrepareVat({f.t_mwstbezeichnung, f.t_mwst, f.t_bruttobezeichnung, f.t_brutto});
  Heading(f.t_kopf, f.t_vertreter, f.t_summe);
  const auto& report = f.fa_vertreterabrechung_report2;
  ListPrinter(report);
  // After the first statement of a run every further one goes to the printer chosen there.
  const std::string kept = Text(v_druckerkanal.Get());
  if (Text(v_druckkanal_listen.Get()).empty() && !kept.empty()) {
    report.SetBoolProperty("displayprintdialog", false);
    report.SetProperty("device", kept.c_str());
  }
  Print(report);
  v_druckerkanal = kvlib::TextOf(report.Property("device")).c_str();
  return 0;
}

KV_ON(FA_VABRECH_Liste2, fa_vertreterabrechung_report2, SatzNachfrage) {
  using namespace settlement;
  const auto& f = FA_VABRECH_Liste2;
  const auto c = RequestedDocument(f.tpr_hinweis);
  if (!c) return 0;
  SetFloatField("pr_waehrung1", c->net);
  SetFloatField("pr_waehrung2", c->base);
  SetFloatField("pr_waehrung4", c->share);
  SetFloatField("pr_waehrung5", GetFloatField("pr_waehrung5") + c->net);
  SetFloatField("pr_waehrung6", GetFloatField("pr_waehrung6") + c->base);
  SetFloatField("pr_waehrung8", GetFloatField("pr_waehrung8") + c->share);
  f.tpr_waehrung1.SetCaption(CutText(c->net).c_str());
  f.tpr_waehrung2.SetCaption(CutText(c->base).c_str());
  f.tpr_waehrung4.SetCaption(CutText(c->share).c_str());
  f.tpr_waehrung5.SetCaption(CutText(GetFloatField("pr_waehrung5")).c_str());
  f.tpr_waehrung6.SetCaption(CutText(GetFloatField("pr_waehrung6")).c_str());
  f.tpr_waehrung8.SetCaption(CutText(GetFloatField("pr_waehrung8")).c_str());
  ShowVat({f.t_mwstbezeichnung, f.t_mwst, f.t_bruttobezeichnung, f.t_brutto}, GetFloatField("pr_waehrung8"));
  return 0;
}

namespace settlement {

// A journal or settlement of the commission menu, ending on a fresh sheet: the reports have
// loaded their documents into the card's fields.
void MenuItem(int right, const char* model, bool preview, bool settle) {
  if (!rovazad::MayRun(right)) return;
  v_faindex = "FA_D_DATUM";
  v_drucker = preview ? "Vorschau" : Text(v_ausgabe.Get()).c_str();
  v_modellname = model;
  if (settle) {
    kvsystem.Order("Lade FA_ProvAbrechnung");
    Call(fa_provabrechnung_start);
    kvsystem.Order("L\xF6sche FA_ProvAbrechnung");
  } else {
    Call(gl_reportmodell);
  }
  rovazad::BackToCard();
}

kvlib::lists::JournalRun g_journal;

}  // namespace settlement

// The agency documents with their commission at the agency percent, net or gross.
KV_START(FA_Provisions_Liste) {
  using namespace settlement;
  const auto& f = FA_Provisions_Liste;
  kvlib::lists::EmptyUserRow();
  if (!kvlib::lists::SelectDocuments(
          {"Selektion f\xFCr Provisionsjournal", "(FA_D_FORMULARNR >= 14 and FA_D_FORMULARNR <= 16)"}))
    return 0;
  kvlib::lists::AskGrossOrNet();
  f.t_betragsart.SetCaption(GetCharField("pr_alpha1"));
  f.t_summe.SetCaption("Gesamtsummen");
  f.t_landeswaehrung.SetCaption(v_landeswaehrung.Get());
  g_journal.Reset();
  kvlib::lists::PrintJournal(f.fa_vertretungs_report, {&Rovazad_Satz});
  kvlib::GL_NA_Fenster.SetVisible(false);
  return 0;
}

// A gross amount of a document without a net sum is its gross sum (no share of the discount).
KV_ON(FA_Provisions_Liste, fa_vertretungs_report, SatzNachfrage) {
  using namespace settlement;
  const auto& f = FA_Provisions_Liste;
  if (!kvlib::lists::TakeRow(g_journal, f.fa_vertretungs_report)) return 0;
  const double total = settlement::Doc["fa_d_summe"].Float(), discount = settlement::Doc["fa_d_skontoabzug"].Float();
  double amount = total - discount;
  if (kvlib::lists::GrossAmounts()) {
    const double gross = settlement::Doc["fa_d_bruttosumme"].Float();
    amount = total != 0 ? gross - discount * gross / total : gross;
  }
  const double percent = settlement::Doc["fa_d_vertretungsprozente"].Float();
  const double commission = amount * percent / 100;
  SetFloatField("pr_waehrung1", amount);
  SetFloatField("pr_waehrung2", commission);
  SetFloatField("pr_waehrung5", GetFloatField("pr_waehrung5") + amount);
  SetFloatField("pr_waehrung6", GetFloatField("pr_waehrung6") + commission);
  kvlib::lists::ShowAmount(f.td_betrag, amount);
  kvlib::lists::ShowAmount(f.td_provision, commission);
  kvlib::lists::ShowAmount(f.td_betrag_gesamt, GetFloatField("pr_waehrung5"));
  kvlib::lists::ShowAmount(f.td_provision_gesamt, GetFloatField("pr_waehrung6"));
  f.t_prozente.SetCaption((kvlib::lists::RoundedText(percent) + " %").c_str());
  kvlib::lists::WriteUserRow();
  g_journal.Count(f.t_satzzaehler);
  return 0;
}

KV_ON(fa_kartei, fa_ml_vertreterabrechnung, Klick) {
  settlement::MenuItem(114, "FA_VABRECH_Liste", false, true);
  return 0;
}

KV_ON(fa_kartei, fa_ml_vertreterabrechnung_v, Klick) {
  settlement::MenuItem(114, "FA_VABRECH_Liste", true, true);
  return 0;
}

KV_ON(fa_kartei, fa_ml_vertreterabrechnungk_d, Klick) {
  settlement::MenuItem(114, "FA_VABRECH_Liste2", false, true);
  return 0;
}

KV_ON(fa_kartei, fa_ml_vertreterabrechnungk_v, Klick) {
  settlement::MenuItem(114, "FA_VABRECH_Liste2", true, true);
  return 0;
}

KV_ON(fa_kartei, fa_ml_provisionsjournal, Klick) {
  settlement::MenuItem(112, "FA_Provisions_Liste", false, false);
  return 0;
}

KV_ON(fa_kartei, fa_ml_provisionsjournal_v, Klick) {
  settlement::MenuItem(112, "FA_Provisions_Liste", true, false);
  return 0;
}

KV_ON(fa_kartei, fa_ml_vertretungsjournal, Klick) {
  settlement::MenuItem(113, "FA_VERTRETUNGS_Liste", false, false);
  return 0;
}

KV_ON(fa_kartei, fa_ml_vertretungsjournal_v, Klick) {
  settlement::MenuItem(113, "FA_VERTRETUNGS_Liste", true, false);
  return 0;
}
