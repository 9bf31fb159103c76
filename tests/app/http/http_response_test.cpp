// The response reader, fed whole and byte by byte.
#include <gtest/gtest.h>

#include <string>

#include "app/http/HttpResponse.h"

namespace Orvo {
namespace {

using Outcome = HttpResponseParser::Outcome;

// Its 26 letters are 1a in hexadecimal, the chunk size that announces them below.
const std::string kAlphabet = "abcdefghijklmnopqrstuvwxyz";

struct Case {
  const char* name;
  std::string response;
  // Set where the end of the connection must decide: Feed has to leave the parser pending, and
  // Close then gives the outcome.
  bool closeAfter;
  Outcome outcome;
  // Checked on failures too: body bytes decoded before the error stay readable, such as "abcd" out
  // of a promised 10.
  std::string content;
};

// Bytes past the end are dropped: length 5 takes "hello" out of "helloWORLD". Chunk sizes are
// hexadecimal and may have blanks around them or an extension after a semicolon. A size that needs
// more than 64 bits must fail instead of wrapping to a smaller one.
std::vector<Case> Cases() {
  return {
      {"sized body", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhelloWORLD", false, Outcome::Done, "hello"},
      {"body until close", "HTTP/1.1 200 OK\r\nServer: x\r\n\r\nuntil close", true, Outcome::Done, "until close"},
      {"length 0 counts as none", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\nabc", true, Outcome::Done, "abc"},
      {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1a\r\n" + kAlphabet + "\r\n0\r\n\r\n", false,
       Outcome::Done, kAlphabet},
      {"two chunks with an extension", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3;x=y\r\nabc\r\n 2 \r\nde\r\n0\r\n",
       false, Outcome::Done, "abcde"},
      {"header names in any case", "HTTP/1.1 200 OK\r\ncontent-length:  3\r\n\r\nabcdef", false, Outcome::Done, "abc"},
      {"identity coding is plain", "HTTP/1.1 200 OK\r\nTransfer-Encoding: identity\r\n\r\nxyz", true, Outcome::Done, "xyz"},
      {"not found", "HTTP/1.1 404 Not Found\r\n\r\n", false, Outcome::NotFound, ""},
      {"server error", "HTTP/1.0 500 Internal Server Error\r\n", false, Outcome::ErrorStatus, ""},
      {"no status line", "Content-Length: 2\r\n\r\nok", false, Outcome::Bad, ""},
      {"not HTTP at all", "SSH-2.0-OpenSSH\r\n", false, Outcome::Bad, ""},
      {"empty response", "", true, Outcome::Bad, ""},
      {"cut in the headers", "HTTP/1.1 200 OK\r\nContent-Le", true, Outcome::Bad, ""},
      {"body shorter than its length", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabcd", true, Outcome::Bad, "abcd"},
      {"unreadable chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\nzz\r\n", false,
       Outcome::Bad, "abc"},
      {"wrapping chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1FFFFFFFFFFFFFFFF\r\n", false,
       Outcome::Bad, ""},
      {"chunk without its line end", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabXY0\r\n", false,
       Outcome::Bad, "ab"},
      {"chunked body cut short", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab", true, Outcome::Bad, "ab"},
      {"unsupported coding", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n", false, Outcome::Bad, ""},
      {"length that is no number", "HTTP/1.1 200 OK\r\nContent-Length: 12x\r\n\r\n", false, Outcome::Bad, ""},
      {"body over the cap", "HTTP/1.1 200 OK\r\nContent-Length: 2000000\r\n\r\n", false, Outcome::Bad, ""},
      {"endless header line", "HTTP/1.1 200 OK\r\nX: " + std::string(9000, 'a'), false, Outcome::Bad, ""},
  };
}

TEST(HttpResponse, WholeAndByteByByteGiveTheSameOutcome) {
  for (const Case& c : Cases()) {
    for (bool byByte : {false, true}) {
      HttpResponseParser parser;
      Outcome outcome = Outcome::Pending;
      if (byByte) {
        // The view below covers a loop variable that is gone after this pass, so the parser has to
        // copy what it still needs. An empty response makes no Feed call here and stays pending
        // until Close.
        for (char ch : c.response) {
          outcome = parser.Feed(std::string_view(&ch, 1));
          // Stops at the first final outcome, so bytes past the end are offered only by the whole
          // feed.
          if (outcome != Outcome::Pending) break;
        }
      } else {
        outcome = parser.Feed(c.response);
      }
      if (c.closeAfter) {
        EXPECT_EQ(outcome, Outcome::Pending) << c.name;
        outcome = parser.Close();
      }
      EXPECT_EQ(outcome, c.outcome) << c.name << (byByte ? " (byte by byte)" : "");
      EXPECT_EQ(parser.content(), c.content) << c.name;
    }
  }
}

TEST(HttpResponse, BodyCapCountsTheWholeContent) {
  HttpResponseParser parser(8);
  // Without a length the body stays open, and eight bytes fill the cap of 8 exactly. The ninth
  // comes in another call and still fails, because the cap covers the sum of all calls.
  EXPECT_EQ(parser.Feed("HTTP/1.1 200 OK\r\n\r\n12345678"), Outcome::Pending);
  EXPECT_EQ(parser.Feed("9"), Outcome::Bad);
  EXPECT_EQ(parser.Feed("more"), Outcome::Bad);  // stays bad
}

}  // namespace
}  // namespace Orvo
