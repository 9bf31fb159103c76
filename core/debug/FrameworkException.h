#pragma once

// The exception record of the framework: a message text and nothing else.
// The hardware test and the resource manager throw types of exactly this
// form; the text travels in mMessage (and what() returns it too).

#include <exception>
#include <string>
#include <utility>

namespace Orvo {

class FrameworkException : public std::exception {
 public:
  explicit FrameworkException(std::string message) : mMessage(std::move(message)) {}
  FrameworkException(const FrameworkException&) = default;
  FrameworkException& operator=(const FrameworkException&) = default;
  ~FrameworkException() override = default;

  const char* what() const noexcept override { return mMessage.c_str(); }

  std::string mMessage;
};

}  // namespace Orvo
