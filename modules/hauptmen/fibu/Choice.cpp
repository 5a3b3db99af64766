// The accounting transfer's choice of interface: PROTAB row 3's protab_text10 names the form
// that passes the postings on. The forms run their own loop and are deleted when it ends.
#include <string>

#include "Frame.h"
#include "kvjet/hauptmen.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/Protab.h"
#include "library/ProtabRow.h"
#include "sdk/Globals.h"
#include "startup/Procedure.h"

using namespace kvmod;

KV_EXTERN_PROCEDURE(zs_datev_fibu);
KV_EXTERN_PROCEDURE(zs_datev3_fibu);
KV_EXTERN_PROCEDURE(zs_hmd_fibu);
KV_EXTERN_PROCEDURE(zs_addison_fibu);
KV_EXTERN_PROCEDURE(zs_lexware_fibu);

namespace {

struct Interface {
  const char* setting;  // protab_text10, compared exactly
  const char* model;    // as "Lade" and "Lösche" name it
  int (*start)();
  const Form* form;
};

// The names of the settings as they stand, "Verson" included.
const Interface kInterfaces[] = {
    {"DATEV-Finanzbuchhaltung", "ZS_DATEV_Fibu", zs_datev_fibu, &ZS_DATEV_Fibu},
    {"DATEV-Fibu ab Verson 3.0", "ZS_DATEV3_Fibu", zs_datev3_fibu, &ZS_DATEV3_Fibu},
    {"HMD-Finanzbuchhaltung", "ZS_HMD_Fibu", zs_hmd_fibu, &ZS_HMD_Fibu},
    {"ADDISON TopFib-Buchhaltung", "ZS_Addison_Fibu", zs_addison_fibu, &ZS_Addison_Fibu},
    {"LEXWARE-Finanzbuchhaltung", "ZS_LEXWARE_Fibu", zs_lexware_fibu, &ZS_LEXWARE_Fibu},
};

}  // namespace

KV_PROCEDURE(zs_fibu_uebernahme) {
  kvlib::PROTAB_Datei.SetIndexName("PROTAB_NUMMER");
  if (!kvlib::LibraryProtab().Read(3)) SetCharField("protab_text10", "");
  const std::string chosen = hauptmen::fibu::Var("protab_text10");
  if (chosen.empty() || chosen == "Keine Finanzbuchhaltung") {
    kvlib::Message("Sie haben keine Finanzbuchhaltungsschnittstelle angegeben, bitte gehen Sie bei Bedarf in die "
                   "Programmtabelle des Auftragswesens und w\xE4hlen dort die entsprechende Fibu-Schnittstelle aus...");
    return 0;
  }
  Call(gl_opendatabase);
  // Each test reads the setting anew: a form reads its own row into the same record.
  for (const Interface& i : kInterfaces) {
    if (hauptmen::fibu::Var("protab_text10") != i.setting) continue;
    kvsystem.Order((std::string("Lade ") + i.model).c_str());
    Call(i.start);
    i.form->SetVisible(false);
    kvsystem.Order((std::string("L\xF6sche ") + i.model).c_str());
    hauptmenue.SetVisible(true);
  }
  return 0;
}
