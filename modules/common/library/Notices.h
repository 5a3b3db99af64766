// What every card says and asks alike: the notice of an entry whose program part this version
// does not have yet, the rights check of a guarded entry, a message through the shared
// information box and a warning that asks yes or no.
#pragma once

#include <string>

namespace kvlib {

// "Dieser Programmteil ist in dieser Version noch nicht verfügbar." in the information box.
void NotYetAvailable();
// The rights check of a guarded entry: true when the user may go on (gl_berechtigung has told
// the user otherwise).
bool Permitted(int right);
// A text in the shared information box (gl_okmeldung).
void Message(const std::string& text);
// A warning with "Ja" and "Nein"; true for "Ja" in either language of the keyword list.
bool Confirmed(const std::string& text);

}  // namespace kvlib

namespace kvlib {

// A form model of the library shown modally: "Lade <model>", the form shown until it closes,
// "Lösche <model>".
void ShowLibraryModel(const char* model, const char* form);

// The advice on a card's picture (size, colours, resolution) in the news memo window, after two
// empty lines; `picture` names it ("Artikelbild", "Kundenlogo").
void ShowPictureAdvice(const std::string& picture);

}  // namespace kvlib
