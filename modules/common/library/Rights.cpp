// Rights, currency factors, the last-used entries and the article index key. Rights and
// factors read the system table by the access protocol (ProtabRow.h): a user, program part
// or currency row that is not there is never replaced by its neighbour.
#include <array>
#include <string>
#include <string_view>

#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "library/article/ArticleIndex.h"
#include "startup/Procedure.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

constexpr int kRightsFirstPartRow = 10;
constexpr int kAdmittedUnchecked = 99;
constexpr int kRefused = -1;

void RefuseRight(int user, const std::string& userName, const std::string& partName) {
  const std::string head = "Der Benutzer Nr. " + std::to_string(user) + " (" + userName + ")";
  const std::string message =
      partName.empty() ? head + " hat keine Berechtigung zur Benutzung des gewünschten Programmteiles !"
                       : head + " hat keine Berechtigung zur Benutzung des Programmteiles: " + partName + " !";
  SetProperty("caption", kvlib::Haupt_Dialog1, message.c_str());
  SetIntField("v_druckzaehler", kRefused);
  if (!SameText(GetCharField("v_alpha1"), "UNSICHTBAR")) Call(gl_okmeldung);
}

// The required level of v_druckzaehler (a level, or the row of a program part); 99 for a part
// that is not configured: no row, no name or a level below 1.
int RequiredLevel(int wanted) {
  if (wanted < kRightsFirstPartRow) return wanted;
  const auto row = kvlib::LookUpProtabRow(wanted, {"PROTAB_PROGRAMMNAME"}, {"PROTAB_PROGRAMMHIRACHIE"});
  if (!row) return kAdmittedUnchecked;
  const int level = static_cast<int>(row->Value("PROTAB_PROGRAMMHIRACHIE"));
  const std::string name = row->Text("PROTAB_PROGRAMMNAME");
  SetCharField("protab_programmname", name.c_str());
  return level < 1 || name.empty() ? kAdmittedUnchecked : level;
}

struct CurrencyField {
  std::string_view code;  // Windows-1252 bytes, compared byte for byte
  const char* field;
};
constexpr std::array<CurrencyField, 12> kCurrencyFields = {{
    {"DM", "PROTAB_ZAHL1"},
    {"SFR", "PROTAB_ZAHL2"},
    {"FF", "PROTAB_ZAHL3"},
    {"US$", "PROTAB_ZAHL4"},
    {"LIR", "PROTAB_ZAHL5"},
    {"GB\xa3", "PROTAB_ZAHL6"},
    {"HK$", "PROTAB_ZAHL7"},
    {"HFL", "PROTAB_ZAHL8"},
    {"BFRS", "PROTAB_ZAHL9"},
    {"\xd6S", "PROTAB_ZAHL10"},
    {"EUR", "PROTAB_ZAHL11"},
    {"YEN", "PROTAB_ZAHL12"},
}};

// The factor of code on row 6; 1 for a code not in the table and for a factor of 0.
double CurrencyFactor(const kvlib::ProtabVisit& visit, const std::string& code) {
  for (const CurrencyField& entry : kCurrencyFields) {
    if (entry.code != code) continue;
    const double factor = visit.Value(entry.field);
    return factor == 0 ? 1.0 : factor;
  }
  return 1.0;
}

struct LastUsedLine {
  const char* key;
  const kvmod::Control& label;
};

// A caption is one line of the file: line breaks inside it become blanks.
std::string OneLine(const char* caption) {
  std::string line = kvlib::TextOf(caption);
  for (char& c : line)
    if (c == '\r' || c == '\n') c = ' ';
  return line;
}

}  // namespace

// Asked at every fresh sheet and before every guarded step: rows read once serve until
// something is written.
KV_PROCEDURE(gl_berechtigung) {
  SetCharField("protab_programmname", "");
  // The main menu marks a master login; a user name is no proof of one.
  if (GetBoolField("v_masterlogin") == 1) {
    SetIntField("v_druckzaehler", kAdmittedUnchecked);
    return 0;
  }
  const int required = RequiredLevel(GetIntField("v_druckzaehler"));
  SetIntField("v_druckzaehler", required);
  if (required == kAdmittedUnchecked) return 0;
  const int user = GetIntField("v_usernummerorg");
  const std::string partName = kvlib::TextOf(GetCharField("protab_programmname"));
  // A user without a row has no level: refused.
  const auto row = kvlib::LookUpProtabRow(user, {"PROTAB_USERNAME"}, {"PROTAB_USERHIRACHIE"});
  if (!row) {
    RefuseRight(user, "", partName);
    return 0;
  }
  const int userLevel = static_cast<int>(row->Value("PROTAB_USERHIRACHIE"));
  const std::string userName = row->Text("PROTAB_USERNAME");
  SetIntField("protab_userhirachie", userLevel);
  SetCharField("protab_username", userName.c_str());
  if (userLevel <= required) return 0;
  RefuseRight(user, userName, partName);
  return 0;
}

KV_PROCEDURE(gl_waehrungsfaktor) {
  const std::string first = kvlib::TextOf(GetCharField("v_alpha1"));
  const std::string second = kvlib::TextOf(GetCharField("v_alpha2"));
  double factor1 = 1.0;
  double factor2 = 1.0;
  if (!first.empty() && !second.empty()) {
    kvlib::ProtabVisit visit;
    if (visit.Position(6)) {
      factor1 = CurrencyFactor(visit, first);
      factor2 = CurrencyFactor(visit, second);
    }
  }
  SetFloatField("v_num1", factor1);
  SetFloatField("v_num2", factor2);
  return 0;
}

// TOV-LTZ.INI in the local directory, replaced as a whole (the save writes a new file and
// renames it over the old one).
KV_PROCEDURE(gl_letztedaten) {
  const LastUsedLine lines[] = {
      {"KUNDE=", kvlib::GL_NA_Fenster.TV_LTZ_Kunde},
      {"ARTIKEL=", kvlib::GL_NA_Fenster.TV_LTZ_Artikel},
      {"ROVAZAD=", kvlib::GL_NA_Fenster.TV_LTZ_Rovazad},
      {"ANGEBOT=", kvlib::GL_NA_Fenster.TV_LTZ_Angebot},
      {"KONZEPT=", kvlib::GL_NA_Fenster.TV_LTZ_Konzept},
      {"LIEFERANT=", kvlib::GL_NA_Fenster.TV_LTZ_Lieferant},
      {"BESTELLUNG=", kvlib::GL_NA_Fenster.TV_LTZ_Bestellung},
      {"INTERESSENT=", kvlib::GL_NA_Fenster.TV_LTZ_Interessent},
      {"EINGANGSRECHNUNG=", kvlib::GL_NA_Fenster.TV_LTZ_Eingangsrechnung},
      {"FA-SPEICHERUNG=", kvlib::GL_NA_Fenster.TV_LTZ_FA_Speicherung},
  };
  SetProperty("order", kvlib::V_Memo, "Leeren");
  SetProperty("newitem", kvlib::V_Memo, "[korvane letzte Benutzung]");
  for (const LastUsedLine& line : lines) {
    const std::string text = line.key + OneLine(GetProperty("caption", line.label));
    SetProperty("newitem", kvlib::V_Memo, text.c_str());
  }
  const Str file(Cat(GetCharField("v_aliaslokal"), "TOV-LTZ.INI"));
  SetProperty("order", kvlib::V_Memo, Cat("SichereDatei ", file.Get()));
  return 0;
}

KV_PROCEDURE(gl_artikelindexgross) {
  SetCharField("ak_d_artikelindex", kvlib::article::KeyOf(kvlib::TextOf(GetCharField("ak_d_nummer"))).c_str());
  return 0;
}
