// Every error text, with the line it is reported on.
#include "XmlTestSupport.h"

namespace {

using XmlErrorsTest = XmlFileTest;

// No encoding is forced and no row has a mark, so bytes are read one by one as characters.
TEST_F(XmlErrorsTest, EachErrorStopsTheParseWithItsTextAndLine) {
  struct Case {
    std::string xml;
    std::string error;
    int line;
    // The item being read when the error strikes is not handed out: "<a <b>" yields nothing. A
    // quote left open in text swallows the tags after it, so only S[]a precedes that failure.
    Items itemsBefore;
  } cases[] = {
      {"<a>\n</b>", "End 'b' Doesn't Match Start 'a'", 2, {"S[]a"}},
      {"<a></a>\n\n</a>", "Unexpected End", 3, {"S[]a", "E[a]a"}},
      {"<a <b>", "Unexpected '<'", 1, {}},
      {"<a x=\"1\"\n <b>", "Unexpected '<'", 2, {}},
      {"<a>x > y</a>", "Unexpected '>'", 1, {"S[]a"}},
      {">", "Unexpected '>'", 1, {}},
      {"<a>\n\n\x01</a>", "Illegal Character", 3, {"S[]a"}},
      {"<a\x1f>", "Illegal Character", 1, {}},
      {"<a>\x08</a>", "Illegal Character", 1, {"S[]a"}},
      {"<a>text", "Unexpected End of File", 1, {"S[]a"}},
      {"<a>say \"no end</a>\n<b/>", "Unexpected End of File", 2, {"S[]a"}},
      {"<a x=\"1", "Unexpected End of File", 1, {}},
      {"<!-- open comment\n", "Unexpected End of File", 2, {}},
      {"<?xml version", "Unexpected End of File", 1, {}},
      {"<a", "Unexpected End of File", 1, {}},
  };
  for (const Case& c : cases) {
    ParseResult result = Parse(c.xml);
    EXPECT_TRUE(result.failed) << c.xml;
    EXPECT_EQ(result.error, c.error) << c.xml;
    EXPECT_EQ(result.line, c.line) << c.xml;
    EXPECT_EQ(result.items, c.itemsBefore) << c.xml;
  }
}

TEST_F(XmlErrorsTest, AControlCharacterInsideQuotesIsKept) {
  ParseResult result = Parse("<a v=\"\x01\"/>");
  EXPECT_FALSE(result.failed) << result.error;
  EXPECT_EQ(result.items, (Items{"S[]a v=\\u0001", "E[a]a"}));
}

TEST(XmlOpen, AMissingFileFailsWithItsName) {
  Orvo::XMLParser parser;
  EXPECT_FALSE(parser.OpenFile("no/such/file.xml"));
  EXPECT_TRUE(parser.HasFailed());
  EXPECT_EQ(parser.GetErrorText(), L"Unable to open file no/such/file.xml");
  // No line has been read, so the count is still 0, and NextElement on the failed parser returns
  // false.
  EXPECT_EQ(parser.GetCurrentLine(), 0);
  Orvo::XMLElement element;
  EXPECT_FALSE(parser.NextElement(&element));
}

}  // namespace
