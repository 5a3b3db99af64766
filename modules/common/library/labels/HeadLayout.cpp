// The address and date blocks of a loaded document or letter report and its page foot's
// height, placed by the system row.
#include "library/LibraryHandles.h"
#include "library/labels/ReportControls.h"
#include "startup/Procedure.h"

using namespace kvmod;
using namespace kvlib::labels;
using kvmod::labels::kDateOffsets;
using kvmod::labels::kHeadFaxLeft;
using kvmod::labels::kHeadOffsets;

// Places the head of a loaded report and sizes its foot from the system row, which each of the two
// procedures reads for itself. The sender, address lines and fax number share one origin and the
// date block has another; fixed offsets are added to these. Both left edges are also kept in
// v_linksadresse and v_linksdatum.
KV_PROCEDURE(gl_stand_adresse) {
  const SystemRow row = ReadSystemRow();
  const int left = row.Whole(1), top = row.Whole(2), dateLeft = row.Whole(3), dateTop = row.Whole(4);
  SetCaption("ta_absadresse", row.text9);
  SetControlBool("ta_faxnummer", "autosize", true);
  // When Letter(6) holds, the fax number is collapsed to width 0; autosize goes off first so that
  // the control does not size itself to its text again.
  if (row.Letter(6)) {
    SetControlBool("ta_faxnummer", "autosize", false);
    SetControlInt("ta_faxnummer", "width", 0);
  }
  SetIntField("v_linksadresse", left);
  SetLeft("ta_absadresse", left);
  SetTop("ta_absadresse", top + kHeadOffsets.sender);
  static constexpr const char* kAddress[] = {"ta_name", "ta_abteilung", "ta_partner", "ta_strasse", "ta_ort"};
  for (std::size_t i = 0; i < 5; ++i) {
    SetLeft(kAddress[i], left);
    SetTop(kAddress[i], top + kHeadOffsets.lines[i]);
  }
  SetTop("ta_faxnummer", top);
  SetLeft("ta_faxnummer", left + kHeadFaxLeft);
  SetIntField("v_linksdatum", dateLeft);
  static constexpr const char* kDate[] = {"ta_datum", "ta_kopie", "ta_nummer", "sys_seite"};
  for (std::size_t i = 0; i < 4; ++i) {
    SetLeft(kDate[i], dateLeft);
    SetTop(kDate[i], dateTop + kDateOffsets[i]);
  }
  return 0;
}

KV_PROCEDURE(gl_hoehe_seitenfuss) {
  const int height = ReadSystemRow().Whole(18);
  SetControlInt("band_seitenende", "height", height == 0 ? 1 : height);
  return 0;
}
