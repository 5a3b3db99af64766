// The correction of a saved invoice that may no longer be saved: code, resubmission date,
// order information and advance payment written straight into its stored row, each on request
// when leaving its field.
#include <string>

#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/Notices.h"
#include "library/document/HeadRules.h"
#include "library/document/StoredHeader.h"
#include "sdk/Globals.h"

using namespace kvmod;
using rovazad::Text;

namespace lockedinvoice {

// Each leave handler asks Offered first, puts the typed value into the header record where the
// card edits it, and compares it with the column stored under the document's number. Only a
// difference that the user confirms reaches CorrectStored, which gets a single column and not the
// whole record. Code and resubmission date share CorrectText, while the order information and the
// advance payment compare for themselves. After a refusal the stored row is not written, yet the
// record keeps the typed value.
const Record& Head = Rovazad_Satz;

// Only a document in state VORHANDEN qualifies, so a fresh sheet, which fa_neuesblatt sets to NEU,
// is never asked about; the remaining decision is CorrectionOffered's.
bool Offered() {
  if (!SameText(v_fa_statusvorgang, "VORHANDEN")) return false;
  return document::CorrectionOffered({rovazad::Letter(22), rovazad::Letter(26), Head["fa_d_formulargruppe"].Int(),
                                      v_formulargruppe_bisher, Head["fa_d_formularnr"].Int(),
                                      Text(Head["fa_d_intsuchkode"].Text()), Text(Head["fa_d_datum"].Text()),
                                      Text(v_systemdatum.Get())});
}

// "Sie haben <what> der Rechnung Nr. <n> vom <date> <how>. Da Sie … soll ich <which> …"
std::string Question(const char* what, const char* how, const char* which) {
  // The argument what brings its own article or preposition, as in "das Codefeld der" or "die
  // Auftragsinfo bei der", because the sentence goes straight on with "Rechnung Nr.".
  return std::string("Sie haben ") + what + " Rechnung Nr. " + rovazad::Number(Head["fa_d_nummer"].Int()) + " vom " +
         Text(Head["fa_d_datum"].Text()) + " " + how +
         ". Da Sie die Rechnung nach einer Änderung nicht speichern dürfen, soll ich " + which +
         " bei der Rechnung entsprechend korrigieren und ablegen ? ";
}

void CorrectText(const char* variable, const char* field, const std::string& value, const std::string& question) {
  // The value goes through the record first, and the text read back from there is both compared
  // and stored, so the two steps cannot disagree about its form.
  Head[variable].SetText(value.c_str());
  const long long number = Head["fa_d_nummer"].Int();
  // A missing stored value counts as empty text, so leaving an empty field over it asks nothing.
  const std::string stored = document::StoredText(document::kOrders, number, field).value_or("");
  if (Text(Head[variable].Text()) == stored) return;
  if (kvlib::Confirmed(question)) document::CorrectStored(document::kOrders, number, field, Text(Head[variable].Text()));
}

}  // namespace lockedinvoice

KV_ON(fa_kartei, fa_d_code1, Verlassen) {
  if (!lockedinvoice::Offered()) return 0;
  lockedinvoice::CorrectText("fa_d_code1", "CODE1", Text(fa_kartei.fa_d_code1.Property("edittext")),
                             lockedinvoice::Question("das Codefeld der", "geändert", "dies"));
  return 0;
}

KV_ON(fa_kartei, fa_d_wiedervorlage, Verlassen) {
  if (!lockedinvoice::Offered()) return 0;
  const std::string typed = Text(fa_kartei.fa_d_wiedervorlage.Property("edittext"));
  // Only a real date (or none) goes into the stored row.
  if (!rovazad::Trimmed(typed).empty() && !document::IsDate(typed)) return 0;
  lockedinvoice::CorrectText("fa_d_wiedervorlage", "WIEDERVORLAGE", typed,
                             lockedinvoice::Question("das Wiedervorlagedatum der", "geändert", "dies Datum"));
  return 0;
}

KV_ON(fa_kartei, fa_d_auftragsinfo, Verlassen) {
  // An empty list gets one blank entry and the handler ends before any comparison.
  if (fa_kartei.fa_d_auftragsinfo.IntProperty("itemcount") == 0) {
    fa_kartei.fa_d_auftragsinfo.SetProperty("newitem", " ");
    return 0;
  }
  if (!lockedinvoice::Offered()) return 0;
  const long long number = lockedinvoice::Head["fa_d_nummer"].Int();
  const std::string info = Text(GetCharField("fa_d_auftragsinfo"));
  if (info == document::StoredText(document::kOrders, number, "AUFTRAGSINFO").value_or("")) return 0;
  if (kvlib::Confirmed(lockedinvoice::Question("die Auftragsinfo bei der", "eingegeben oder geändert",
                                               "die Auftragsinformation")))
    document::CorrectStored(document::kOrders, number, "AUFTRAGSINFO", info);
  return 0;
}

KV_ON(fa_kartei, fa_d_akontozahlung, Verlassen) {
  if (!lockedinvoice::Offered()) return 0;
  using lockedinvoice::Head;
  const double paid = document::TypedNumber(Text(fa_kartei.fa_d_akontozahlung.Property("edittext")));
  Head["fa_d_akontozahlung"].SetFloat(paid);
  const long long number = Head["fa_d_nummer"].Int();
  // A missing stored amount counts as 0: typing 0 over it asks nothing, typing 50 does.
  if (paid == document::StoredNumber(document::kOrders, number, "AKONTOZAHLUNG").value_or(0)) return 0;
  if (kvlib::Confirmed(lockedinvoice::Question("eine á Kontozahlung bei der", "eingegeben oder geändert", "diese Zahlung")))
    document::CorrectStored(document::kOrders, number, "AKONTOZAHLUNG", paid);
  return 0;
}
