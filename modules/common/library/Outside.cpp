// Dialling, mail and web addresses: the number goes to a dialler, the address to the opener,
// the mail program or the configured browser, always through KVStart, which starts an
// argument vector and never a shell. Record addresses go in as one quoted argument and only
// when OutsideRules.h lets them.
#include <optional>
#include <string>
#include <vector>

#include "library/LibraryHandles.h"
#include "library/OutsideRules.h"
#include "library/Procedures.h"
#include "startup/Procedure.h"

using namespace kvmod;

namespace {

namespace outside = kvmod::outside;

// The Windows phone dialler, by its fixed path.
constexpr const char* kPhoneDialler = "C:\\WINDOWS\\DIALER.EXE";

std::string OutsideText(const char* ring) { return ring != nullptr ? std::string(ring) : std::string(); }

void OutsideMessage(const char* text) {
  SetProperty("caption", kvlib::Haupt_Dialog1, text);
  Call(gl_okmeldung);
}

std::string OutsideOpener() { return OutsideText(GetCharField("v_alias")) + "OEFFNER.EXE"; }

// v_alpha1 holds the command afterwards, as the callers expect.
void OutsideStart(const std::string& command) {
  SetCharField("v_alpha1", command.c_str());
  KVStart(command.c_str());
}

std::vector<std::string> OutsideLines(const std::string& file) {
  SetProperty("order", kvlib::V_Memo, "Leeren");
  SetProperty("order", kvlib::V_Memo, ("LadeDatei " + file).c_str());
  std::vector<std::string> lines;
  const int count = GetIntProperty("itemcount", kvlib::V_Memo);
  for (int i = 0; i < count; ++i) {
    SetIntProperty("itemindex", kvlib::V_Memo, i);
    lines.push_back(OutsideText(GetProperty("item", kvlib::V_Memo)));
  }
  return lines;
}

}  // namespace

KV_PROCEDURE(gl_start_tapi) {
  Call(gl_nurzahl);
  const std::string number = OutsideText(GetCharField("v_zahltext"));
  const bool english = OutsideText(GetCharField("v_sprache")) == "ENGLISCH";
  SetProperty("caption", kvlib::Haupt_Dialog1,
              english ? " No telephone-no. available...."
                      : " Keine Telefonnummer vorhanden, Wahlvorgang abgebrochen....");
  if (number == "0") {
    Call(gl_okmeldung);
    return 0;
  }
  const std::string windowsDir = OutsideText(GetProperty("windir", kvlib::kvsystem));
  const bool tapi = kvlib::FileExists(OutsideText(GetCharField("v_alias")) + "EFU_DIAL.EXE");
  if (tapi && !kvlib::FileExists(windowsDir + "\\EFU_DIAL.INI")) {
    OutsideMessage(
        " Das TAPI-W\xe4hlprogramm ist noch nicht eingerichtet, bitte im 'Hauptmenue' -> 'Zusatzprogramme' -> "
        "'TAPI-W\xe4hlprogramm aktivieren' das TAPI-Programm starten, und dann die notwendigen Einstellungen "
        "vornehmen....");
    return 0;
  }
  if (tapi) {
    // The dialler, already running, picks the file up.
    kv4::Component* list = kvlib::ProgramComponent("v_artnr_memo");
    SetProperty("order", list, "Leeren");
    SetProperty("newitem", list, number.c_str());
    SetProperty("order", list, ("SichereDatei " + windowsDir + "\\TOVDIAL.NR").c_str());
    return 0;
  }
  if (kvlib::FileExists(kPhoneDialler)) {
    // The user pastes the number into the dialler.
    SetProperty("clipboard", kvlib::kvsystem, number.c_str());
    KVStart("DIALER.EXE ");
  }
  return 0;
}

KV_PROCEDURE(gl_start_email) {
  const std::string address = OutsideText(GetCharField("v_alpha1"));
  if (address.empty()) {
    OutsideMessage(" Keine EMail-Adresse angezeigt, EMail-Zugang abgebrochen....");
    return 0;
  }
  const std::optional<std::string> target = outside::MailTarget(address);
  if (!target) {
    OutsideMessage(" Ung\xfcltige EMail-Adresse, EMail-Zugang abgebrochen....");
    return 0;
  }
  const std::string opener = OutsideOpener();
  // Without the opener the mail program of the program table (MAILTO) takes the place of
  // the shell's "START MAILTO:".
  if (kvlib::FileExists(opener)) OutsideStart(outside::QuoteArgument(opener) + " open " + outside::QuoteArgument(*target));
  else OutsideStart("MAILTO " + outside::QuoteArgument(*target));
  return 0;
}

// A configured browser gets the address itself; without one the opener opens it, when it is
// there.
KV_PROCEDURE(gl_start_internet) {
  const std::string address = OutsideText(GetCharField("v_alpha1"));
  if (address.empty() || address == outside::kEmptyWebAddress) {
    OutsideMessage(" Keine Internet-Adresse angezeigt, Internetzugang abgebrochen....");
    return 0;
  }
  const std::optional<std::string> web = outside::WebAddress(address);
  if (!web) {
    OutsideMessage(" Ung\xfcltige Internet-Adresse, Internetzugang abgebrochen....");
    return 0;
  }
  const std::string settings = OutsideText(GetCharField("v_aliaslokal")) + "TOV.INI";
  const std::string browser = kvlib::FileExists(settings) ? outside::BrowserPath(OutsideLines(settings)) : std::string();
  if (!browser.empty()) {
    OutsideStart(outside::QuoteArgument(browser) + " " + outside::QuoteArgument(*web));
    return 0;
  }
  const std::string opener = OutsideOpener();
  if (kvlib::FileExists(opener)) OutsideStart(outside::QuoteArgument(opener) + " open " + outside::QuoteArgument(*web));
  return 0;
}
