// Writing the card: the counter of PROTAB row 1, the preparation every write shares, the
// insert under the customers' numbering, the change and the delete behind its right and
// questions. Each write is one transaction with the customer's caller-ID row (and, for a
// delete, its contacts); the picture file follows the commit.
#include <cmath>
#include <string>
#include <vector>

#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/Protab.h"
#include "library/ProtabRow.h"
#include "library/Transaction.h"
#include "library/address/Address.h"
#include "library/address/AddressRules.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"
#include "startup/Str.h"

using namespace kvmod;
namespace address = kvlib::address;

namespace {

constexpr int kDeleteRight = 19;

constexpr const char* kNoNameText =
    "Sie haben keinen Namen angegeben, sicherheitshalber wird die Speicherung daher abgelehnt....";
constexpr const char* kNoIndustryText =
    "Sie haben keine Branche eingegeben !   Speicherung oder Änderung dieser Adresse nicht möglich, bitte Eintrag "
    "nachholen und dann erneut speichern.";

bool Sql() { return kvlib::TextOf(v_database.Get()).rfind("SQL", 0) == 0; }

void SetText(const char* field, const std::string& text) { Kunden_Satz[field].SetText(text.c_str()); }

void TakeCombos() {
  const struct {
    const char* field;
    const Control& combo;
  } kCombos[] = {{"ku_d_versandbedingungen", ku_kartei.ku_cb_versandbedingungen},
                 {"ku_d_zahlungsbedingungen", ku_kartei.ku_cb_zahlungsbedingungen},
                 {"ku_d_branche", ku_kartei.ku_cb_branche},
                 {"ku_d_sprache", ku_kartei.ku_cb_sprache},
                 {"ku_d_waehrung", ku_kartei.ku_cb_waehrung},
                 {"ku_d_rechtsform", ku_kartei.ku_cb_rechtsform},
                 {"ku_d_entwicklung", ku_kartei.ku_cb_entwicklung},
                 {"ku_d_zahlungsweise", ku_kartei.ku_cb_zahlungsweise},
                 {"ku_d_auftragslage", ku_kartei.ku_cb_auftragslage},
                 {"ku_d_kreditfrage", ku_kartei.ku_cb_kreditfrage}};
  for (const auto& pair : kCombos) Kunden_Satz[pair.field].SetText(pair.combo.Text());
}

void DefaultPriceList() {
  const int list = kunden::Flag(9) ? 2 : 1;
  if (!kunden::Empty("ku_d_preisliste")) return;
  SetText("ku_d_preisliste", std::to_string(list));
  if (kunden::Flag(7))
    kvlib::Message("Es wurde kein kundenspezifischer Eintrag in dem Preislistenfeld gemacht, Eintrag wurde auf " +
                   std::to_string(list) + ". Verkaufspreis gestellt.");
}

bool IndustryMissing() { return kunden::Flag(4) && address::EmptyOrBlank(kunden::Text("ku_d_branche")); }

// The caller-ID row of the customer, inside the write's transaction when the table lies on
// the customer's alias, else in one of its own.
void WriteCallerIdRow() {
  if (!v_callerid_jn) return;
  address::RewriteCallerIdRow(kunden::Profile().mark, kunden::NumberText(),
                              address::CallerIdDigits(kunden::Text("ku_d_telefon")));
}
bool CallerIdWithCustomer() { return SameText(address::CallerIdAlias().c_str(), address::Alias(kunden::Profile()).c_str()); }
void CallerIdAfterCommit() {
  if (!v_callerid_jn || CallerIdWithCustomer()) return;
  kvlib::InTransaction(address::CallerIdAlias(), [] { WriteCallerIdRow(); });
}

void SavePicture() {
  if (!SameText(Kassen_Satz["ka_d_belegtyp"].Text(), "J")) return;
  kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(" Einen Moment, Kundenlogo wird gespeichert.... ");
  Call(gl_na_fenster_zeigen);
  ku_kartei.kunden_grafik.Order(("SichereDatei " + kunden::PictureFile()).c_str());
}

void AppendCustomer() {
  Kunden_Datei.SetIndexName("KU_D_NUMMER");
  Kunden_Datei.Order("SchreibeNeuAus Kunden_Satz");
  if (CallerIdWithCustomer()) WriteCallerIdRow();
}

void DeleteCustomerRow() {
  sql::Statement remove("Delete from KU_DATEI Where KU_D_NUMMER = ");
  remove.Value(kunden::Number());
  SQL_Suchdatei.SetBoolProperty("active", false);
  SQL_Suchdatei.SetProperty("databasename", Kunden_Datei.Property("databasename"));
  SQL_Suchdatei.SetProperty("sqlexec", remove.c_str());
}

void Reopen(const DataFile& file) {
  file.SetBoolProperty("active", false);
  file.SetBoolProperty("active", true);
}

std::string ExistsText() {
  return "Es exsitiert schon eine Adresse unter der Nummer " + kunden::NumberText() + ". Die Speicherung wird daher abgelehnt...." +
         (Sql() ? "  " : "");
}

bool HasOpenDocuments() {
  sql::Statement select("Select FA_D_Nummer from FA_DATEI Where (FA_D_FORMULARGRUPPE = 2) and (FA_D_Kundennummer = ");
  select.Value(kunden::Number()).Sql(")");
  SQL_Suchdatei.SetBoolProperty("active", false);
  SQL_Suchdatei.SetProperty("databasename", Rovazad_Datei.Property("databasename"));
  SQL_Suchdatei.SetProperty("sqlselect", select.c_str());
  const bool open = !SQL_Suchdatei.BoolProperty("eof");
  SQL_Suchdatei.SetBoolProperty("active", false);
  return open;
}

// The customer, its contacts and their caller-ID rows; the contacts may lie on another alias.
void DeleteCustomer() {
  const address::Profile& profile = kunden::Profile();
  const int number = kunden::Number();
  const std::string contacts = kvlib::TextOf(PartnER_DATEI.Property("databasename"));
  const bool contactsWith = SameText(contacts.c_str(), address::Alias(profile).c_str());
  const auto removeContacts = [number] {
    sql::Statement remove("Delete from PA_DATEI Where PA_D_INDEXSCHLUESSEL = ");
    remove.Value(address::OwnerKey(number, kunden::Profile().mark));
    SQL_UpdateDatei.SetBoolProperty("active", false);
    SQL_UpdateDatei.SetProperty("databasename", PartnER_DATEI.Property("databasename"));
    SQL_UpdateDatei.SetProperty("sqlexec", remove.c_str());
  };
  kvlib::InTransaction(address::Alias(profile), [&] {
    DeleteCustomerRow();
    if (contactsWith) removeContacts();
    if (CallerIdWithCustomer()) address::DeleteCallerIdRows(profile, number);
  });
  if (!contactsWith) kvlib::InTransaction(contacts, removeContacts);
  if (!CallerIdWithCustomer())
    kvlib::InTransaction(address::CallerIdAlias(), [&] { address::DeleteCallerIdRows(profile, number); });
  Reopen(Kunden_Datei);
  Reopen(PartnER_DATEI);
}

void DeletePicture() {
  const std::string file = kunden::PictureFile();
  if (!kvlib::FileExists(file)) return;
  DateiManager.SetProperty("filespec", file.c_str());
  DateiManager.SetBoolProperty("exists", false);
}

Protab CustomerProtab() { return Protab(PROTAB_Datei, Protab_Satz, SQL_Datei, SQL_Query, kvsystem); }

// The number taken: the record's counter and control number follow it, and under automatic
// numbering a smaller typed number is raised to it.
void TakeCounter(int counter) {
  Protab_Satz["protab_hauptzaehler"].SetInt(counter + 1);
  if (kunden::AutomaticNumbering() && kunden::Number() < counter) Kunden_Satz["ku_d_nummer"].SetInt(counter);
  v_kukontrollnummer = static_cast<double>(counter);
}

// A failed insert's rollback takes the counter's step with it: the counter goes up again on
// its own, so a refused insert leaves its gap as when the counter had its own transaction. The
// record keeps the number it was given.
void KeepCounted(const Protab& protab) { static_cast<void>(protab.NextNumber(kunden::kSettingsRow)); }

enum class Inserted { Stored, NoCounterRow, NumberExists };

// The counter taken (ku_protab_schreiben's steps), the number checked and the customer written.
// On the customer's alias the three are one transaction, the counter its first step: a number
// found stored ends it with a commit, so the refused number stays counted (a gap, as before),
// and an insert costs one commit. A counter on another alias keeps its own transaction.
Inserted InsertUnderCounter() {
  const Protab protab = CustomerProtab();
  const std::string alias = address::Alias(kunden::Profile());
  const bool counterWith = SameText(kvlib::TextOf(PROTAB_Datei.Property("databasename")).c_str(), alias.c_str());
  const auto taken = [] { return address::NumberExists(kunden::Profile(), kunden::Number()); };
  // The counter may raise the number after the record was prepared: the owner key of the
  // contacts follows it.
  const auto numbered = [](int counter) {
    TakeCounter(counter);
    SetText("ku_d_indexschluessel", address::OwnerKey(kunden::Number(), kunden::Profile().mark));
  };
  if (!counterWith) {
    if (!protab.Read(kunden::kSettingsRow)) return Inserted::NoCounterRow;
    numbered(protab.NextNumber(kunden::kSettingsRow));
    if (taken()) return Inserted::NumberExists;
    kvlib::GL_NA_Fenster.TV_LTZ_Kunde.SetCaption(kunden::NumberText().c_str());
    return address::InsertedInTransaction(alias, AppendCustomer, taken) ? Inserted::Stored : Inserted::NumberExists;
  }
  // The counter's own select reads PROTAB_HAUPTZAEHLER, all the step reads of row 1; a row
  // missing fails the counter, which then rolls everything back.
  bool counted = false, exists = false, stored = false;
  try {
    stored = address::InsertedInTransaction(
        alias,
        [&] {
          numbered(protab.NextNumberInTransaction(kunden::kSettingsRow));
          counted = true;
          exists = taken();
          if (exists) return;
          kvlib::GL_NA_Fenster.TV_LTZ_Kunde.SetCaption(kunden::NumberText().c_str());
          AppendCustomer();
        },
        [&] { return counted && taken(); });
  } catch (const kv4::ServiceError&) {
    if (!counted) {
      if (!protab.Read(kunden::kSettingsRow)) return Inserted::NoCounterRow;
      throw;
    }
    KeepCounted(protab);
    throw;
  }
  if (stored) return exists ? Inserted::NumberExists : Inserted::Stored;
  // Stored meanwhile by another workstation.
  KeepCounted(protab);
  return Inserted::NumberExists;
}

}  // namespace

// The counter is read again first, so that a number taken meanwhile at another workstation is
// seen, and taken on the server; it goes up under manual numbering too. False, with the message
// shown, when row 1 is missing.
KV_PROCEDURE(ku_protab_schreiben) {
  const Protab protab = CustomerProtab();
  if (!protab.Read(kunden::kSettingsRow)) {
    v_zahltext = "ERROR";
    return 0;
  }
  TakeCounter(protab.NextNumber(kunden::kSettingsRow));
  v_zahltext = "";
  return 0;
}

KV_PROCEDURE(ku_vorschreiben) {
  if (!kunden::Flag(3) || v_zahl4 != ku_kartei.ku_d_info.IntProperty("itemcount"))
    Kunden_Satz["ku_d_letzter_kontakt"].SetText(kvsystem.Property("datetime"));
  for (const char* flag : {"ku_d_faxmaling_jn", "ku_d_emailmailing_jn", "ku_d_briefmailing_jn"})
    if (kunden::Empty(flag)) SetText(flag, "J");
  SetText("ku_d_gesperrt", ku_kartei.ku_ch_gesperrt.BoolProperty("checked") ? "J" : "N");
  SetText("ku_d_markiert", ku_kartei.ku_ch_markiert.BoolProperty("checked") ? "J" : "N");
  SetText("ku_d_indexschluessel", address::OwnerKey(kunden::Number(), kunden::Profile().mark));
  for (const char* bank : {"ku_d_bankleitzahl", "ku_d_bankkontonummer"})
    if (Kunden_Satz[bank].Float() < 1) Kunden_Satz[bank].SetFloat(0);
  TakeCombos();
  if (kunden::Empty("ku_d_mwstjn")) SetText("ku_d_mwstjn", "J");
  const std::string prefix = kvlib::TextOf(v_faxkontrolle.Get());
  SetText("ku_d_telefax", address::StoredPhone(kunden::Text("ku_d_telefax"), prefix));
  SetText("ku_d_telefon", address::StoredPhone(kunden::Text("ku_d_telefon"), prefix));
  if (kunden::Text("ku_d_homepage") == address::kEmptyHomepage) SetText("ku_d_homepage", "");
  DefaultPriceList();
  const std::vector<std::string> phones = kunden::WithoutBlanks({kunden::Text("ku_d_telefax"), kunden::Text("ku_d_telefon")});
  SetText("ku_d_telefax", phones[0]);
  SetText("ku_d_telefon", phones[1]);
  SetText("ku_d_suchfeld", address::SearchFieldOf(kunden::Profile()));
  v_rundung = Kunden_Satz["ku_d_budget"].Float();
  Call(gl_zahlrunden);
  Kunden_Satz["ku_d_budget"].SetFloat(v_rundung);
  return 0;
}

// The counter advances before the existence check: a refused insert leaves a gap.
KV_PROCEDURE(ku_einfuegen) {
  kunden::TakeTypedKey();
  if (kunden::Number() < 1) {
    kvlib::Message("Sie haben keine Nummer angegeben, daher kann diese Adresse nicht gespeichert werden....");
    return 0;
  }
  if (kunden::Empty("ku_d_name")) {
    kvlib::Message(kNoNameText);
    return 0;
  }
  if (!kunden::AutomaticNumbering()) v_kukontrollnummer = static_cast<double>(kunden::Number());
  if (static_cast<double>(kunden::Number()) != v_kukontrollnummer) {
    kvlib::Message("Die obige Adressnummer ist nicht die nächste freie Nummer. Das Speichern als neue Adresse wird daher "
                   "abgelehnt, oder sie geben jetzt Nr. " +
                   kvlib::TextOf(FloatToStr(v_kukontrollnummer)) + " ein.");
    return 0;
  }
  Call(ku_vorschreiben);
  if (IndustryMissing()) {
    kvlib::Message(kNoIndustryText);
    return 0;
  }
  if (!kunden::Flag(5) && kunden::Empty("ku_d_eintritt")) Kunden_Satz["ku_d_eintritt"].SetText(v_systemdatum.Get());
  switch (InsertUnderCounter()) {
    case Inserted::NoCounterRow:
      kvlib::Message("Der Nummernkreis der Kunden (PROTAB-Zeile 1) fehlt, die Adresse wird nicht gespeichert.");
      return 0;
    case Inserted::NumberExists:
      kvlib::Message(ExistsText());
      return 0;
    case Inserted::Stored:
      break;
  }
  CallerIdAfterCommit();
  SavePicture();
  Call(ku_neuesblatt);
  kunden::Hint("Adresse neu in die Kartei eingefügt....  ");
  return 0;
}

KV_PROCEDURE(ku_aendern) {
  kunden::TakeTypedKey();
  if (v_datensatzkontrolle != kunden::Number()) {
    kvlib::Message("Die Kundennummer wurde geändert, der angezeigte Kunde kann nicht geändert werden, evtl. bitte einfügen.");
    return 0;
  }
  if (kunden::Number() < 1) {
    kvlib::Message("Sie haben keine Nummer angegeben, daher kann diese Adresse nicht geändert werden....  ");
    return 0;
  }
  if (kunden::Empty("ku_d_name")) {
    kvlib::Message(kNoNameText);
    return 0;
  }
  Call(ku_vorschreiben);
  if (IndustryMissing()) {
    kvlib::Message(kNoIndustryText);
    return 0;
  }
  kvlib::GL_NA_Fenster.TV_LTZ_Kunde.SetCaption(kunden::NumberText().c_str());
  if (!address::NumberExists(kunden::Profile(), kunden::Number())) {
    kvlib::Message("Die Adresse kann nicht geändert werden, da sie nicht in der Kartei exsitiert, bitte über <EINFÜGEN> "
                   "abspeichern....");
    return 0;
  }
  kvlib::InTransaction(address::Alias(kunden::Profile()), [] {
    DeleteCustomerRow();
    AppendCustomer();
  });
  CallerIdAfterCommit();
  SavePicture();
  kvlib::GL_NA_Fenster.SetVisible(false);
  Call(ku_neuesblatt);
  kunden::Hint("Adresse in der Kartei geändert....  ");
  return 0;
}

KV_PROCEDURE(ku_loeschen) {
  if (!kvlib::Permitted(kDeleteRight)) return 0;
  kunden::TakeTypedKey();
  if (kunden::Number() < 1) {
    kvlib::Message("Sie haben keine Nummer angegeben, daher kann diese Adresse nicht gelöscht werden....  ");
    return 0;
  }
  if (kunden::Empty("ku_d_name")) {
    kvlib::Message("Sie haben keinen Namen angegeben, sicherheitshalber wird die Löschung daher abgelehnt....");
    return 0;
  }
  // A row goes only by the identity that was read.
  if (v_datensatzkontrolle != kunden::Number()) {
    kvlib::Message("Die Kundennummer wurde geändert, der angezeigte Kunde kann nicht gelöscht werden.");
    return 0;
  }
  const std::string number = kunden::NumberText();
  if (HasOpenDocuments() &&
      !kvlib::Confirmed("Auf der Kunden-Adresse Nr. " + number +
                        " exsitieren von offene Posten (Rechnungen, Gutschriften oder Lieferscheine), wollen Sie wirklich "
                        "mit dem Löschvorgang fortfahren ? "))
    return 0;
  if (!kvlib::Confirmed("Sind Sie sicher, daß die Adresse Nr. " + number +
                        " mit allen Ansprechpartnern wirklich gelöscht werden soll ? "))
    return 0;
  DeleteCustomer();
  DeletePicture();
  Call(ku_neuesblatt);
  kvlib::Message("Adresse in der Kartei gelöscht....  ");
  return 0;
}

KV_ON(ku_kartei, ku_b_einfuegen, Klick) {
  Call(ku_einfuegen);
  return 0;
}

KV_ON(ku_kartei, ku_ml_einfuegen, Klick) {
  Call(ku_einfuegen);
  return 0;
}

KV_ON(ku_kartei, ku_b_aendern, Klick) {
  Call(ku_aendern);
  return 0;
}

KV_ON(ku_kartei, ku_ml_aendern, Klick) {
  Call(ku_aendern);
  return 0;
}

KV_ON(ku_kartei, ku_b_loeschen, Klick) {
  Call(ku_loeschen);
  return 0;
}

KV_ON(ku_kartei, ku_ml_loeschen, Klick) {
  Call(ku_loeschen);
  return 0;
}
