// Handing a finished print file to a CUPS queue: the outputs' side of the libcups calls.
#pragma once

#include <string>

namespace print {

// Prints the file (PDF) on the queue ("" the default one) with that InputSlot keyword (""
// the queue's own choice); raises PrintError with the queue's reason when it refuses.
void SubmitPrintFile(const std::string& queue, const std::string& path, const std::string& title,
                     const std::string& binKeyword);

}  // namespace print
