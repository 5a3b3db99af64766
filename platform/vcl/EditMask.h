// Edit masks in the class library's syntax, "mask;saveLiterals;blank":
//   0 digit required   9 digit optional   # digit or sign optional
//   L letter required  l letter optional  A letter or digit required  a optional
//   C any character required  c optional
//   > upper case from here  < lower case  <> neither   \ the next character is literal
//   : time separator  / date separator ("." on these German systems)  _ a blank literal
//   ! at the start: optional positions are trimmed from the front (not kept here)
// Every other character is a literal. The second field "0" keeps the literals out of Text;
// the third is the character shown for an empty position ("_" unless given).
// The widget takes the mask in the toolkit's syntax (EditMaskToQt); Text is made from what
// the widget shows (MaskedText). Not here: the mask editor of the designer.
#pragma once

#include <string>
#include <string_view>

namespace vcl {

struct EditMaskParts {
  std::string mask;          // the first field
  bool saveLiterals = true;  // the second field is not "0"
  char blank = '_';          // the third field's first character
};

EditMaskParts ParseEditMask(std::string_view editMask);

// The same mask in the syntax of the toolkit's line edit, with the blank character after
// ";". Empty for an empty mask.
std::string EditMaskToQt(std::string_view editMask);

// Text of a masked edit from the text it shows (one character per mask position): empty
// positions become blanks, and literals are left out unless the mask saves them.
std::string MaskedText(std::string_view editMask, std::string_view shown);

// The reverse: what the edit shows for a Text, literals put in where the mask leaves them
// out, the blank character in empty positions.
std::string ShownText(std::string_view editMask, std::string_view text);

}  // namespace vcl
