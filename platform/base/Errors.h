// Exceptions of the platform layer. Each carries the German text the user sees.
#pragma once

#include <stdexcept>
#include <string>

namespace base {

// Raised where the class library raises its conversion errors (texts to numbers and dates).
class ConvertError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Raised by readers of outside bytes (code-page input, files) that cannot go on.
class FormatError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Raised by file and process operations of the platform (stream errors, starts).
class IoError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

}  // namespace base
