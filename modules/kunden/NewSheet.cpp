// The customer card's new sheet and what it rests on: the data files opened on an SQL
// database, PROTAB row 1 (counter, numbering, settings, free-field captions), the terms lists
// of the customer's language and the card fitted to the screen.
#include <string>

#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/CardZoom.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/Protab.h"
#include "library/ProtabRow.h"
#include "library/address/AddressRules.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

// Length of the substitute flag text that ku_protab_lesen builds when PROTAB_EINSTELLUNGEN yields
// nothing: 150 times "N", so every position from 1 to 150 reads as off. A shorter text that is not
// empty is taken as it is, without padding.
constexpr std::size_t kSettingsFlags = 150;
// Left by ku_opendatabase: the first new sheet after an SQL start opens the files once more.
constexpr const char* kJustOpened = "DATABASECLEAR";
// Program part whose right lets the user change the credit limit.
constexpr int kCreditLimitRight = 151;

// Does its work only while v_zahltext still holds the mark of ku_opendatabase. The mark is
// overwritten first, so the next new sheet returns at the first line. WithoutBlanks uses the same
// variable, so the mark does not survive a call of it.
void ReopenDataFiles() {
  if (!SameText(v_zahltext, kJustOpened)) return;
  v_zahltext = "1";
  // The four queries are only closed here; whoever needs one sets its statement and opens it
  // again. The three data files below are reopened at once.
  for (const DataFile* query : {&SQL_UpdateDatei, &SQL_Datei, &SQL_Suchdatei, &SQL_Selektdatei})
    query->SetBoolProperty("active", false);
  for (const DataFile* file : {&Kunden_Datei, &PROTAB_Datei, &PartnER_DATEI}) file->SetBoolProperty("active", false);
  for (const DataFile* file : {&Kunden_Datei, &PROTAB_Datei, &PartnER_DATEI}) file->SetBoolProperty("active", true);
}

// The customer counter is the one of the customers' own database when there is one.
void PointProtab() {
  // An empty v_alias_kunde keeps the database PROTAB already points to. Otherwise the file is
  // closed before its database name changes.
  if (!SameText(v_alias_kunde, "")) {
    PROTAB_Datei.SetBoolProperty("active", false);
    PROTAB_Datei.SetProperty("databasename", v_alias_kunde.Get());
  }
  // Opened in both cases, because ku_protab_lesen searches this file later in the same new sheet.
  PROTAB_Datei.SetBoolProperty("active", true);
}

void ShowEmptyCard() {
  ku_kartei.SetVisible(true);
  kvsystem.Order("NachrichtenAbarbeiten");
  ku_kartei.gauge1.SetVisible(false);
  kvlib::GL_NA_Fenster.SetVisible(false);
  ku_kartei.ku_t_lkontakt.SetCaption("");
  kunden::Hint(" Bereit, Sie können einen neuen Kunden eingeben....");
  ku_kartei.ku_b_telpartner.SetCaption("");
  ku_kartei.ku_b_telpartner.SetVisible(false);
  v_datensatzkontrolle = 0;
  v_weiterlesen = false;
  v_kuindex = "KU_D_SUCHKODE";
  v_suchkode = "";
  ku_kartei.ku_ch_gesperrt.SetBoolProperty("checked", false);
  ku_kartei.ku_ch_markiert.SetBoolProperty("checked", false);
}

// Any program language other than "NIEDERLANDE" starts the customer as "Deutsch". The field must
// be set before ku_bedingungen is called, which picks the terms files by it.
void Language() {
  Kunden_Satz["ku_d_sprache"].SetText(SameText(v_sprache, "NIEDERLANDE") ? "Niederlande" : "Deutsch");
  ku_kartei.ku_cb_sprache.SetProperty("item", Kunden_Satz["ku_d_sprache"].Text());
  Call(ku_bedingungen);
}

void Defaults() {
  Kunden_Satz["ku_d_mwstjn"].SetText("J");
  Kunden_Satz["ku_d_homepage"].SetText(std::string(kvlib::address::kEmptyHomepage).c_str());
  // Entry 0 is the first line of the terms lists that Language() has just loaded, so Defaults()
  // has to run after it.
  ku_kartei.ku_cb_versandbedingungen.SetIntProperty("itemindex", 0);
  ku_kartei.ku_cb_zahlungsbedingungen.SetIntProperty("itemindex", 0);
  const std::string currency = kvlib::TextOf(v_landeswaehrung.Get());
  ku_kartei.ku_cb_waehrung.SetText(currency.c_str());
  ku_kartei.ku_b_umsatz.SetCaption(("Umsatz " + currency).c_str());
  ku_kartei.ku_t_jumsatz_erwartet.SetCaption(("Erwarteter Umsatz Jahr/" + currency).c_str());
  ku_kartei.ku_t_jahresumsatz.SetCaption(("Jahresumsatz Jahr/" + currency).c_str());
  for (const Control* combo : {&ku_kartei.ku_cb_briefkopf, &ku_kartei.ku_cb_brieftext}) {
    // Emptied and left without a selection, so that no entry of the customer shown before stays on
    // the new sheet.
    combo->Order("Leeren");
    combo->SetIntProperty("itemindex", -1);
  }
  v_plzbisher = "";
  v_faxkontrolle = "";
  for (const char* flag : {"ku_d_faxmaling_jn", "ku_d_emailmailing_jn", "ku_d_briefmailing_jn"}) Kunden_Satz[flag].SetText("J");
  // The same order that ShowEmptyCard puts into v_kuindex; the two should change together.
  Kunden_Datei.SetIndexName("KU_D_SUCHKODE");
}

void LoadLookupLists() {
  const std::string dir = kvlib::TextOf(v_alias.Get());
  const struct {
    const Control& combo;
    const char* file;
  } lists[] = {{ku_kartei.ku_cb_branche, "BRANCHE.TAB"},      {ku_kartei.ku_cb_rechtsform, "PROF_RF.TAB"},
               {ku_kartei.ku_cb_kreditfrage, "PROF_KF.TAB"},  {ku_kartei.ku_cb_zahlungsweise, "PROF_ZW.TAB"},
               {ku_kartei.ku_cb_entwicklung, "PROF_EW.TAB"},  {ku_kartei.ku_cb_auftragslage, "PROF_AL.TAB"}};
  // Directory and file name are joined with nothing between them, so v_alias must already end in
  // its separator. Unlike the terms lists, these start with nothing selected (-1).
  for (const auto& list : lists) {
    list.combo.Order(("LadeDatei " + dir + list.file).c_str());
    list.combo.SetIntProperty("itemindex", -1);
  }
}

// v_druckzaehler carries the question in and the answer out: it holds 151 before gl_berechtigung
// and is negative afterwards when the right is refused. The field is enabled first because an
// earlier refusal may have left it disabled.
void GuardCreditLimit() {
  ku_kartei.ku_d_bonitaet.SetEnabled(true);
  v_druckzaehler = kCreditLimitRight;
  v_alpha1 = "UNSICHTBAR";
  Call(gl_berechtigung);
  // The silent check leaves no mark behind: the next guarded entry tells a refused user why.
  v_alpha1 = "";
  if (v_druckzaehler < 0) ku_kartei.ku_d_bonitaet.SetEnabled(false);
}

// The browser's visible columns are taken from V_FeldNamen_Memo, so gl_sbf_pa_normal must run
// before the memo is written to SQL_POSDATEI.
void PrepareContactBrowser() {
  Call(gl_sbf_pa_normal);
  V_FeldNamen_Memo.Order("schreibeIn SichtbareFelder von SQL_POSDATEI");
  ku_kartei.dbbrowser_partner.SetProperty("datafilename", "SQL_POSDATEI");
  Call(ku_partner_neuesblatt);
  kvsystem.SetProperty("cursor", "crStandard");
}

// Leaves PROTAB_Datei's current field changed. Code that reads "fieldvalue" must therefore select
// its own field after the last call of this helper.
std::string ProtabText(const char* field) {
  PROTAB_Datei.SetProperty("field", field);
  return kvlib::TextOf(PROTAB_Datei.Property("fieldtext"));
}

}  // namespace

// The order matters. The record is emptied before Language() and Defaults() write into it, PROTAB
// is opened before ku_protab_lesen searches it, and the credit limit is copied only after that
// procedure has filled Protab_Satz.
KV_PROCEDURE(ku_neuesblatt) {
  ku_kartei.SetEnabled(true);
  ku_kartei.bild_scan_timer.SetEnabled(false);
  Kunden_Satz.Order("BedienelementeAbschalten");
  Kunden_Satz.Order("LöscheFeldInhalte");
  Kunden_Satz.Order("BedienelementeAnschalten");
  ReopenDataFiles();
  PointProtab();
  ShowEmptyCard();
  Language();
  Defaults();
  Call(ku_protab_lesen);
  Call(ku_loeschebild);
  Call(bild_einpassen);
  // The new customer's credit limit starts from PROTAB_ZAHL1, which is 0 when row 1 is missing.
  Kunden_Satz["ku_d_bonitaet"].SetFloat(Protab_Satz["protab_zahl1"].Float());
  ku_kartei.ku_kartei_register1.SetProperty("activepage", "Kundenadresse");
  ku_kartei.ku_lb_umsatz.SetVisible(false);
  kvsystem.SetProperty("activeform", "KU_Kartei");
  ku_kartei.SetProperty("activecontrol", "KU_D_SUCHKODE");
  LoadLookupLists();
  GuardCreditLimit();
  PrepareContactBrowser();
  return 0;
}

// A missing row 1 leaves no counter and no settings: every flag off, manual numbering.
KV_PROCEDURE(ku_protab_lesen) {
  // The search takes its key from the record, so the row number is set before the order to find
  // it.
  Protab_Satz["protab_nummer"].SetInt(kunden::kSettingsRow);
  PROTAB_Datei.SetIndexName("PROTAB_NUMMER");
  PROTAB_Datei.Order("FindePassenden PROTAB_Satz");
  PROTAB_Datei.SetProperty("field", "PROTAB_NUMMER");
  // Being on some row is not enough: the number is compared as well. If the file stood on row 2
  // after the search, found would be false and the defaults below would apply.
  const bool found = static_cast<int>(PROTAB_Datei.FloatProperty("fieldvalue")) == kunden::kSettingsRow && !PROTAB_Datei.BoolProperty("eof");
  const auto text = [found](const char* field) { return found ? ProtabText(field) : std::string(); };
  // A counter never set counts as 0.
  PROTAB_Datei.SetProperty("field", "PROTAB_HAUPTZAEHLER");
  const int counter = found ? static_cast<int>(PROTAB_Datei.FloatProperty("fieldvalue")) : 0;
  Protab_Satz["protab_hauptzaehler"].SetInt(counter);
  // AutomaticNumbering() and Flag() work on these record fields, so both have to be filled before
  // the numbering branch further down.
  Protab_Satz["protab_hauptnummerierung"].SetText(text("PROTAB_HAUPTNUMMERIERUNG").c_str());
  std::string flags = text("PROTAB_EINSTELLUNGEN");
  if (flags.empty()) flags.assign(kSettingsFlags, 'N');
  Protab_Satz["protab_einstellungen"].SetText(flags.c_str());
  PROTAB_Datei.SetProperty("field", "PROTAB_ZAHL1");
  Protab_Satz["protab_zahl1"].SetFloat(found ? PROTAB_Datei.FloatProperty("fieldvalue") : 0);
  const Control* captions[] = {&ku_kartei.ku_t_feld1, &ku_kartei.ku_t_feld2, &ku_kartei.ku_t_feld3,
                               &ku_kartei.ku_t_feld4, &ku_kartei.ku_t_feld5, &ku_kartei.ku_t_feld6,
                               &ku_kartei.ku_t_feld7, &ku_kartei.ku_t_feld8, &ku_kartei.ku_t_feld9};
  // Field numbers run from 1 and the array from 0. With an empty PROTAB_TEXT3, i = 3 puts "Feld 3"
  // into protab_text3 and on captions[2], which is ku_t_feld3. The order sheet labels its columns
  // from the same record fields.
  for (int i = 1; i <= 9; ++i) {
    const std::string field = "PROTAB_TEXT" + std::to_string(i);
    std::string caption = text(field.c_str());
    if (caption.empty()) caption = "Feld " + std::to_string(i);
    Protab_Satz[("protab_text" + std::to_string(i)).c_str()].SetText(caption.c_str());
    captions[i - 1]->SetCaption(caption.c_str());
  }
  Protab_Satz["protab_text10"].SetText(text("PROTAB_TEXT10").c_str());
  v_kukontrollnummer = static_cast<double>(counter);
  // The counter's value itself is proposed, without adding one. With manual numbering the number
  // becomes NULL rather than 0.
  if (kunden::AutomaticNumbering()) Kunden_Satz["ku_d_nummer"].SetInt(counter);
  else kvsystem.Order("NULL KU_D_NUMMER");
  // Cleared first, so that a hint from an earlier sheet with manual numbering does not stay once
  // numbering is automatic.
  ku_kartei.ku_t_nummer.SetProperty("hint", "");
  if (!kunden::AutomaticNumbering())
    ku_kartei.ku_t_nummer.SetProperty("hint", kvlib::address::NumberingHint("Kundennummer", kunden::Flag(2)).c_str());
  return 0;
}

// Only the four languages have terms lists.
KV_PROCEDURE(ku_bedingungen) {
  const struct {
    const char* language;
    const char* letter;
  } kTerms[] = {{"Deutsch", "D"}, {"Englisch", "E"}, {"Französisch", "F"}, {"Niederlande", "N"}};
  // The text must match a table entry exactly. For any other language no file is loaded and both
  // combo boxes keep the lists they had.
  const std::string language = kunden::Text("ku_d_sprache");
  const std::string dir = kvlib::TextOf(v_alias.Get());
  for (const auto& terms : kTerms) {
    if (language != terms.language) continue;
    // "Französisch", for example, loads FA-VER-F.TAB for shipping and FA-ZAL-F.TAB for payment.
    ku_kartei.ku_cb_versandbedingungen.Order(("LadeDatei " + dir + "FA-VER-" + terms.letter + ".TAB").c_str());
    ku_kartei.ku_cb_zahlungsbedingungen.Order(("LadeDatei " + dir + "FA-ZAL-" + terms.letter + ".TAB").c_str());
  }
  return 0;
}

// With the tables of the embedded engine every file is open already.
KV_PROCEDURE(ku_opendatabase) {
  // Tests for the beginning of the text: rfind with position 0 can match only at the start.
  if (kvlib::TextOf(v_database.Get()).rfind("NOSQL", 0) == 0) return 0;
  kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(" Datenbankanmeldung.... ");
  Call(gl_na_fenster_zeigen);
  // Tells ReopenDataFiles, at the next new sheet, to close and open the files once more.
  v_zahltext = kJustOpened;
  SQL_Selektdatei.SetBoolProperty("active", false);
  for (const DataFile* file : {&Kunden_Datei, &PROTAB_Datei, &Rovazad_Datei, &DruckFeld_Datei, &Statistik_Datei,
                               &Rabatt_Datei, &PartnER_DATEI})
    if (!file->BoolProperty("active")) file->SetBoolProperty("active", true);
  return 0;
}

// Without v_zoom the card keeps the size it has.
KV_PROCEDURE(ku_kartei_zoom) {
  if (!v_zoom) return 0;
  kvlib::ZoomCard(ku_kartei, 789, 556);
  return 0;
}
