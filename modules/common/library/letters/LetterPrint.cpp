// The letter print (LetterPrint.h) and the procedures of the letter form: gl_briefdruck,
// gl_briefdruck_faxen and gl_briefdruck_mailen.
#include "library/letters/LetterPrint.h"

#include "library/LibraryHandles.h"
#include "library/ProtabRow.h"
#include "library/docprint/DocPrintRules.h"
#include "library/docprint/PrintProcedures.h"
#include "startup/Procedure.h"

using namespace kvmod;

namespace kvlib::letters {

namespace {

// The letter form's controls by their bare names, looked up at each use: the form is loaded
// and deleted around every letter.
void Caption(const char* control, const std::string& text) { SetProperty("caption", GetCompPointer(control), text.c_str()); }
std::string CaptionOf(const char* control) { return TextOf(GetProperty("caption", GetCompPointer(control))); }
void Show(const char* control, bool visible) { SetBoolProperty("visible", GetCompPointer(control), visible ? 1 : 0); }
std::string FieldText(const char* name) { return TextOf(GetCharField(name)); }

std::string WriterLine() { return CopyLine(0, FieldText("v_username"), FieldText("v_usertelefon")); }

}  // namespace

void LoadPicture(const char* control, const std::string& file) {
  const std::string path = FieldText("v_alias") + file;
  if (!FileExists(path)) return;
  // A damaged file stays the run-time's message, not the user's: the picture keeps its own.
  const int handling = GetBoolProperty("handleexceptions", kvsystem);
  SetBoolProperty("handleexceptions", kvsystem, 1);
  SetProperty("order", GetCompPointer(control), ("LadeDatei " + path).c_str());
  SetBoolProperty("handleexceptions", kvsystem, handling);
}

void PrintOnPaper(const PaperPrints& p) {
  kv4::Component* report = GetCompPointer(p.report);
  SetBoolProperty("displayprintdialog", report, 1);
  SetBoolProperty("showprogress", report, 1);
  // The device of an earlier fax or e-mail print of the same form is not kept: the paper
  // prints would go to the sending device.
  SetProperty("device", report, p.printer.c_str());
  if (!p.printer.empty()) SetBoolProperty("displayprintdialog", report, 0);
  SetIntField("v_druckzaehler", 0);
  SetIntField("v_druckanzahl", PrintsOf(GetIntField("v_druckanzahl"), p.most));
  while (GetIntField("v_druckzaehler") < GetIntField("v_druckanzahl")) {
    const int made = GetIntField("v_druckzaehler");
    Caption("ta_kopie", CopyLine(made, FieldText("v_username"), FieldText("v_usertelefon")));
    if (p.hidePage) Show("sys_seite", false);
    SetIntField("v_druckzaehler", made + 1);
    // The copies go where the first print went: a printer chosen in its dialog is set once;
    // a given printer stays set (read back, a sending device would be a plain queue's name).
    if (made == 1) {
      SetBoolProperty("displayprintdialog", report, 0);
      if (p.printer.empty()) SetProperty("device", report, GetCharField("v_druckerkanal"));
    }
    SetProperty("state", report, GetCharField(p.stateVariable));
    if (made == 0) SetCharField("v_druckerkanal", GetProperty("device", report));
  }
}

bool SendConfirmed(const char* question) {
  SetProperty("dialogkind", Haupt_Dialog1, "Meldungsdialog");
  SetProperty("messagedialogtype", Haupt_Dialog1, "mdBestätigung");
  SetProperty("buttons", Haupt_Dialog1, "mbJa mbAbbrechen");
  SetProperty("caption", Haupt_Dialog1, question);
  SetProperty("order", Haupt_Dialog1, "StarteDialog");
  return TextOf(GetProperty("messagereturn", Haupt_Dialog1)) == "daJa";
}

void PrintToDevice(const char* reportName, const std::string& device) {
  kv4::Component* report = GetCompPointer(reportName);
  Caption("ta_kopie", WriterLine());
  Show("sys_seite", false);
  SetIntField("v_druckanzahl", 1);
  SetBoolProperty("displayprintdialog", report, 0);
  SetBoolProperty("showprogress", report, 0);
  SetProperty("device", report, device.c_str());
  SetProperty("state", report, GetCharField("v_ausgabe"));
}

}  // namespace kvlib::letters

using namespace kvlib::letters;
using kvlib::TextOf;

KV_EXTERN_PROCEDURE(gl_briefdruck_faxen);
KV_EXTERN_PROCEDURE(gl_briefdruck_mailen);

// The letterhead mark by the kind, then the writer's signature when the file is there, left
// off paper letters when the local setting puts signatures on faxes only.
KV_PROCEDURE(gl_briefdruck) {
  kv4::Component* report = GetCompPointer("gl_briefreport");
  SetFloatProperty("leftmarginmm", report, GetIntField("v_linkerrand"));
  const Channel channel = ChannelOf(FieldText("v_alpha1"));
  LoadPicture("fax_grafik", "LEER.BMP");
  if (channel == Channel::Fax) LoadPicture("fax_grafik", "FAX.BMP");
  if (channel == Channel::Mail) {
    LoadPicture("fax_grafik", "NEUTRAL.BMP");
    LoadPicture("unterschrift_grafik", "LEER.BMP");
  }
  LoadPicture("unterschrift_grafik", "SIGN-" + std::to_string(GetIntField("v_usernummer")) + ".BMP");
  Call(gl_sign_jn);
  if (channel != Channel::Fax && GetBoolField("v_wahl") == 1) LoadPicture("unterschrift_grafik", "LEER.BMP");
  PrintOnPaper({"gl_briefreport",
                FirstPrinter(channel, FieldText("v_druckkanal_briefbogen"), FieldText("v_druckkanal_faxbogen")), 9,
                true, "v_ausgabe"});
  SetBoolProperty("visible", kvlib::GL_NA_Fenster, 0);
  Call(gl_briefdruck_faxen);
  Call(gl_briefdruck_mailen);
  SetBoolProperty("visible", kvlib::GL_NA_Fenster, 0);
  return 0;
}

// The number stays readable on the page and stands once more between the lead-in and the
// lead-out, where the fax printer looks for it; the paper prints keep the number alone.
KV_PROCEDURE(gl_briefdruck_faxen) {
  const std::string device = FieldText("v_faxdevice");
  if (ChannelOf(FieldText("v_alpha1")) != Channel::Fax || device.empty()) return 0;
  if (!SendConfirmed("Möchten Sie den eben ausgedruckten Vorgang nun per Computer-Fax versenden ?")) return 0;
  const std::string number = CaptionOf("ta_faxnummer");
  const std::string leadIn = FieldText("v_faxnrvorspann");
  if (!leadIn.empty())
    Caption("ta_faxnummer", kvmod::docprint::FaxNumberOnPage(number, leadIn, FieldText("v_faxnrnachspann")));
  PrintToDevice("gl_briefreport", device);
  Caption("ta_faxnummer", number);
  return 0;
}

KV_PROCEDURE(gl_briefdruck_mailen) {
  const std::string device = FieldText("v_emaildevice");
  if (ChannelOf(FieldText("v_alpha1")) != Channel::Mail || device.empty()) return 0;
  if (!SendConfirmed("Möchten Sie den eben ausgedruckten Vorgang nun per eMail versenden ?")) return 0;
  PrintToDevice("gl_briefreport", device);
  SetProperty("device", GetCompPointer("gl_briefreport"), "");
  return 0;
}
