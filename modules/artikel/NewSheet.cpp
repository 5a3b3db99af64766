// The article card's new sheet and what it rests on: the settings flags of PROTAB row 10, the
// data files opened on an SQL database, and the card fitted to the screen.
#include <string>

#include "Artikel.h"
#include "kvjet/Artikel.h"
#include "library/CardZoom.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

// Length of the all-"N" text that ak_protab_lesen puts in place of empty settings. It has to reach
// past the highest flag number asked of artikel::Flag, such as 6 and 7 in ak_neuesblatt.
constexpr std::size_t kSettingsFlags = 150;
// Left by ak_opendatabase: the files were just opened, so the first new sheet need not.
constexpr const char* kJustOpened = "DATABASECLEAR";

// Shown on the card while settings flag 7 is off; kSubsidyDifferenceText takes its place when the
// flag is on.
constexpr const char* kSubsidyText =
    "Hier werden die Preise für diesen Zuzahlungs- oder Subventionsartikel eingeben. Der Katalogpreis ist der "
    "Preis gegenüber dem Empfänger wärend der Kundenpreis derjenige ist, welcher Ihrem Kunden berechnet wird. Der "
    "VK-Preis KATALOG + KUNDE ist der Real-VK-Preis, ebenso die Addition der EK-Preise. Sie müssen die EK-Preise "
    "anteilig verteilen, da sonst die Rohgewinnberechnung verfälscht wird. Verarbeitung erfolgt nur im "
    "Auftragswesen !";
constexpr const char* kSubsidyDifferenceText =
    "Zuzahlungs- oder Subventionspreise: Der Katalogpreis ist der Preis gegenüber dem Empfänger wärend der "
    "Kundenpreis derjenige ist, welcher mit Ihrem Kunden ausgehandelt ist. Im Differenzmodus muss jedem Empfänger "
    "eine Rechnung geschrieben werden. Für die Endabrechnung an den Kunden ist der zu berechnende Preis die "
    "DIFFERENZ zwischen KATALOG und KUNDENPREIS. Ein evtl. EK-Preis sollte im KATALOG-EK-Preis stehen.";


// A Dutch workstation shows the Dutch texts where the German ones stand, and the other way.
void SwapDutchTexts() {
  // Only the bindings of the controls change, not the stored texts. The field names are fixed
  // rather than exchanged, so running this on every new sheet gives the same result and does not
  // toggle back.
  ak_kartei.ak_d_bezeichnung.SetProperty("datafield", "AK_D_NBEZEICHNUNG");
  ak_kartei.ak_d_li_bezeichnung.SetProperty("datafield", "AK_D_LI_NBEZEICHNUNG");
  ak_kartei.ak_d_nbezeichnung.SetProperty("datafield", "AK_D_BEZEICHNUNG");
  ak_kartei.ak_d_li_nbezeichnung.SetProperty("datafield", "AK_D_LI_BEZEICHNUNG");
  ak_kartei.ak_t_nbezeichnung.SetCaption("Deutscher Kundentext für diesen Artikel");
}

void RefreshDataFiles() {
  // The marker works once: it is overwritten with "1" here, so the sheet after this one goes
  // through the full refresh below.
  if (SameText(v_zahltext, kJustOpened)) {
    v_zahltext = "1";
    return;
  }
  v_zahltext = "1";
  // The four query files are only closed here, while the three tables below are closed and opened
  // again.
  for (const DataFile* query : {&SQL_UpdateDatei, &SQL_Datei, &SQL_Suchdatei, &SQL_Selektdatei})
    query->SetBoolProperty("active", false);
  for (const DataFile* file : {&Artikel_Datei, &LagER_DATEI, &PROTAB_Datei}) {
    file->SetBoolProperty("active", false);
    file->SetBoolProperty("active", true);
  }
}

// The plain and the "li" text controls are pairs of which one is visible at a time; this shows the
// plain ones. The Dutch pair is not touched, so what SwapDutchTexts set before stays.
void ShowCustomerTexts() {
  ak_kartei.ak_t_bezeichnung.SetCaption("Kundenartikeltext");
  ak_kartei.ak_t_ebezeichnung.SetCaption("Englischer Kundentext für diesen Artikel");
  ak_kartei.ak_t_fbezeichnung.SetCaption("Französischer Kundentext für diesen Artikel");
  for (const Control* shown : {&ak_kartei.ak_d_bezeichnung, &ak_kartei.ak_d_ebezeichnung, &ak_kartei.ak_d_fbezeichnung}) shown->SetVisible(true);
  for (const Control* hidden : {&ak_kartei.ak_d_li_bezeichnung, &ak_kartei.ak_d_li_ebezeichnung, &ak_kartei.ak_d_li_fbezeichnung})
    hidden->SetVisible(false);
}

// Has to run after the record's fields were emptied in ak_neuesblatt, or that step would wipe
// these values again.
void SetDefaults() {
  LagER_Satz["la_d_kundenname"].SetText("*** Lagerzugang ***");
  Artikel_Satz["ak_d_standvom"].SetText(kvsystem.Property("datetime"));
  // The first entry is selected before its text is read back, so the record gets the same storage
  // code that the box shows.
  ak_kartei.ak_cb_lagercode.SetIntProperty("itemindex", 0);
  Artikel_Satz["ak_d_lagercode"].SetText(ak_kartei.ak_cb_lagercode.Text());
  for (const Control* currency : {&ak_kartei.ak_cb_vkwaehrung, &ak_kartei.ak_cb_ekwaehrung, &ak_kartei.ak_cb_ek2waehrung})
    currency->SetText(v_landeswaehrung.Get());
  v_weiterlesen = false;
  Artikel_Satz["ak_d_staffelgruppe"].SetInt(artikel::kFirstScaleGroup);
  for (const char* flag : {"ak_d_skonto", "ak_d_lieferschein", "ak_d_provision", "ak_d_rabatt"}) Artikel_Satz[flag].SetText("J");
  Artikel_Satz["ak_d_preisgruppe"].SetText("E");
  v_druckerkanal = "";
  for (const char* figure : {"ak_d_lagerbestand", "ak_d_auftragsbestand", "ak_d_bestellbestand", "ak_d_mindestbestand"})
    Artikel_Satz[figure].SetInt(0);
  Artikel_Satz["ak_d_mwst"].SetInt(1);
  Kassen_Satz["ka_d_betrag"].SetFloat(0);
}

// The empty picture, fitted, and the picture buttons as an article without picture has them.
void ResetPictureButtons() {
  // ak_loeschebild also empties ka_d_belegtyp, and bild_einpassen turns a stored width or height
  // of 0 into 400 before it fits the picture.
  Call(ak_loeschebild);
  Call(bild_einpassen);
  ak_kartei.gauge1.SetVisible(false);
  kvlib::GL_NA_Fenster.SetVisible(false);
  ak_kartei.ak_b_bildanforderung.SetVisible(false);
  // ShowArticlePicture disables these same six buttons when a picture is loaded on request only,
  // so a new sheet has to enable them again.
  for (const Control* button : {&ak_kartei.ak_b_blatt_ep, &ak_kartei.ak_b_blatt_sp, &ak_kartei.ak_b_logoinfo, &ak_kartei.ak_b_scannen,
                                &ak_kartei.ak_b_grafikexport, &ak_kartei.ak_b_grafik_loeschen})
    button->SetEnabled(true);
}

void ClearSupplier() {
  Lieferanten_Satz["li_d_nummer"].SetInt(0);
  Lieferanten_Satz["li_d_suchkode"].SetText("");
  Lieferanten_Satz["li_d_umsatz"].SetFloat(0);
  Lieferanten_Satz["li_d_termin"].SetText("");
}

}  // namespace

// Brings the card back to an empty article. The order matters: fields are emptied first, then
// files refreshed and defaults set, then the settings read, and last come the parts of the card
// that depend on those settings. The number swap calls it before and after its dialog.
KV_PROCEDURE(ak_neuesblatt) {
  Kassen_Satz["ka_d_belegtext"].SetText("");
  // A tick of this timer runs ak_bildholen, which would put a capture still pending for the
  // previous article on the new sheet.
  ak_kartei.bild_scan_timer.SetEnabled(false);
  ak_kartei.ak_p_artikeltyp.SetVisible(false);
  ak_kartei.ak_b_ekpreis.SetEnabled(true);
  Artikel_Satz["ak_d_typ"].SetText("N");
  if (SameText(v_sprache, "NIEDERLANDE")) SwapDutchTexts();
  // The controls are switched off while the fields are emptied. Nothing may return between this
  // order and the one that switches them on again, or the card would stay off.
  Artikel_Satz.Order("BedienelementeAbschalten");
  Artikel_Satz.Order("LöscheFeldInhalte");
  Artikel_Satz.Order("BedienelementeAnschalten");
  ak_kartei.SetEnabled(true);
  ak_kartei.SetVisible(true);
  kvsystem.Order("NachrichtenAbarbeiten");
  v_liindex = "LI_D_SUCHKODE";
  RefreshDataFiles();
  ShowCustomerTexts();
  v_akekpreissichtbar = false;
  Call(ak_preisausgabe_normal);
  ak_kartei.ak_b_artikel_auftragsbestand.SetVisible(false);
  ak_kartei.ak_b_artikel_bestellbestand.SetVisible(false);
  SetDefaults();
  ResetPictureButtons();
  ak_kartei.t_bestand_verfuegbar.SetCaption("");
  ak_kartei.t_artnr_lieferant.SetCaption("");
  artikel::Hint(" Bereit, Sie können einen neuen Artikel eingeben...");
  v_akindex = "AK_D_NUMMER";
  Call(ak_staffel_lesen);
  // Must precede both artikel::Flag queries below, which would otherwise answer from the emptied
  // or earlier settings.
  Call(ak_protab_lesen);
  // With empty settings all flags are "N", so flag 7 is off and kSubsidyText appears.
  ak_kartei.ak_t_artikeltyp.SetCaption(artikel::Flag(7) ? kSubsidyDifferenceText : kSubsidyText);
  v_akekpreissichtbar = false;
  Call(ak_preisausgabe_normal);
  ClearSupplier();
  // The flag is inverted: flag 6 on means no word wrap, and empty settings therefore give a
  // wrapping info field.
  ak_kartei.ak_d_info.SetBoolProperty("wordwrap", !artikel::Flag(6));
  artikel::FocusCard("AK_D_NUMMER");
  kvsystem.Order("NachrichtenAbarbeiten");
  kvsystem.SetProperty("cursor", "crStandard");
  return 0;
}

// An empty settings text counts as every flag off.
KV_PROCEDURE(ak_protab_lesen) {
  // The search looks for the row that matches this record, so the row number and the index must
  // both be set before it.
  Protab_Satz["protab_nummer"].SetInt(artikel::kSettingsRow);
  PROTAB_Datei.SetIndexName("PROTAB_NUMMER");
  PROTAB_Datei.Order("FindePassenden PROTAB_Satz");
  PROTAB_Datei.SetProperty("field", "PROTAB_EINSTELLUNGEN");
  std::string flags = kvlib::TextOf(PROTAB_Datei.Property("fieldtext"));
  if (flags.empty()) flags.assign(kSettingsFlags, 'N');
  // The substituted "N" text goes into the record only; the row in the file stays as it is.
  Protab_Satz["protab_einstellungen"].SetText(flags.c_str());
  return 0;
}

// With the tables of the embedded engine every file is open already.
KV_PROCEDURE(ak_opendatabase) {
  // rfind with position 0 matches at the start only. On this early return the marker is not set,
  // so the first new sheet refreshes its files itself.
  if (std::string(kvlib::TextOf(v_database.Get())).rfind("NOSQL", 0) == 0) return 0;
  kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(" Datenbankanmeldung.... ");
  // The notice window is still open on return; the next new sheet hides it in ResetPictureButtons.
  Call(gl_na_fenster_zeigen);
  v_zahltext = kJustOpened;
  SQL_Selektdatei.SetBoolProperty("active", false);
  SQL_Datei.SetBoolProperty("active", false);
  // Files that are open already are left alone, so they are not opened a second time.
  for (const DataFile* file : {&Lieferanten_Datei, &PROTAB_Datei, &Artikel_Datei, &fakturapos_datei,
                               &DruckFeld_Datei, &Statistik_Datei, &LagER_DATEI, &Rabatt_Datei})
    if (!file->BoolProperty("active")) file->SetBoolProperty("active", true);
  return 0;
}

KV_PROCEDURE(ak_kartei_zoom) {
  if (!v_zoom) return 0;
  const int width = kvsystem.IntProperty("screenwidth");
  const int height = kvsystem.IntProperty("screenheight");
  const int text = kvlib::ZoomTextWidth(width, height);
  for (const Control* field : {&ak_kartei.ak_d_bezeichnung, &ak_kartei.ak_d_li_bezeichnung, &ak_kartei.ak_d_ebezeichnung,
                               &ak_kartei.ak_d_li_ebezeichnung, &ak_kartei.ak_d_fbezeichnung, &ak_kartei.ak_d_li_fbezeichnung,
                               &ak_kartei.ak_d_nbezeichnung, &ak_kartei.ak_d_li_nbezeichnung, &ak_kartei.ak_d_artikelbezeichnung,
                               &ak_kartei.ak_d_verpackungsinfo})
    field->SetIntProperty("width", text);
  // The search code field and its label move right by as much as the texts grew: with 40 more than
  // kZoomTextWidth, left 500 becomes 540. The widths above are absolute, but this shift builds on
  // the current position, so a second call would move both again.
  for (const Control* moved : {&ak_kartei.ak_d_suchkode, &ak_kartei.ak_t_suchkode})
    moved->SetIntProperty("left", moved->IntProperty("left") + text - kvlib::kZoomTextWidth);
  kvlib::ZoomCard(ak_kartei, 789, 554);
  return 0;
}
