// The card's plain entries (the calendar, the news files, the system information, the about
// box, the word processor, the screen print) and the entries whose program part this version
// does not have yet, which say so.
#include <string>

#include "Artikel.h"
#include "kvjet/Artikel.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

void ShowNews(const char* file) {
  V_Memo.Order(Cat("LadeDatei ", v_alias.Get(), file));
  Call(gl_memofensternews);
  artikel::ActivateCard();
}

using kvlib::ShowLibraryModel;

}  // namespace

KV_ON(ak_kartei, ak_ml_news, Klick) {
  ShowNews("AK-NEWS.DCS");
  return 0;
}

KV_ON(ak_kartei, ak_ml_news2, Klick) {
  ShowNews("AK-NEWS2.DCS");
  return 0;
}

KV_ON(ak_kartei, ak_ml_kalender, Klick) {
  Call(gl_kalender);
  return 0;
}

KV_ON(ak_kartei, ak_ml_sysinfo, Klick) {
  ShowLibraryModel("GL_Systeminfo", "gl_systeminfo");
  return 0;
}

KV_ON(ak_kartei, ak_ml_ueber, Klick) {
  ShowLibraryModel("GL_UeberSystem", "gl_uebersystem");
  return 0;
}

// The program table maps the word processor's Windows name to its Linux command.
KV_ON(ak_kartei, ak_ml_winword, Klick) {
  KVStart(v_winwordpfad.Get());
  return 0;
}

KV_ON(ak_kartei, ak_ml_bildschirmdruck, Klick) {
  KVPrint();
  return 0;
}

#define AK_NOT_YET(control) \
  KV_ON(ak_kartei, control, Klick) { \
    kvlib::NotYetAvailable(); \
    return 0; \
  }

AK_NOT_YET(ak_ml_notiz)
AK_NOT_YET(ak_ml_tovmail)
AK_NOT_YET(ak_kalk_trillion)
