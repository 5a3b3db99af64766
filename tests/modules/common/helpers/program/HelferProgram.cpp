// The module of the helper test program "helfer": b_aufruf calls the library procedure named
// in e_aufruf through GetFuncPointer; b_nummern calls gl_user_naechtelagerbuchungsnummer
// v_zahl2 times and lists the numbers (la_d_nummer after each call) in v_fenstermemo, one a
// line; b_beschriften gives the last-used labels of customers and saved orders the captions
// v_alpha1 and v_alpha2 + CR LF + "Rest", as programs record their last-used entries, and
// adds v_alpha1 and v_alpha2 as lines of the memo kb_memo1; b_einfuegen inserts the order
// position buffer as position v_zahl1 of document fa_d_nummer, whose header counts
// fa_d_maxpositionen, and counts it there; b_selektieren selects v_universal_alpha into
// SQL_Selektdatei on TOVDATEN, as a journal's start does, and stands on its first row;
// b_ausfuehren runs the statement v_universal_alpha through SQL_Query on the alias v_alpha2;
// b_neuoeffnen closes PROTAB_Datei and opens it again, as a fresh sheet does;
// b_rabatt saves the discount row of Rabatt_Satz for customer v_zahl2, by article when v_zahl1
// is 2, else by commodity group. With KV_TEST_PASSWORD set the start procedure logs in to
// TOVDATEN as KV_TEST_USER.
#include <cstdlib>
#include <string>

#include "kvjet/helfer.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/document/Positions.h"
#include "library/pricing/CustomerDiscounts.h"
#include "sdk/Globals.h"

using namespace kvmod;

KV_START(helfer_main) {
  const char* password = std::getenv("KV_TEST_PASSWORD");
  const char* user = std::getenv("KV_TEST_USER");
  if (password != nullptr && user != nullptr)
    System.Order((std::string("login TOVDATEN ") + user + " " + password).c_str());
  helfer_main.Order("show");
  while (!v_ende) HandleMessages();
  return 0;
}

KV_ON(helfer_main, b_aufruf, Klick) {
  const char* text = helfer_main.e_aufruf.Text();
  const std::string name = text != nullptr ? text : "";
  if (kv4::Procedure procedure = GetFuncPointer(name.c_str())) Call(procedure);
  return 0;
}

KV_ON(helfer_main, b_nummern, Klick) {
  std::string numbers;
  const int count = v_zahl2;
  for (int i = 0; i < count; ++i) {
    Call(gl_user_naechtelagerbuchungsnummer);
    numbers += std::to_string(GetIntField("la_d_nummer")) + "\n";
  }
  v_fenstermemo = numbers.c_str();
  return 0;
}

KV_ON(helfer_main, b_ausfuehren, Klick) {
  kvlib::SQL_Query.SetProperty("databasename", v_alpha2);
  kvlib::SQL_Query.SetProperty("sqlexec", v_universal_alpha);
  return 0;
}

KV_ON(helfer_main, b_neuoeffnen, Klick) {
  kvlib::PROTAB_Datei.SetBoolProperty("active", false);
  kvlib::PROTAB_Datei.SetBoolProperty("active", true);
  return 0;
}

KV_ON(helfer_main, b_rabatt, Klick) {
  using kvlib::pricing::CustomerDiscountKind;
  kvlib::pricing::SaveCustomerDiscount(v_zahl1 == 2 ? CustomerDiscountKind::Article : CustomerDiscountKind::Group, v_zahl2);
  return 0;
}

KV_ON(helfer_main, b_beschriften, Klick) {
  const std::string second = std::string(v_alpha2) + "\r\nRest";
  SetProperty("caption", kvlib::GL_NA_Fenster.TV_LTZ_Kunde, v_alpha1);
  SetProperty("caption", kvlib::GL_NA_Fenster.TV_LTZ_FA_Speicherung, second.c_str());
  helfer_main.kb_memo1.SetProperty("newitem", v_alpha1);
  helfer_main.kb_memo1.SetProperty("newitem", v_alpha2);
  return 0;
}

// The memo form's end button: the form closes, nothing is written.
KV_ON(GL_DateiMemoEingabe, GL_B_DMemo_Ende, Klick) {
  GL_DateiMemoEingabe.Order("close");
  return 0;
}

KV_ON(helfer_main, b_einfuegen, Klick) {
  // No start-up of the application opens the data files here.
  if (!kvlib::RovazadPOS_Datei.BoolProperty("active")) kvlib::RovazadPOS_Datei.SetBoolProperty("active", true);
  const int count = GetIntField("fa_d_maxpositionen");
  kvmod::document::InsertPosition(kvmod::document::kOrders, GetIntField("fa_d_nummer"), GetIntField("v_zahl1"), count,
                                  v_poszeichen.Get());
  SetIntField("fa_d_maxpositionen", count + 1);
  return 0;
}

KV_ON(helfer_main, b_selektieren, Klick) {
  kvlib::SQL_Selektdatei.SetBoolProperty("active", false);
  kvlib::SQL_Selektdatei.SetProperty("databasename", "TOVDATEN");
  kvlib::SQL_Selektdatei.SetProperty("sqlselect", v_universal_alpha);
  return 0;
}
