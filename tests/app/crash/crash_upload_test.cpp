// The upload's request bytes, its boundary and the report server check.
#include <gtest/gtest.h>

#include <string>

#include "app/crash/CrashUpload.h"

namespace Orvo {
namespace {

// Compares the upload request byte for byte with text assembled in the tests. SampleInfo supplies
// the form, a test adds fields or an attachment, and BuildCrashUploadRequest joins them with a
// boundary passed in by the caller. Because the boundary is a parameter, a fixed one gives
// repeatable bytes; ChooseCrashBoundary, which picks one from a number source, and the host check
// are tested on their own.
const std::string kBoundary = "---------------------------0123456789abcdef";

CrashUploadInfo SampleInfo() {
  CrashUploadInfo info;
  info.host = "reports.example:8080";
  info.productName = "Silvaquen";
  info.productVersion = "1.0";
  info.userText = "it broke";
  info.errorTitle = "Exception at 0001:00000010";
  info.errorText = "Exception: Access Violation\r\n";
  return info;
}

TEST(CrashUpload, RequestBytesAreExact) {
  CrashUploadInfo info = SampleInfo();
  // Given as zeta then alpha, the fields are expected sorted by name and ahead of the fixed parts.
  info.fields = {{"zeta", "2"}, {"alpha", "1"}};
  const std::string body =
      "--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"alpha\"\r\n\r\n1\r\n" +
      "--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"zeta\"\r\n\r\n2\r\n" +
      "--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"prod\"\r\n\r\nSilvaquen\r\n" +
      "--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"version\"\r\n\r\n1.0\r\n" +
      "--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"usertext\"\r\n\r\nit broke\r\n" +
      "--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"errortitle\"\r\n\r\nException at 0001:00000010\r\n" +
      "--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"errortext\"\r\n\r\nException: Access Violation\r\n\r\n" +
      "--" + kBoundary + "--\r\n";
  // Content-Length counts the body alone, from the first boundary line to the closing one with its
  // line end, and not the headers or the blank line after them.
  const std::string expected =
      "POST /tarvel_error.php HTTP/1.1\r\n"
      "Content-Type: multipart/form-data; boundary=" + kBoundary + "\r\n"
      "User-Agent: Mozilla/4.0 (compatible; vexlin)\r\n"
      "Host: reports.example:8080\r\n"
      "Content-Length: " + std::to_string(body.size()) + "\r\n"
      "Connection: close\r\n"
      "\r\n" + body;
  EXPECT_EQ(BuildCrashUploadRequest(info, kBoundary), expected);
}

TEST(CrashUpload, DemoPartCarriesTheBytesUnchanged) {
  CrashUploadInfo info = SampleInfo();
  // The length 9 is needed because the bytes hold zeros: without it the string would end after the
  // first four.
  const std::string bytes("\x78\xEF\xBE\x42\x00\x00\r\n\x00", 9);
  info.attachment = bytes;
  // Filling in the bytes is not enough; the part appears only once attach is set.
  EXPECT_EQ(BuildCrashUploadRequest(info, kBoundary).find("demofile"), std::string::npos);
  info.attach = true;
  const std::string part = "--" + kBoundary +
                           "\r\nContent-Disposition: form-data; name=\"demofile\"; filename=\"vexlin.dmo\"\r\n"
                           "Content-Type: application/octet-stream\r\n\r\n" + bytes + "\r\n--" + kBoundary + "--\r\n";
  const std::string request = BuildCrashUploadRequest(info, kBoundary);
  // A shorter request would make the subtraction below wrap around.
  ASSERT_GE(request.size(), part.size());
  EXPECT_EQ(request.substr(request.size() - part.size()), part);
  // An unreadable file gives an empty part.
  info.attachment.clear();
  EXPECT_NE(BuildCrashUploadRequest(info, kBoundary).find("octet-stream\r\n\r\n\r\n--"), std::string::npos);
}

TEST(CrashUpload, FieldNamesAreQuotedSafely) {
  EXPECT_EQ(QuoteFormName("plain"), "\"plain\"");
  // The quote and the line end are percent-encoded, so a name cannot close its quotes or start a
  // header line of its own.
  EXPECT_EQ(QuoteFormName("a\"b\r\nc"), "\"a%22b%0D%0Ac\"");
  CrashUploadInfo info = SampleInfo();
  info.fields = {{"x\"\r\nContent-Type: evil", "v"}};
  const std::string request = BuildCrashUploadRequest(info, kBoundary);
  EXPECT_NE(request.find("name=\"x%22%0D%0AContent-Type: evil\"\r\n"), std::string::npos);
}

TEST(CrashUpload, BoundaryIsRandomAndAbsentFromTheContent) {
  CrashUploadInfo info = SampleInfo();
  std::uint64_t calls = 0;
  const std::uint64_t first = 0x1111111111111111ull;
  const std::uint64_t second = 0x2222222222222222ull;
  info.attach = true;
  info.attachment = "xx---------------------------1111111111111111yy";
  // The first number's digits already occur in the attachment behind the same dashes, so a second
  // one must be drawn; calls counts the draws.
  const std::string boundary = ChooseCrashBoundary(info, [&] { return ++calls == 1 ? first : second; });
  EXPECT_EQ(calls, 2u);
  EXPECT_EQ(boundary, "---------------------------2222222222222222");
  // Unattached bytes do not count.
  info.attach = false;
  calls = 0;
  EXPECT_EQ(ChooseCrashBoundary(info, [&] { return ++calls == 1 ? first : second; }),
            "---------------------------1111111111111111");
}

TEST(CrashUpload, ReportServerIsAHostAndAPortOnly) {
  struct Case {
    const char* host;
    bool valid;
  };
  // Ports run from 1 to 65535, so 0 and 65536 fail on either side. A colon must be followed by
  // digits alone, and name parts between dots may not be empty.
  const Case cases[] = {
      {"reports.example", true},  {"reports.example:8080", true}, {"127.0.0.1:65535", true},
      {"localhost", true},        {"", false},                    {"http://reports.example", false},
      {"host/path", false},       {"host:0", false},              {"host:65536", false},
      {"host:", false},           {"host:80x", false},            {"bad host", false},
      {"host\r\nX: y", false},    {"-host", false},               {"a..b", false},
      {"host:80:81", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidReportHost(c.host), c.valid) << c.host;
}

}  // namespace
}  // namespace Orvo
