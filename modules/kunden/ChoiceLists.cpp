// The card's choice lists: a combo's text written back into its field (and added to the list
// when the list does not hold it), the letter-head and salutation combos kept on the same
// entry, and the lookup lists edited through the shared list editor: the terms of a chosen
// language and the ten lists of the card's buttons.
#include <string>

#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

// A combo's text into its field; the combo shows the field's value, added when it is new.
void WriteBack(const Control& combo, const char* field) {
  SetCharField(field, combo.Text());
  kunden::ShowInCombo(combo, field, true);
}

// The letter head's contact: its telephone on the button (a number only makes it visible).
void PairContactCombos(const Control& chosen, const Control& other) {
  const int index = chosen.IntProperty("itemindex");
  if (index >= 0) other.SetIntProperty("itemindex", index);
  v_alpha1 = ku_kartei.ku_cb_briefkopf.Text();
  Call(ku_partner_daten);
  ku_kartei.ku_b_telpartner.SetCaption(v_partner_telefon.Get());
  if (!kvlib::TextOf(ku_kartei.ku_b_telpartner.Caption()).empty()) ku_kartei.ku_b_telpartner.SetVisible(true);
}

// The shared list editor on a file of the shared directory; on OK the combo takes the lines.
void EditList(const char* file, const char* caption, const Control& combo) {
  kvsystem.Order("Lade GL_Memo_Tabelle");
  v_alpha1 = file;
  kvlib::GL_Memo_Tabelle.SetCaption(caption);
  kvlib::GL_Memo_Tabelle.Order("ExklusivAnzeigen");
  if (GetBoolField("v_wahl") == 1) combo.Order("LeseAus MemoText von GL_TabellenMemo");
  kvsystem.Order("Lösche GL_Memo_Tabelle");
}

struct TermsTable {
  const char* file;
  const char* caption;
};
// By the language the dialog chose: German, English, French, Dutch.
constexpr TermsTable kShippingTerms[] = {
    {"FA-VER-D.TAB", " Versandbedingungen des Auftragswesens"},
    {"FA-VER-E.TAB", " Versandbedingungen des Auftragswesens (Englisch)"},
    {"FA-VER-F.TAB", " Versandbedingungen des Auftragswesens (Französisch)"},
    {"FA-VER-N.TAB", " Versandbedingungen des Auftragswesens (Niederlande)"}};
constexpr TermsTable kPaymentTerms[] = {
    {"FA-ZAL-D.TAB", " Zahlungsbedingungen des Auftragswesens"},
    {"FA-ZAL-E.TAB", " Zahlungsbedingungen des Auftragswesens (Englisch)"},
    {"FA-ZAL-F.TAB", " Zahlungsbedingungen des Auftragswesens (Französisch)"},
    {"FA-ZAL-N.TAB", " Zahlungsbedingungen des Auftragswesens (Niederlande)"}};

// A language above 3 keeps the last file and caption the editor had.
void EditTerms(const TermsTable (&tables)[4], const Control& combo, const char* field) {
  kvlib::ShowLibraryModel("GL_Sprachenauswahl", "gl_sprachenauswahl");
  const int language = GetIntField("v_zahl1");
  if (language < 0) return;
  kvsystem.Order("Lade GL_Memo_Tabelle");
  if (language <= 3) {
    v_alpha1 = tables[language].file;
    kvlib::GL_Memo_Tabelle.SetCaption(tables[language].caption);
  }
  kvlib::GL_Memo_Tabelle.Order("ExklusivAnzeigen");
  if (GetBoolField("v_wahl") == 1) combo.Order("LeseAus MemoText von GL_TabellenMemo");
  kvsystem.Order("Lösche GL_Memo_Tabelle");
  kunden::ShowInCombo(combo, field, true);
  ku_kartei.SetEnabled(true);
  kunden::CardToFront();
}

}  // namespace

#define KU_WRITE_BACK(combo, field, event) \
  KV_ON(ku_kartei, combo, event) {         \
    WriteBack(ku_kartei.combo, field);     \
    return 0;                              \
  }

KU_WRITE_BACK(ku_cb_kreditfrage, "ku_d_kreditfrage", Klick)
KU_WRITE_BACK(ku_cb_kreditfrage, "ku_d_kreditfrage", Verlassen)
KU_WRITE_BACK(ku_cb_auftragslage, "ku_d_auftragslage", Klick)
KU_WRITE_BACK(ku_cb_auftragslage, "ku_d_auftragslage", Verlassen)
KU_WRITE_BACK(ku_cb_zahlungsweise, "ku_d_zahlungsweise", Klick)
KU_WRITE_BACK(ku_cb_zahlungsweise, "ku_d_zahlungsweise", Verlassen)
KU_WRITE_BACK(ku_cb_entwicklung, "ku_d_entwicklung", Klick)
KU_WRITE_BACK(ku_cb_entwicklung, "ku_d_entwicklung", Verlassen)
KU_WRITE_BACK(ku_cb_rechtsform, "ku_d_rechtsform", Klick)
KU_WRITE_BACK(ku_cb_rechtsform, "ku_d_rechtsform", Verlassen)
KU_WRITE_BACK(ku_cb_versandbedingungen, "ku_d_versandbedingungen", Klick)
KU_WRITE_BACK(ku_cb_versandbedingungen, "ku_d_versandbedingungen", Verlassen)
KU_WRITE_BACK(ku_cb_zahlungsbedingungen, "ku_d_zahlungsbedingungen", Klick)
KU_WRITE_BACK(ku_cb_zahlungsbedingungen, "ku_d_zahlungsbedingungen", Verlassen)
KU_WRITE_BACK(ku_cb_branche, "ku_d_branche", Klick)
KU_WRITE_BACK(ku_cb_branche, "ku_d_branche", Verlassen)
KU_WRITE_BACK(pa_cb_familienstand, "pa_d_familienstand", Klick)
KU_WRITE_BACK(pa_cb_briefanrede, "pa_d_briefanrede", Klick)
KU_WRITE_BACK(pa_cb_ansprechpartner, "pa_d_ansprechpartner", Klick)
KU_WRITE_BACK(pa_cb_funktion, "pa_d_funktion", Klick)

KV_ON(ku_kartei, ku_cb_briefkopf, Klick) {
  PairContactCombos(ku_kartei.ku_cb_briefkopf, ku_kartei.ku_cb_brieftext);
  return 0;
}

KV_ON(ku_kartei, ku_cb_briefkopf, Verlassen) {
  PairContactCombos(ku_kartei.ku_cb_briefkopf, ku_kartei.ku_cb_brieftext);
  return 0;
}

KV_ON(ku_kartei, ku_cb_brieftext, Klick) {
  PairContactCombos(ku_kartei.ku_cb_brieftext, ku_kartei.ku_cb_briefkopf);
  return 0;
}

KV_ON(ku_kartei, ku_cb_brieftext, Verlassen) {
  PairContactCombos(ku_kartei.ku_cb_brieftext, ku_kartei.ku_cb_briefkopf);
  return 0;
}

KV_ON(ku_kartei, ku_ml_versandbedingungen, Klick) {
  EditTerms(kShippingTerms, ku_kartei.ku_cb_versandbedingungen, "ku_d_versandbedingungen");
  return 0;
}

KV_ON(ku_kartei, ku_ml_zahlungsbedingungen, Klick) {
  EditTerms(kPaymentTerms, ku_kartei.ku_cb_zahlungsbedingungen, "ku_d_zahlungsbedingungen");
  return 0;
}

#define KU_LIST_EDITOR(button, file, caption, combo) \
  KV_ON(ku_kartei, button, Klick) {                  \
    EditList(file, caption, ku_kartei.combo);        \
    kunden::CardToFront();                           \
    return 0;                                        \
  }

KU_LIST_EDITOR(ku_b_tab_funktion, "PA_FUNKT.TAB", " Ansprechpartnertabelle: Firmenfunktion", pa_cb_funktion)
KU_LIST_EDITOR(ku_b_tab_familienstand, "PA_FAMIL.TAB", " Ansprechpartnertabelle: Familienstand", pa_cb_familienstand)
KU_LIST_EDITOR(ku_b_tab_briefanrede, "PA_BRIEF.TAB", " Ansprechpartnertabelle: Briefanrede", pa_cb_briefanrede)
KU_LIST_EDITOR(ku_b_tab_zuhaenden, "PA_ADRES.TAB", " Ansprechpartnertabelle: Ansprechpartner-Anrede", pa_cb_ansprechpartner)
KU_LIST_EDITOR(ku_b_tab_kreditfrage, "PROF_KF.TAB", " Firmenprofiltabelle: Kreditfrage", ku_cb_kreditfrage)
KU_LIST_EDITOR(ku_b_tab_zahlungsweise, "PROF_ZW.TAB", " Firmenprofiltabelle: Zahlungsweise", ku_cb_zahlungsweise)
KU_LIST_EDITOR(ku_b_tab_auftragslage, "PROF_AL.TAB", " Firmenprofiltabelle: Auftragslage", ku_cb_auftragslage)
KU_LIST_EDITOR(ku_b_tab_entwicklung, "PROF_EW.TAB", " Firmenprofiltabelle: Firmenentwicklung", ku_cb_entwicklung)
KU_LIST_EDITOR(ku_b_tab_rechtsform, "PROF_RF.TAB", " Firmenprofiltabelle: Rechtsform", ku_cb_rechtsform)
KU_LIST_EDITOR(ku_b_tab_branche, "BRANCHE.TAB", " Branchentabelle", ku_cb_branche)
