// gl_ku_info: the customer's information memo, reread when the form opens and saved on the
// customer's own record, with the last-contact date set as the system switch says. The
// customer is read by its key, never the nearest one: a customer deleted meanwhile is not
// replaced by its neighbour, whose record the save would overwrite.
#include <string>

#include "library/DialogRules.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "startup/Procedure.h"

using namespace kvmod;

namespace {

// The customer of ku_d_nummer into kunden_satz; false, the buffer as it was, when it is gone.
bool RereadCustomer() {
  SetProperty("indexname", kvlib::Kunden_Datei, "KU_D_NUMMER");
  KVRead(kvlib::Kunden_Datei, kvlib::Kunden_Satz, " ");
  return GetBoolField("eindeutig") == 1;
}

int CustomerInfoLines() { return GetIntProperty("itemcount", kvlib::GL_KU_Info.KU_D_Info); }

void CustomerMissing() {
  const std::string text = "Kunde " + kvlib::TextOf(GetCharField("ku_d_nummer")) +
                           " nicht gefunden, die Information wurde nicht gespeichert.";
  SetProperty("caption", kvlib::Haupt_Dialog1, text.c_str());
  Call(gl_okmeldung);
}

std::string FirstRowSwitches() {
  kvlib::ProtabVisit visit;
  return visit.Position(1) ? visit.Text("PROTAB_EINSTELLUNGEN") : std::string();
}

}  // namespace

KV_START(GL_KU_Info) { return 0; }

KV_ON(GL_KU_Info, GL_KU_Info, Aktivierung) {
  (void)RereadCustomer();
  SetIntField("v_zahl4", CustomerInfoLines());
  return 0;
}

// The edited text survives the reread through v_memo2; the form stays open.
KV_ON(GL_KU_Info, GL_B_KUInfo_Speichern, Klick) {
  SetProperty("order", kvlib::GL_KU_Info.KU_D_Info, "SchreibeIn MemoText von V_Memo2");
  if (!RereadCustomer()) {
    CustomerMissing();
    return 0;
  }
  SetProperty("order", kvlib::GL_KU_Info.KU_D_Info, "LeseAus MemoText von V_Memo2");
  if (dialogs::LastContactChanges(FirstRowSwitches(), CustomerInfoLines(), GetIntField("v_zahl4")))
    SetCharField("ku_d_letzter_kontakt", GetProperty("datetime", kvlib::kvsystem));
  SetProperty("order", kvlib::Kunden_Datei, "SchreibeAus Kunden_satz");
  return 0;
}

KV_ON(GL_KU_Info, GL_B_KUInfo_Abbruch, Klick) {
  SetProperty("order", kvlib::GL_KU_Info, "Schliessen");
  return 0;
}

KV_ON(GL_KU_Info, GL_KU_Info, Schliessen) {
  SetProperty("order", kvlib::GL_KU_Info, "Schliessen");
  return 0;
}
