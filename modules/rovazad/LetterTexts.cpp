// The card's standard letters: their texts in four languages, edited as memo fields of the
// PROTAB rows (one row per language, the table below), the preview of the three dunning texts
// of every language, and the print entries of the shipping notice, the payment-discount
// reminder, the production release and the follow-up letter of a quotation. The letters themselves are the letter procedures' (library/letters/); an entry
// whose procedure this version does not carry says so.
#include <string>

#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "sdk/Globals.h"

using namespace kvmod;

namespace letter_texts {

// The PROTAB rows of a text by the language choice: German, English, French, Dutch.
struct LetterText {
  const char* memo;
  int rows[4];
};

constexpr LetterText kFirstDunning{"PROTAB_MEMO1", {12, 10, 11, 13}};
constexpr LetterText kSecondDunning{"PROTAB_MEMO2", {12, 10, 11, 13}};
constexpr LetterText kThirdDunning{"PROTAB_MEMO3", {12, 10, 11, 13}};
// The shipping notice's rows run in another order than the dunning texts'.
constexpr LetterText kShippingNotice{"PROTAB_MEMO4", {10, 11, 12, 13}};
constexpr LetterText kDiscountReminder{"PROTAB_MEMO4", {14, 15, 16, 17}};
constexpr LetterText kRelease{"PROTAB_MEMO1", {14, 15, 16, 17}};

void Edit(const LetterText& text) {
  kvlib::ShowLibraryModel("GL_Sprachenauswahl", "gl_sprachenauswahl");
  const int language = v_zahl1;
  if (language < 0 || language > 3) return;
  // The editor reads its row into the settings record: the card's order row comes back after.
  Protab_Satz.Order("SchreibeStack");
  SetIntField("protab_nummer", text.rows[language]);
  v_komponentenname = text.memo;
  fa_kartei.SetEnabled(false);
  Call(gl_protabmemo_aendern);
  fa_kartei.SetEnabled(true);
  Protab_Satz.Order("LeseStack");
}

// A letter of the shown document by its procedure, then the card in front again.
void PrintLetter(kv4::Procedure procedure) {
  Call(procedure);
  kvsystem.SetProperty("activeform", "FA_Kartei");
  kvsystem.Order("NachrichtenAbarbeiten");
}

// The three dunning texts of one language's row, each under its heading; a missing row says so.
std::string DunningTexts(int row) {
  sql_tempdatei.SetBoolProperty("active", false);
  sql_tempdatei.SetProperty("databasename", PROTAB_Datei.Property("databasename"));
  sql_tempdatei.SetProperty("sqlselect", ("Select PROTAB_MEMO1, PROTAB_MEMO2, PROTAB_MEMO3 from PROTAB where "
                                          "PROTAB_NUMMER = " + std::to_string(row)).c_str());
  std::string text;
  if (sql_tempdatei.BoolProperty("eof")) {
    text = "Die Zeile " + std::to_string(row) + " fehlt in der Systemtabelle.\r\n";
  } else {
    const char* headings[] = {"1. Mahnung:", "2. Mahnung:", "3. Mahnung:"};
    const char* fields[] = {"PROTAB_MEMO1", "PROTAB_MEMO2", "PROTAB_MEMO3"};
    for (int i = 0; i < 3; ++i) {
      sql_tempdatei.SetProperty("field", fields[i]);
      text += std::string(headings[i]) + "\r\n" + rovazad::Text(sql_tempdatei.Property("fieldtext")) + "\r\n\r\n";
    }
  }
  sql_tempdatei.SetBoolProperty("active", false);
  return text;
}

// One print row per language: its name and row, its texts.
void WriteDunningTextRows() {
  const struct {
    const char* language;
    int row;
  } languages[] = {{"Deutsch", 12}, {"Englisch", 10}, {"Französisch", 11}, {"Niederländisch", 13}};
  DruckFeld_Datei.DeleteAll();
  DruckFeld_Datei.SetIndexName("PR_Feldindex");
  int index = 0;
  for (const auto& l : languages) {
    DruckFeld_Satz.Order("LöscheFeldInhalte");
    DruckFeld_Satz["pr_feldindex"].SetInt(++index);
    DruckFeld_Satz["pr_alpha1"].SetText((std::string(l.language) + " (Zeile " + std::to_string(l.row) + ")").c_str());
    DruckFeld_Satz["pr_memo1"].SetText(DunningTexts(l.row).c_str());
    DruckFeld_Datei.Order("SchreibeNeuAus DruckFeld_Satz");
  }
}

}  // namespace letter_texts

using namespace letter_texts;

// The dunning texts are only previewed; the model is run through gl_reportmodell.
KV_START(FA_Mahntexte) {
  WriteDunningTextRows();
  FA_Mahntexte.fa_mahntexte_report.SetProperty("state", "Vorschau");
  return 0;
}

KV_ON(FA_Mahntexte, fa_mahntexte_report, SatzNachfrage) {
  FA_Mahntexte.t_sprache.SetCaption(DruckFeld_Satz["pr_alpha1"].Text());
  FA_Mahntexte.fa_mahntexte_zeilen.SetProperty("lines", DruckFeld_Satz["pr_memo1"].Text());
  return 0;
}

KV_ON(fa_kartei, fa_ml_mahntexte, Klick) {
  v_modellname = "FA_Mahntexte";
  Call(gl_reportmodell);
  kvsystem.SetProperty("activeform", "FA_Kartei");
  kvsystem.Order("NachrichtenAbarbeiten");
  return 0;
}

KV_ON(fa_kartei, fa_ml_text1_mahnung, Klick) {
  Edit(kFirstDunning);
  return 0;
}
KV_ON(fa_kartei, fa_ml_text2_mahnung, Klick) {
  Edit(kSecondDunning);
  return 0;
}
KV_ON(fa_kartei, fa_ml_text3_mahnung, Klick) {
  Edit(kThirdDunning);
  return 0;
}
KV_ON(fa_kartei, fa_ml_versandavisierungstexte, Klick) {
  Edit(kShippingNotice);
  return 0;
}
KV_ON(fa_kartei, fa_ml_skontoanmahnungstexte, Klick) {
  Edit(kDiscountReminder);
  return 0;
}
KV_ON(fa_kartei, fa_ml_druckfreigabetexte, Klick) {
  Edit(kRelease);
  return 0;
}

KV_ON(fa_kartei, fa_ml_versandavisierungdrucken, Klick) {
  PrintLetter(fa_versandavisierungsbriefdruck);
  return 0;
}
KV_ON(fa_kartei, fa_ml_skontoanmahnungdrucken, Klick) {
  PrintLetter(fa_skontoanmahnungsdruck);
  return 0;
}
KV_ON(fa_kartei, fa_ml_freigabedrucken, Klick) {
  PrintLetter(fa_druckfreigabe);
  return 0;
}
// Follow-up letters go only to running quotations.
KV_ON(fa_kartei, fa_ml_nachfassbriefedrucken, Klick) {
  if (Rovazad_Satz["fa_d_formulargruppe"].Int() != 4) {
    rovazad::Hint(" Nachfassbriefe nur von laufende Angeboten, sonst unsinnig....");
    return 0;
  }
  PrintLetter(fa_nachfassbriefdruck);
  return 0;
}
