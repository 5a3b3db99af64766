// The send form GL_Mail_Senden, opened by gl_mail_senden_starten: a message to another user,
// ordinary, with a follow-up date or urgent, put in front of that user's personal card. A
// recipient whom the system table does not hold gets nothing, and the sender is told.
#include <string>
#include <vector>

#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "library/mail/MailRules.h"
#include "library/mail/MailServices.h"
#include "library/search/SearchServices.h"

using namespace kvmod;
using namespace kvlib::mail;
using kvlib::search::TextField;
using kvlib::search::TextProperty;

namespace {

// Runs before the form is shown and again once a message is stored, so the next message does not
// start from the last one's text or date. It leaves the visibility of the date field alone;
// ShowFollowUp sets that.
void ResetSendForm() {
  SetIntProperty("itemindex", kvlib::GL_Mail_Senden.GL_CB_Mail_Senden, 0);
  SetIntProperty("itemindex", kvlib::GL_Mail_Senden.KV_CB_Sendeart, 0);
  SetProperty("order", kvlib::GL_Mail_Senden.GL_MailMemo, "leeren");
  SetCharField("v_datum1", GetCharField("v_systemdatum"));
}

void ShowFollowUp(bool shown) {
  SetBoolProperty("visible", kvlib::GL_Mail_Senden.V_Datum1, shown ? 1 : 0);
  SetBoolProperty("visible", kvlib::GL_Mail_Senden.GL_T_Wiedervorlage, shown ? 1 : 0);
}

MessageKind KindChosen() {
  // The numbers are positions in the KV_CB_Sendeart list, so reordering its entries would change
  // the kind sent. Position 0 and any value other than 1 or 2 give an ordinary message.
  switch (GetIntProperty("itemindex", kvlib::GL_Mail_Senden.KV_CB_Sendeart)) {
    case 1:
      return MessageKind::FollowUp;
    case 2:
      return MessageKind::Urgent;
    default:
      return MessageKind::Ordinary;
  }
}

}  // namespace

KV_PROCEDURE(gl_mail_senden_starten) {
  // The mail timer stays off while the user list is read and the form is set up. Each return has
  // to switch it on again, the early one for an empty user table included.
  kvlib::search::SwitchMailTimer(false);
  kvlib::search::SystemOrder("Lade GL_Mail_Senden");
  SetBoolProperty("active", kvlib::SQL_Datei, 0);
  SetProperty("databasename", kvlib::SQL_Datei, GetProperty("databasename", kvlib::PROTAB_Datei));
  SetProperty("sqlselect", kvlib::SQL_Datei, UsersStatement().c_str());
  if (GetBoolProperty("eof", kvlib::SQL_Datei) != 0) {
    kvlib::Message("Keine Anwender gefunden....");
    kvlib::search::SystemOrder("L\xF6sche GL_Mail_Senden");
    kvlib::search::SwitchMailTimer(true);
    return 0;
  }
  OpenCards();
  std::vector<std::string> names;
  SetProperty("field", kvlib::SQL_Datei, "Protab_UserName");
  for (SetProperty("order", kvlib::SQL_Datei, "Erster"); GetBoolProperty("eof", kvlib::SQL_Datei) == 0;
       SetProperty("order", kvlib::SQL_Datei, "N\xE4" "chster"))
    names.push_back(TextProperty("fieldtext", kvlib::SQL_Datei));
  kvlib::search::FillList(kvlib::GL_Mail_Senden.GL_CB_Mail_Senden, names);
  // Has to follow FillList: index 0 can pick the first name only once the list holds the names.
  ResetSendForm();
  ShowFollowUp(false);
  SetProperty("order", kvlib::GL_Mail_Senden, "ExklusivAnzeigen");
  SetProperty("order", kvlib::GL_Mail_Senden.GL_MailMemo, "leeren");
  kvlib::search::SystemOrder("L\xF6sche GL_Mail_Senden");
  SetBoolProperty("active", kvlib::Notiz_Datei, 0);
  kvlib::search::SwitchMailTimer(true);
  return 0;
}

KV_START(GL_Mail_Senden) { return 0; }

KV_ON(GL_Mail_Senden, GL_B_Mail_Senden, Klick) {
  const std::string recipient = TextProperty("text", kvlib::GL_Mail_Senden.GL_CB_Mail_Senden);
  // The name is looked up in the table again, not taken from the list position. Text that matches
  // no user ends below with the form open and the message still in the memo.
  const std::optional<int> user = FirstUser(kvlib::SQL_Datei, UserByNameStatement(recipient));
  if (!user) {
    kvlib::Message("Der Empf\xE4nger ist nicht in der Benutzertabelle vorhanden, die Nachricht wurde nicht "
                   "gesendet....");
    return 0;
  }
  const MessageKind kind = KindChosen();
  // Date, head line and memo lines are read before ResetSendForm empties the memo and puts the
  // system date back into v_datum1.
  const std::string followUp = TextField("v_datum1");
  const std::string head = HeadLine(kind, TextField("v_systemdatum"), TextField("v_username"), followUp);
  PutOnPersonalCard(*user, kind, head, kvlib::search::ListLines(kvlib::GL_Mail_Senden.GL_MailMemo), followUp);
  ResetSendForm();
  SetProperty("order", kvlib::GL_Mail_Senden, "Schliessen");
  return 0;
}

KV_ON(GL_Mail_Senden, KV_CB_Sendeart, Klick) {
  // Position 1 shows the date; 0 or 2 hides it again but keeps its value.
  ShowFollowUp(KindChosen() == MessageKind::FollowUp);
  return 0;
}

KV_ON(GL_Mail_Senden, V_Datum1, DoppelKlick) {
  FollowUpDoubleClick("v_datum1");
  return 0;
}

KV_ON(GL_Mail_Senden, GL_B_Mail_Schliessen, Klick) {
  SetProperty("order", kvlib::GL_Mail_Senden, "Schliessen");
  return 0;
}

KV_ON(GL_Mail_Senden, GL_Mail_Senden, Schliessen) {
  SetProperty("order", kvlib::GL_Mail_Senden, "Schliessen");
  return 0;
}
