#pragma once

// Opening a web address in the user's browser. Only http and https
// addresses are opened; the address goes to the opener program as one
// argument of its own, never through a shell.

#include <string>

namespace platform {

// True for "http://" or "https://" (any letter case) followed by at least
// one character, with no blanks or control characters anywhere.
bool IsOpenableUrl(const std::string& url);

// Starts `xdg-open <url>` without waiting for it. False when the address is
// refused or the program could not be started.
bool OpenUrlInBrowser(const std::string& url);

// The same with another opener program (searched in PATH when it has no
// '/'); tests use it.
bool OpenUrlWith(const std::string& program, const std::string& url);

}  // namespace platform
