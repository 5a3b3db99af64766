// The sending prints of the order confirmation, the quotation and the delivery note: after the
// paper copies, the question whether the document goes out by computer fax or e-mail, and one
// more print to the device named for it; the device's driver takes the recipient from the
// clipboard and the job title that the report procedure prepared.
#include "Print.h"
#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/docprint/DocPrintRules.h"
#include "sdk/Globals.h"

using namespace kvmod;

namespace printing {

// What differs between the three documents that Send handles; everything else about sending is the
// same for them.
struct SendingForm {
  const char* form;    // the report form's name, which qualifies its controls
  const char* report;  // the report control
  const char* faxQuestion;
  const char* mailQuestion;
  bool deliveryNote;  // hides its representative's number only under letter 58
};

constexpr SendingForm kConfirmation{
    "fa_druckab", "fa_druckab_report",
    "Möchten Sie den eben ausgedruckte Auftragsbestätigung nun per Computer-Fax versenden ?",
    "Möchten Sie den eben ausgedruckte Auftragsbestätigung nun per eMail versenden ?", false};
constexpr SendingForm kQuotation{"fa_druckangebot", "fa_druckangebot_report",
                                 "Möchten Sie das eben ausgedruckte Angebot nun per Computer-Fax versenden ?",
                                 "Möchten Sie das eben ausgedruckte Angebot nun per eMail versenden ?", false};
constexpr SendingForm kDeliveryNote{"fa_drucklieferschein", "fa_drucklieferschein_report",
                                    "Möchten Sie den eben ausgedruckten Lieferschein nun per Computer-Fax versenden ?",
                                    "Möchten Sie den eben ausgedruckten Lieferschein nun per eMail versenden ?", true};

// Several report forms have controls of the same name, so the form's name goes in front:
// "fa_druckab" and "sys_seite" give "fa_druckab___sys_seite".
kv4::Component* Qualified(const SendingForm& form, const char* control) {
  return GetCompPointer((std::string(form.form) + "___" + control).c_str());
}

// The dialog component is shared with other questions, so kind, buttons and caption are all set
// before it is started. Only "daJa" counts as consent; any other answer means no sending.
bool SendConfirmed(const char* question) {
  Haupt_Dialog1.SetProperty("dialogkind", "Meldungsdialog");
  Haupt_Dialog1.SetProperty("messagedialogtype", "mdBestätigung");
  Haupt_Dialog1.SetProperty("buttons", "mbJa mbAbbrechen");
  Haupt_Dialog1.SetCaption(question);
  Haupt_Dialog1.Order("StarteDialog");
  return rovazad::Text(Haupt_Dialog1.Property("messagereturn")) == "daJa";
}

// Expects the report form still filled from the paper prints: it changes a few captions and
// controls, prints once more to the fax or e-mail device and puts the plain fax number back.
void Send(const SendingForm& form, bool fax) {
  const std::string device = rovazad::Text(fax ? v_faxdevice.Get() : v_emaildevice.Get());
  // The document's channel must match the call exactly, and a device must be named for it;
  // otherwise the user is not even asked.
  if (rovazad::Text(Rovazad_Satz["fa_d_brieffax"].Text()) != (fax ? "Fax" : "eMail") || device.empty()) return;
  if (!SendConfirmed(fax ? form.faxQuestion : form.mailQuestion)) return;
  const std::string number = rovazad::Text(Rovazad_Satz["fa_d_telefax"].Text());
  const std::string prefix = rovazad::Text(v_faxnrvorspann.Get());
  // Only the caption gets the dialling prefix and suffix; the record keeps the plain number.
  // Without a prefix the suffix is not used either.
  if (fax && !prefix.empty())
    Caption("ta_faxnummer", kvmod::docprint::FaxNumberOnPage(number, prefix, rovazad::Text(v_faxnrnachspann.Get())));
  kv4::Component* representative = Qualified(form, "ta_vertreter");
  // The delivery note leaves its representative's number as it is unless letter 58 is set; the
  // other two documents hide it, until letter 35 below may show it again.
  if (!form.deliveryNote || rovazad::Letter(58)) SetBoolProperty("visible", representative, 0);
  const int representativeNumber = Rovazad_Satz["fa_d_vertreternr"].Int();
  // With letter 35 the representative's number takes the place of the page number, which is hidden
  // further down. Number 0 means no representative and shows nothing.
  if (rovazad::Letter(35) && representativeNumber != 0) {
    kv4::Component* page = Qualified(form, "sys_seite");
    SetBoolProperty("visible", representative, 1);
    SetIntProperty("top", representative, GetIntProperty("top", page));
    SetIntProperty("left", representative, GetIntProperty("left", page));
    SetProperty("caption", representative, ("Vertreter-Nr.: " + rovazad::Number(representativeNumber)).c_str());
    // Letter 34 changes the height only: with the page number at top 10, left 600 and ta_kopie at
    // top 40, the number lands at top 40, left 600.
    if (rovazad::Letter(34)) SetIntProperty("top", representative, GetIntProperty("top", Qualified(form, "ta_kopie")));
  }
  Caption("ta_kopie", rovazad::Text(v_username.Get()) + ", " + rovazad::Text(v_usertelefon.Get()));
  SetBoolProperty("visible", GetCompPointer("sys_seite"), 0);
  v_druckanzahl = 1;
  kv4::Component* report = GetCompPointer(form.report);
  // No print dialog and no progress window: the user has already agreed, and the device is fixed.
  SetBoolProperty("displayprintdialog", report, 0);
  SetBoolProperty("showprogress", report, 0);
  SetProperty("device", report, device.c_str());
  // Setting the state starts the print, so device, captions and dialog settings have to be in
  // place before this line.
  SetProperty("state", report, v_ausgabe.Get());
  // The device's name is taken off again at once, so that a later print of this report does not go
  // to the fax or e-mail device.
  SetProperty("device", report, "");
  Caption("ta_faxnummer", number);
}

}  // namespace printing

// These procedures are called by name and without arguments, so each one fixes a form and a
// channel for Send.
KV_PROCEDURE(fa_ab_faxen) {
  printing::Send(printing::kConfirmation, true);
  return 0;
}

KV_PROCEDURE(fa_ab_mailen) {
  printing::Send(printing::kConfirmation, false);
  return 0;
}

// Called by the quotation's Print after its paper copies, directly before the e-mail counterpart.
KV_PROCEDURE(fa_angebot_faxen) {
  printing::Send(printing::kQuotation, true);
  return 0;
}

KV_PROCEDURE(fa_angebot_mailen) {
  printing::Send(printing::kQuotation, false);
  return 0;
}

KV_PROCEDURE(fa_lieferschein_faxen) {
  printing::Send(printing::kDeliveryNote, true);
  return 0;
}

KV_PROCEDURE(fa_lieferschein_mailen) {
  printing::Send(printing::kDeliveryNote, false);
  return 0;
}
