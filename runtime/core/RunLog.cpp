#include "core/RunLog.h"

#include <iostream>

namespace kv {

void LogRunError(std::string_view what, const std::exception& error) {
  std::clog << what << ": " << error.what() << '\n';
}

}  // namespace kv
