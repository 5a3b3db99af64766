// The rules of the internal mail and the note cards as functions of their texts and numbers:
// the personal card's name, who may open a card, the head line of each kind of message, the
// block a message puts in front of a card's text, and the statements of the timer and of
// the recipient. Values reach the statements only
// through kvmod::sql. The procedures read and write the cards (Mail.cpp).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kvlib::mail {

// The owner of a public card; a private and a personal card carry their user's number.
inline constexpr int kPublicOwner = 999;

// "<user> PERSÖNLICHE KARTE".
std::string PersonalCardName(int user);

// A card of that owner may be shown to that user: a public card or one of the user's own.
bool MayOpen(int owner, int user);

// The kinds of message of the send form's list, and the system's own.
enum class MessageKind { Ordinary, FollowUp, Urgent, System };

// "Nachricht vom <date> von <sender>", with " (Wiedervorlage am <d>)" or " (sofort
// Benachrichtigen)"; "Nachricht vom <date> vom TOV-System (sofort Benachrichtigen)".
std::string HeadLine(MessageKind kind, std::string_view date, std::string_view sender, std::string_view followUp);

// The lines of a card's text after a message: 126 dashes, the head line, a blank line and
// the message's lines (a system message: its one line, without the blank line), "--- Ende ---",
// a blank line, then the lines the card held (CR LF, LF or CR end a line).
std::vector<std::string> MessageBlock(MessageKind kind, std::string_view head, std::span<const std::string> message,
                                      std::string_view previousText);

// The lines as one memo text, each ended by CR LF.
std::string MemoText(std::span<const std::string> lines);

// The unread urgent cards of the user.
std::string TimerStatement(int user);
// The user of a sign (PROTAB_USERZEICHEN), of a name (PROTAB_USERNAME); every user with a name.
std::string UserBySignStatement(std::string_view sign);
std::string UserByNameStatement(std::string_view name);
std::string UsersStatement();

// The three lists of the notes form: the user's and the public cards whose name begins with the
// text, of one group, or due for follow-up between 01.01.1960 and the date (latest first);
// the statement in its three lines and the list's caption.
enum class CardList { ByName, ByGroup, FollowUps };
std::vector<std::string> CardListLines(CardList list, int user, std::string_view value);
std::string CardListCaption(CardList list, std::string_view value);

// The owner of the card of exactly that name; the rows of that name deleted.
std::string CardOwnerStatement(std::string_view name);
std::string DeleteCardStatement(std::string_view name);

}  // namespace kvlib::mail
