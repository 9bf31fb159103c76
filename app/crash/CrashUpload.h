#pragma once

// The crash report upload: an HTTP POST of a multipart form with the
// report, what the user wrote and, when chosen, the recorded demo.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Orvo {

struct CrashUploadInfo {
  std::string host;  // "host" or "host:port"
  std::string productName = "Product";
  std::string productVersion;
  std::string userText;
  std::string errorTitle;
  std::string errorText;
  std::map<std::string, std::string> fields;  // the application's own, sent first
  bool attach = false;
  std::string attachment;  // the demo file's bytes
};

// A report server is a host name or dotted address, optionally followed by
// ':' and a port; nothing else (no scheme, path, blanks or line ends).
bool IsValidReportHost(std::string_view host);

// A boundary of 27 hyphens and 16 random hexadecimal digits that occurs in
// none of the parts. random gives 64 random bits per call.
std::string ChooseCrashBoundary(const CrashUploadInfo& info, const std::function<std::uint64_t()>& random);

// The complete request text.
std::string BuildCrashUploadRequest(const CrashUploadInfo& info, const std::string& boundary);

// A form-data name or file name between double quotes, with the quote and
// line ends percent-encoded.
std::string QuoteFormName(std::string_view name);

}  // namespace Orvo
