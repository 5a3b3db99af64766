// The letters about the shown document on the shared letter form GL_BriefDruck: the reminder
// and dunning letters of an invoice, the production release, the discount reminder with the
// balance the user enters, the quotation's follow-up letter and the shipping advice. Their
// lines are the letters area's (library/letters/OrderLetters.h); here the header is read, the
// form filled and printed by gl_briefdruck, which also offers fax and e-mail.
#include <cmath>
#include <string>

#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "library/docprint/PrintProcedures.h"
#include "library/letters/OrderLetters.h"
#include "sdk/Globals.h"

using namespace kvmod;
using kvlib::letters::OrderLetter;

KV_EXTERN_PROCEDURE(gl_briefdruck);

namespace letters {

// The letter form's controls by their bare names, looked up at each use: the form is loaded
// and deleted around every letter.
void Caption(const char* control, const std::string& text) { SetProperty("caption", GetCompPointer(control), text.c_str()); }
std::string FieldText(const char* name) { return rovazad::Text(GetCharField(name)); }

long long Whole(double value) { return static_cast<long long>(std::trunc(value)); }

void SystemOrder(const char* order) { SetProperty("order", kvlib::kvsystem, order); }

bool Asked(const std::string& question) {
  Haupt_Dialog1.SetProperty("dialogkind", "Meldungsdialog");
  Haupt_Dialog1.SetProperty("messagedialogtype", "mdBestätigung");
  Haupt_Dialog1.SetProperty("buttons", "mbJa mbNein");
  Haupt_Dialog1.SetCaption(question.c_str());
  Haupt_Dialog1.Order("StarteDialog");
  return rovazad::Text(Haupt_Dialog1.Property("messagereturn")) == "daJa";
}

// Dunning letters: PROTAB_ZAHL7 of the order row, cut to a whole number; the others 2.
int Copies(OrderLetter letter) {
  if (letter != OrderLetter::Dunning) return 2;
  kvlib::ProtabVisit visit;
  return visit.Position(rovazad::kOrderRow) ? static_cast<int>(Whole(visit.Value("PROTAB_ZAHL7"))) : 0;
}

// The balance the user enters, rounded, as text.
std::string EnteredBalance() {
  SystemOrder("Lade GL_Zahleneingabe");
  SetProperty("order", kvlib::GL_Zahleneingabe, "ExklusivAnzeigen");
  SystemOrder("Lösche GL_Zahleneingabe");
  SetFloatField("v_rundung", GetFloatField("v_num5"));
  Call(gl_zahlrunden);
  return FieldText("v_zahltext");
}

// (brutto − payment on account) in the document's currency, rounded, as text.
std::string AmountDue() {
  const double rate = GetFloatField("fa_d_waehrungskurs");
  SetFloatField("v_rundung", (GetFloatField("fa_d_bruttosumme") - GetFloatField("fa_d_akontozahlung")) /
                                 (rate != 0 ? rate : 1));
  Call(gl_zahlrunden);
  return FieldText("v_zahltext");
}

// The order row's settings letters that shape the lines, read before the body's row is reached.
struct LetterSettings {
  bool referenceLine;  // 27
  bool weeksAfter;     // 7
};

kvlib::letters::OrderLetterInput InputOf(OrderLetter letter, const LetterSettings& settings,
                                         const std::string& balance) {
  kvlib::letters::OrderLetterInput in;
  in.letter = letter;
  in.kind = GetIntField("fa_d_formularnr");
  in.language = FieldText("fa_d_sprache");
  in.number = Whole(GetFloatField("fa_d_nummer"));
  in.date = FieldText("fa_d_datum");
  in.customer = Whole(GetFloatField("fa_d_kundennummer"));
  in.amount = letter == OrderLetter::Dunning ? AmountDue() : balance;
  in.currency = FieldText("fa_d_waehrung");
  in.remainder = GetFloatField("fa_d_akontozahlung") > 0;
  in.dunningDate = FieldText("fa_d_mahndatum");
  in.shortContent = FieldText("fa_d_kurzinhalt");
  in.orderReference = FieldText("fa_d_auftragvom");
  in.referenceLine = settings.referenceLine;
  in.paymentTerms = FieldText("fa_d_zahlungsbedingungen");
  in.shippingTerms = FieldText("fa_d_versandbedingungen");
  in.week = static_cast<int>(Whole(GetFloatField("fa_d_kw")));
  in.weeksAfter = settings.weeksAfter;
  in.fixedDate = FieldText("fa_d_fixtermin");
  return in;
}

void FillLetter(OrderLetter letter, const LetterSettings& settings, const std::string& balance) {
  if (letter != OrderLetter::Release) Caption("ta_kunde", FieldText("v_kunde"));
  Caption("ta_faxnummer", FieldText("fa_d_telefax"));
  Call(gl_stand_adresse);
  const std::string date = letter == OrderLetter::Dunning ? FieldText("fa_d_mahndatum") : FieldText("v_systemdatum");
  const std::string clerk = FieldText("fa_d_sachbearbeiter");
  Caption("ta_datum", clerk.empty() ? date : date + " / " + clerk);
  const kvlib::letters::OrderLetterLines lines = kvlib::letters::OrderLetterLinesOf(InputOf(letter, settings, balance));
  Caption("ta_anrede", lines.salutation ? FieldText("fa_d_anrede") : std::string());
  static constexpr const char* kLines[] = {"tm_zeile1", "tm_zeile2", "tm_zeile3", "tm_zeile4"};
  for (std::size_t i = 0; i < lines.lines.size(); ++i) Caption(kLines[i], lines.lines[i]);
  Caption("t_formular", lines.title);
  Caption("ta_nummer", lines.customer);
  SetProperty("datafield", GetCompPointer("dv_protab_memo1"),
              kvlib::letters::LetterTextField(letter, GetIntField("fa_d_formularnr")));
  Call(fa_adresse_strasse);
  if (letter != OrderLetter::Release && !FieldText("fa_d_plzpostfach").empty() && !FieldText("fa_d_postfachnr").empty())
    Call(fa_adresse_postfach);
}

// What the fax and mail devices read: the fax number, or "µ" + address + "µ" + subject.
void Channel(OrderLetter letter) {
  SetCharField("v_alpha1", GetCharField("fa_d_brieffax"));
  kvlib::kvsystem.SetProperty("clipboard", GetCharField("fa_d_telefax"));
  if (FieldText("fa_d_brieffax") != "eMail") return;
  const std::string address = FieldText("fa_d_email");
  SetCharField("pr_alpha_lang1", address.c_str());
  const std::string clipboard = "µ" + address + kvlib::letters::LetterSubject(letter) +
                                std::to_string(Whole(GetFloatField("fa_d_nummer")));
  kvlib::kvsystem.SetProperty("clipboard", clipboard.c_str());
}

void PrintLetter(OrderLetter letter) {
  Call(fa_erlaubt);
  if (!v_erlaubt) return;
  const bool dunning = letter == OrderLetter::Dunning;
  SetCharField("v_zahltext", GetCharField(dunning && rovazad::Letter(68) ? "v_userzeichen" : "fa_d_sachbearbeiter"));
  Call(gl_sucheuser_ueberkurzzeichen);
  if (const char* question = kvlib::letters::LetterQuestion(letter))
    if (!Asked(question + rovazad::Number(Whole(GetFloatField("fa_d_nummer"))) + " ausdrucken ?")) return;
  const LetterSettings settings{rovazad::Letter(27), rovazad::Letter(7)};
  // The body comes from its own row only: a missing row is told and nothing printed, where a
  // nearest row would put another letter's text under this one.
  const int row = kvlib::letters::LetterTextRow(letter, kvlib::letters::LanguageOf(FieldText("fa_d_sprache")));
  kvlib::ProtabVisit body;
  if (!body.Position(row)) {
    body.Restore();
    kvlib::Message(kvlib::letters::MissingTextMessage(row));
    return;
  }
  if (dunning && FieldText("fa_d_mahndatum").empty()) SetCharField("fa_d_mahndatum", GetCharField("fa_d_datum"));
  SystemOrder("Lade GL_BriefDruck");
  SetIntField("v_druckanzahl", Copies(letter));
  const std::string balance = letter == OrderLetter::DiscountReminder ? EnteredBalance() : std::string();
  FillLetter(letter, settings, balance);
  Channel(letter);
  kv4::Component* summary = GetCompPointer("band_summe2");
  if (letter == OrderLetter::Release) SetBoolProperty("enabled", summary, 0);
  Call(gl_briefdruck);
  if (letter == OrderLetter::Release) SetBoolProperty("enabled", summary, 1);
  SystemOrder("lösche GL_BriefDruck");
  SystemOrder("NachrichtenAbarbeiten");
}

}  // namespace letters

KV_PROCEDURE(fa_druckmahnung) {
  letters::PrintLetter(OrderLetter::Dunning);
  return 0;
}

KV_PROCEDURE(fa_druckfreigabe) {
  letters::PrintLetter(OrderLetter::Release);
  return 0;
}

KV_PROCEDURE(fa_skontoanmahnungsdruck) {
  letters::PrintLetter(OrderLetter::DiscountReminder);
  return 0;
}

KV_PROCEDURE(fa_nachfassbriefdruck) {
  letters::PrintLetter(OrderLetter::FollowUp);
  return 0;
}

KV_PROCEDURE(fa_versandavisierungsbriefdruck) {
  letters::PrintLetter(OrderLetter::ShippingAdvice);
  return 0;
}
