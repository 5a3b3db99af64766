/*
 * Builds the texts and SQL statements of the internal mail and the note cards from plain values,
 * without touching a data file or a form. A message passes from HeadLine through MessageBlock,
 * which puts it above the card's old lines, to MemoText, which joins the lines into the text that
 * is stored. The statement functions return only text; the callers run it and act on the rows. No
 * state is kept between calls, so the functions need no fixed order beyond that chain.
 */
#include "library/mail/MailRules.h"

#include "sdk/Sql.h"

namespace kvlib::mail {

namespace {

// "a\r\n\r\nb" gives "a", "" and "b". A break at the very end adds no empty line, so text written
// by MemoText can be split and joined again and again without growing.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(at, end - at));
    at = end;
    // Two separate tests take CR LF as one line end and also accept either character alone.
    if (at < text.size() && text[at] == '\r') ++at;
    if (at < text.size() && text[at] == '\n') ++at;
  }
  return lines;
}

}  // namespace

std::string PersonalCardName(int user) { return std::to_string(user) + " PERS\xD6NLICHE KARTE"; }

// User 5 may open cards of owner 5 and of owner 999, but not those of owner 7.
bool MayOpen(int owner, int user) { return owner == kPublicOwner || owner == user; }

std::string HeadLine(MessageKind kind, std::string_view date, std::string_view sender, std::string_view followUp) {
  std::string head = "Nachricht vom " + std::string(date);
  // A system message leaves here, so its sender and follow-up date are ignored and may be empty.
  if (kind == MessageKind::System) return head + " vom TOV-System (sofort Benachrichtigen)";
  head += " von " + std::string(sender);
  if (kind == MessageKind::FollowUp) head += " (Wiedervorlage am " + std::string(followUp) + ")";
  if (kind == MessageKind::Urgent) head += " (sofort Benachrichtigen)";
  return head;
}

std::vector<std::string> MessageBlock(MessageKind kind, std::string_view head, std::span<const std::string> message,
                                      std::string_view previousText) {
  std::vector<std::string> lines = {std::string(126, '-'), std::string(head)};
  if (kind != MessageKind::System) lines.emplace_back(" ");
  lines.insert(lines.end(), message.begin(), message.end());
  lines.emplace_back("--- Ende ---");
  lines.emplace_back(" ");
  // The old text is split and appended line by line, so its line ends become uniform and the
  // newest message stands on top.
  for (std::string& line : Lines(previousText)) lines.push_back(std::move(line));
  return lines;
}

std::string MemoText(std::span<const std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Finds the cards that PutOnPersonalCard marked "N" for an urgent or system message; the mark goes
// back to "J" once the card is read.
std::string TimerStatement(int user) {
  return "Select NZ_D_Kartenname, NZ_D_Gelesen_JN, NZ_D_Wiedervorlage, NZ_D_Inhaber from NZ_DATEI where "
         "(NZ_D_Gelesen_JN = 'N' and NZ_D_Inhaber= " +
         kvmod::sql::Quote(user) + ")";
}

std::string UserBySignStatement(std::string_view sign) {
  return "Select Protab_Nummer, Protab_UserName from Protab where Protab_UserZeichen = " + kvmod::sql::Quote(sign);
}

std::string UserByNameStatement(std::string_view name) {
  return "Select Protab_Nummer, Protab_UserName from Protab where Protab_Username = " + kvmod::sql::Quote(name);
}

std::string UsersStatement() {
  return "Select Protab_Nummer, Protab_UserName from Protab where Protab_Username <> '' order by Protab_NUMMER asc";
}

std::vector<std::string> CardListLines(CardList list, int user, std::string_view value) {
  // Put in front of the condition of each list, so another user's private cards do not appear. The
  // 999 is kPublicOwner written out as text and has to change with it.
  const std::string mine = "((NZ_D_Inhaber = " + kvmod::sql::Quote(user) + ") or (NZ_D_Inhaber = 999))";
  const std::string select = "Select NZ_D_Kartenname, NZ_D_Gruppe, NZ_D_Wiedervorlage, NZ_D_Text from NZ_DATEI where";
  switch (list) {
    case CardList::ByName:
      // The percent sign is added before quoting, so it lies inside the literal: "AB" searches for
      // names like 'AB%'.
      return {select, mine + " and (NZ_D_Kartenname like " + kvmod::sql::Quote(std::string(value) + "%") + ")",
              "order by NZ_D_Kartenname asc"};
    case CardList::ByGroup:
      return {select, mine + " and (NZ_D_Gruppe = " + kvmod::sql::Quote(value) + ")", "order by NZ_D_Kartenname asc"};
    case CardList::FollowUps:
      // Leaves the switch for the shared return below, so every path returns a value.
      break;
  }
  return {select,
          mine + " and (NZ_D_Wiedervorlage between '01.01.1960' and " + kvmod::sql::Quote(value) + ")",
          "order by NZ_D_Wiedervorlage desc"};
}

std::string CardListCaption(CardList list, std::string_view value) {
  switch (list) {
    case CardList::ByName:
      return "Liste der Karteikarten die mit " + std::string(value) + " anfangen";
    case CardList::ByGroup:
      return "Liste der Karteikarten aus der Gruppe " + std::string(value);
    case CardList::FollowUps:
      break;
  }
  return "Liste der Termine bis " + std::string(value) + " der Notizkartei";
}

std::string CardOwnerStatement(std::string_view name) {
  return "Select NZ_D_Inhaber from NZ_DATEI where NZ_D_Kartenname = " + kvmod::sql::Quote(name);
}

// The condition is the exact name alone, without the owner. The caller must have tested the owner
// before running it.
std::string DeleteCardStatement(std::string_view name) {
  return "Delete from NZ_DATEI where NZ_D_Kartenname = " + kvmod::sql::Quote(name);
}

}  // namespace kvlib::mail
