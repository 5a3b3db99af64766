// The module of the report test program "rep": its button loads the list model rep_liste
// ("Lade"), calls the model's procedure by name and deletes the model again ("Lösche"), as
// documents print. The procedure sets the report's Device and State from v_geraet and
// v_status, then saves to v_pdf when it names a file. The model's handlers refuse article
// 5, hold the detail band of article 2 back, write the article number into a caption per
// record and the group's sum into the group footer's caption.
#include <cstdlib>
#include <string>

#include "kvjet/rep.h"
#include "sdk/Globals.h"

using namespace kvmod;

namespace {

const CharVar v_status{"v_status"};
const CharVar v_pdf{"v_pdf"};
const CharVar v_geraet{"v_geraet"};
const Field NR{"NR"};

void LogIn() {
  const char* password = std::getenv("KV_TEST_PASSWORD");
  const char* user = std::getenv("KV_TEST_USER");
  if (password == nullptr || user == nullptr) return;
  const std::string order = std::string("login TESTDB ") + user + " " + password;
  System.Order(order.c_str());
}

}  // namespace

KV_START(rep_main) {
  LogIn();
  Artikel_Datei.SetBoolProperty("Active", true);
  rep_main.Order("show");
  while (!v_ende) HandleMessages();
  return 0;
}

KV_PROCEDURE(rep_liste_drucken) {
  rep_liste.Bericht.SetProperty("Gerät", v_geraet);
  rep_liste.Bericht.SetProperty("Status", v_status);
  const std::string pdf = v_pdf.Get();
  if (!pdf.empty()) rep_liste.Bericht.SetProperty("Status", ("Sichern " + pdf).c_str());
  return 0;
}

KV_ON(rep_main, b_drucken, Klick) {
  System.Order("Lade rep_liste");
  Call(GetFuncPointer("rep_liste_drucken"));
  System.Order("Lösche rep_liste");
  return 0;
}

KV_ON(rep_main, b_ende, Klick) {
  v_ende = true;
  return 0;
}

KV_ON(rep_liste, Bericht, SatzNachfrage) {
  const int nr = NR.Int();
  if (nr == 5) rep_liste.Bericht.SetBoolProperty("Accept", false);
  rep_liste.Hinweis.SetCaption(("Nr. " + std::to_string(nr)).c_str());
  return 0;
}

KV_ON(rep_liste, Detail, BandDruck) {
  if (NR.Int() == 2) rep_liste.Detail.SetBoolProperty("PrintBand", false);
  return 0;
}

KV_ON(rep_liste, GruppenFuss, BandDruck) {
  const std::string sum = rep_liste.GruppenSumme.Property("AlsWert");
  rep_liste.Zwischen.SetCaption(("Summe " + sum).c_str());
  return 0;
}
