// The note cards: the notes form gl_notiz_eingabe opened on every kind of card
// (gl_mail_eingabe_starten) or on the user's own personal card (gl_mail_abholen_starten), its
// handlers, the new sheet, the three lists of cards, and the timer check that opens the
// personal card when an urgent message waits. Another user's private card is never read,
// written or deleted through the form; its name is tested before anything happens.
#include <optional>
#include <string>

#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "library/mail/MailRules.h"
#include "library/mail/MailServices.h"
#include "library/search/SearchServices.h"

using namespace kvmod;
using kvlib::search::TextField;
using kvlib::search::TextProperty;

namespace kvlib::mail {

namespace {

int User() { return GetIntField("v_usernummerorg"); }
std::string PersonalCard() { return PersonalCardName(User()); }

// The typed name as the card's record holds it (cut to the field), in nz_d_kartenname.
std::string TakeTypedName() {
  SetCharField("nz_d_kartenname", TextProperty("edittext", GL_Notiz_Eingabe.NZ_D_Kartenname).c_str());
  return TextField("nz_d_kartenname");
}

// The owner of the card of exactly that name; none when there is no such card.
std::optional<int> CardOwner(const std::string& name) {
  // The query runs on its own data file, so the card record and whatever has been typed into it
  // stay untouched while the owner is looked up.
  SetBoolProperty("active", SQL_Suchdatei, 0);
  SetProperty("databasename", SQL_Suchdatei, GetProperty("databasename", Notiz_Datei));
  SetProperty("sqlselect", SQL_Suchdatei, CardOwnerStatement(name).c_str());
  std::optional<int> owner;
  if (GetBoolProperty("eof", SQL_Suchdatei) == 0) {
    SetProperty("field", SQL_Suchdatei, "NZ_D_Inhaber");
    owner = static_cast<int>(GetFloatProperty("fieldvalue", SQL_Suchdatei));
  }
  SetBoolProperty("active", SQL_Suchdatei, 0);
  return owner;
}

// No owner means that no card has this name, which is no reason to refuse: the name is free for a
// new card.
bool Refused(const std::optional<int>& owner) { return owner && !MayOpen(*owner, User()); }

// Another user's private card, addressed by its typed name (on leaving the field, on a save)
// and asked for (a read, a delete).
void RefuseName(const std::string& name) {
  Message("Die Karte " + name + " geh\xF6rt einem anderen Anwender und ist als Privat deklariert, ein Zugriff ist "
          "nicht m\xF6glich, bzw. Sie m\xFCssen f\xFCr Ihre Neueingabe einen anderen Namen w\xE4hlen....  ");
}
void RefuseRead(const std::string& name) {
  Message("Die angeforderte Karte " + name + " geh\xF6rt einem anderen Anwender und ist als Privat deklariert, ein "
          "Zugriff ist nicht m\xF6glich....  ");
}

void CardChoice(bool enabled) {
  for (kv4::Component* control :
       {GL_Notiz_Eingabe.NZ_D_Kartenname.Get(), GL_Notiz_Eingabe.NZ_B_Einlesen.Get(), GL_Notiz_Eingabe.NZ_B_Loesche.Get(),
        GL_Notiz_Eingabe.NZ_CB_Kartentyp.Get(), GL_Notiz_Eingabe.NZ_CB_Gruppe.Get()})
    SetBoolProperty("enabled", control, enabled ? 1 : 0);
}

// The personal card shows no group, counts as private, and its name cannot be changed.
void PersonalCardShown() {
  SetIntProperty("itemindex", GL_Notiz_Eingabe.NZ_CB_Gruppe, -1);
  // Index 1 is the private type, the same value the save handler tests for.
  SetIntProperty("itemindex", GL_Notiz_Eingabe.NZ_CB_Kartentyp, 1);
  CardChoice(false);
}

// The card of nz_d_kartenname into the record, when one of exactly that name exists.
bool ReadCard() {
  SetProperty("indexname", Notiz_Datei, "NZ_D_Kartenname");
  KVRead(Notiz_Datei, Notiz_Satz, " ");
  // Without an exact match the two boxes keep their settings, and the caller decides what to show.
  if (GetBoolField("eindeutig") != 1) return false;
  SetProperty("item", GL_Notiz_Eingabe.NZ_CB_Gruppe, GetCharField("nz_d_gruppe"));
  // Owner 999 gives index 0, public; a user number below it, such as 5, gives 1, private.
  SetIntProperty("itemindex", GL_Notiz_Eingabe.NZ_CB_Kartentyp, GetIntField("nz_d_inhaber") < kPublicOwner ? 1 : 0);
  return true;
}

// Writes the whole record, so it belongs after a successful ReadCard. With "J" the timer's query
// no longer finds the card.
void MarkRead() {
  SetCharField("nz_d_gelesen_jn", "J");
  KVWrite(Notiz_Datei, Notiz_Satz, " ");
}

void ShowNotes() {
  SetProperty("order", GL_Notiz_Eingabe, "ExklusivAnzeigen");
  Call(gl_nz_neuesblatt);
  // The form's handlers need the cards open, so closing them has to come after the display. The
  // timer that the starting procedures switched off is switched on last.
  SetBoolProperty("active", Notiz_Datei, 0);
  search::SwitchMailTimer(true);
}

// One of the three lists; the card chosen is read.
void ShowCardList(CardList list, const std::string& value) {
  SetProperty("caption", GL_SQLSuche, CardListCaption(list, value).c_str());
  SetBoolProperty("active", SQL_Datei, 0);
  SetProperty("databasename", SQL_Datei, GetProperty("databasename", Notiz_Datei));
  SetIntField("v_breite", 690);
  // CardListLines limits the rows to the user's own and the public cards, which is why the chosen
  // card is read below without another test of its owner.
  search::FillList(V_Memo, CardListLines(list, User(), value));
  Call(gl_sbf_nz_wiedervorlage);
  SetProperty("order", V_SBFMemo, "schreibeIn SichtbareFelder von SQL_Datei");
  Call(gl_sqlsuche_start);
  // Without a choice the record stays as it was before the list.
  if (GetBoolField("v_auswahl") != 1) return;
  SetProperty("field", SQL_Datei, "NZ_D_Kartenname");
  // ReadCard searches by nz_d_kartenname, so the chosen name has to be put there first.
  SetCharField("nz_d_kartenname", GetProperty("fieldtext", SQL_Datei));
  ReadCard();
}

// After a list: the choice enabled again, unless the card in the record is the personal one.
void AfterList() {
  // Enabled first and then, for the personal card, disabled again; the other way round its name
  // could be edited.
  CardChoice(true);
  if (TextField("nz_d_kartenname") == PersonalCard()) PersonalCardShown();
}

void OpenPersonalCard() {
  Call(gl_nz_neuesblatt);
  SetCharField("nz_d_kartenname", PersonalCard().c_str());
  if (ReadCard()) {
    MarkRead();
  } else {
    // After a failed read the name is set again along with the owner. The new card stands only in
    // the record and is written when the user saves.
    SetCharField("nz_d_kartenname", PersonalCard().c_str());
    SetIntField("nz_d_inhaber", User());
    SetCharField("nz_d_gelesen_jn", "J");
  }
  PersonalCardShown();
}

// Today, or seven days after the date the field holds.
std::string NextFollowUp(const std::string& date) {
  if (date.empty()) return TextField("v_systemdatum");
  // The date arithmetic runs on the system object's calendar: set the date, add seven days, read
  // the result. The 3rd of a month becomes the 10th.
  SetProperty("calendardatetime", kvsystem, date.c_str());
  SetProperty("calendarcalc", kvsystem, "Tag + 7");
  const std::string next = TextProperty("calendardatetime", kvsystem);
  // The calendar is shared, so it is put back to the system date. The result has to be read before
  // this line.
  SetProperty("calendardatetime", kvsystem, GetCharField("v_systemdatum"));
  return next;
}

}  // namespace

void FollowUpDoubleClick(const char* field) { SetCharField(field, NextFollowUp(TextField(field)).c_str()); }

}  // namespace kvlib::mail

using namespace kvlib::mail;

KV_PROCEDURE(gl_nz_neuesblatt) {
  SetProperty("order", kvlib::Notiz_Satz, "L\xF6scheFeldInhalte");
  // Without a group file yet, the list stays empty.
  const std::string groups = TextField("v_alias") + "NZ_GRUPP.TAB";
  if (kvlib::FileExists(groups))
    SetProperty("order", kvlib::GL_Notiz_Eingabe.NZ_CB_Gruppe, ("LadeDatei " + groups).c_str());
  else
    SetProperty("order", kvlib::GL_Notiz_Eingabe.NZ_CB_Gruppe, "leeren");
  // A new sheet starts as a public card without a group.
  SetIntProperty("itemindex", kvlib::GL_Notiz_Eingabe.NZ_CB_Kartentyp, 0);
  SetIntProperty("itemindex", kvlib::GL_Notiz_Eingabe.NZ_CB_Gruppe, -1);
  // Needed because a personal card shown before has left these controls disabled.
  CardChoice(true);
  return 0;
}

KV_PROCEDURE(gl_mail_eingabe_starten) {
  // The timer is off while the form is open, so that its check does not start the form a second
  // time. ShowNotes switches it on again.
  kvlib::search::SwitchMailTimer(false);
  OpenCards();
  Call(gl_nz_neuesblatt);
  ShowNotes();
  return 0;
}

KV_PROCEDURE(gl_mail_abholen_starten) {
  kvlib::search::SwitchMailTimer(false);
  OpenCards();
  Call(gl_nz_neuesblatt);
  SetCharField("nz_d_kartenname", PersonalCard().c_str());
  // Sets up the sheet for a user who has no personal card yet. When a card is found, the call is
  // repeated below, because ReadCard sets the group and type boxes from the card.
  PersonalCardShown();
  if (ReadCard()) {
    MarkRead();
    PersonalCardShown();
  }
  ShowNotes();
  return 0;
}

KV_PROCEDURE(gl_mail_nachricht_suchen) {
  SetBoolProperty("active", kvlib::SQL_NotizDatei, 0);
  SetProperty("databasename", kvlib::SQL_NotizDatei, GetProperty("databasename", kvlib::Notiz_Datei));
  SetProperty("sqlselect", kvlib::SQL_NotizDatei, TimerStatement(User()).c_str());
  // The answer is kept so that the query can be closed before the notice and the form open.
  const bool waiting = GetBoolProperty("eof", kvlib::SQL_NotizDatei) == 0;
  SetBoolProperty("active", kvlib::SQL_NotizDatei, 0);
  if (!waiting) return 0;
  kvlib::Message("Sie haben eine dringende Nachricht...");
  // Opening the personal card marks it as read, so the next check does not report the same message
  // again.
  Call(gl_mail_abholen_starten);
  return 0;
}

KV_START(GL_Notiz_Eingabe) { return 0; }

KV_ON(GL_Notiz_Eingabe, NZ_D_Kartenname, Hineingehen) {
  // The read button is the form's default only while the name field is active; leaving the field
  // takes that back.
  SetBoolProperty("default", kvlib::GL_Notiz_Eingabe.NZ_B_Einlesen, 1);
  return 0;
}

KV_ON(GL_Notiz_Eingabe, NZ_D_Kartenname, Verlassen) {
  SetBoolProperty("default", kvlib::GL_Notiz_Eingabe.NZ_B_Einlesen, 0);
  const std::string name = TakeTypedName();
  if (name.empty()) return 0;
  if (Refused(CardOwner(name))) {
    RefuseName(name);
    Call(gl_nz_neuesblatt);
    return 0;
  }
  // For a name no card has yet, this changes nothing and the sheet can be filled in as a new card.
  ReadCard();
  return 0;
}

KV_ON(GL_Notiz_Eingabe, NZ_B_Einlesen, Klick) {
  const std::string name = TakeTypedName();
  if (name.empty()) return 0;
  const std::optional<int> owner = CardOwner(name);
  if (Refused(owner)) {
    RefuseRead(name);
    Call(gl_nz_neuesblatt);
    return 0;
  }
  // An exact name is read at once. Otherwise the typed text counts as a beginning, and the list
  // below offers the cards that start with it.
  if (owner) {
    ReadCard();
    return 0;
  }
  ShowCardList(CardList::ByName, name);
  AfterList();
  return 0;
}

KV_ON(GL_Notiz_Eingabe, NZ_B_Gruppe, Klick) {
  const std::string group = TextProperty("text", kvlib::GL_Notiz_Eingabe.NZ_CB_Gruppe);
  SetCharField("nz_d_gruppe", group.c_str());
  if (group.empty()) return 0;
  ShowCardList(CardList::ByGroup, group);
  return 0;
}

KV_ON(GL_Notiz_Eingabe, NZ_B_Wiedervorlage, Klick) {
  std::string date = TextField("nz_d_wiedervorlage");
  if (date.empty()) date = TextField("v_systemdatum");
  // Written back so that the form shows the date used as the list's upper limit, also when the
  // field was empty and today was taken.
  SetCharField("nz_d_wiedervorlage", date.c_str());
  ShowCardList(CardList::FollowUps, date);
  AfterList();
  return 0;
}

KV_ON(GL_Notiz_Eingabe, NZ_B_Kartenname, Klick) {
  OpenPersonalCard();
  return 0;
}

KV_ON(GL_Notiz_Eingabe, NZ_B_Speichern, Klick) {
  const std::string name = TakeTypedName();
  if (name.empty()) return 0;
  const bool personal = name == PersonalCard();
  // Unlike the read and delete handlers, this one keeps the sheet after a refusal, so the text is
  // not lost and can be saved under another name.
  if (Refused(CardOwner(name))) {
    RefuseName(name);
    return 0;
  }
  // The user's personal card is private whatever the type box shows, and below it is also the one
  // card that may be saved without a group.
  const bool priv = personal || GetIntProperty("itemindex", kvlib::GL_Notiz_Eingabe.NZ_CB_Kartentyp) == 1;
  const std::string group = TextProperty("text", kvlib::GL_Notiz_Eingabe.NZ_CB_Gruppe);
  if (group.empty() && !personal) {
    kvlib::Message("Sie m\xFCssen der Notizkarte eine Gruppe zuordnen");
    return 0;
  }
  SetIntField("nz_d_inhaber", priv ? User() : kPublicOwner);
  // A card the user saves counts as read; with "N" the timer would report it as an urgent message.
  SetCharField("nz_d_gelesen_jn", "J");
  SetCharField("nz_d_gruppe", group.c_str());
  KVWrite(kvlib::Notiz_Datei, kvlib::Notiz_Satz, " ");
  Call(gl_nz_neuesblatt);
  return 0;
}

KV_ON(GL_Notiz_Eingabe, NZ_B_Loesche, Klick) {
  const std::string name = TakeTypedName();
  if (name.empty()) return 0;
  // The owner is tested before the question is asked, because the delete statement itself goes by
  // the name alone.
  if (Refused(CardOwner(name))) {
    RefuseRead(name);
    Call(gl_nz_neuesblatt);
    return 0;
  }
  if (!kvlib::Confirmed("Sind Sie sicher, da\xDF die Notizkarte " + name + " wirklich gel\xF6scht werden soll ? "))
    return 0;
  SetBoolProperty("active", kvlib::SQL_Suchdatei, 0);
  SetProperty("databasename", kvlib::SQL_Suchdatei, GetProperty("databasename", kvlib::Notiz_Datei));
  SetProperty("sqlexec", kvlib::SQL_Suchdatei, DeleteCardStatement(name).c_str());
  // The row was deleted through another data file. Closing and opening the cards makes Notiz_Datei
  // read the table afresh.
  SetBoolProperty("active", kvlib::Notiz_Datei, 0);
  SetBoolProperty("active", kvlib::Notiz_Datei, 1);
  Call(gl_nz_neuesblatt);
  kvlib::Message("Notizkarte in der Kartei gel\xF6scht....  ");
  return 0;
}

KV_ON(GL_Notiz_Eingabe, NZ_B_NeuesBlatt, Klick) {
  Call(gl_nz_neuesblatt);
  return 0;
}

KV_ON(GL_Notiz_Eingabe, NZ_D_Wiedervorlage, DoppelKlick) {
  FollowUpDoubleClick("nz_d_wiedervorlage");
  return 0;
}

KV_ON(GL_Notiz_Eingabe, NZ_ML_Tabelle, Klick) {
  kvlib::search::SystemOrder("Lade GL_Memo_Tabelle");
  SetCharField("v_alpha1", "NZ_GRUPP.TAB");
  SetProperty("caption", kvlib::GL_Memo_Tabelle,
              " Tabelle der Notiz-Karten-Gruppen     (Bitte NUR Grossbuchstaben eingeben)");
  SetProperty("order", kvlib::GL_Memo_Tabelle, "ExklusivAnzeigen");
  // The edited groups are taken over only when v_wahl is 1. They are read from the table form's
  // memo, so this has to happen before that form is removed below.
  if (GetBoolField("v_wahl") == 1)
    SetProperty("order", kvlib::GL_Notiz_Eingabe.NZ_CB_Gruppe, "LeseAus MemoText von GL_TabellenMemo");
  kvlib::search::SystemOrder("L\xF6sche GL_Memo_Tabelle");
  SetProperty("activeform", kvlib::kvsystem, "GL_Notiz_Eingabe");
  kvlib::search::SystemOrder("NachrichtenAbarbeiten");
  return 0;
}

KV_ON(GL_Notiz_Eingabe, NZ_B_Senden, Klick) {
  Call(gl_mail_senden_starten);
  // The notes form is still open after sending, so the timer must be off again, whatever state the
  // send procedure left it in.
  kvlib::search::SwitchMailTimer(false);
  return 0;
}

namespace {
// One way out for the button, the menu entry and the form's own close event. The clearing, the
// closing of the cards and the timer are left to ShowNotes.
int CloseNotes() {
  SetProperty("order", kvlib::GL_Notiz_Eingabe, "Schliessen");
  return 0;
}
}  // namespace

KV_ON(GL_Notiz_Eingabe, NZ_B_Beenden, Klick) { return CloseNotes(); }
KV_ON(GL_Notiz_Eingabe, NZ_ML_Beenden, Klick) { return CloseNotes(); }
KV_ON(GL_Notiz_Eingabe, GL_Notiz_Eingabe, Schliessen) { return CloseNotes(); }
