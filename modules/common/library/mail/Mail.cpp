// The internal mail's procedures without a form: the system message that program logic writes
// into a user's personal card (gl_tovmail_senden).
#include <string>

#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/Transaction.h"
#include "library/mail/MailRules.h"
#include "library/mail/MailServices.h"
#include "library/search/SearchServices.h"

using namespace kvmod;
using namespace kvlib::mail;
using kvlib::search::TextField;
using kvlib::search::TextProperty;

namespace kvlib::mail {

// The file is closed while its database name changes and then opened again. Run this first: the
// card transaction and the card queries take their database name from Notiz_Datei.
void OpenCards() {
  SetBoolProperty("active", Notiz_Datei, 0);
  SetProperty("databasename", Notiz_Datei, GetCharField("v_alias_s_name"));
  SetBoolProperty("active", Notiz_Datei, 1);
}

std::optional<int> FirstUser(kv4::Component* dataFile, const std::string& statement) {
  SetBoolProperty("active", dataFile, 0);
  SetProperty("databasename", dataFile, GetProperty("databasename", PROTAB_Datei));
  SetProperty("sqlselect", dataFile, statement.c_str());
  // End of file right after the statement means that it found no row. On success the data file is
  // left open on the result.
  if (GetBoolProperty("eof", dataFile) != 0) return std::nullopt;
  SetProperty("field", dataFile, "Protab_Nummer");
  return static_cast<int>(GetFloatProperty("fieldvalue", dataFile));
}

void PutOnPersonalCard(int user, MessageKind kind, const std::string& head, std::span<const std::string> message,
                       const std::string& followUp) {
  InTransaction(TextProperty("databasename", Notiz_Datei), [&] {
    SetProperty("order", Notiz_Satz, "L\xF6scheFeldInhalte");
    SetCharField("nz_d_kartenname", PersonalCardName(user).c_str());
    SetProperty("indexname", Notiz_Datei, "NZ_D_Kartenname");
    KVRead(Notiz_Datei, Notiz_Satz, " ");
    // Any value but 1 is taken as no such card. The record is cleared a second time so that
    // nothing left by the read gets into the new card.
    if (GetBoolField("eindeutig") != 1) {
      SetProperty("order", Notiz_Satz, "L\xF6scheFeldInhalte");
      SetCharField("nz_d_kartenname", PersonalCardName(user).c_str());
      SetIntField("nz_d_inhaber", user);
      SetCharField("nz_d_gelesen_jn", "J");
    }
    // Built after the read, because nz_d_text then holds the card's old text, which goes below the
    // new message. For a new card it is empty.
    const std::string text = MemoText(MessageBlock(kind, head, message, TextField("nz_d_text")));
    SetCharField("v_memo", text.c_str());
    if (kind == MessageKind::FollowUp) SetCharField("nz_d_wiedervorlage", followUp.c_str());
    // "N" together with the owner's number is what TimerStatement looks for. An ordinary or
    // follow-up message leaves the mark as the card had it.
    if (kind == MessageKind::Urgent || kind == MessageKind::System) SetCharField("nz_d_gelesen_jn", "N");
    SetCharField("nz_d_text", text.c_str());
    KVWrite(Notiz_Datei, Notiz_Satz, " ");
  });
  // The record is shared with the notes form, so the recipient's card is not left standing in it.
  SetProperty("order", Notiz_Satz, "L\xF6scheFeldInhalte");
}

}  // namespace kvlib::mail

// A sign that no user carries writes nothing, to nobody's card.
KV_PROCEDURE(gl_tovmail_senden) {
  OpenCards();
  // v_zahltext carries the recipient's sign and v_universal_alpha the message. The span points at
  // the local string, which outlives the call.
  if (const std::optional<int> user = FirstUser(kvlib::SQL_Suchdatei, UserBySignStatement(TextField("v_zahltext")))) {
    const std::string message = TextField("v_universal_alpha");
    PutOnPersonalCard(*user, MessageKind::System, HeadLine(MessageKind::System, TextField("v_systemdatum"), "", ""),
                      std::span<const std::string>(&message, 1));
  }
  SetBoolProperty("active", kvlib::Notiz_Datei, 0);
  return 0;
}
