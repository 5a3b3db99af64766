// The quotation and purchase-order programs' stand-ins: each writes what the order program
// handed over into its label at its start (later steps may change the variables), shows its
// form until "Zurück" and then returns to its caller.
#include <string>

#include "kvjet/anfrage_standin.h"
#include "kvjet/bestell_standin.h"
#include "library/Chain.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

std::string Ring(const char* ring) { return ring != nullptr ? std::string(ring) : std::string(); }

// The numbers of the work list, lowest first, as the purchase-order program would print them.
std::string ListedNumbers() {
  const DataFile& list = kvlib::Statistik_Datei;
  if (!list.BoolProperty("active")) list.SetBoolProperty("active", true);
  list.SetIndexName("ST_D_IndexZahl");
  list.Order("erster");
  std::string numbers;
  while (!list.BoolProperty("eof")) {
    list.SetProperty("field", "ST_D_INDEXZAHL");
    numbers += (numbers.empty() ? "" : ",") + Ring(list.Property("fieldtext"));
    list.Order("Nächster");
  }
  return numbers;
}

void ShowUntilBack(const Component& form) {
  v_jetaufruf = false;
  SetBoolProperty("visible", kvlib::GL_NA_Fenster, 0);
  form.SetBoolProperty("visible", true);
  v_ende = false;
  while (!v_ende) HandleMessages();
  kvlib::ReturnToCaller();
}

}  // namespace

KV_START(anfrage_standin) {
  anfrage_standin.t_uebergabe.SetCaption(
      ("v_kundenauftragnr=" + std::to_string(v_kundenauftragnr.Get()) + " v_zahl1=" + std::to_string(v_zahl1.Get()))
          .c_str());
  ShowUntilBack(anfrage_standin);
  return 0;
}

KV_ON(anfrage_standin, b_zurueck, Klick) {
  v_ende = true;
  return 0;
}

KV_START(bestell_standin) {
  Call(gl_opendatabase);
  std::string handed = "v_kundenauftragnr=" + std::to_string(v_kundenauftragnr.Get());
  if (v_kundenauftragnr.Get() == -9999) handed += " PR_STATI=" + ListedNumbers();
  bestell_standin.t_uebergabe.SetCaption(handed.c_str());
  ShowUntilBack(bestell_standin);
  return 0;
}

KV_ON(bestell_standin, b_zurueck, Klick) {
  v_ende = true;
  return 0;
}
