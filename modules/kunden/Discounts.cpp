// The discount rows of the customer on the card: the dialogs KU_WG_Rabatte (by commodity
// group) and KU_AK_Rabatte (by article), each listing the customer's rows of its type, and
// their save and delete.
#include <string>

#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "library/article/ArticleLookup.h"
#include "library/pricing/CustomerDiscounts.h"
#include "sdk/Globals.h"

using namespace kvmod;
using kvlib::pricing::CustomerDiscountKind;

// A namespace of its own: the program's sources are compiled as one unit.
namespace discounts {

constexpr double kWarningAbove = 10.0;

// The customer's rows of one type. The type is quoted: the filter language reads a bare word
// as a field name.
std::string CustomerFilter(const char* type) {
  return "RB_KUNDENNUMMER =" + kunden::NumberText() + " und RB_RABATTTYP = '" + type + "'";
}

void Prepare(const Control& deleteButton, const char* type, kv4::Procedure columns) {
  deleteButton.SetEnabled(false);
  Rabatt_Satz.Order("LeereStack");
  kvlib::pricing::ClearDiscountEntry();
  Rabatt_Datei.SetBoolProperty("active", false);
  Call(columns);
  V_SBFMemo.Order("schreibeIn SichtbareFelder von Rabatt_Datei");
  Rabatt_Datei.SetProperty("filtertext", CustomerFilter(type).c_str());
  Rabatt_Datei.SetBoolProperty("filtered", true);
  Rabatt_Datei.SetBoolProperty("active", true);
}

void Open(const char* model, const char* form) {
  if (kunden::Number() < 1) {
    kvlib::Message("Sie haben keinen Kunden aufgerufen, daher k\xF6nnen keine Rabatte zugeordnet werden....");
    return;
  }
  kvlib::ShowLibraryModel(model, form);
  Rabatt_Datei.SetBoolProperty("filtered", false);
  Rabatt_Datei.SetProperty("filtertext", "");
}

// The row under the browser's cursor.
void TakeRow(const Control& deleteButton) {
  SetBoolField("eindeutig", false);
  Rabatt_Datei.Read(Rabatt_Satz, kNext);
  deleteButton.SetEnabled(true);
}

void WarnAbove(const char* field, const char* which) {
  if (Rabatt_Satz[field].Float() > kWarningAbove)
    kvlib::Message(std::string("Hinweis: Rabatt ") + which + " ist gr\xF6\xDF" "er als 10,00%");
}

// The browser hears of a save once, when it is done: its read, delete and write would each
// have it repaint its rows.
class BrowserHeldBack {
public:
  BrowserHeldBack() { Rabatt_Datei.Order("BedienelementeAbschalten"); }
  ~BrowserHeldBack() { Rabatt_Datei.Order("BedienelementeAnschalten"); }
  BrowserHeldBack(const BrowserHeldBack&) = delete;
  BrowserHeldBack& operator=(const BrowserHeldBack&) = delete;
};

bool SaveHeldBack(CustomerDiscountKind kind) {
  const BrowserHeldBack held;
  return kvlib::pricing::SaveCustomerDiscount(kind, kunden::Number());
}

// The procedures are the dialogs' own, but may be called without them.
void Save(CustomerDiscountKind kind, const char* deleteButton) {
  if (!SaveHeldBack(kind)) return;
  if (kv4::Component* button = GetCompPointer(deleteButton)) SetBoolProperty("enabled", button, 0);
}

// The row last taken from the browser; the entry keeps its values.
void DeleteRow() {
  if (!kvlib::Confirmed("Rabatteintrag wirklich l\xF6schen ? ")) return;
  Rabatt_Datei.SetIndexName("RB_SCHLUESSEL");
  Rabatt_Datei.Delete(Rabatt_Satz);
}

}  // namespace discounts

KV_PROCEDURE(ku_b_wgrabatt_speichernklick_fu) {
  discounts::Save(CustomerDiscountKind::Group, "KU_WG_Rabatte___ku_b_wgrabatt_loeschen");
  return 0;
}

KV_PROCEDURE(ku_b_akrabatt_speichernklick_fu) {
  discounts::Save(CustomerDiscountKind::Article, "KU_AK_Rabatte___ku_b_akrabatt_loeschen");
  return 0;
}

KV_ON(ku_kartei, ku_b_wgrabatt, Klick) {
  discounts::Open("KU_WG_Rabatte", "KU_WG_Rabatte");
  return 0;
}

KV_ON(ku_kartei, ku_b_akrabatt, Klick) {
  discounts::Open("KU_AK_Rabatte", "KU_AK_Rabatte");
  return 0;
}

// The dialogs are shown only by the card.
KV_START(KU_WG_Rabatte) { return 0; }
KV_START(KU_AK_Rabatte) { return 0; }

KV_ON(KU_WG_Rabatte, KU_WG_Rabatte, Aktivierung) {
  discounts::Prepare(KU_WG_Rabatte.ku_b_wgrabatt_loeschen, "KW", gl_sbf_rb_warengruppe);
  return 0;
}

KV_ON(KU_AK_Rabatte, KU_AK_Rabatte, Aktivierung) {
  discounts::Prepare(KU_AK_Rabatte.ku_b_akrabatt_loeschen, "KA", gl_sbf_rb_artikelrabatt);
  return 0;
}

KV_ON(KU_WG_Rabatte, rb_wgbrowser1, DoppelKlick) {
  discounts::TakeRow(KU_WG_Rabatte.ku_b_wgrabatt_loeschen);
  return 0;
}

KV_ON(KU_AK_Rabatte, rb_akbrowser1, DoppelKlick) {
  discounts::TakeRow(KU_AK_Rabatte.ku_b_akrabatt_loeschen);
  return 0;
}

KV_ON(KU_WG_Rabatte, rb_rabatt2, Verlassen) {
  discounts::WarnAbove("rb_rabatt2", "2");
  return 0;
}

KV_ON(KU_WG_Rabatte, rb_rabatt3, Verlassen) {
  discounts::WarnAbove("rb_rabatt3", "3");
  return 0;
}

KV_ON(KU_AK_Rabatte, rb_rabatt2, Verlassen) {
  discounts::WarnAbove("rb_rabatt2", "2");
  return 0;
}

KV_ON(KU_AK_Rabatte, rb_rabatt3, Verlassen) {
  discounts::WarnAbove("rb_rabatt3", "3");
  return 0;
}

KV_ON(KU_WG_Rabatte, ku_b_wgrabatt_speichern, Klick) {
  Call(ku_b_wgrabatt_speichernklick_fu);
  return 0;
}

KV_ON(KU_AK_Rabatte, ku_b_akrabatt_speichern, Klick) {
  Call(ku_b_akrabatt_speichernklick_fu);
  return 0;
}

KV_ON(KU_WG_Rabatte, ku_b_wgrabatt_loeschen, Klick) {
  discounts::DeleteRow();
  return 0;
}

KV_ON(KU_AK_Rabatte, ku_b_akrabatt_loeschen, Klick) {
  discounts::DeleteRow();
  return 0;
}

// A chosen article's number goes into the entry; a typed one is taken as it stands.
KV_ON(KU_AK_Rabatte, ku_b_akrabatt_aksuchen, Klick) {
  Artikel_Datei.SetBoolProperty("active", true);
  if (!kvlib::article::ChosenInSearchDialog()) return 0;
  SetBoolField("eindeutig", false);
  Artikel_Datei.Read(Artikel_Satz, kNext);
  Rabatt_Satz["rb_artikelnummer"].SetText(Artikel_Satz["ak_d_nummer"].Text());
  return 0;
}

KV_ON(KU_WG_Rabatte, ku_b_wgrabatt_schliessen, Klick) {
  KU_WG_Rabatte.Order("Schliessen");
  return 0;
}

KV_ON(KU_AK_Rabatte, ku_b_akrabatt_schliessen, Klick) {
  KU_AK_Rabatte.Order("Schliessen");
  return 0;
}

KV_ON(KU_WG_Rabatte, KU_WG_Rabatte, Schliessen) {
  KU_WG_Rabatte.Order("Schliessen");
  return 0;
}

KV_ON(KU_AK_Rabatte, KU_AK_Rabatte, Schliessen) {
  KU_AK_Rabatte.Order("Schliessen");
  return 0;
}
