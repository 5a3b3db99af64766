// The card's document commands and its ways to other programs and dialogs: read, search and
// the lists by what the read command acts on, the last document, the document lists by group
// and kind, the number field, the chains to the customer, supplier, prospect and article
// programs, the calendar, calculator and word processor, the news, the settings, notes and
// mail, and the head page's small helpers. Saving is Save.cpp's.
#include <cstdlib>
#include <string>

#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/Chain.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "sdk/Globals.h"

using namespace kvmod;
using rovazad::Text;

// A namespace of its own: the program's sources are compiled as one unit.
namespace commands {

// What the read and search commands act on.
enum class Object { Documents, Customers, Articles, None };

Object ReadObject() {
  if (SameText(v_f1lesen, "KUNDEN")) return Object::Customers;
  if (SameText(v_f1lesen, "ARTIKEL")) return Object::Articles;
  if (SameText(v_f1lesen, "ROVAZAD")) return Object::Documents;
  return Object::None;
}

void Read() {
  switch (ReadObject()) {
    case Object::Customers: Call(fa_ku_lesen); break;
    case Object::Articles: Call(fa_ak_lesen); break;
    case Object::Documents: Call(fa_lesen); break;
    case Object::None: break;
  }
}

void CardToFront() { kvsystem.SetProperty("activeform", "FA_Kartei"); }

// The field search over the documents; its condition is kept for the next list.
void FieldSearch() {
  v_suchdatei = "Rovazad_Datei";
  kvsystem.Order("Lade GL_SQLFeldsuche");
  fa_kartei.SetEnabled(false);
  Call(gl_sqlfeldsuche);
  fa_kartei.SetEnabled(true);
  kvsystem.Order("Lösche GL_SQLFeldsuche");
  CardToFront();
}

void LastSearchList() {
  if (Text(GetCharField("pr_alpha_lang1")).empty()) return;
  Call(fa_sql_suchliste);
  CardToFront();
}

// Only the exact number counts; a document no longer there leaves the card as it was.
void LastDocument() {
  Call(fa_erlaubt);
  if (!v_erlaubt) return;
  const std::string caption = Text(kvlib::GL_NA_Fenster.TV_LTZ_Rovazad.Caption());
  if (caption.empty()) return;
  if (!rovazad::ReadDocument(std::atoll(caption.c_str()), " Der zuletzt bearbeitete Vorgang wurde nicht gefunden...."))
    return;
  rovazad::Hint(" Der zuletzt bearbeitete Vorgang wurde eingelesen...");
  fa_kartei.fa_kartei_register1.SetProperty("activepage", "Auftrags-Stammdaten");
  rovazad::Focus("FA_D_NUMMER");
}

void DocumentList(int code, kv4::Procedure list) {
  v_zahl5 = code;
  Call(list);
}

void ReadsDocuments() {
  const auto& c = fa_kartei;
  v_weiterlesen = false;
  v_f1lesen = "ROVAZAD";
  c.fa_b_suchen.SetCaption("Suchliste Auftrag");
  c.fa_ml_suchliste.SetCaption("Auftrag suchen");
  c.fa_b_lesen.SetCaption("Auftrag Lesen");
  c.fa_ml_lesen.SetCaption("Auftrag öffnen / lesen");
  v_faindex = "FA_D_NUMMER";
}

// The document stays in the buffers, unsaved positions included, and comes back on return.
void Chain(const char* program) { kvlib::ChainTo("ROVAZAD", program); }

void CustomerCard() {
  v_zahl5 = 0;
  const int customer = Rovazad_Satz["fa_d_kundennummer"].Int();
  if (customer > 0) {
    Kunden_Satz["ku_d_nummer"].SetInt(customer);
    v_zahl5 = 44444;
  }
  Chain("Kunden");
}

void ArticleCard() {
  v_alpha5 = "0";
  const std::string article = Text(RovazadPOS_Satz["fa_d_posartikelnummer"].Text());
  if (!article.empty()) {
    Artikel_Satz["ak_d_nummer"].SetText(article.c_str());
    v_alpha5 = "AK44444";
  }
  Chain("Artikel");
}

void ShowNews(const char* file) {
  const std::string path = Text(v_alias.Get()) + file;
  if (kvlib::FileExists(path)) {
    V_Memo.Order(("LadeDatei " + path).c_str());
    Call(gl_memofensternews);
  }
  CardToFront();
  kvsystem.Order("NachrichtenAbarbeiten");
}

void SystemSettings(const char* page) {
  kvsystem.Order("Lade GL_Systemtabelle");
  kvlib::GL_Systemtabelle.syt_register1.SetProperty("activepage", page);
  Call(gl_systemtabelle_start);
  kvsystem.Order("Lösche GL_Systemtabelle");
  CardToFront();
  kvsystem.Order("NachrichtenAbarbeiten");
}

}  // namespace commands

KV_ON(fa_kartei, fa_b_lesen, Klick) {
  commands::Read();
  return 0;
}

KV_ON(fa_kartei, fa_ml_lesen, Klick) {
  commands::Read();
  return 0;
}

KV_ON(fa_kartei, fa_b_suchen, Klick) {
  switch (commands::ReadObject()) {
    case commands::Object::Customers: Call(fa_ku_suchen); break;
    case commands::Object::Articles: Call(fa_ak_suchen); break;
    case commands::Object::Documents: Call(fa_suchen); break;
    case commands::Object::None: break;
  }
  return 0;
}

KV_ON(fa_kartei, fa_ml_suchliste, Klick) {
  switch (commands::ReadObject()) {
    case commands::Object::Documents: Call(fa_suchen); break;
    case commands::Object::Customers: Call(fa_kusqlsuchen); break;
    case commands::Object::Articles: Call(fa_aksqlsuchen); break;
    case commands::Object::None: break;
  }
  return 0;
}

KV_ON(fa_kartei, fa_ml_suchen, Klick) {
  commands::FieldSearch();
  commands::LastSearchList();
  return 0;
}

KV_ON(fa_kartei, fa_ml_suchen_weiter, Klick) {
  commands::LastSearchList();
  return 0;
}

KV_ON(fa_kartei, fa_ml_letzterauftrag, Klick) {
  commands::LastDocument();
  return 0;
}

KV_ON(fa_kartei, fa_ml_vorgangsliste, Klick) {
  Call(fa_suchen);
  return 0;
}

KV_ON(fa_kartei, fa_ml_auftragsbestaetigungen, Klick) {
  commands::DocumentList(1, fa_suchen_gruppe);
  return 0;
}

KV_ON(fa_kartei, fa_ml_offenerechnungen, Klick) {
  commands::DocumentList(2, fa_suchen_gruppe);
  return 0;
}

KV_ON(fa_kartei, fa_ml_bezahlterechnungen, Klick) {
  commands::DocumentList(3, fa_suchen_gruppe);
  return 0;
}

KV_ON(fa_kartei, fa_ml_angebote, Klick) {
  commands::DocumentList(4, fa_suchen_gruppe);
  return 0;
}

KV_ON(fa_kartei, fa_ml_stornierungen, Klick) {
  commands::DocumentList(5, fa_suchen_gruppe);
  return 0;
}

KV_ON(fa_kartei, fa_ml_lieferscheine, Klick) {
  commands::DocumentList(9, fa_suchen_nr);
  return 0;
}

KV_ON(fa_kartei, fa_ml_fullservicelf, Klick) {
  commands::DocumentList(20, fa_suchen_nr);
  return 0;
}

KV_ON(fa_kartei, fa_ml_internerechnung, Klick) {
  commands::DocumentList(19, fa_suchen_nr);
  return 0;
}

// Entering the number field makes the Enter key read the document.
KV_ON(fa_kartei, fa_d_nummer, Hineingehen) {
  fa_kartei.fa_b_lesen.SetBoolProperty("default", true);
  commands::ReadsDocuments();
  return 0;
}

KV_ON(fa_kartei, fa_d_nummer, Klick) {
  commands::ReadsDocuments();
  return 0;
}

KV_ON(fa_kartei, fa_d_nummer, Verlassen) {
  fa_kartei.fa_b_lesen.SetBoolProperty("default", false);
  return 0;
}

KV_ON(fa_kartei, fa_ml_kundenkartei, Klick) {
  commands::CustomerCard();
  return 0;
}

KV_ON(fa_kartei, fa_b_kundenkartei, Klick) {
  commands::CustomerCard();
  return 0;
}

// The supplier of the position wins over its finisher.
KV_ON(fa_kartei, fa_ml_lieferantenkartei, Klick) {
  v_zahl5 = 0;
  for (const char* field : {"fa_d_posveredler", "fa_d_poslieferant"}) {
    const int supplier = RovazadPOS_Satz[field].Int();
    if (supplier <= 0) continue;
    Lieferanten_Satz["li_d_nummer"].SetInt(supplier);
    v_zahl5 = 44444;
  }
  commands::Chain("Lieferan");
  return 0;
}

KV_ON(fa_kartei, fa_ml_interessentenkartei, Klick) {
  commands::Chain("Serien");
  return 0;
}

KV_ON(fa_kartei, fa_ml_artikelkartei, Klick) {
  commands::ArticleCard();
  return 0;
}

KV_ON(fa_kartei, fa_b_artikelkartei, Klick) {
  commands::ArticleCard();
  return 0;
}

// The day chosen becomes the working date and the document's date.
KV_ON(fa_kartei, fa_ml_kalender, Klick) {
  Call(gl_kalender);
  Rovazad_Satz["fa_d_datum"].SetText(v_systemdatum.Get());
  return 0;
}

// The installation's program table names the calculator and the word processor.
KV_ON(fa_kartei, fa_ml_rechner, Klick) {
  KVStart("CALC.EXE");
  return 0;
}

KV_ON(fa_kartei, fa_ml_winword, Klick) {
  KVStart(v_winwordpfad.Get());
  commands::CardToFront();
  kvsystem.Order("NachrichtenAbarbeiten");
  return 0;
}

KV_ON(fa_kartei, fa_ml_bildschirmdruck, Klick) {
  KVPrint();
  return 0;
}

KV_ON(fa_kartei, fa_ml_sysinfo, Klick) {
  kvlib::ShowLibraryModel("GL_Systeminfo", "gl_systeminfo");
  return 0;
}

KV_ON(fa_kartei, fa_ml_ueber, Klick) {
  kvlib::ShowLibraryModel("GL_UeberSystem", "gl_uebersystem");
  return 0;
}

KV_ON(fa_kartei, fa_ml_news, Klick) {
  commands::ShowNews("FA-NEWS.DCS");
  return 0;
}

KV_ON(fa_kartei, fa_ml_news2, Klick) {
  commands::ShowNews("FA-NEWS2.DCS");
  return 0;
}

KV_ON(fa_kartei, fa_ml_news3, Klick) {
  commands::ShowNews("FA-NEWS3.DCS");
  return 0;
}

// The settings take effect on a fresh sheet, after OK and after cancel alike.
KV_ON(fa_kartei, fa_ml_tabelle, Klick) {
  if (!kvlib::Permitted(100)) return 0;
  kvsystem.Order("Lade FA_Tabelle");
  FA_Tabelle.Order("ExklusivAnzeigen");
  kvsystem.Order("Lösche FA_Tabelle");
  Call(fa_neuesblatt);
  return 0;
}

KV_ON(fa_kartei, fa_ml_drucker_einr, Klick) {
  commands::SystemSettings("Drucker");
  return 0;
}

KV_ON(fa_kartei, fa_ml_auszeichnungsetiketten_einr, Klick) {
  commands::SystemSettings("Artikeletikett");
  return 0;
}

KV_ON(fa_kartei, fa_ml_etiketten_einr, Klick) {
  commands::SystemSettings("Adressetikett");
  return 0;
}

KV_ON(fa_kartei, fa_ml_briefbogen_einr, Klick) {
  commands::SystemSettings("Briefbogen");
  return 0;
}

KV_ON(fa_kartei, fa_ml_paketaufkleber_einr, Klick) {
  commands::SystemSettings("Aufkleber");
  return 0;
}

KV_ON(fa_kartei, fa_ml_notiz, Klick) {
  Call(gl_mail_eingabe_starten);
  return 0;
}

KV_ON(fa_kartei, fa_ml_tovmail, Klick) {
  Call(gl_mail_senden_starten);
  return 0;
}

KV_ON(fa_kartei, gl_cb_kurzzeichen, Klick) {
  Rovazad_Satz["fa_d_sachbearbeiter"].SetText(fa_kartei.gl_cb_kurzzeichen.Property("item"));
  return 0;
}

// Who changed the document last.
KV_ON(fa_kartei, fa_t_ltzaenderung, Klick) {
  rovazad::Hint(Text(Rovazad_Satz["fa_d_ltzveraenderung"].Text()));
  return 0;
}

KV_ON(fa_kartei, fa_t_erfasstam, Klick) {
  fa_kartei.fa_d_erfasstam.SetBoolProperty("readonly", false);
  return 0;
}
