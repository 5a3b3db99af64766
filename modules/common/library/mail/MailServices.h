// What the mail's procedures share of the services: the cards' data file opened on the shared
// directory, the user a statement over the system table finds, and a message put in front of
// a user's personal card.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "library/LibraryHandles.h"
#include "library/mail/MailRules.h"

namespace kvlib::mail {

void OpenCards();
// The number of the first user the statement finds, through the data file on the system
// table's database; none when it finds nobody.
std::optional<int> FirstUser(kv4::Component* dataFile, const std::string& statement);
// Read, extended and written in one transaction, so that two messages at once both stay; the
// card is created for the user when missing. A follow-up message sets the card's date.
void PutOnPersonalCard(int user, MessageKind kind, const std::string& head, std::span<const std::string> message,
                       const std::string& followUp = {});

// A follow-up field's double click: an empty date becomes today, any other seven days later.
void FollowUpDoubleClick(const char* field);

}  // namespace kvlib::mail
