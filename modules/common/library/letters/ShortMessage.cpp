// The short message to the customer, supplier or prospect of a card: the editor
// GL_Kurznachricht_Eingeben prefilled with salutation, closing and firm, the last typed and the
// last printed text in KN-TEXT.TXT and KN-DRUCK.TXT of the local directory, and the print on
// the report GL_Kurznachricht_Drucken (one print-field row a line) with its copies and the fax
// and e-mail offers of the letter print (LetterPrint.h). The card loads and deletes both forms.
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "library/docprint/PrintProcedures.h"
#include "library/letters/LetterPrint.h"
#include "library/letters/ShortMessage.h"
#include "startup/Procedure.h"

using namespace kvmod;
using namespace kvlib::letters;
using kvlib::TextOf;

namespace {

// Lets the user write, preview and print a short message, then offers to send it by fax or e-mail.
// SendShortMessage loads both forms, puts the recipient into shared fields and runs
// gl_kurznachricht, which fills and shows the editor. The editor's buttons save the text, set
// v_drucker and call gl_kurznachricht_drucken, which prints on paper and then calls the fax and
// e-mail steps. These steps share their state through form controls and named fields, so both
// forms must stay loaded until the editor is done.
kv4::Component* KnNamed(const char* control) { return GetCompPointer(control); }
std::string KnVar(const char* name) { return TextOf(GetCharField(name)); }
void KnCaption(const char* control, const std::string& text) { SetProperty("caption", KnNamed(control), text.c_str()); }

// The files lie in the local directory under their fixed names only.
std::string KnLocalFile(const char* name) { return KnVar("v_aliaslokal") + name; }

void KnSaveMemo(const char* file) { SetProperty("order", KnNamed("kb_memo1"), ("SichereDatei " + KnLocalFile(file)).c_str()); }

// A missing file leaves the typed text as it is.
void KnLoadMemo(const char* file) {
  const std::string path = KnLocalFile(file);
  if (kvlib::FileExists(path)) SetProperty("order", KnNamed("kb_memo1"), ("LadeDatei " + path).c_str());
}

// Read from the radio group at each call, so printing, faxing and mailing follow the current
// choice. Index 0 and any unexpected index mean paper.
Channel KnKind() {
  switch (GetIntProperty("itemindex", KnNamed("kn_rg_brief_fax"))) {
    case 1: return Channel::Fax;
    case 2: return Channel::Mail;
    default: return Channel::Paper;
  }
}

// KnPrintFromEditor copies v_ausgabe into v_drucker for a real print and writes "VORSCHAU" for a
// preview, so equality tells the two apart.
bool KnPrinted() { return KnVar("v_drucker") == KnVar("v_ausgabe"); }

void KnPrintFromEditor(bool preview) {
  // Saved before the preview test, so a text that was only previewed also replaces the last
  // printed one.
  KnSaveMemo("KN-DRUCK.TXT");
  if (preview) {
    SetIntField("v_druckanzahl", 1);
    SetCharField("v_drucker", "VORSCHAU");
  } else {
    SetCharField("v_drucker", GetCharField("v_ausgabe"));
  }
  Call(gl_memozeilen_splitten);
  // Looked up by name at run time; when it is not found, the text is saved and split but nothing
  // prints.
  if (kv4::Procedure print = GetFuncPointer("gl_kurznachricht_drucken")) Call(print);
}

void KnHint(const char* control, const char* first, const char* second) {
  SetProperty("hint", KnNamed(control), (std::string(first) + "\r\n" + second).c_str());
}

}  // namespace

KV_EXTERN_PROCEDURE(gl_kurznachricht_eingeben_zoom);
KV_EXTERN_PROCEDURE(gl_kurznachricht_faxen);
KV_EXTERN_PROCEDURE(gl_kurznachricht_mailen);

KV_PROCEDURE(gl_kurznachricht) {
  // Stands in when row 5 is missing: its third letter is not "N", so the user's name is left out.
  std::string settings = "JJJJ";
  {
    kvlib::ProtabVisit visit;
    if (visit.Position(5)) settings = visit.Text("PROTAB_EINSTELLUNGEN");
  }
  Call(gl_kurznachricht_eingeben_zoom);
  SetProperty("order", kvlib::kvsystem, "NachrichtenAbarbeiten");
  KnHint("kn_rg_brief_fax", "Ausgabe der zu sehenden Kurznachricht", "für den Durck auf Briefbögen oder als Fax");
  KnHint("gl_b_kn_alteeingabe", "Einladen der zuletzt auf dem Monitor", "sichtbaren Kurznachricht.");
  KnHint("gl_b_kn_alterdruck", "Einladen der zuletzt von Ihnen", "gedruckten Kurznachricht.");
  SetIntField("v_druckanzahl", 1);
  kv4::Component* memo = KnNamed("kb_memo1");
  // Emptied first, as each newitem below appends a line.
  SetProperty("order", memo, "Leeren");
  for (const std::string& line :
       ShortMessageLines(KnVar("v_alpha1"), KnVar("v_mfg"), KnVar("v_kunde"), KnVar("v_username"), LetterIsNo(settings, 3)))
    SetProperty("newitem", memo, line.c_str());
  SetProperty("order", KnNamed("gl_kurznachricht_eingeben"), "ExklusivAnzeigen");
  // Relies on the ExklusivAnzeigen order returning only when the editor is finished. Until then
  // KN-TEXT.TXT still holds the text of the previous session, which the alteeingabe button loads.
  KnSaveMemo("KN-TEXT.TXT");
  KnSaveMemo("Dummy.TXT");
  return 0;
}

KV_PROCEDURE(gl_kurznachricht_eingeben_zoom) {
  if (GetBoolField("v_zoom") != 1) return 0;
  const EditorBounds bounds = ShortMessageEditorBounds(GetIntProperty("screenwidth", kvlib::kvsystem),
                                                       GetIntProperty("screenheight", kvlib::kvsystem));
  // The bounds are also unchanged when both factors are equal, yet the zoom setup below still runs
  // then; only a width of 800 skips it.
  if (GetIntProperty("screenwidth", kvlib::kvsystem) == 800) return 0;
  kv4::Component* form = KnNamed("gl_kurznachricht_eingeben");
  SetProperty("order", form, "SetupZoom");
  // Switched on just for the resizing and off again at the end, so later size changes are made
  // without it.
  SetBoolProperty("zoom", form, 1);
  if (bounds.changed) {
    SetIntProperty("height", form, bounds.height);
    SetIntProperty("width", form, bounds.width);
    SetIntProperty("left", form, bounds.left);
    SetIntProperty("top", form, bounds.top);
  }
  SetBoolProperty("zoom", form, 0);
  return 0;
}

KV_PROCEDURE(gl_kurznachricht_drucken) {
  kv4::Component* report = KnNamed("gl_report_kurznachricht");
  SetFloatProperty("leftmarginmm", report, GetIntField("v_linkerrand"));
  Call(gl_stand_adresse);
  const int left = ShortMessageTextLeft(GetIntField("v_linksadresse"), GetIntField("v_linksdatum"));
  SetIntProperty("left", KnNamed("dv_alphalang1"), left);
  SetIntProperty("left", KnNamed("unterschrift_grafik"), left);
  KnCaption("ta_datum", KnVar("v_systemdatum"));
  KnCaption("ta_faxnummer", KnVar("v_alpha5"));
  const Channel kind = KnKind();
  // LoadPicture leaves the control alone when a file is missing, so the blank comes first;
  // otherwise a user without a signature file would get the picture loaded before.
  LoadPicture("unterschrift_grafik", "LEER.BMP");
  LoadPicture("unterschrift_grafik", "SIGN-" + std::to_string(GetIntField("v_usernummer")) + ".BMP");
  Call(gl_sign_jn);
  // Only paper loses the signature here, whereas gl_briefdruck takes it off e-mails too. v_wahl is
  // read after gl_sign_jn has run.
  if (kind == Channel::Paper && GetBoolField("v_wahl") == 1) LoadPicture("unterschrift_grafik", "LEER.BMP");
  LoadPicture("fax_grafik", "LEER.BMP");
  if (kind == Channel::Fax) {
    LoadPicture("fax_grafik", "FAX.BMP");
    SetProperty("clipboard", kvlib::kvsystem, GetCharField("v_alpha5"));
    SetProperty("reporttitle", report, GetCharField("v_alpha5"));
  } else if (kind == Channel::Mail) {
    const std::string address = KnVar("pr_alpha_lang1");
    LoadPicture("fax_grafik", "NEUTRAL.BMP");
    SetProperty("reporttitle", report, ("µ" + address).c_str());
    std::string clipboard = "µ" + address;
    // The clipboard then holds "µ", the address, "µKorrespondenz von " and the user's name; the
    // report title carries the address part alone.
    if (GetBoolField("v_mailon_jn") == 1) clipboard += "µKorrespondenz von " + KnVar("v_username");
    SetProperty("clipboard", kvlib::kvsystem, clipboard.c_str());
  }
  // A fax or e-mail gets a single paper print, whatever count was entered.
  if (kind != Channel::Paper) SetIntField("v_druckanzahl", 1);
  PrintOnPaper({"gl_report_kurznachricht",
                ShortMessagePrinter(kind, KnVar("v_druckkanal_briefbogen"), KnVar("v_druckkanal_faxbogen")), 20, false,
                "v_drucker"});
  // Both are called every time, and each returns at once unless the kind is its own, so at most
  // one asks its question. They come after the paper print, which the question speaks of as done.
  Call(gl_kurznachricht_faxen);
  Call(gl_kurznachricht_mailen);
  return 0;
}

// After a preview the question is asked all the same; its yes then prints nothing.
KV_PROCEDURE(gl_kurznachricht_faxen) {
  const std::string device = KnVar("v_faxdevice");
  if (KnKind() != Channel::Fax || device.empty()) return 0;
  if (!SendConfirmed("Möchten Sie die eben ausgedruckte Kurznachricht nun per Computer-Fax versenden ?")) return 0;
  if (!KnPrinted()) return 0;
  const std::string number = KnVar("v_alpha5"), leadIn = KnVar("v_faxnrvorspann");
  // Number 4711 with lead-in "<" and lead-out ">" becomes "4711< 4711>". Without a lead-in the
  // caption stays the plain number, even when a lead-out is set.
  if (!leadIn.empty()) KnCaption("ta_faxnummer", number + leadIn + " " + number + KnVar("v_faxnrnachspann"));
  PrintToDevice("gl_report_kurznachricht", device);
  // Puts the plain number back, so the fax marks do not stay on the loaded report.
  KnCaption("ta_faxnummer", number);
  return 0;
}

KV_PROCEDURE(gl_kurznachricht_mailen) {
  const std::string device = KnVar("v_emaildevice");
  if (KnKind() != Channel::Mail || device.empty()) return 0;
  if (!SendConfirmed("Möchten Sie die eben ausgedruckte Kurznachricht nun per eMail versenden ?")) return 0;
  if (!KnPrinted()) return 0;
  PrintToDevice("gl_report_kurznachricht", device);
  KnCaption("ta_faxnummer", KnVar("v_alpha5"));
  return 0;
}

KV_START(GL_Kurznachricht_Eingeben) { return 0; }

// E-mail needs the device and the record's address; without either the message is a letter.
KV_ON(GL_Kurznachricht_Eingeben, kn_rg_brief_fax, Klick) {
  // Fax is not reset here: without v_faxdevice the message prints on paper and
  // gl_kurznachricht_faxen returns.
  if (KnKind() == Channel::Mail && (KnVar("v_emaildevice").empty() || KnVar("pr_alpha_lang1").empty()))
    SetIntProperty("itemindex", KnNamed("kn_rg_brief_fax"), 0);
  return 0;
}

KV_ON(GL_Kurznachricht_Eingeben, gl_b_kn_alteeingabe, Klick) {
  KnLoadMemo("KN-TEXT.TXT");
  return 0;
}

KV_ON(GL_Kurznachricht_Eingeben, gl_b_kn_alterdruck, Klick) {
  KnLoadMemo("KN-DRUCK.TXT");
  return 0;
}

KV_ON(GL_Kurznachricht_Eingeben, gl_b_kn_vorschau, Klick) {
  KnPrintFromEditor(true);
  return 0;
}

KV_ON(GL_Kurznachricht_Eingeben, gl_b_kn_drucken, Klick) {
  KnPrintFromEditor(false);
  return 0;
}

KV_ON(GL_Kurznachricht_Eingeben, gl_b_kurznachricht_schliessen, Klick) {
  SetProperty("order", KnNamed("gl_kurznachricht_eingeben"), "Schliessen");
  return 0;
}

KV_ON(GL_Kurznachricht_Eingeben, GL_Kurznachricht_Eingeben, Schliessen) {
  SetProperty("order", KnNamed("gl_kurznachricht_eingeben"), "Schliessen");
  return 0;
}

namespace kvlib::letters {

// The order matters: the forms must be loaded before a caption is set, and deleted only after
// gl_kurznachricht returns. fillBlock runs after the recipient's fields are set, so it can still
// change them. v_mfg and v_kunde are not set here, so they must come from fillBlock or from
// earlier.
void SendShortMessage(const ShortMessageRecipient& to, kv4::Procedure fillBlock) {
  SetProperty("order", kvlib::kvsystem, "Lade GL_Kurznachricht_Eingeben");
  SetProperty("order", kvlib::kvsystem, "Lade GL_Kurznachricht_Drucken");
  SetCharField("v_alpha5", to.fax.c_str());
  SetCharField("pr_alpha_lang1", to.email.c_str());
  // Holds the salutation here, not the letter kind that gl_briefdruck expects in the same field.
  SetCharField("v_alpha1", to.salutation.c_str());
  KnCaption("gl_kurznachricht_drucken___ta_nummer", to.numberLine);
  Call(fillBlock);
  Call(gl_kurznachricht);
  SetProperty("order", kvlib::kvsystem, "L\xF6sche GL_Kurznachricht_Eingeben");
  SetProperty("order", kvlib::kvsystem, "L\xF6sche GL_Kurznachricht_Drucken");
}

}  // namespace kvlib::letters
