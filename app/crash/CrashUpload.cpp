/*
 * Checks the report server's name and builds the complete HTTP request that uploads a crash. The
 * caller first gets a boundary from ChooseCrashBoundary and then passes it to
 * BuildCrashUploadRequest with the same info, because the boundary is only known to be absent from
 * those texts. The values go into the form unescaped, which works only as long as that holds.
 */
#include "app/crash/CrashUpload.h"

namespace Orvo {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsValidHostName(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  std::size_t start = 0;
  while (true) {
    // Takes one label per round. "a..b" and "a." both fail, since each yields an empty label.
    const std::size_t dot = host.find('.', start);
    const std::string_view label = host.substr(start, dot == std::string_view::npos ? host.npos : dot - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (char c : label) {
      if (!IsAlnum(c) && c != '-') return false;
    }
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

// disposition is inserted as it is, so it must already carry its double quotes.
void AppendPart(std::string& body, const std::string& boundary, std::string_view disposition,
                std::string_view value) {
  body += "--";
  body += boundary;
  body += "\r\nContent-Disposition: form-data; name=";
  body += disposition;
  body += "\r\n\r\n";
  body += value;
  body += "\r\n";
}

}  // namespace

bool IsValidReportHost(std::string_view host) {
  const std::size_t colon = host.find(':');
  if (colon != std::string_view::npos) {
    const std::string_view port = host.substr(colon + 1);
    // Five digits keep value at 99999 or less, so it cannot overflow before the range check. A
    // second colon, as in "a:1:2", fails as a non-digit.
    if (port.empty() || port.size() > 5) return false;
    unsigned value = 0;
    for (char c : port) {
      if (!IsDigit(c)) return false;
      value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value == 0 || value > 65535) return false;
    host = host.substr(0, colon);
  }
  return IsValidHostName(host);
}

// For example, a"b becomes "a%22b" with its outer quotes; a percent sign passes unchanged.
std::string QuoteFormName(std::string_view name) {
  std::string quoted = "\"";
  for (char c : name) {
    if (c == '"') {
      quoted += "%22";
    } else if (c == '\r') {
      quoted += "%0D";
    } else if (c == '\n') {
      quoted += "%0A";
    } else {
      quoted += c;
    }
  }
  quoted += '"';
  return quoted;
}

std::string ChooseCrashBoundary(const CrashUploadInfo& info, const std::function<std::uint64_t()>& random) {
  const char* digits = "0123456789abcdef";
  for (;;) {
    std::uint64_t bits = random();
    std::string boundary(27, '-');
    for (int i = 0; i < 16; ++i) {
      // The lowest four bits come first, so bits ending in 0x12 begin the digits with "21".
      boundary += digits[bits & 0xF];
      bits >>= 4;
    }
    // The attachment counts only when it will be sent. A clash leads to another round with fresh
    // bits.
    bool clash = info.userText.find(boundary) != std::string::npos ||
                 info.errorTitle.find(boundary) != std::string::npos ||
                 info.errorText.find(boundary) != std::string::npos ||
                 info.productName.find(boundary) != std::string::npos ||
                 info.productVersion.find(boundary) != std::string::npos ||
                 (info.attach && info.attachment.find(boundary) != std::string::npos);
    for (const auto& [name, value] : info.fields) {
      clash = clash || name.find(boundary) != std::string::npos || value.find(boundary) != std::string::npos;
    }
    if (!clash) return boundary;
  }
}

std::string BuildCrashUploadRequest(const CrashUploadInfo& info, const std::string& boundary) {
  std::string body;
  for (const auto& [name, value] : info.fields) AppendPart(body, boundary, QuoteFormName(name), value);
  AppendPart(body, boundary, "\"prod\"", info.productName);
  AppendPart(body, boundary, "\"version\"", info.productVersion);
  AppendPart(body, boundary, "\"usertext\"", info.userText);
  AppendPart(body, boundary, "\"errortitle\"", info.errorTitle);
  AppendPart(body, boundary, "\"errortext\"", info.errorText);
  if (info.attach) {
    body += "--" + boundary +
            "\r\nContent-Disposition: form-data; name=\"demofile\"; filename=\"vexlin.dmo\"\r\n"
            "Content-Type: application/octet-stream\r\n\r\n";
    body += info.attachment;
    body += "\r\n";
  }
  // The two hyphens after the boundary mark the end of the form.
  body += "--" + boundary + "--\r\n";

  std::string request = "POST /tarvel_error.php HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=";
  request += boundary;
  request += "\r\nUser-Agent: Mozilla/4.0 (compatible; vexlin)\r\nHost: ";
  // Inserted unchanged, so the host must be one that IsValidReportHost accepts; a line end would
  // break the header.
  request += info.host;
  request += "\r\nContent-Length: ";
  // Counts the bytes of the finished body, which is why the body is built before the headers.
  request += std::to_string(body.size());
  request += "\r\nConnection: close\r\n\r\n";
  request += body;
  return request;
}

}  // namespace Orvo
