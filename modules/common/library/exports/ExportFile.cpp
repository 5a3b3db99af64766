// The export files' writer (ExportFile.h).
#include "library/exports/ExportFile.h"

#include "library/LibraryHandles.h"
#include "startup/Procedure.h"

using namespace kvmod;

namespace kvlib::exports {

// Fills and saves one shared text list; constructing a LineFile empties it, so each file must be
// saved before the next one is constructed.
LineFile::LineFile() { SetProperty("order", V_Textliste, "Leeren"); }

void LineFile::Add(const std::string& line) { SetProperty("newitem", V_Textliste, line.c_str()); }

void LineFile::Save(const std::string& file) { SetProperty("order", V_Textliste, ("SichereDatei " + file).c_str()); }

}  // namespace kvlib::exports
