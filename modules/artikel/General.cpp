// The card's general events: the function keys that start the programs of TOVTASTE.INI, the
// background window on a resize, the caller-ID and mail timers, the subsidy switch, the
// description labels that switch between customer and supplier text, the stock-code combo,
// the two field exits that complete the record, the system table on two of its pages and the
// calculator.
#include <string>

#include "Artikel.h"
#include "kvjet/Artikel.h"
#include "library/CardWindow.h"
#include "library/FunctionKeys.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

// A description label and its two memos: the caption that shows the customer text, the one
// that shows the supplier's.
struct DescriptionLabel {
  const Control& label;
  const char* customer;
  const char* supplier;
  const Control& customerMemo;
  const Control& supplierMemo;
};

// One click switches once; a caption of neither kind changes nothing.
void Switch(const DescriptionLabel& d) {
  const std::string caption = kvlib::TextOf(d.label.Caption());
  if (caption == d.supplier) {
    d.label.SetCaption(d.customer);
    d.customerMemo.SetVisible(true);
    d.supplierMemo.SetVisible(false);
  } else if (caption == d.customer) {
    d.label.SetCaption(d.supplier);
    d.supplierMemo.SetVisible(true);
    d.customerMemo.SetVisible(false);
  }
}

void ShowSystemTable(const char* page) {
  kvsystem.Order("Lade GL_Systemtabelle");
  SetProperty("activepage", kvlib::GL_Systemtabelle.syt_register1, page);
  Call(gl_systemtabelle_start);
  kvsystem.Order("Lösche GL_Systemtabelle");
  kvsystem.SetProperty("activeform", "AK_Kartei");
  kvsystem.Order("NachrichtenAbarbeiten");
}

}  // namespace

KV_ON(ak_kartei, ak_kartei, TasteDruecken) {
  v_universal_alpha = "";
  const char* prefix = kvlib::FunctionKeyPrefix(kvsystem.IntProperty("key"));
  if (prefix == nullptr) return 0;
  v_universal_alpha = prefix;
  v_temp_alpha = Cat("/AK ", Artikel_Satz["ak_d_nummer"].Text());
  Call(gl_kundenprogramm_aufrufen);
  v_temp_alpha = "";
  return 0;
}

KV_ON(ak_kartei, ak_kartei, Groessenaenderung) {
  kvlib::BackgroundFollowsCard(ak_kartei, "AK_Kartei");
  return 0;
}

KV_ON(ak_kartei, callerid_timer, Takt) {
  Call(gl_callerid_datei_suchen);
  return 0;
}

// gl_mail_nachricht_suchen comes with the notes and mail between users.
KV_ON(ak_kartei, mail_timer, Takt) { return 0; }

KV_ON(ak_kartei, ak_b_artikeltyp, Klick) {
  const bool subsidy = !ak_kartei.ak_p_artikeltyp.Visible();
  ak_kartei.ak_p_artikeltyp.SetVisible(subsidy);
  ak_kartei.ak_b_ekpreis.SetEnabled(!subsidy);
  Artikel_Satz["ak_d_typ"].SetText(subsidy ? "S" : "N");
  return 0;
}

KV_ON(ak_kartei, ak_t_bezeichnung, Klick) {
  Switch({ak_kartei.ak_t_bezeichnung, "Kundenartikeltext", "Lieferanten-Text", ak_kartei.ak_d_bezeichnung,
          ak_kartei.ak_d_li_bezeichnung});
  return 0;
}

KV_ON(ak_kartei, ak_t_ebezeichnung, Klick) {
  Switch({ak_kartei.ak_t_ebezeichnung, "Englischer Kundentext für diesen Artikel",
          "Englischer Lieferantentext für diesen Artikel", ak_kartei.ak_d_ebezeichnung, ak_kartei.ak_d_li_ebezeichnung});
  return 0;
}

KV_ON(ak_kartei, ak_t_fbezeichnung, Klick) {
  Switch({ak_kartei.ak_t_fbezeichnung, "Französischer Kundentext für diesen Artikel",
          "Französischer Lieferantentext für diesen Artikel", ak_kartei.ak_d_fbezeichnung, ak_kartei.ak_d_li_fbezeichnung});
  return 0;
}

// A Dutch workstation shows the German texts in the fourth pair.
KV_ON(ak_kartei, ak_t_nbezeichnung, Klick) {
  if (SameText(v_sprache, "NIEDERLANDE")) {
    Switch({ak_kartei.ak_t_nbezeichnung, "Deutscher Kundentext für diesen Artikel",
            "Deutscher Lieferantentext für diesen Artikel", ak_kartei.ak_d_nbezeichnung, ak_kartei.ak_d_li_nbezeichnung});
  } else {
    Switch({ak_kartei.ak_t_nbezeichnung, "Niederländischer Kundentext für diesen Artikel",
            "Niederländischer Lieferantentext für diesen Artikel", ak_kartei.ak_d_nbezeichnung,
            ak_kartei.ak_d_li_nbezeichnung});
  }
  return 0;
}

KV_ON(ak_kartei, ak_cb_lagercode, Klick) {
  Artikel_Satz["ak_d_lagercode"].SetText(ak_kartei.ak_cb_lagercode.Text());
  return 0;
}

KV_ON(ak_kartei, ak_cb_lagercode, Verlassen) {
  Artikel_Satz["ak_d_lagercode"].SetText(ak_kartei.ak_cb_lagercode.Text());
  return 0;
}

KV_ON(ak_kartei, ak_d_bezeichnung, Verlassen) {
  if (!SameText(Artikel_Satz["ak_d_artikelbezeichnung"].Text(), "")) return 0;
  const std::string text = kvlib::TextOf(ak_kartei.ak_d_bezeichnung.Text());
  Artikel_Satz["ak_d_artikelbezeichnung"].SetText(text.substr(0, text.find_first_of("\r\n")).c_str());
  return 0;
}

// An order info without lines gets one blank line, which shows nothing on a read.
KV_ON(ak_kartei, ak_d_auftragsinfo, Verlassen) {
  if (ak_kartei.ak_d_auftragsinfo.IntProperty("itemcount") == 0) ak_kartei.ak_d_auftragsinfo.SetProperty("newitem", " ");
  return 0;
}

KV_ON(ak_kartei, ak_ml_drucker_einr, Klick) {
  ShowSystemTable("Drucker");
  return 0;
}

KV_ON(ak_kartei, ak_ml_gl_systemtabelle, Klick) {
  ShowSystemTable("Artikeletikett");
  return 0;
}

// CALC.EXE goes to the calculator the installation's program table names.
KV_ON(ak_kartei, ak_ml_werkzeuge_rechner, Klick) {
  KVStart("CALC.EXE");
  return 0;
}
