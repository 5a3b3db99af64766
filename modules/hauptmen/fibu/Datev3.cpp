// The interface for DATEV from version 3.0 (PROTAB row 94): DATEV3.ASC, 14 fields joined by
// the separator of the row, the texts in its delimiter, copied to the target.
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

namespace hauptmen::fibu::datev3 {

// Built once, at the first call, and shared by form start, transfer and repeat button. The values
// are matched to CopiedProfile's members by position, so a new member needs its value at the same
// place here.
const CopiedProfile& Profile() {
  static const CopiedProfile profile{
      94,
      "DATEV3.ASC",
      "Legen Sie bitte jetzt die DATEV-DISKETTE ein...",
      "Buchungsdaten im DATEV-Format ab Version 3.0 in die Datei ",
      " \xFC" "bergeben...",
      {"PROTAB_TEXT1", "PROTAB_TEXT2", "PROTAB_TEXT4", "PROTAB_TEXT3", "PROTAB_DATUM1", "PROTAB_DATUM2"},
      {"PROTAB_ZAHL3"},
      {"PROTAB_TEXT1", "PROTAB_TEXT4", "PROTAB_TEXT2", "PROTAB_TEXT3", "PROTAB_ZAHL3", "PROTAB_DATUM1", "PROTAB_DATUM2"},
      &kvlib::V_Memo,
      &ZS_DATEV3_Fibu.zs_cb_datev3_format,
      &ZS_DATEV3_Fibu.zs_b_datev3_uebernahme};
  return profile;
}

void AddLines(const Posting& p, std::vector<std::string>& lines) {
  // Slots go out in index order, and a posting can give from 0 to 4 lines. The separator comes
  // from protab_text1 and the text delimiter from protab_text4.
  for (const Slot& slot : p.slots)
    if (Booked(p, slot))
      lines.push_back(DelimitedLine(DelimitedSlot(p, slot, DayMonth(p.date)), Var("protab_text1"), Var("protab_text4")));
}

}  // namespace hauptmen::fibu::datev3

KV_START(ZS_DATEV3_Fibu) {
  // The form is shown before its row is read, so values left by another row are emptied first.
  for (const char* field : {"protab_text1", "protab_text2", "protab_text4"}) SetCharField(field, "");
  ShowTransferForm(ZS_DATEV3_Fibu, ZS_DATEV3_Fibu.zs_t_datev3_hinweistext, "Finanzbuchhaltung der Firma DATEV");
  // These apply field by field: a row with only its separator filled keeps that one and takes the
  // other three from here.
  ReadCopiedRow(datev3::Profile(),
                {{"protab_text1", ";"}, {"protab_text2", "A:\\"}, {"protab_text4", "'"}, {"protab_text3", "ANSI"}});
  ZS_DATEV3_Fibu.SetCaption("Fibu-\xDC" "bernahme f\xFCr DATEV-Finanzbuchhaltung ab Version 3.0");
  WaitUntilClosed();
  return 0;
}

KV_ON(ZS_DATEV3_Fibu, zs_b_datev3_uebernahme, Klick) {
  // An empty target stops before the dates are checked. The transfer button stays enabled, so a
  // refused transfer can be started again.
  if (TargetChecked() && DatesChecked()) CopiedTransfer(datev3::Profile(), datev3::AddLines, false);
  return 0;
}

// Copies the file last saved to the target entered now, with the postings and marks left alone.
KV_ON(ZS_DATEV3_Fibu, zs_b_datev3_wiederholung, Klick) {
  CopyToTarget(datev3::Profile());
  return 0;
}

// The raised running number is lost with the other entries, as nothing is stored here.
KV_ON(ZS_DATEV3_Fibu, zs_b_datev3_abbruch, Klick) {
  v_ende = true;
  return 0;
}

KV_ON(ZS_DATEV3_Fibu, ZS_DATEV3_Fibu, Schliessen) {
  v_ende = true;
  return 0;
}
