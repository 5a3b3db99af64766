// The key tables of TOV.INI and TOV-LTZ.INI (SettingsKeys.h).
#include "library/SettingsKeys.h"

namespace kvlib {

using enum KeyCase;
using enum KeyRule;

// clang-format off
const std::array<SettingsKey, kSettingsKeyCount> kSettingsKeys = {{
    {"LOCAL_DIR=",           60, Upper,   "v_aliaslokal",              true, true,  Directory},
    {"SHARE_DIR=",           60, Upper,   "v_alias",                   true, true,  Directory},
    {"WINWORD_DIR=",         60, Upper,   "v_winwordpfad",             true, true,  Text},
    {"DATABASE=",            60, Upper,   "v_database",                true, false, Text},
    {"DOKUMENT_EXT=",        10, Upper,   "v_dokumentext",             true, true,  Text},
    {"BMP_DIR=",             60, Upper,   "v_bitmappfad",              true, true,  Directory},
    {"USERNAME=",            60, AsTyped, "v_kunde",                   true, false, Text},
    {"MANDANT=",             60, AsTyped, "v_mandant",                 true, false, Text},
    {"WAEHRUNG=",            30, AsTyped, "v_landeswaehrung",          true, false, Text},
    {"EMAILDEVICE=",         60, AsTyped, "v_emaildevice",             true, true,  Text},
    {"FAXDEVICE=",           60, AsTyped, "v_faxdevice",               true, true,  Text},
    {"FAXVORSPANN=",         60, AsTyped, "v_faxnrvorspann",           true, true,  Text},
    {"FAXNACHSPANN=",        60, AsTyped, "v_faxnrnachspann",          true, true,  Text},
    {"ALIASSHARE=",          30, Upper,   "v_alias_s_name",            true, true,  Text},
    {"ALIASLOKAL=",          30, Upper,   "v_alias_l_name",            true, true,  Text},
    {"ALIASLIEFERANT=",      30, Upper,   "v_alias_lieferant",         true, true,  Text},
    {"ALIASKUNDE=",          30, Upper,   "v_alias_kunde",             true, true,  Text},
    {"ALIASARTIKEL=",        30, Upper,   "v_alias_artikel",           true, true,  Text},
    {"ALIASLAGER=",          30, Upper,   "v_alias_lager",             true, true,  Text},
    {"LOGINNAME=",           30, AsTyped, "v_loginname",               true, true,  Text},
    {"LOGINPASSWORT=",       30, AsTyped, "v_loginpasswort",           true, true,  Text},
    {"ALIASMETAFILE=",       30, Upper,   "v_alias_metafile",          true, true,  Text},
    {"AUFKLEBERGRAFIK=",     10, Upper,   "v_aufklebergrafik_jn",      true, true,  Switch},
    {"ZOOM=",                10, Upper,   "v_zoom",                    true, true,  Switch},
    {"HINTERGRUND=",         10, Upper,   "v_hintergrund",             true, true,  Switch},
    {"LPT_BRIEFBOGEN=",      60, AsTyped, "v_druckkanal_briefbogen",   true, true,  Text},
    {"LPT_LISTEN=",          60, AsTyped, "v_druckkanal_listen",       true, true,  Text},
    {"LPT_AUFKLEBER=",       60, AsTyped, "v_druckkanal_aufkleber",    true, true,  Text},
    {"LPT_FAXBOGEN=",        60, AsTyped, "v_druckkanal_faxbogen",     true, true,  Text},
    {"LPT_BILDER=",          60, AsTyped, "v_druckkanal_bilder",       true, true,  Text},
    {"LPT_ETIKETTEN=",       60, AsTyped, "v_druckkanal_etiketten",    true, true,  Text},
    {"LPT_AUSZEICHNUNG=",    60, AsTyped, "v_druckkanal_auszeichnung", true, true,  Text},
    {"SPRACHE=",             60, Upper,   "v_sprache",                 true, false, Text},
    {"CALLERIDAUSWERTUNG=",  60, Upper,   "v_callerid_jn",             true, true,  Boolean},
    {"ZORERSTELLUNG=",       60, Upper,   "v_zor_jn",                  true, true,  Boolean},
    {"MAILON_ZOR_VERSAND=",  60, Upper,   "v_mailonzor_jn",            true, true,  Boolean},
    {"MAILON_SYSTEM=",       60, Upper,   "v_mailon_jn",               true, true,  Boolean},
}};

// The captions that gl_letztedaten (Rights.cpp) writes to TOV-LTZ.INI, with the same keys in the
// same order. Keys stay in upper case and keep their "=", because LineHasKey compares them with
// the upper-cased line: "Kunde=Muster" becomes "KUNDE=MUSTER", whose first six characters equal
// "KUNDE=". The heading line begins with "[" and so matches no key. A new entry needs its line in
// gl_letztedaten and a higher kLastUsedKeyCount: too many entries do not compile, while too few
// leave an empty key at the end, which LineHasKey finds at the start of whatever line it is given,
// with a null label beside it.
const std::array<LastUsedKey, kLastUsedKeyCount> kLastUsedKeys = {{
    {"KUNDE=",            "gl_na_fenster___tv_ltz_kunde"},
    {"ARTIKEL=",          "gl_na_fenster___tv_ltz_artikel"},
    {"ROVAZAD=",          "gl_na_fenster___tv_ltz_rovazad"},
    {"ANGEBOT=",          "gl_na_fenster___tv_ltz_angebot"},
    {"KONZEPT=",          "gl_na_fenster___tv_ltz_konzept"},
    {"LIEFERANT=",        "gl_na_fenster___tv_ltz_lieferant"},
    {"BESTELLUNG=",       "gl_na_fenster___tv_ltz_bestellung"},
    {"INTERESSENT=",      "gl_na_fenster___tv_ltz_interessent"},
    {"EINGANGSRECHNUNG=", "gl_na_fenster___tv_ltz_eingangsrechnung"},
    {"FA-SPEICHERUNG=",   "gl_na_fenster___tv_ltz_fa_speicherung"},
}};
// clang-format on

}  // namespace kvlib
