// A text file of the exports and mail-merge runs written anew: each line followed by CR LF,
// the bytes as given (Windows-1252). The lines collect in the text list v_textliste, which
// saves them in one write (not in the memo, which writes its whole text back into its variable
// at every line); an unwritable target fails there with the run-time's error box.
#pragma once

#include <string>

namespace kvlib::exports {

class LineFile {
public:
  LineFile();
  void Add(const std::string& line);
  // The file replaced by the lines added (none: an empty file).
  void Save(const std::string& file);
};

}  // namespace kvlib::exports
