// The print-count dialog GL_DruckAnzahl and the foreign sender dialog GL_Paket_Fremdabsender
// with its three address searches; the start procedures of the label, sticker, list, card and
// picture-file forms do nothing.
#include "library/LibraryHandles.h"
#include "library/ProtabRow.h"
#include "library/labels/LabelRules.h"
#include "startup/Procedure.h"

using namespace kvmod;

namespace kvlib::labels {
namespace {

// Handles two dialogs, one for a print count and one for a foreign sender's address. The count in
// v_druckzaehler goes through PrintCount when its dialog is activated and again when it closes.
// Three buttons of the sender dialog each hand SearchSender a data file, its index and its field
// names; the shared Haupt_Dialog1 then lets the user pick a record, whose address lands in
// v_abs_name, v_abs_strasse and v_abs_plz_ort. The other buttons clear those fields or close the
// form.
void CorrectCount() { SetIntField("v_druckzaehler", kvmod::labels::PrintCount(GetIntField("v_druckzaehler"))); }

// Corrects the count before the close order, so a value typed since activation is corrected on
// both ways out, the button and the window's own close.
void CloseCountDialog() {
  CorrectCount();
  SetProperty("order", GL_DruckAnzahl, "Schliessen");
}

// The click handlers fill this by position, so the order of the members matters; SearchSender
// picks the four field names by index.
struct SenderSearch {
  kv4::Component* dataFile;
  const char* dataFileName;
  const char* index;
  const char* caption;
  kv4::Component* searchFields;
  kv4::Component* allFields;
  const char* fields[4];  // name, street, postcode, town
};

void SearchSender(const SenderSearch& s) {
  SetProperty("indexname", s.dataFile, s.index);
  SetProperty("datafilename", Haupt_Dialog1, s.dataFileName);
  SetProperty("caption", Haupt_Dialog1, s.caption);
  SetProperty("dialogkind", Haupt_Dialog1, "SuchDialog");
  SetProperty("order", s.searchFields, (std::string("schreibeIn SichtbareFelder von ") + s.dataFileName).c_str());
  SetProperty("order", Haupt_Dialog1, "StarteDialog");
  // Comes before the result is checked, so the full field set follows the search set after a
  // cancelled search too.
  SetProperty("order", s.allFields, (std::string("schreibeIn SichtbareFelder von ") + s.dataFileName).c_str());
  SetProperty("cursor", kvsystem, "crStandard");
  // Any result other than daOK leaves the sender fields as they were.
  if (TextOf(GetProperty("messagereturn", Haupt_Dialog1)) != "daOK") return;
  // Selects a field and reads its text within one call, since the data file is read through its
  // currently selected field. The two calls joined for postcode and town can therefore run in
  // either order; "12345" and "Berlin" give "12345 Berlin".
  const auto field = [&](const char* name) {
    SetProperty("field", s.dataFile, name);
    return TextOf(GetProperty("fieldtext", s.dataFile));
  };
  SetCharField("v_abs_name", field(s.fields[0]).c_str());
  SetCharField("v_abs_strasse", field(s.fields[1]).c_str());
  SetCharField("v_abs_plz_ort", (field(s.fields[2]) + " " + field(s.fields[3])).c_str());
}

}  // namespace
}  // namespace kvlib::labels

KV_START(GL_AdressListe) { return 0; }
KV_START(GL_Karteiblatt) { return 0; }
KV_START(GL_Etikett) { return 0; }
KV_START(GL_Paket) { return 0; }
KV_START(GL_DruckAnzahl) { return 0; }
KV_START(GL_Paket_Fremdabsender) { return 0; }
KV_START(GL_BMPspeichern) { return 0; }

KV_ON(GL_DruckAnzahl, GL_DruckAnzahl, Aktivierung) {
  // Corrects the count left in the field from before, so the dialog does not open with an
  // uncorrected value.
  kvlib::labels::CorrectCount();
  SetProperty("activecontrol", kvlib::GL_DruckAnzahl, "V_DruckZaehler");
  SetBoolField("v_wahl2", 0);
  return 0;
}

KV_ON(GL_DruckAnzahl, GL_DruckAnzahl, Schliessen) {
  kvlib::labels::CloseCountDialog();
  return 0;
}

KV_ON(GL_DruckAnzahl, gl_b_druckanzahl_weiter, Klick) {
  kvlib::labels::CloseCountDialog();
  return 0;
}

KV_ON(GL_Paket_Fremdabsender, GL_Paket_Fremdabsender, Aktivierung) {
  SetProperty("activecontrol", kvlib::GL_Paket_Fremdabsender, "V_ABS_Name");
  return 0;
}

KV_ON(GL_Paket_Fremdabsender, gl_fremdabsender_kundensuche, Klick) {
  kvlib::labels::SearchSender({kvlib::Kunden_Datei,
                               "Kunden_Datei",
                               "KU_D_SUCHKODE",
                               "Kundenadresse aus Datei suchen",
                               kvlib::KU_MSBF_Suchen,
                               kvlib::KU_MSBF_Alle,
                               {"KU_D_NAME", "KU_D_STRASSE", "KU_D_PLZ", "KU_D_ORT"}});
  return 0;
}

KV_ON(GL_Paket_Fremdabsender, gl_fremdabsender_lieferantsuchen, Klick) {
  kvlib::labels::SearchSender({kvlib::Lieferanten_Datei,
                               "Lieferanten_Datei",
                               "LI_D_SUCHKODE",
                               "Lieferantenadresse aus Datei suchen",
                               kvlib::LI_MSBF_Suchen,
                               kvlib::LI_MSBF_Alle,
                               {"LI_D_NAME", "LI_D_STRASSE", "LI_D_PLZ", "LI_D_ORT"}});
  return 0;
}

KV_ON(GL_Paket_Fremdabsender, gl_fremdabsender_interessentsuchen, Klick) {
  kvlib::labels::SearchSender({kvlib::Serien_Datei,
                               "Serien_Datei",
                               "SE_D_SUCHKODE",
                               "Interessentenadresse aus Datei suchen",
                               kvlib::SE_MSBF_Suchen,
                               kvlib::SE_MSBF_Alle,
                               {"SE_D_NAME", "SE_D_STRASSE", "SE_D_PLZ", "SE_D_ORT"}});
  return 0;
}

KV_ON(GL_Paket_Fremdabsender, gl_fremdabsender_loeschen, Klick) {
  // Clears the same three fields that SearchSender fills; the address records themselves are not
  // touched.
  for (const char* sender : {"v_abs_name", "v_abs_strasse", "v_abs_plz_ort"}) SetCharField(sender, "");
  return 0;
}

KV_ON(GL_Paket_Fremdabsender, gl_fremdabsender_weiter, Klick) {
  SetProperty("order", kvlib::GL_Paket_Fremdabsender, "Schliessen");
  return 0;
}

KV_ON(GL_Paket_Fremdabsender, GL_Paket_Fremdabsender, Schliessen) {
  SetProperty("order", kvlib::GL_Paket_Fremdabsender, "Schliessen");
  return 0;
}
