// The print of a letter on a loaded letter form (GL_BriefDruck, or a short message's form):
// the paper prints with their copy lines, and the one print to the fax or e-mail device after
// the user's yes. The report's controls are reached by their bare names; the procedures
// gl_briefdruck, gl_briefdruck_faxen and gl_briefdruck_mailen are built from these steps.
#pragma once

#include <string>

#include "library/letters/LetterRules.h"

namespace kvlib::letters {

// The paper prints: v_druckanzahl (at most `most`) prints, the first with the writer's name
// and telephone in ta_kopie on `printer` (empty: the print dialog), the further
// ones "<n>. Kopie" on the first print's device without a dialog; each print sets State to the
// text of stateVariable (v_ausgabe, a short message's v_drucker). sys_seite is hidden on every
// print when hidePage.
struct PaperPrints {
  const char* report;
  std::string printer;
  int most;
  bool hidePage;
  const char* stateVariable;
};
void PrintOnPaper(const PaperPrints& prints);

// A picture of the shared directory (v_alias) into a picture control when the file is there;
// a file that is no picture leaves the control as it was, without a message.
void LoadPicture(const char* control, const std::string& file);

// The confirmation on haupt_dialog1 with the buttons "mbJa mbAbbrechen": true on "daJa".
bool SendConfirmed(const char* question);

// One print to the sending device: ta_kopie the writer's line, sys_seite hidden, one print,
// no dialog and no progress, State := v_ausgabe.
void PrintToDevice(const char* report, const std::string& device);

}  // namespace kvlib::letters
