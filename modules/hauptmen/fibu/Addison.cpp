// The Addison interface (PROTAB row 95): WINFIB.ASC, 256 comma-separated fields per slot with
// the amounts in point form, copied to the target.
#include <cmath>
#include <string>
#include <vector>

#include "Copied.h"
#include "Lines.h"
#include "kvjet/hauptmen.h"
#include "library/LibraryHandles.h"
#include "library/TextRules.h"
#include "sdk/Globals.h"
#include "startup/Procedure.h"

using namespace kvmod;
using namespace hauptmen::fibu;

namespace hauptmen::fibu::addison {

// One accounting transfer is described here as a fixed profile, built on the first call and then
// shared by the form's start, the transfer and the repeated copy. The form's start must run first:
// it has the profile's row read and puts the period into v_alpha3, which the line builder later
// takes from there. CopiedTransfer receives the profile together with AddLines, which turns one
// posting into lines.
const CopiedProfile& Profile() {
  static const CopiedProfile profile{
      95,
      "WINFIB.ASC",
      "Legen Sie bitte jetzt die Buchungsdiskette ein...",
      "Buchungsdaten f\xFCr die ADDISON TopFib-Finanzbuchhaltung in die Datei ",
      " \xFC" "bergeben...",
      {"PROTAB_TEXT2", "PROTAB_TEXT4", "PROTAB_TEXT3", "PROTAB_DATUM1", "PROTAB_DATUM2"},
      {"PROTAB_ZAHL1", "PROTAB_ZAHL3"},
      {"PROTAB_ZAHL1", "PROTAB_TEXT4", "PROTAB_TEXT2", "PROTAB_TEXT3", "PROTAB_ZAHL3", "PROTAB_DATUM1", "PROTAB_DATUM2"},
      &kvlib::V_Textliste,
      &ZS_Addison_Fibu.zs_cb_addison_format,
      &ZS_Addison_Fibu.zs_b_addison_uebernahme};
  return profile;
}

// FloatToStr, then gl_sqlzahl's point form.
std::string PointForm(double value) { return text::FilterNumber(text::NumberFilter::Sqlzahl, FloatText(value)); }

void AddLines(const Posting& p, std::vector<std::string>& lines) {
  for (const Slot& slot : p.slots) {
    // A posting gives one line per booked slot; the others leave no line at all.
    if (!Booked(p, slot)) continue;
    AddisonFields f;
    f.client = FloatText(GetFloatField("protab_zahl1"));
    f.date = p.date;
    f.document = IntText(p.document);
    f.text = p.text;
    f.sign = SignOf(slot.amount, p.side, "");
    // The amount goes out without its sign, because SignOf has already put the direction into its
    // own field.
    f.amount = PointForm(std::fabs(slot.amount));
    f.period = Var("v_alpha3");
    // For "EB" the posting's account comes first and the slot's account second. Otherwise the
    // posting's account is second, and the first is the slot's account or, for "GB", the bank.
    if (p.kind == "EB") {
      f.field2 = IntText(p.account);
      f.field7 = IntText(slot.account);
    } else {
      f.field2 = IntText(p.kind == "GB" ? p.bank : slot.account);
      f.field7 = IntText(p.account);
    }
    if (p.kind == "GB") f.discount = PointForm(slot.discount);
    lines.push_back(AddisonLine(f, Var("protab_text4")));
  }
}

}  // namespace hauptmen::fibu::addison

KV_START(ZS_Addison_Fibu) {
  ShowTransferForm(ZS_Addison_Fibu, ZS_Addison_Fibu.zs_t_addison_hinweistext, "TopFib-Buchhaltung der Firma ADDISON");
  ReadCopiedRow(addison::Profile(), {{"protab_text2", "A:\\"},
                                     {"protab_text4", Text(kvlib::GL_T_Gaensefuesschen.Caption())},
                                     {"protab_text3", "ANSI"}});
  const std::string today = Var("v_systemdatum");
  // Month and year without the point: 31.12.2024 gives 122024. The period thus follows the system
  // date, not the date of the posting.
  v_alpha3 = (text::SubStrPadded(today, 4, 2) + text::SubStrPadded(today, 7, 4)).c_str();
  ZS_Addison_Fibu.SetCaption("Fibu-\xDC" "bernahme f\xFCr ADDISON TopFib-Finanzbuchhaltung");
  WaitUntilClosed();
  // Runs only once the wait is over, and enables the button whatever state the transfer left it
  // in.
  ZS_Addison_Fibu.zs_b_addison_uebernahme.SetEnabled(true);
  return 0;
}

KV_ON(ZS_Addison_Fibu, zs_b_addison_uebernahme, Klick) {
  if (GetFloatField("protab_zahl1") < 1) {
    Refused("Mandantennummer falsch, bitte korrigieren...");
    return 0;
  }
  // The dates are checked only when the target has passed, and the transfer starts only after
  // both.
  if (TargetChecked() && DatesChecked()) CopiedTransfer(addison::Profile(), addison::AddLines, true);
  return 0;
}

KV_ON(ZS_Addison_Fibu, zs_b_addison_wiederholung, Klick) {
  // AddLines is not handed over here, so this asks for the copy alone and builds no lines from
  // postings.
  CopyToTarget(addison::Profile());
  return 0;
}

KV_ON(ZS_Addison_Fibu, zs_b_addison_abbruch, Klick) {
  v_ende = true;
  return 0;
}

// Closing the window sets the same flag as the cancel button, so both ways out end alike.
KV_ON(ZS_Addison_Fibu, ZS_Addison_Fibu, Schliessen) {
  v_ende = true;
  return 0;
}
