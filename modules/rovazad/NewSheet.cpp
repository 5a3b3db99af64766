// The new sheet of the order card and what keeps a document's identity: the order row of
// PROTAB read for the proposal, the last-save check, the guard against leaving changed
// positions, the terms by language, the card's scaling and the position file of the document.
#include <cmath>

#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/CardZoom.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/Protab.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"

using namespace kvmod;
using rovazad::Text;

namespace {

// Prepares a blank order sheet and serves the card with its checks, term lists, scaling and
// position rows. fa_neuesblatt leads: it refreshes the files, reads PROTAB, tests the last save,
// then clears the header record and fills it again. PROTAB must be read before the defaults and
// the position layout, which take their values from Protab_Satz. The procedures take and return
// values through shared globals and records, such as v_zahltext for the save test and v_erlaubt
// for the guard. Position rows come from a query or an indexed file, depending on rovazad::Sql and
// rovazad::NoSql.
constexpr std::size_t kSettingsLetters = 150;

// Off first, then on again in its own order; the work files stay off. PROTAB_Datei stays
// open: each of its readers positions it by its key first, so the first row a reopen read
// would never be looked at.
void RefreshDataFiles() {
  for (const DataFile* file : {&SQL_UpdateDatei, &SQL_Datei, &SQL_Suchdatei, &SQL_Selektdatei, &Kunden_Datei,
                               &Rovazad_Datei, &RovazadPOS_Datei, &LagER_DATEI})
    file->SetBoolProperty("active", false);
  for (const DataFile* file : {&Kunden_Datei, &Rovazad_Datei, &RovazadPOS_Datei, &LagER_DATEI})
    file->SetBoolProperty("active", true);
}

// The controls are switched off only while the contents are erased; the last order has to follow,
// or they would stay off for the new sheet.
void ClearRecord(const Record& record) {
  record.Order("BedienelementeAbschalten");
  record.Order("LöscheFeldInhalte");
  record.Order("BedienelementeAnschalten");
}

// Sets every listed control explicitly, because the card is reused and still carries the state of
// the document before. It hides v_wahldialog1, so fa_neuesblatt can show that box again only after
// this call.
void SetControls() {
  const auto& c = fa_kartei;
  for (const Control* off : {&c.fa_ml_teillieferungsliste, &c.fa_ml_teillieferung, &c.fa_ml_werksauftrag1,
                             &c.fa_ml_fertigungsblatt, &c.fa_ml_skontoanmahnungdrucken,
                             &c.fa_ml_versandavisierungdrucken, &c.fa_ml_nachfassbriefedrucken,
                             &c.fa_ml_freigabedrucken, &c.fa_ml_nurspeichern, &c.fa_b_nurspeichern,
                             &c.fa_ml_vorgangkopieren, &c.fa_ml_teil_kopie, &c.fa_ml_druck_vorgang,
                             &c.fa_ml_druckvorschau, &c.fa_ml_angebot_teilweise, &c.fa_ml_angebot_komplett})
    off->SetEnabled(false);
  for (const Control* on : {&c.fa_ml_speichern, &c.fa_b_speichern, &c.fa_d_nummer, &c.fa_ml_tabelle})
    on->SetEnabled(true);
  c.fa_d_erfasstam.SetBoolProperty("readonly", true);
  for (const Control* hidden : {&c.fa_b_artikelkartei, &c.fa_b_subventionspreis, &c.fa_b_lieferantsuchen,
                                &c.fa_b_artikelspeichern, &c.fa_b_artikel_auftragsbestand, &c.fa_b_kassenbuchung,
                                &c.fa_b_druckgruppe1, &c.fa_b_druckgruppe2, &c.v_wahldialog1, &c.v_wahlbruttoausgabe})
    hidden->SetVisible(false);
  for (const Control* shown : {&c.fa_b_kundenkartei, &c.fa_b_speichern, &c.fa_b_ende, &c.fa_b_leer,
                               &c.fa_b_paketaufkleber})
    shown->SetVisible(true);
}

void SetCaptions() {
  // The captions are built anew from the national currency for each sheet; with "EUR" the first
  // sum reads "Nettosumme EUR".
  const std::string currency = Text(v_landeswaehrung.Get());
  const auto& c = fa_kartei;
  c.fa_t_angebotsnummer.SetCaption("");
  c.t_zahlbetrag.SetCaption("");
  c.fa_b_summe1.SetCaption(("Nettosumme " + currency).c_str());
  c.fa_b_summe2.SetCaption(("Bruttosumme " + currency).c_str());
  c.fa_t_eksumme.SetCaption(("Netto-Einkaufssumme " + currency).c_str());
  c.fa_t_skontoabzug.SetCaption(("Brutto-Skontoabzug " + currency).c_str());
  c.fa_b_zahlbetrag.SetCaption(("Zahlbetrag in " + currency).c_str());
  c.tkfa_d_akontozahlung.SetCaption(("á Kontozahlung " + currency).c_str());
  c.fa_d_skontoabzug.SetProperty("hint", "Bitte tragen Sie hier den vom Kunden abgezogenen Skontobetrag incl. MwSt ein.");
  const std::string conversion = "Währungsumrechnung, wenn Vorgang nicht in " + currency;
  for (const Control* label : {&c.fa_t_posekpreis, &c.fa_t_pospreis, &c.tkfa_d_akontozahlung})
    label->SetProperty("hint", conversion.c_str());
}

// The first entry of a list goes into the header field.
void FirstEntryInto(const Control& list, const char* field) {
  // Selecting entry 0 comes first because Text() then delivers that entry; the list has to be
  // loaded before this is called.
  list.SetIntProperty("itemindex", 0);
  Rovazad_Satz[field].SetText(list.Text());
}

// Expects Protab_Satz as fa_protab_lesen left it, since tax rates and accounts are copied from
// there, and a header record already cleared, since fields not named here are left as they are.
void SetDefaults() {
  const Record& h = Rovazad_Satz;
  for (const char* zero : {"fa_d_kw", "fa_d_code3", "fa_d_skontoabzug", "fa_d_rabatt"}) h[zero].SetInt(0);
  h["fa_d_etikettanzahl"].SetInt(1);
  h["fa_d_waehrungskurs"].SetFloat(1.0);
  h["fa_d_mwst1"].SetFloat(Protab_Satz["protab_zahl1"].Float());
  h["fa_d_mwst2"].SetFloat(Protab_Satz["protab_zahl2"].Float());
  h["fa_d_mwst3"].SetFloat(Protab_Satz["protab_zahl15"].Float());
  const char* accounts[][2] = {{"fa_d_fibukonto0", "protab_zahl22"}, {"fa_d_fibukonto1", "protab_zahl8"},
                               {"fa_d_fibukonto2", "protab_zahl9"}, {"fa_d_fibukonto3", "protab_zahl10"}};
  // The account numbers are held as floating values in PROTAB; trunc drops a fraction instead of
  // rounding, so 8400.7 would become 8400.
  for (const auto& [account, number] : accounts)
    h[account].SetInt(static_cast<int>(std::trunc(Protab_Satz[number].Float())));
  h["fa_d_gebucht"].SetText("U");
  h["fa_d_anrede"].SetText("Sehr geehrte Damen und Herren,");
  h["fa_d_datum"].SetText(v_systemdatum.Get());
  h["fa_d_erfasstam"].SetText(kvsystem.Property("datetime"));
  h["fa_d_sachbearbeiter"].SetText(v_userzeichen.Get());
  fa_kartei.gl_cb_kurzzeichen.SetProperty("item", v_userzeichen.Get());
  fa_kartei.fa_cb_zuhaenden.Order("leeren");
  fa_kartei.fa_cb_zuhaenden.SetIntProperty("itemindex", -1);
  // Every v_sprache other than NIEDERLANDE starts in Deutsch. The field must be set before
  // fa_bedingungen runs below, which picks the term files by it.
  h["fa_d_sprache"].SetText(SameText(v_sprache, "NIEDERLANDE") ? "Niederlande" : "Deutsch");
  fa_kartei.fa_cb_sprache.SetIntProperty("itemindex", 0);
  fa_kartei.fa_cb_status.SetIntProperty("itemindex", 0);
  fa_kartei.fa_cb_sprache.SetProperty("item", h["fa_d_sprache"].Text());
  fa_kartei.fa_cb_waehrung.SetProperty("item", v_landeswaehrung.Get());
  h["fa_d_waehrung"].SetText(fa_kartei.fa_cb_waehrung.Text());
  // Loads the payment and shipping lists for the language just set; only afterwards can their
  // first entries be taken as defaults.
  Call(fa_bedingungen);
  FirstEntryInto(fa_kartei.fa_cb_zahlungsbedingungen, "fa_d_zahlungsbedingungen");
  FirstEntryInto(fa_kartei.fa_cb_versandbedingungen, "fa_d_versandbedingungen");
  FirstEntryInto(fa_kartei.fa_cb_formulartyp, "fa_d_formulartyp");
  Call(fa_formulartypkodieren);
  fa_kartei.fa_rg_druckart.SetIntProperty("itemindex", 0);
  fa_kartei.fa_rg_bestellungen.SetIntProperty("itemindex", 0);
  // A missing lookup file leaves the list empty, as a fresh installation has it.
  const std::string references = Text(v_alias.Get()) + "FA_UEB_D.TAB";
  if (kvlib::FileExists(references)) fa_kartei.fa_cb_auftragvom.Order(("LadeDatei " + references).c_str());
  FirstEntryInto(fa_kartei.fa_cb_auftragvom, "fa_d_auftragvom");
}

// Puts the shared document state back to "nothing loaded". NEU keeps the correction of locked
// invoices from being offered, and the empty position state lets fa_erlaubt pass until positions
// are changed.
void ResetState() {
  rovazad::SetDocumentIdentity(0);
  v_formulargruppe_bisher = 0;
  v_druckerkanal = "";
  v_f1lesen = "ROVAZAD";
  v_fasummealt = 0.0;
  v_fa_statusvorgang = "NEU";
  v_fa_statuspositionen = "";
  v_fasummealtoriginal = 0.0;
  v_famaxposoriginal = 0;
  v_weiterlesen = false;
}

// These customer and article fields lie outside the header record, so clearing that record does
// not reset them.
void ResetCustomerAndArticle() {
  for (const char* zero : {"ku_d_nummer", "ku_d_umsatz", "ku_d_budget"}) SetIntField(zero, 0);
  for (const char* empty : {"ku_d_suchkode", "ku_d_termin", "ak_d_nummer", "ak_d_artikelindex", "ak_d_suchkode"})
    SetCharField(empty, "");
}

// Right 121 asked without a message: who lacks it cannot change the commission.
void CommissionRight() {
  // Enabled first, because an earlier sheet may have left the field disabled and the check below
  // only ever switches it off.
  fa_kartei.fa_d_provisionabweichend.SetEnabled(true);
  // The same variable carries the right's number into gl_berechtigung and the answer out: still
  // 121 or otherwise not negative leaves the field enabled, a negative value disables it.
  v_druckzaehler = 121;
  v_alpha1 = "UNSICHTBAR";
  Call(gl_berechtigung);
  // The marker is this check's only: the card's later checks tell the user.
  v_alpha1 = "";
  if (v_druckzaehler < 0) fa_kartei.fa_d_provisionabweichend.SetEnabled(false);
}

}  // namespace

// Builds the sheet in a fixed order. Up to the save test the header record loses only its number,
// so stopping there keeps the document on the card; from ClearRecord on its contents are gone.
KV_PROCEDURE(fa_neuesblatt) {
  fa_kartei.SetVisible(true);
  kvlib::GL_NA_Fenster.SetVisible(false);
  fa_kartei.gauge1.SetVisible(false);
  // With DATABASECLEAR the files are left as they are. Otherwise the "1" also removes an ERROR
  // from an earlier run, which would stop the sheet below, because the save test leaves v_zahltext
  // untouched when it has no number to check.
  if (!SameText(v_zahltext, "DATABASECLEAR")) {
    v_zahltext = "1";
    RefreshDataFiles();
  }
  Call(fa_protab_lesen);
  // Kept in a local because the save test may overwrite the field with the last saved number and
  // ClearRecord erases it; it is put back after the clearing.
  const int proposal = Rovazad_Satz["fa_d_nummer"].Int();
  if (rovazad::Letter(66)) {
    Call(fa_test_ltz_speicherung);
    // The last document is missing from the database and still on the card, so the sheet is not
    // replaced and the user can save it.
    if (SameText(v_zahltext, "ERROR")) return 0;
  }
  ClearRecord(Rovazad_Satz);
  fa_kartei.SetEnabled(true);
  fa_kartei.fa_akbrowser1.SetVisible(false);
  fa_kartei.fa_kartei_register1.SetProperty("activepage", "Auftrags-Stammdaten");
  kvsystem.Order("NachrichtenAbarbeiten");
  Rovazad_Satz["fa_d_nummer"].SetInt(proposal);
  // Needs the PROTAB row read above, whose PROTAB_ZAHL30 selects the column layout.
  Call(fa_posbrowser_datei);
  Call(gl_originaluser_lesen);
  fa_kartei.fa_cb_zuhaenden.SetBoolProperty("readonly", rovazad::Letter(54));
  v_wahldialog1 = false;
  v_wahlbruttoausgabe = false;
  SetControls();
  rovazad::Hint(" Bereit, Sie können einen neuen Auftrag eingeben...");
  v_alpha5 = "";
  SetCaptions();
  SetDefaults();
  ResetState();
  rovazad::SetProposedNumber(proposal);
  const std::string kind = Text(Rovazad_Satz["fa_d_formulartyp"].Text());
  // The form type is the one SetDefaults just took from the list's first entry. Only the two
  // confirmation types together with setting 60 bring back the box that SetControls hid, unticked
  // since v_wahldialog1 was set to false.
  if ((kind == "Auftragsbestätigung" || kind == "Auftragsbestätigung + Lieferschein") && rovazad::Letter(60)) {
    fa_kartei.v_wahldialog1.SetCaption("Adressentausch");
    fa_kartei.v_wahldialog1.SetProperty("hint", "Versandanschrift ist dann die Angebotsanschrift.");
    fa_kartei.v_wahldialog1.SetVisible(true);
  }
  ResetCustomerAndArticle();
  CommissionRight();
  ClearRecord(RovazadPOS_Satz);
  kvsystem.SetProperty("activeform", "FA_Kartei");
  fa_kartei.SetProperty("activecontrol", "FA_D_NUMMER");
  kvsystem.SetProperty("cursor", "crStandard");
  return 0;
}

// An empty settings text counts as every letter off.
KV_PROCEDURE(fa_protab_lesen) {
  v_weiterlesen = false;
  const Protab protab(PROTAB_Datei, Protab_Satz, sql_tempdatei, SQL_Query, kvsystem);
  // Without the row nothing is proposed; the nearest row's counter is no order number.
  if (!protab.ReadAsOwn(rovazad::kOrderRow)) {
    Protab_Satz["protab_hauptzaehler"].SetInt(0);
    Protab_Satz["protab_einstellungen"].SetText("");
  }
  // The counter is proposed as it stands: 120 in the row gives 120, and a missing row gives 0
  // through the branch above.
  Rovazad_Satz["fa_d_nummer"].SetInt(Protab_Satz["protab_hauptzaehler"].Int());
  // Comes after the branch for the missing row, so the text emptied there is filled with N as
  // well.
  if (Text(Protab_Satz["protab_einstellungen"].Text()).empty())
    Protab_Satz["protab_einstellungen"].SetText(std::string(kSettingsLetters, 'N').c_str());
  return 0;
}

// The number of the save begun last must be in FA_DATEI before another sheet replaces it.
KV_PROCEDURE(fa_test_ltz_speicherung) {
  // The window's caption serves as the memory for the number awaiting its check; empty means there
  // is nothing to check.
  const std::string caption = Text(kvlib::GL_NA_Fenster.TV_LTZ_FA_Speicherung.Caption());
  if (caption.empty()) return 0;
  // atoi gives 0 for a caption that does not begin with a number, and the test then ends without a
  // query.
  const int number = std::atoi(caption.c_str());
  // fa_protab_lesen has just put the proposal into this field. Setting the number back lets a
  // document still on the card be saved under its own number; if the test passes, fa_neuesblatt
  // restores the proposal.
  Rovazad_Satz["fa_d_nummer"].SetInt(number);
  if (number == 0) return 0;
  // Emptied before the query, so that ERROR afterwards can only come from this check.
  v_zahltext = "";
  rovazad::Hint(" Prüfe letzte Speicherung auf Vorhandensein... ");
  kvsystem.Order("NachrichtenAbarbeiten");
  SQL_Suchdatei.SetBoolProperty("active", false);
  SQL_Suchdatei.SetProperty("databasename", Rovazad_Datei.Property("databasename"));
  sql::Statement select("Select FA_D_NUMMER from FA_DATEI Where FA_D_NUMMER= ");
  select.Value(number);
  SQL_Suchdatei.SetProperty("sqlselect", select.c_str());
  // At the end directly after the query means that no row carries the number. The caption is kept
  // in this case, so the next new sheet checks the same number again.
  if (SQL_Suchdatei.BoolProperty("eof")) {
    kvlib::Message("Der Vorgang mit der Nummer " + rovazad::Number(number) +
                     " ist NICHT in der Datenbank vorhanden, ist er noch auf dem Monitor zu sehen, bitte speichern.....  ");
    // Without a customer name there is no document on the card left to rescue: the user gets the
    // message, but the new sheet goes ahead.
    if (!Text(Rovazad_Satz["fa_d_name"].Text()).empty()) v_zahltext = "ERROR";
    return 0;
  }
  // Cleared only once the row was found, which ends the checks for this number.
  kvlib::GL_NA_Fenster.TV_LTZ_FA_Speicherung.SetCaption("");
  return 0;
}

// The answer is left in v_erlaubt for the caller, true unless positions are GEÄNDERT while the
// document is not GESPEICHERT. Changed positions on a NEU document are refused with the message;
// the same change after saving passes.
KV_PROCEDURE(fa_erlaubt) {
  v_erlaubt = true;
  if (SameText(v_fa_statuspositionen, "GEÄNDERT") && !SameText(v_fa_statusvorgang, "GESPEICHERT")) {
    kvlib::Message(
        "Diese Funktion können Sie nicht ausführen, da Sie die Positionen eines Vorganges geändert haben. Sie haben "
        "den Vorgang aber noch nicht gespeichert! Deswegen bitte erst diesen Vorgang beendigen und speichern.");
    v_erlaubt = false;
  }
  return 0;
}

// Another language leaves both lists as they are; a missing file leaves its list.
KV_PROCEDURE(fa_bedingungen) {
  // Pairs the language name as the header field spells it with the letter in the file names:
  // "Deutsch" loads FA-VER-D.TAB and FA-ZAL-D.TAB. The comparison is exact, including case. The
  // lists are only loaded here; choosing an entry is left to the caller.
  struct Terms {
    const char* language;
    const char* letter;
  };
  constexpr Terms kTerms[] = {{"Deutsch", "D"}, {"Englisch", "E"}, {"Französisch", "F"}, {"Niederlande", "N"}};
  const std::string language = Text(Rovazad_Satz["fa_d_sprache"].Text());
  for (const Terms& terms : kTerms) {
    if (language != terms.language) continue;
    // The file name is appended directly, so v_alias has to end with its path separator.
    const std::string dir = Text(v_alias.Get());
    const std::pair<const Control*, std::string> lists[] = {
        {&fa_kartei.fa_cb_versandbedingungen, dir + "FA-VER-" + terms.letter + ".TAB"},
        {&fa_kartei.fa_cb_zahlungsbedingungen, dir + "FA-ZAL-" + terms.letter + ".TAB"}};
    for (const auto& [list, file] : lists)
      if (kvlib::FileExists(file)) list->Order(("LadeDatei " + file).c_str());
    break;
  }
  return 0;
}

// Fits the card to the screen without distorting it. At a width of 800 only the two text columns
// are adjusted and the form keeps its size.
KV_PROCEDURE(fa_kartei_zoom) {
  if (!v_zoom) return 0;
  const int width = kvsystem.IntProperty("screenwidth");
  const int height = kvsystem.IntProperty("screenheight");
  const int text = kvlib::ZoomTextWidth(width, height);
  fa_kartei.fa_d_posbezeichnung.SetIntProperty("width", text);
  fa_kartei.fa_d_posbebezeichnung.SetIntProperty("width", text);
  if (width == 800) return 0;
  constexpr double kWidth = 797, kHeight = 560;
  fa_kartei.Order("SetupZoom");
  fa_kartei.SetBoolProperty("zoom", true);
  // The smaller ratio wins so that both sides fit. On 1920 x 1080 the ratios are about 1.93 by
  // height and 2.41 by width; 1.93 gives a form 1537 wide, placed 191 from the left and at the top
  // edge.
  const double factor = std::min(height / kHeight, width / kWidth);
  const int formWidth = std::min(static_cast<int>(kWidth * factor), width);
  // The limit to the screen keeps the remainder used for centring from going negative; dividing it
  // by 3 places the form above the middle.
  const int formHeight = std::min(static_cast<int>(kHeight * factor), height);
  fa_kartei.SetFloatProperty("height", formHeight);
  fa_kartei.SetFloatProperty("width", formWidth);
  fa_kartei.SetIntProperty("left", (width - formWidth) / 2);
  fa_kartei.SetIntProperty("top", (height - formHeight) / 3);
  // The zoom is on only while the size and position are set.
  fa_kartei.SetBoolProperty("zoom", false);
  return 0;
}

// The column list of the position layout PROTAB_ZAHL30 chose (0 to 3); another value leaves
// the last list.
KV_PROCEDURE(fa_posbrowser_datei) {
  // The index is the layout value, so 0 calls gl_sbf_fp_normal_1 and 3 calls gl_sbf_fp_normal_4.
  // The value is compared as a floating number, so 1.5 matches none of them.
  const kv4::Procedure layouts[] = {gl_sbf_fp_normal_1, gl_sbf_fp_normal_2, gl_sbf_fp_normal_3, gl_sbf_fp_normal_4};
  const double layout = Protab_Satz["protab_zahl30"].Float();
  for (int n = 0; n < 4; ++n)
    if (layout == n) Call(layouts[n]);
  fa_kartei.fa_akbrowser1.SetVisible(false);
  // The visible fields and the browser's source must name the same file, which is why both are
  // switched together. If neither mode applies, the browser keeps its source.
  if (rovazad::NoSql()) {
    V_FeldNamen_Memo.Order("schreibeIn SichtbareFelder von RovazadPOS_Datei");
    fa_kartei.fa_akbrowser1.SetProperty("datafilename", "RovazadPOS_DATEI");
  } else if (rovazad::Sql()) {
    V_FeldNamen_Memo.Order("schreibeIn SichtbareFelder von SQL_POSDATEI");
    fa_kartei.fa_akbrowser1.SetProperty("datafilename", "SQL_POSDATEI");
  }
  return 0;
}

// Selects the positions of the number now in the header record, so that number must be set first,
// and names the chosen source in v_datendatei. fa_database_vorwaertslesen then steps through these
// rows.
KV_PROCEDURE(fa_database_posbereich) {
  const int number = Rovazad_Satz["fa_d_nummer"].Int();
  if (rovazad::Sql()) {
    // The query is closed before its database and text are exchanged, and the visible fields are
    // written again once the new text is set.
    SQL_POSDATEI.SetBoolProperty("active", false);
    SQL_POSDATEI.SetProperty("databasename", RovazadPOS_Datei.Property("databasename"));
    sql::Statement select("Select * from FA_POS Where FA_D_POSAUFTRAGSNUMMER= ");
    select.Value(number).Sql(" order by FA_D_POSNUMMER ASC");
    SQL_POSDATEI.SetProperty("sqlselect", select.c_str());
    V_FeldNamen_Memo.Order("schreibeIn SichtbareFelder von SQL_POSDATEI");
    v_datendatei = "SQL_POSDATEI";
  } else if (rovazad::NoSql()) {
    // The index comes first because the range applies to the indexed field; lower and upper bound
    // are the same number, which leaves just this document's positions.
    RovazadPOS_Datei.SetIndexName("FA_D_POSAUFTRAGSNUMMER");
    // A range set reads its rows anew even when it is the one set before.
    RovazadPOS_Datei.SetProperty("range", (rovazad::Number(number) + " " + rovazad::Number(number)).c_str());
    v_datendatei = "RovazadPOS_Datei";
  }
  return 0;
}

// Both sources deliver into RovazadPOS_Satz, so a caller reads the fields the same way in either
// mode. The mode must be the one fa_database_posbereich prepared the rows in.
KV_PROCEDURE(fa_database_vorwaertslesen) {
  if (rovazad::NoSql()) RovazadPOS_Datei.ReadNext(RovazadPOS_Satz);
  else if (rovazad::Sql()) SQL_POSDATEI.ReadNext(RovazadPOS_Satz);
  return 0;
}
