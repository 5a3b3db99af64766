// The user, memo and system-record procedures: the settings row, the logged-in user, a user
// found by initials, the list of initials, each user's block of stock-booking numbers, the
// memo fields of a row, the print rows of a memo's lines and the info-line form.
#include <algorithm>
#include <exception>
#include <string>

#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/Protab.h"
#include "library/ProtabRow.h"
#include "library/stock/StockBooking.h"
#include "sdk/Handles.h"
#include "startup/Procedure.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

// A user's stock-booking numbers are the block user × 1000000 + 1 … + 999999.
constexpr int kStockBlock = 1000000;
constexpr int kLastStockUser = 2146;  // the last block that fits the number field

void OkMessage(const std::string& text) {
  SetProperty("caption", kvlib::Haupt_Dialog1, text.c_str());
  Call(gl_okmeldung);
}

void CopyUserOfRow(const kvlib::ProtabVisit& visit) {
  SetIntField("v_usernummer", visit.RowReached());
  SetCharField("v_username", visit.Text("PROTAB_USERNAME").c_str());
  SetCharField("v_usertelefon", visit.Text("PROTAB_USERTELEFON").c_str());
  SetCharField("v_usertelefax", visit.Text("PROTAB_USERTELEFAX").c_str());
  SetCharField("v_userzeichen", visit.Text("PROTAB_USERZEICHEN").c_str());
}

bool AtEnd() { return GetBoolProperty("eof", kvlib::PROTAB_Datei) == 1; }

bool IsProtabMemo(const std::string& name) {
  static const char* const kMemos[] = {"PROTAB_MEMO1", "PROTAB_MEMO2", "PROTAB_MEMO3", "PROTAB_MEMO4",
                                       "PROTAB_MEMO5"};
  for (const char* memo : kMemos)
    if (name.size() == 12 && std::equal(name.begin(), name.end(), memo, [](char a, char b) {
          return (a >= 'a' && a <= 'z' ? static_cast<char>(a - 'a' + 'A') : a) == b;
        }))
      return true;
  return false;
}

// The memo form's end: the memo freed, the record's pushed values back. Runs on every exit;
// after a failure it must not hide the failure's own message.
void EndMemoEdit(const std::string& memo, bool failing) {
  try {
    SetProperty("order", kvlib::kvsystem, ("L\xf6scheKomponente " + memo).c_str());
    SetProperty("order", kvlib::Protab_Satz, "Lesestack");
  } catch (...) {
    if (!failing) throw;
  }
}

}  // namespace

// Without row 5 the settings are empty, not the nearest row's.
KV_PROCEDURE(gl_lese_system_satz) {
  kvlib::ProtabVisit visit;
  const std::string settings = visit.Position(5) ? visit.Text("PROTAB_EINSTELLUNGEN") : std::string();
  SetCharField("v_universal_alpha", settings.c_str());
  return 0;
}

// Every fresh sheet asks: the row read once serves until something is written.
KV_PROCEDURE(gl_originaluser_lesen) {
  const int user = GetIntField("v_usernummerorg");
  if (const auto row = kvlib::LookUpProtabRow(
          user, {"PROTAB_USERNAME", "PROTAB_USERTELEFON", "PROTAB_USERTELEFAX", "PROTAB_USERZEICHEN"}, {})) {
    SetIntField("v_usernummer", user);
    SetCharField("v_username", row->Text("PROTAB_USERNAME").c_str());
    SetCharField("v_usertelefon", row->Text("PROTAB_USERTELEFON").c_str());
    SetCharField("v_usertelefax", row->Text("PROTAB_USERTELEFAX").c_str());
    SetCharField("v_userzeichen", row->Text("PROTAB_USERZEICHEN").c_str());
    return 0;
  }
  OkMessage("Kann Benutzerdaten des angemeldeten Anwenders nicht lesen...");
  return 0;
}

// Every row from row 1 on is compared, whatever its kind; the first match wins.
KV_PROCEDURE(gl_sucheuser_ueberkurzzeichen) {
  kvlib::ProtabVisit visit;
  const std::string wanted = kvlib::TextOf(GetCharField("v_zahltext"));
  visit.Position(1);
  while (!AtEnd()) {
    if (visit.Text("PROTAB_USERZEICHEN") == wanted) {
      CopyUserOfRow(visit);
      SetProperty("order", kvlib::PROTAB_Datei, "Letzter");
    }
    SetProperty("order", kvlib::PROTAB_Datei, "N\xe4" "chster");
  }
  return 0;
}

// Initials that several rows share stand in the list as often.
KV_PROCEDURE(gl_user_kurzzeichenliste) {
  kvlib::ProtabVisit visit;
  kv4::Component* const list = kvlib::ProgramComponent("gl_cb_kurzzeichen");  // the program's own box
  SetProperty("order", list, "Leeren");
  visit.Position(1);
  for (; !AtEnd(); SetProperty("order", kvlib::PROTAB_Datei, "N\xe4" "chster")) {
    const std::string initials = visit.Text("PROTAB_USERZEICHEN");
    if (!initials.empty()) SetProperty("newitem", list, initials.c_str());
  }
  SetProperty("item", list, GetCharField("v_userzeichen"));
  return 0;
}

// The counter of the user's row, PROTAB_ZAHL33, runs inside the user's own block and is
// taken in one transaction, so no two workstations and no two users share a number.
int kvlib::stock::DrawNumbers(int count) {
  const int user = GetIntField("v_usernummerorg");
  bool found = false;
  {
    kvlib::ProtabVisit visit;
    visit.KeepPosition();
    found = visit.Position(user);
  }
  if (!found) {
    SetProperty("caption", kvlib::GL_NA_Fenster.GL_NA_Text,
                " Benutzerdatensatz nicht einlesbar, evtl. neu anmelden und Vorgang wiederholen.... ");
    Call(gl_na_fenster_zeigen);
    return 0;
  }
  const int first = user >= 1 && user <= kLastStockUser ? user * kStockBlock + 1 : 0;
  const int number =
      first != 0 ? kvlib::LibraryProtab().NextNumberInBlock(user, "PROTAB_ZAHL33", first, first + kStockBlock - 2, count)
                 : 0;
  if (number == 0)
    OkMessage("Die Lagerbuchungsnummern des Benutzers Nr. " + std::to_string(user) +
              " sind aufgebraucht, keine Nummer vergeben.");
  return number;
}

KV_PROCEDURE(gl_user_naechtelagerbuchungsnummer) {
  if (const int number = kvlib::stock::DrawNumbers(1)) SetIntField("la_d_nummer", number);
  return 0;
}

KV_PROCEDURE(gl_protabmemo_aendern) {
  const std::string index = kvlib::TextOf(GetProperty("indexname", kvlib::PROTAB_Datei));
  const std::string memo = kvlib::TextOf(GetCharField("v_komponentenname"));
  const int row = GetIntField("protab_nummer");
  SetProperty("indexname", kvlib::PROTAB_Datei, "PROTAB_NUMMER");
  KVRead(kvlib::PROTAB_Datei, kvlib::Protab_Satz, " ");
  if (GetBoolField("gefunden") != 1) {
    OkMessage("Zeile " + std::to_string(row) + " der Systemtabelle nicht gefunden, keine Bearbeitung m\xf6glich.");
  } else if (!IsProtabMemo(memo)) {
    OkMessage("Kein Memofeld der Systemtabelle: \"" + memo + "\".");
  } else {
    SetProperty("order", kvlib::kvsystem, "Lade GL_DateiMemoEingabe");
    Call(gl_dateimemoeingabe_start);
    SetProperty("order", kvlib::kvsystem, "L\xf6sche GL_DateiMemoEingabe");
  }
  SetProperty("indexname", kvlib::PROTAB_Datei, index.c_str());
  return 0;
}

KV_PROCEDURE(gl_dateimemoeingabe_start) {
  const std::string memo = kvlib::TextOf(GetCharField("v_komponentenname"));
  // The name becomes part of a System command: only the five memo fields are one.
  if (!IsProtabMemo(memo)) {
    OkMessage("Kein Memofeld der Systemtabelle: \"" + memo + "\".");
    return 0;
  }
  SetProperty("order", kvlib::Protab_Satz, "Schreibestack");
  try {
    SetProperty("newcomponent", kvlib::kvsystem,
                ("DialogMemo " + memo + " GL_DateiMemoEingabe GL_P_DMemoeingabe").c_str());
    kv4::Component* const control = GetCompPointer(memo.c_str());
    SetBoolProperty("visible", control, 1);
    SetIntProperty("left", control, 15);
    SetIntProperty("top", control, 15);
    SetIntProperty("width", control, 570);
    SetIntProperty("height", control, 275);
    SetProperty("activecontrol", kvlib::GL_DateiMemoEingabe, memo.c_str());
    SetProperty("order", kvlib::GL_DateiMemoEingabe, "ExklusivAnzeigen");
  } catch (...) {
    EndMemoEdit(memo, true);
    throw;
  }
  EndMemoEdit(memo, false);
  return 0;
}

KV_PROCEDURE(gl_memozeilen_splitten) {
  const Str kept(GetCharField("pr_alpha_lang1"));
  SetProperty("order", kvlib::DruckFeld_Satz, "L\xf6scheFeldInhalte");
  kvlib::DruckFeld_Datei.DeleteAll();
  SetProperty("indexname", kvlib::DruckFeld_Datei, "PR_Feldindex");
  kv4::Component* const memo = kvlib::ProgramComponent("kb_memo1");  // the program's own memo
  SetIntField("v_schleifenzaehler", 0);
  SetIntField("v_zahl1", GetIntField("v_zahl1") + 1);
  while (GetIntField("v_schleifenzaehler") < GetIntProperty("itemcount", memo)) {
    SetIntProperty("itemindex", memo, GetIntField("v_schleifenzaehler"));
    SetIntField("v_zahl1", GetIntField("v_zahl1") + 1);
    SetIntField("pr_feldindex", GetIntField("v_zahl1"));
    SetCharField("pr_alpha_lang1", GetProperty("item", memo));
    SetProperty("order", kvlib::DruckFeld_Datei, "SchreibeNeuAus Druckfeld_Satz");
    SetIntField("v_schleifenzaehler", GetIntField("v_schleifenzaehler") + 1);
  }
  SetCharField("pr_alpha_lang1", kept.Get());
  return 0;
}

KV_PROCEDURE(gl_infoueberschrift) {
  SetProperty("order", kvlib::kvsystem, "Lade GL_InfoZeile");
  SetProperty("order", kvlib::GL_InfoZeile, "ExklusivAnzeigen");
  SetProperty("order", kvlib::kvsystem, "L\xf6sche GL_InfoZeile");
  return 0;
}
