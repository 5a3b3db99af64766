// The order program's reports over positions and the one-page sums: the article recipients
// list (who received which article), the bill-of-materials journal and the subsidy statement
// (their lines built in PR_Feld.db by library/lists/DocumentJournals.cpp) and the screen sums
// journal of the selected documents per document kind.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/DataFiles.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "library/lists/JournalRules.h"
#include "library/lists/JournalSteps.h"
#include "library/search/SearchServices.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"

using namespace kvmod;
namespace lists = kvlib::lists;

namespace articlejournals {
namespace {

// Reading a column takes two steps: select it through "field", then fetch its value. The value
// comes from the selection's current row, not from a record buffer, and the selected field stays
// set afterwards.
std::string RowText(const char* field) {
  SQL_Selektdatei.SetProperty("field", field);
  return rovazad::Text(SQL_Selektdatei.Property("fieldtext"));
}
double RowValue(const char* field) {
  SQL_Selektdatei.SetProperty("field", field);
  return SQL_Selektdatei.FloatProperty("fieldvalue");
}

// The per-run state of the article recipients list: the position key handled last.
struct RecipientsRun {
  // Empty at the start of a run. The report's row handler sets it for skipped rows as well as for
  // printed ones.
  std::string lastKey;
  int rows = 0;
} g_recipients;

// The VAT rate of a position's key in the position's own document, read with its name; none
// (0) when the document is not there.
struct OwnDocument {
  std::string name;
  std::array<double, 3> rates{};
};

// Overwrites fa_d_nummer in the shared Rovazad_Satz and moves Rovazad_Datei to another row. The
// results are read from the file's row. If the number is not found, the empty name and rates of 0
// come back, and a rate of 0 leaves an amount unchanged when it is turned into gross.
OwnDocument FindOwnDocument(double number) {
  Rovazad_Satz["fa_d_nummer"].SetFloat(number);
  Rovazad_Datei.SetIndexName("FA_D_NUMMER");
  Rovazad_Datei.Order("FindePassenden Rovazad_Satz");
  OwnDocument own;
  Rovazad_Datei.SetProperty("field", "FA_D_NUMMER");
  // Both tests are needed: the search can run off the end of the file or stop on a document with a
  // different number.
  if (Rovazad_Datei.BoolProperty("eof") || Rovazad_Datei.FloatProperty("fieldvalue") != number) return own;
  Rovazad_Datei.SetProperty("field", "FA_D_NAME");
  own.name = rovazad::Text(Rovazad_Datei.Property("fieldtext"));
  const char* const fields[] = {"FA_D_MWST1", "FA_D_MWST2", "FA_D_MWST3"};
  for (int i = 0; i < 3; ++i) {
    Rovazad_Datei.SetProperty("field", fields[i]);
    own.rates[static_cast<std::size_t>(i)] = Rovazad_Datei.FloatProperty("fieldvalue");
  }
  return own;
}

void ShowLabel(const Control& label, double value) { label.SetCaption(lists::RoundedText(value).c_str()); }

// With no output device set for lists the print dialog is switched on; otherwise it is switched
// off and the report gets that device. Must run before the report's "state" is set.
void ListOutput(kv4::Component* report) {
  const std::string device = rovazad::Text(v_druckkanal_listen.Get());
  SetBoolProperty("displayprintdialog", report, device.empty() ? 1 : 0);
  if (!device.empty()) SetProperty("device", report, device.c_str());
}

}  // namespace
}  // namespace articlejournals

using namespace articlejournals;

// ---- article recipients ----

KV_PROCEDURE(fa_xliste) {
  // v_num3 and v_zahl1 carry the running amount and the running pieces. The row handler adds to
  // them, so they have to be zero before printing begins.
  v_num3 = 0;
  v_zahl1 = 0;
  FP_MSBF_Filter.Order("schreibeIn SichtbareFelder von RovazadPOS_Datei");
  if (!lists::SelectDocuments(
          {"Selektion f\xFCr Artikelstatistik", "", "FA_D_POSAUFTRAGSNUMMER", "RovazadPOS_Datei"}))
    return 0;
  lists::AskGrossOrNet();
  FA_XListe.t_summe.SetCaption(("Gesamtsummen: (" + rovazad::Text(v_landeswaehrung.Get()) + ")").c_str());
  // Clears the last key and the row count of an earlier run; otherwise the first row could be
  // taken for one already handled.
  g_recipients = {};
  lists::PrintJournal(FA_XListe.fa_artikelx_report, {&RovazadPOS_Satz, &Rovazad_Satz});
  return 0;
}

// Asked for each row of the report. It passes over closing texts, rejects a position it has
// already handled, then converts, totals and shows the amounts. The running totals grow here, so a
// row must not get past the key check twice.
KV_ON(FA_XListe, fa_artikelx_report, SatzNachfrage) {
  const auto& f = FA_XListe;
  const auto key = [] { return rovazad::Text(RovazadPOS_Satz["fa_d_posschluessel"].Text()); };
  // Reads ahead to the next real position. Each skipped key is remembered, so if the selection
  // ends on a closing text, the key check below finds that same key and rejects the row.
  while (lists::ClosingPositionText(rovazad::Text(RovazadPOS_Satz["fa_d_posbezeichnung"].Text()))) {
    g_recipients.lastKey = key();
    if (SQL_Selektdatei.BoolProperty("eof")) break;
    if (!SQL_Selektdatei.ReadNext(RovazadPOS_Satz).gefunden()) break;
  }
  // Catches a row that comes up again, for example because the loop above had already read ahead
  // to it.
  if (key() == g_recipients.lastKey) {
    f.fa_artikelx_report.SetBoolProperty("accept", false);
    return 0;
  }
  g_recipients.lastKey = key();
  const OwnDocument own = FindOwnDocument(RovazadPOS_Satz["fa_d_posauftragsnummer"].Float());
  f.t_name.SetCaption(own.name.c_str());
  // The position's exchange rate turns both amounts into the home currency, the one named in the
  // report's total caption. A price of 10 at a rate of 0.5 counts as 5.
  const double rate = RovazadPOS_Satz["fa_d_poswaehrungskurs"].Float();
  double price = RovazadPOS_Satz["fa_d_pospreis"].Float() * rate;
  double sum = RovazadPOS_Satz["fa_d_possumme"].Float() * rate;
  const int vatKey = RovazadPOS_Satz["fa_d_posmwst"].Int();
  const double vat = own.rates[static_cast<std::size_t>(vatKey == 2 ? 1 : vatKey == 3 ? 2 : 0)];
  // The factor comes from the percentage: at a rate of 20 it is 1.2, so 100 becomes 120. It is
  // applied before the sum is added to the total, which keeps total and rows on the same basis.
  if (lists::GrossAmounts()) {
    price *= vat / 100 + 1;
    sum *= vat / 100 + 1;
  }
  v_num1 = price;
  v_num2 = sum;
  v_num3 = v_num3 + sum;
  v_zahl1 = v_zahl1 + RovazadPOS_Satz["fa_d_posstueckzahl"].Int();
  ShowLabel(f.td_epreis, price);
  ShowLabel(f.td_esumme, sum);
  ShowLabel(f.td_gesamt, v_num3);
  f.td_anzahl.SetCaption(std::to_string(v_zahl1).c_str());
  // Counts accepted rows only, as the rejected ones have left the handler by now.
  ++g_recipients.rows;
  f.t_satzzaehler.SetCaption((std::to_string(g_recipients.rows) + " Positionen").c_str());
  return 0;
}

// ---- delivery proposal and returns ----

namespace articlejournals {
namespace {

// Kept outside the procedures because the start procedure resets it while the row handler, called
// separately for each row, takes and counts the rows with it.
lists::JournalRun g_proposal;

}  // namespace
}  // namespace articlejournals

// Every selected document with its positions (the position file follows the selection's rows
// while the report runs); order confirmations only for the delivery proposal (NURABS).
KV_PROCEDURE(fa_lv_vorschlagsliste) {
  Call(gl_selekting);
  Rovazad_Datei.SetIndexName(v_faindex.Get());
  const auto& f = FA_LV_Vorschlagsliste;
  f.t_kopf.SetCaption("Retouren-Liste");
  // The caller passes the kind of list in the global v_alpha1. It is read here and emptied right
  // after, so that a later start without it gives the returns list.
  const bool proposal = SameText(v_alpha1, "NURABS");
  if (proposal) f.t_kopf.SetCaption("Liefer-Vorschlags-Liste");
  v_alpha1 = "";
  const bool chosen = lists::SelectDocuments(
      {"Selektion f\xFCr Liefer-Vorschlagsjournal", proposal ? "(FA_D_FORMULARGRUPPE= 1)" : "", "FA_D_NUMMER"});
  // Stands before the check so that the notice also goes away when the selection is cancelled.
  kvlib::search::HideNotice();
  if (!chosen) return 0;
  kvlib::EnsureActive(fakturapos_datei);
  // Links the position file to the selection as its detail: for the selection's current document
  // number, the index on FA_D_POSAUFTRAGSNUMMER yields just that document's positions. The index
  // has to match the master field.
  fakturapos_datei.SetProperty("mastersource", "SQL_Selektdatei");
  fakturapos_datei.SetProperty("masterfields", "FA_D_NUMMER");
  fakturapos_datei.SetIndexName("FA_D_POSAUFTRAGSNUMMER");
  g_proposal.Reset();
  lists::PrintJournal(f.fa_liefervorschlags_report, {&Rovazad_Satz});
  // The link is undone after printing; left in place, it would keep the position file restricted
  // to the selection's current document.
  fakturapos_datei.SetProperty("mastersource", "");
  fakturapos_datei.SetProperty("masterfields", "");
  return 0;
}

KV_ON(FA_LV_Vorschlagsliste, fa_liefervorschlags_report, SatzNachfrage) {
  const auto& f = FA_LV_Vorschlagsliste;
  // When TakeRow turns the row down, nothing is captioned or counted for it.
  if (!lists::TakeRow(g_proposal, f.fa_liefervorschlags_report)) return 0;
  f.td_nummer.SetCaption(rovazad::Number(Rovazad_Satz["fa_d_nummer"].Int()).c_str());
  const auto text = [](const char* field) { return rovazad::Text(Rovazad_Satz[field].Text()); };
  f.td_kunde.SetCaption((std::to_string(Rovazad_Satz["fa_d_kundennummer"].Int()) + "     " + text("fa_d_name") + ", " +
                         text("fa_d_plz") + ", " + text("fa_d_ort"))
                            .c_str());
  g_proposal.Count(f.t_satzzaehler);
  return 0;
}

// ---- bill of materials ----

KV_PROCEDURE(fa_stuecklistenjournal) {
  // Opens no selection of its own: it walks the rows already in SQL_Selektdatei. For each article
  // that has "AS" rows it calls fa_stueckliste_lesen, and at the end it starts the report over the
  // work file.
  v_num2 = 0;
  v_zahl1 = 0;
  kvlib::EnsureActive(DruckFeld_Datei);
  // The work file keeps its lines between runs, so it is emptied before new ones are built.
  DruckFeld_Datei.DeleteAll();
  const bool ownArticles = !rovazad::Text(v_alias_artikel.Get()).empty();
  if (ownArticles) {
    // The table has to be closed before its database can be changed. The parts list query below
    // takes its database from Rabatt_Datei and so follows this switch.
    Rabatt_Datei.SetBoolProperty("active", false);
    Rabatt_Datei.SetProperty("databasename", v_alias_artikel.Get());
    Rabatt_Datei.SetBoolProperty("active", true);
  }
  for (SQL_Selektdatei.Order("Erster"); !SQL_Selektdatei.BoolProperty("eof"); SQL_Selektdatei.Order("N\xE4" "chster")) {
    const double order = RowValue("FA_D_POSAUFTRAGSNUMMER");
    const std::string article = RowText("FA_D_POSARTIKELNUMMER");
    // Order and article are put into the position record before fa_stueckliste_lesen is called,
    // since the call itself passes no arguments.
    RovazadPOS_Satz["fa_d_posauftragsnummer"].SetFloat(order);
    RovazadPOS_Satz["fa_d_posartikelnummer"].SetText(article.c_str());
    kvlib::search::ShowNotice(
        (" pr\xFC" "fe Auftrag " + rovazad::Number(static_cast<int>(order)) + " und Artikel " + article + ".... ").c_str());
    if (article.empty()) continue;
    // The old query is closed first, and the parameter is set before the statement that refers to
    // it as :artikel. The end-of-file test below then tells whether the article has such rows.
    SQL_Datei.SetBoolProperty("active", false);
    SQL_Datei.SetProperty("databasename", Rabatt_Datei.Property("databasename"));
    SQL_Datei.SetProperty("paramname", "artikel");
    SQL_Datei.SetProperty("paramvalue", sql::Quote(article).c_str());
    SQL_Datei.SetProperty("sqlselect",
                          "Select RB_ARTIKELNUMMER, RB_RABATT3 from RB_DATEI where RB_WARENGRUPPE = :artikel and "
                          "RB_RABATTTYP = 'AS'");
    if (!SQL_Datei.BoolProperty("eof")) Call(fa_stueckliste_lesen);
  }
  if (ownArticles) {
    // Brings Rabatt_Datei back to the database of v_alias_s_name. An exit added between the two
    // switches would leave it open on the articles' database.
    Rabatt_Datei.SetBoolProperty("active", false);
    Rabatt_Datei.SetProperty("databasename", v_alias_s_name.Get());
    Rabatt_Datei.SetBoolProperty("active", true);
  }
  kvlib::search::HideNotice();
  v_zahl1 = 0;
  DruckFeld_Datei.SetIndexName("PR_Feldindex");
  // Device and dialog are settled before the report gets its "state" from v_drucker.
  ListOutput(FA_Stuecklistenjournal.fa_stuecklisten_report);
  FA_Stuecklistenjournal.fa_stuecklisten_report.SetProperty("state", v_drucker.Get());
  return 0;
}

// ---- subsidy statement ----

namespace articlejournals {
namespace {

// The PROTAB row of the articles: its flag 7 shows the subsidy column.
bool SubsidyColumnShown() {
  kvlib::ProtabVisit visit;
  if (!visit.Position(10)) return false;
  const std::string flags = visit.Text("PROTAB_EINSTELLUNGEN");
  // The length is tested first, so a shorter string is never read past its end. Flag 7 is index 6:
  // "NNNNNNJ" shows the column, "NNNNNN" does not, and neither does a missing row.
  return flags.size() >= 7 && flags[6] == 'J';
}

// Appends one line to the work file. v_num2 is the running line number and becomes pr_feldindex,
// the index the report is read by, so lines print in the order written. The buffer is cleared
// first, so nothing carries over from the line before, and a null fill gives an empty line. As
// fill is a plain function pointer, it works on globals only.
void WriteLine(void (*fill)()) {
  v_num2 = v_num2 + 1;
  DruckFeld_Satz.Order("L\xF6scheFeldInhalte");
  if (fill != nullptr) fill();
  DruckFeld_Satz["pr_feldindex"].SetInt(static_cast<int>(v_num2));
  DruckFeld_Datei.Order("SchreibeNeuAus Druckfeld_Satz");
}

}  // namespace
}  // namespace articlejournals

// Walks the positions already in SQL_Selektdatei, copies each into the position record and leaves
// the line itself to fa_subventionsposition. The rows should come grouped by document, because a
// change of number starts a new block and a document that returns later would start another one.
KV_PROCEDURE(fa_subventionsabrechnung) {
  v_num2 = 0;
  double lastDocument = 0;
  RovazadPOS_Satz["fa_d_posbranche"].SetText("");
  // These four totals are read again for the closing line, so they must not keep values from an
  // earlier run.
  for (const char* total : {"st_d_num2", "st_d_num3", "st_d_num4", "st_d_num5"}) SetFloatField(total, 0);
  Call(gl_infoueberschrift);
  const auto& f = FA_SUBVENTIONSABRECHNUNG;
  f.td_infozeile.SetCaption(v_listeninhalt.Get());
  kvlib::EnsureActive(DruckFeld_Datei);
  DruckFeld_Datei.DeleteAll();
  DruckFeld_Datei.SetIndexName("PR_Feldindex");
  if (!SubsidyColumnShown()) f.td_subvention.SetVisible(false);
  for (SQL_Selektdatei.Order("Erster"); !SQL_Selektdatei.BoolProperty("eof"); SQL_Selektdatei.Order("N\xE4" "chster")) {
    const double document = RowValue("FA_D_POSAUFTRAGSNUMMER");
    RovazadPOS_Satz["fa_d_posauftragsnummer"].SetFloat(document);
    if (document != lastDocument) {
      // A document that is not there starts a block of its own, without name or costs.
      Rovazad_Satz["fa_d_name"].SetText("");
      Rovazad_Satz["fa_d_formularnr"].SetInt(0);
      Rovazad_Satz["fa_d_handlingskosten1"].SetFloat(0);
      // The name, form number and costs were emptied just before, so that a failed search cannot
      // leave the previous document's values in the record.
      Rovazad_Satz["fa_d_nummer"].SetFloat(document);
      Rovazad_Datei.SetIndexName("FA_D_NUMMER");
      Rovazad_Datei.Order("FindePassenden Rovazad_Satz");
      Rovazad_Datei.SetProperty("field", "FA_D_NUMMER");
      if (!Rovazad_Datei.BoolProperty("eof") && Rovazad_Datei.FloatProperty("fieldvalue") == document) {
        Rovazad_Datei.SetProperty("field", "FA_D_NAME");
        Rovazad_Satz["fa_d_name"].SetText(Rovazad_Datei.Property("fieldtext"));
        Rovazad_Datei.SetProperty("field", "FA_D_FORMULARNR");
        Rovazad_Satz["fa_d_formularnr"].SetInt(static_cast<int>(Rovazad_Datei.FloatProperty("fieldvalue")));
        Rovazad_Datei.SetProperty("field", "FA_D_HANDLINGSKOSTEN1");
        Rovazad_Satz["fa_d_handlingskosten1"].SetFloat(Rovazad_Datei.FloatProperty("fieldvalue"));
      }
      // Set whether or not the document was found, so one that is not there is searched once per
      // block and not again for each of its positions.
      lastDocument = document;
      // Marks the start of a block for fa_subventionsposition. This loop sets the mark but does
      // not take it away again.
      RovazadPOS_Satz["fa_d_posbranche"].SetText("ACHTUNG NEUER AUFTRAG");
    }
    kvlib::search::ShowNotice((" verarbeite Auftrag " + rovazad::Number(static_cast<int>(document)) + " / " +
                               rovazad::Text(Rovazad_Satz["fa_d_name"].Text()) + ".... ")
                                  .c_str());
    RovazadPOS_Satz["fa_d_posartikelnummer"].SetText(RowText("FA_D_POSARTIKELNUMMER").c_str());
    RovazadPOS_Satz["fa_d_poskundennummer"].SetFloat(RowValue("FA_D_POSKUNDENNUMMER"));
    RovazadPOS_Satz["fa_d_posdatum"].SetText(RowText("FA_D_POSDATUM").c_str());
    const int pieces = static_cast<int>(RowValue("FA_D_POSSTUECKZAHL"));
    // The quantity is cut to a whole number first, and 0 is replaced by 1: 0.4 becomes 0 and then
    // 1. The procedure called below therefore never sees a quantity of 0.
    RovazadPOS_Satz["fa_d_posstueckzahl"].SetInt(pieces == 0 ? 1 : pieces);
    RovazadPOS_Satz["fa_d_pospreisgruppe"].SetText(RowText("FA_D_POSPREISGRUPPE").c_str());
    const int kind = Rovazad_Satz["fa_d_formularnr"].Int();
    // Documents of form numbers 12 and 13 count negatively, so a sum of 50 goes in as -50. A
    // document that was not found has form number 0 and keeps its sign.
    const double sign = kind == 12 || kind == 13 ? -1 : 1;
    RovazadPOS_Satz["fa_d_possumme"].SetFloat(sign * RowValue("FA_D_POSSUMME"));
    RovazadPOS_Satz["fa_d_pospreis"].SetFloat(sign * RowValue("FA_D_POSPREIS"));
    Call(fa_subventionsposition);
  }
  // Two spacer lines before the totals. The row handler recognises "LEERZEILE" and prints them
  // without zeros.
  WriteLine([] { DruckFeld_Satz["pr_alpha_lang2"].SetText("LEERZEILE"); });
  WriteLine([] { DruckFeld_Satz["pr_alpha_lang2"].SetText("LEERZEILE"); });
  // The totals do not all go to the column of the same number: st_d_num3 goes to pr_num6, the
  // freight column, while pr_num1 and pr_num3 stay empty. The text in pr_alpha1 is also what keeps
  // the freight amount visible on this line.
  WriteLine([] {
    DruckFeld_Satz["pr_num2"].SetFloat(GetFloatField("st_d_num2"));
    DruckFeld_Satz["pr_num4"].SetFloat(GetFloatField("st_d_num4"));
    DruckFeld_Satz["pr_num5"].SetFloat(GetFloatField("st_d_num5"));
    DruckFeld_Satz["pr_num6"].SetFloat(GetFloatField("st_d_num3"));
    DruckFeld_Satz["pr_alpha1"].SetText(("Endsummen in " + rovazad::Text(v_landeswaehrung.Get())).c_str());
  });
  kvlib::search::HideNotice();
  v_zahl1 = 0;
  DruckFeld_Datei.SetIndexName("PR_Feldindex");
  ListOutput(f.fa_subventionsabrechnungs_report);
  f.fa_subventionsabrechnungs_report.SetProperty("state", v_drucker.Get());
  return 0;
}

KV_ON(FA_SUBVENTIONSABRECHNUNG, fa_subventionsabrechnungs_report, SatzNachfrage) {
  const auto& f = FA_SUBVENTIONSABRECHNUNG;
  // The order of the labels is the link to the data: label i shows pr_num(i+1), so td_kataloge
  // gets pr_num1 and td_fracht gets pr_num6.
  const Control* const labels[] = {&f.td_kataloge, &f.td_katalogg, &f.td_kundee,
                                   &f.td_kundeg,   &f.td_subvention, &f.td_fracht};
  for (int i = 0; i < 6; ++i) ShowLabel(*labels[i], GetFloatField(("pr_num" + std::to_string(i + 1)).c_str()));
  // Freight appears only on lines that have a text in pr_alpha1. A spacer line has none, so its
  // sixth label is blanked here and the loop below needs to clear just the first five.
  if (rovazad::Text(GetCharField("pr_alpha1")).empty()) f.td_fracht.SetCaption("");
  if (rovazad::Text(GetCharField("pr_alpha_lang2")) == "LEERZEILE")
    for (int i = 0; i < 5; ++i) labels[i]->SetCaption("");
  return 0;
}

// ---- screen sums ----

namespace articlejournals {
namespace {

// The selection's statement without its closing ORDER BY line, or nothing when it has none
// there (the selection dialog writes one condition a line).
std::optional<std::string> WithoutOrder(std::string sql) {
  while (!sql.empty() && (sql.back() == '\n' || sql.back() == '\r' || sql.back() == ' ')) sql.pop_back();
  // Only the last line is looked at, trailing blanks and line ends having been removed. A
  // statement on a single line gives nothing back, even if it contains an ORDER BY.
  const std::size_t lineStart = sql.find_last_of('\n');
  if (lineStart == std::string::npos) return std::nullopt;
  if (rovazad::Upper(sql.substr(lineStart + 1, 9)) != "ORDER BY ") return std::nullopt;
  std::size_t end = lineStart;
  // Also drops the carriage return of the line break, so "SELECT * FROM FA_DATEI", CR LF, "ORDER
  // BY FA_D_NUMMER" comes back as the first line alone.
  if (end > 0 && sql[end - 1] == '\r') --end;
  return sql.substr(0, end);
}

// The selected documents again in SQL_Datei, summed by the database per kind (count, net and
// gross): the selection's statement reads every column of FA_DATEI, and a fetch a document
// costs many times the journal's work. True when the rows are those sums; without the closing
// order line the three columns are walked a row a document, a statement of another shape as
// it stands.
bool OpenSumsOfSelection() {
  constexpr std::string_view kAll = "SELECT * FROM ";
  std::string sql = rovazad::Text(SQL_Selektdatei.Property("sqlselect"));
  // The statement must be longer than the prefix, so that something is left to follow FROM.
  // Capitals and small letters are treated alike.
  const bool all = sql.size() > kAll.size() && rovazad::Upper(sql.substr(0, kAll.size())) == kAll;
  const std::optional<std::string> unordered = WithoutOrder(sql);
  const bool grouped = all && unordered;
  // The order line has to go because GROUP BY is appended at the end and would otherwise stand
  // behind ORDER BY. The names FA_ANZAHL, FA_NETTO and FA_BRUTTO are the ones fa_bildschirmjournal
  // reads when this function returns true.
  if (grouped)
    sql = "SELECT FA_D_FORMULARNR, COUNT(*) AS FA_ANZAHL, SUM(FA_D_SUMME) AS FA_NETTO, SUM(FA_D_BRUTTOSUMME) AS "
          "FA_BRUTTO FROM " + unordered->substr(kAll.size()) + "\r\nGROUP BY FA_D_FORMULARNR";
  else if (all)
    sql = "SELECT FA_D_FORMULARNR, FA_D_SUMME, FA_D_BRUTTOSUMME FROM " + sql.substr(kAll.size());
  SQL_Datei.SetBoolProperty("active", false);
  // The sums must come from the same database as the selection whose statement is reused.
  SQL_Datei.SetProperty("databasename", SQL_Selektdatei.Property("databasename"));
  SQL_Datei.SetProperty("sqlselect", sql.c_str());
  return grouped;
}

}  // namespace
}  // namespace articlejournals

KV_PROCEDURE(fa_bildschirmjournal) {
  // Sums do not depend on the order of the documents, so the dialog's two sorting controls are
  // switched off before it opens.
  kvlib::GL_SQLSelektion.GL_CB1_Sortierung.SetEnabled(false);
  kvlib::GL_SQLSelektion.GL_CB1_Reihenfolge.SetEnabled(false);
  if (!lists::SelectDocuments({"Selektion f\xFCr Bildschirm-Summenjournal", "", "FA_D_NUMMER"})) return 0;
  kvlib::search::ShowNotice(" Einen Moment bitte, erstelle und berechne Journal.... ");
  // The controls stay off until the matching order near the end, so an exit added in between would
  // have to switch them on again.
  Rovazad_Satz.Order("BedienelementeAbschalten");
  // One row more than there are groups: the last one, kRows, holds the grand total. The arrays
  // have another element on top, so index 0 stays unused and the row numbers match the numbers in
  // the label names.
  constexpr int kRows = lists::kScreenJournalGroups + 1;
  std::array<double, kRows + 1> gross{}, net{};
  std::array<int, kRows + 1> count{};
  const auto& gauge = fa_kartei.gauge1;
  const int progressBefore = gauge.IntProperty("progress");
  int rows = 0;
  const auto value = [](const char* field) {
    SQL_Datei.SetProperty("field", field);
    return SQL_Datei.FloatProperty("fieldvalue");
  };
  const bool grouped = OpenSumsOfSelection();
  for (SQL_Datei.Order("Erster"); !SQL_Datei.BoolProperty("eof"); SQL_Datei.Order("N\xE4" "chster")) {
    const int documents = grouped ? static_cast<int>(value("FA_ANZAHL")) : 1;
    // Counted before the group is known, so the gauge also moves for documents that appear in no
    // row of the journal.
    rows += documents;
    // Walked a row a document, the gauge moves by hundreds: a step costs more than the row.
    if (grouped || rows % 100 == 0) gauge.SetIntProperty("progress", progressBefore + rows);
    const int group = lists::ScreenJournalGroup(static_cast<int>(value("FA_D_FORMULARNR")));
    // Form numbers without a group are left out of the grand total as well.
    if (group == 0) continue;
    const double rowNet = value(grouped ? "FA_NETTO" : "FA_D_SUMME");
    const double rowGross = value(grouped ? "FA_BRUTTO" : "FA_D_BRUTTOSUMME");
    // Each amount is added twice, to its group and to the total. Four documents of group 3 raise
    // count[3] and count[kRows] by 4 each.
    for (const int row : {group, kRows}) {
      net[static_cast<std::size_t>(row)] += rowNet;
      gross[static_cast<std::size_t>(row)] += rowGross;
      count[static_cast<std::size_t>(row)] += documents;
    }
  }
  // Brings the gauge to the exact count: with 250 single rows the last step in the loop was at
  // 200.
  gauge.SetIntProperty("progress", progressBefore + rows);
  SQL_Datei.SetBoolProperty("active", false);
  kvlib::search::ShowNotice(" Summen berechnet, erstelle Ausgabe.... ");
  // The labels are found by name, td_brutto1, td_netto1, td_anzahl1 and so on, so the form needs a
  // set of three for every row up to kRows.
  for (int row = 1; row <= kRows; ++row) {
    const std::string n = std::to_string(row);
    const auto at = static_cast<std::size_t>(row);
    lists::ShowAmount(GetCompPointer(("td_brutto" + n).c_str()), gross[at]);
    lists::ShowAmount(GetCompPointer(("td_netto" + n).c_str()), net[at]);
    SetProperty("caption", GetCompPointer(("td_anzahl" + n).c_str()), std::to_string(count[at]).c_str());
  }
  Rovazad_Satz.Order("BedienelementeAnschalten");
  FA_Bildschirmjournal.fa_bildschirmjournal_report.SetProperty("state", "Vorschau");
  return 0;
}
