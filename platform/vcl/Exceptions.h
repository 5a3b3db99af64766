// Exceptions of the class library. Each carries the German text the user sees; readers of
// streams add where they failed.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace vcl {

// Misuse of components: duplicate or invalid names, ownership errors.
class EComponentError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Reading or writing a published property by name: unknown property, bad value, read-only.
class EPropertyError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Operations a control cannot do in its state (a modal form shown twice, no parent window).
class EInvalidOperation : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class EStringListError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Component streams.
class EFilerError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A stream names a class that is not registered.
class EClassNotFound : public EFilerError {
public:
  using EFilerError::EFilerError;
};

// A damaged or unexpected stream. Field names what was being read ("Eigenschaftsname"),
// Offset the byte position in the stream where it failed.
class EReadError : public EFilerError {
public:
  EReadError(const std::string& message, std::string field, std::size_t offset)
      : EFilerError(message), m_field(std::move(field)), m_offset(offset) {}
  const std::string& Field() const { return m_field; }
  std::size_t Offset() const { return m_offset; }

private:
  std::string m_field;
  std::size_t m_offset;
};

// A text form that does not parse: "Bezeichner erwartet in Zeile 3".
class EParserError : public EFilerError {
public:
  EParserError(const std::string& message, int line) : EFilerError(message), m_line(line) {}
  int Line() const { return m_line; }

private:
  int m_line;
};

// "Stream-Lesefehler: Zeichenkette bei Position 17": what was read and where it stopped.
EReadError StreamError(const std::string& field, std::size_t offset);

}  // namespace vcl

namespace vcl {

// Picture data that is no image of a known kind, damaged or of an unknown file type.
class EInvalidGraphic : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

}  // namespace vcl
