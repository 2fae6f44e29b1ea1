// The failures of the program. Each carries the one message text that the
// error box shows; nothing else of an exception is ever used. Making one
// allocates its message.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace gauss {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) noexcept : message_(std::move(message)) {}
  // The whole text, even where it holds a NUL that what() would stop at.
  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// A cell text that is not a number.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A result whose rounded value lies beyond the range of a double.
class EOverflow : public Exception {
 public:
  EOverflow() : Exception("Floating point overflow") {}
};

// An operation without a defined result (never reached by valid input).
class EInvalidOp : public Exception {
 public:
  EInvalidOp() : Exception("Invalid floating point operation") {}
};

// A division by zero (never reached: every divisor is a tested pivot).
class EZeroDivide : public Exception {
 public:
  EZeroDivide() : Exception("Floating point division by zero") {}
};

// The text of the error box for an exception's message: a full stop is added
// when the message is not empty and its last character comes after "." in
// character-code order, so "value" gets one and "value.", "a," or "(x)" do not.
// Never fails; allocates the new text.
inline std::string ErrorBoxText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + '.';
  return message;
}

}  // namespace gauss
