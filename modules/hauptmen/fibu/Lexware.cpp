// The Lexware interface (PROTAB row 96): LEXWARE.ASC, the lines of DATEV from version 3.0 with
// the whole document date, copied to the target.
#include <string>
#include <vector>

#include "Copied.h"
#include "Lines.h"
#include "kvjet/hauptmen.h"
#include "library/LibraryHandles.h"
#include "sdk/Globals.h"
#include "startup/Procedure.h"

using namespace kvmod;
using namespace hauptmen::fibu;

namespace hauptmen::fibu::lexware {

// The profile is a local static, built the first time a handler asks for it and shared by every
// later call, so the addresses of the memo and the two form controls are not taken while the
// program's global objects are still being set up.
const CopiedProfile& Profile() {
  static const CopiedProfile profile{
      96,
      "LEXWARE.ASC",
      "Legen Sie bitte jetzt die LEXWARE-DISKETTE ein...",
      "Buchungsdaten im ASCII-Format ",
      " \xFC" "bergeben...",
      {"PROTAB_TEXT1", "PROTAB_TEXT2", "PROTAB_TEXT4", "PROTAB_TEXT3", "PROTAB_DATUM1", "PROTAB_DATUM2"},
      {"PROTAB_ZAHL3"},
      {"PROTAB_TEXT1", "PROTAB_TEXT4", "PROTAB_TEXT2", "PROTAB_TEXT3", "PROTAB_ZAHL3", "PROTAB_DATUM1", "PROTAB_DATUM2"},
      &kvlib::V_Memo,
      &ZS_LEXWARE_Fibu.zs_cb_lexware_format,
      &ZS_LEXWARE_Fibu.zs_b_lexware_uebernahme};
  return profile;
}

// A posting gives one line for each slot that Booked accepts, so it can add several lines or none.
// The date goes in uncut as p.date. Separator and text delimiter are read from the entries
// protab_text1 and protab_text4 for each line, so they must stay unchanged during a transfer.
void AddLines(const Posting& p, std::vector<std::string>& lines) {
  for (const Slot& slot : p.slots)
    if (Booked(p, slot))
      lines.push_back(DelimitedLine(DelimitedSlot(p, slot, p.date), Var("protab_text1"), Var("protab_text4")));
}

}  // namespace hauptmen::fibu::lexware

KV_START(ZS_LEXWARE_Fibu) {
  ShowTransferForm(ZS_LEXWARE_Fibu, ZS_LEXWARE_Fibu.zs_t_lexware_hinweistext, "Finanzbuchhaltung der Firma LEXWARE");
  // The first and third pair belong to the entries AddLines reads: ";" as separator and an
  // apostrophe as text delimiter.
  ReadCopiedRow(lexware::Profile(),
                {{"protab_text1", ";"}, {"protab_text2", "A:\\"}, {"protab_text4", "'"}, {"protab_text3", "ANSI"}});
  ZS_LEXWARE_Fibu.SetCaption("Fibu-\xDC" "bernahme f\xFCr LEXWARE-Finanzbuchhaltungen");
  WaitUntilClosed();
  return 0;
}

KV_ON(ZS_LEXWARE_Fibu, zs_b_lexware_uebernahme, Klick) {
  // The dates are checked only once the target has passed, and the transfer starts only when both
  // checks succeed.
  if (TargetChecked() && DatesChecked()) CopiedTransfer(lexware::Profile(), lexware::AddLines, false);
  return 0;
}

KV_ON(ZS_LEXWARE_Fibu, zs_b_lexware_wiederholung, Klick) {
  // Calls the copy alone with the same profile; no posting is read here and AddLines is not
  // involved.
  CopyToTarget(lexware::Profile());
  return 0;
}

KV_ON(ZS_LEXWARE_Fibu, zs_b_lexware_abbruch, Klick) {
  v_ende = true;
  return 0;
}

KV_ON(ZS_LEXWARE_Fibu, ZS_LEXWARE_Fibu, Schliessen) {
  v_ende = true;
  return 0;
}
