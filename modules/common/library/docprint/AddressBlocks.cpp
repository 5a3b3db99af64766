// The address blocks of an order document's report (recipient block ta_*, the invoice's
// delivery block tv_*) filled from the header and packed without gaps, and the person-first
// arrangement of a contact line for labels and stickers.
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "library/docprint/PrintProcedures.h"
#include "library/labels/ReportControls.h"

using namespace kvmod;
using kvmod::labels::AddressLines;

namespace kvlib::docprint {
namespace {

std::string Head(const char* field) { return TextOf(GetCharField(field)); }

AddressLines ShippingAddress() {
  return {Head("fa_d_versandname"), Head("fa_d_versandabteilung"), Head("fa_d_versandzuhaenden"),
          Head("fa_d_versandstrasse"), Head("fa_d_versandplz") + " " + Head("fa_d_versandort")};
}

// The contact's person as the name line, the firm below it, the department as the contact.
void PersonFirst(const char* contact, const char* department, const char* name) {
  SetCharField("v_alpha5", GetCharField(contact));
  SetCharField("v_alpha4", kvmod::labels::PersonLine(Head(contact)).c_str());
  const std::string person = Head("v_alpha4");
  if (person.empty()) return;
  const std::string firm = Head(name), section = Head(department);
  SetCharField(contact, section.c_str());
  SetCharField(department, firm.c_str());
  SetCharField(name, person.c_str());
}

}  // namespace
}  // namespace kvlib::docprint

using namespace kvlib::docprint;

KV_PROCEDURE(fa_adresse_strasse) {
  kvlib::labels::ShowPackedBlock("ta_", {Head("fa_d_name"), Head("fa_d_abteilung"), Head("fa_d_zuhaenden"), Head("fa_d_strasse"),
                    Head("fa_d_plz") + " " + Head("fa_d_ort")});
  return 0;
}

KV_PROCEDURE(fa_adresse_postfach) {
  kvlib::labels::ShowPackedBlock("ta_", {Head("fa_d_name"), Head("fa_d_abteilung"), Head("fa_d_zuhaenden"),
                    kvmod::labels::PoBoxStreet(Head("fa_d_postfachnr"), Head("fa_d_sprache")),
                    Head("fa_d_plzpostfach") + " " + Head("fa_d_ort")});
  return 0;
}

KV_PROCEDURE(fa_adresse_versand) {
  kvlib::labels::ShowPackedBlock("ta_", ShippingAddress());
  return 0;
}

KV_PROCEDURE(fa_adresse_lieferanschrift) {
  kvlib::labels::ShowPackedBlock("tv_", ShippingAddress());
  return 0;
}

KV_PROCEDURE(fa_adresse_serien_co) {
  PersonFirst("fa_d_zuhaenden", "fa_d_abteilung", "fa_d_name");
  return 0;
}

KV_PROCEDURE(fa_adresse_versand_co) {
  PersonFirst("fa_d_versandzuhaenden", "fa_d_versandabteilung", "fa_d_versandname");
  return 0;
}
