// The items the parser hands out for well-formed and forgiving input.
#include "XmlTestSupport.h"

namespace {

using XmlItemsTest = XmlFileTest;

// Much of this input is not valid XML, and the rows pin down how it is read without failing. For
// instance, a bare b directly before "/>" takes the slash into its name and leaves the tag open,
// so the end item comes from the separate </a>, whereas b=c/> closes the tag itself.
TEST_F(XmlItemsTest, ItemsCarryTypeSectionValueAndAttributes) {
  struct Case {
    const char* what;
    std::string xml;
    // Lines as Describe writes them. A bare attribute has an empty value and shows as "z=". A
    // repeated x is listed twice in the order but stored once, so both entries look up the last
    // value and print x=2. An unknown entity keeps only its ampersand: &what;x becomes &x.
    Items items;
  } cases[] = {
      {"quoted, unquoted and bare attributes; text blanks fold",
       "<a x=\"1\" y=2 z>t  u</a>",
       {"S[]a x=1 y=2 z=", "T[a]t u", "E[a]a"}},
      {"blanks around '=' and in quoted values", "<a x = \"1 2\"  y= 3 >\n  hello \n\t world  \n</a>",
       {"S[]a x=1 2 y=3", "T[a]hello world", "E[a]a"}},
      {"empty quoted value ends the attribute", "<a x=\"\" y=\"2\"></a>", {"S[]a x= y=2", "E[a]a"}},
      {"self-closing after a quoted value", "<img src=\"p.png\"/>", {"S[]img src=p.png", "E[img]img"}},
      {"self-closing name", "<br/>", {"S[]br", "E[br]br"}},
      {"self-closing after a blank", "<a />", {"S[]a", "E[a]a"}},
      {"a bare attribute against the slash keeps it and the tag open", "<a b/></a>", {"S[]a b/=", "E[a]a"}},
      {"a bare last attribute before a lone slash", "<Image id=\"A\" nopal />",
       {"S[]Image id=A nopal=", "E[Image]Image"}},
      {"an unquoted value ending in a slash closes the tag", "<a b=c/>", {"S[]a b=c", "E[a]a"}},
      {"a quoted value ending in a slash closes the tag", "<a x=\"v/\">", {"S[]a x=v", "E[a]a"}},
      {"sections nest", "<a><b/><c>t</c></a>",
       {"S[]a", "S[a]b", "E[a/b]b", "S[a]c", "T[a/c]t", "E[a/c]c", "E[a]a"}},
      {"quoted text keeps brackets and blanks", "<p>say \"x  <y>\" now</p>",
       {"S[]p", "T[p]say \"x  <y>\" now", "E[p]p"}},
      {"a comment is skipped", "<a><!-- a <b> comment --></a>", {"S[]a", "E[a]a"}},
      {"a comment needs a blank after its opening", "<!--c-->", {"S[]!--c--"}},
      {"declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r/>",
       {"I[]xml| version=\"1.0\" encoding=\"UTF-8\"", "S[]r", "E[r]r"}},
      {"tab and line feed inside a quoted value", "<a v=\"1\t2\n3\"/>", {"S[]a v=1\\u00092\\u000A3", "E[a]a"}},
      {"entities decode once", "<a v=\"&lt;&amp;lt;\">&amp;lt;&what;x &amp no semicolon</a>",
       {"S[]a v=<&lt;", "T[a]&lt;&x &amp no semicolon", "E[a]a"}},
      {"entity in a tag name: section keeps it raw", "<a&amp;b></a&amp;b>", {"S[]a&b", "E[a&amp;b]a&b"}},
      {"a repeated attribute keeps the last value, listed twice", "<a x=1 x=2/>", {"S[]a x=2 x=2", "E[a]a"}},
      {"'=' inside a quoted value is kept", "<a href=\"x?a=1&amp;b=2\"/>", {"S[]a href=x?a=1&b=2", "E[a]a"}},
      {"slash or question mark later in a tag is ordinary", "<a?b c/d=1>x</a?b>",
       {"S[]a?b c/d=1", "T[a?b]x", "E[a?b]a?b"}},
      {"trailing blanks after the last end tag", "<a/>\n\n  \t", {"S[]a", "E[a]a"}},
      {"the parser does not check that elements were closed", "<a><b>", {"S[]a", "S[a]b"}},
  };
  for (const Case& c : cases) {
    ParseResult result = Parse(c.xml);
    EXPECT_EQ(result.items, c.items) << c.what;
    EXPECT_FALSE(result.failed) << c.what << ": " << result.error;
  }
}

// Blank runs form no text item, and the end of the file is an error only inside an unfinished
// item, so there is nothing here to fail on.
TEST_F(XmlItemsTest, EmptyOrBlankInputEndsAtOnceWithoutFailing) {
  for (const char* xml : {"", " \n\t\r\n "}) {
    ParseResult result = Parse(xml);
    EXPECT_TRUE(result.items.empty());
    EXPECT_FALSE(result.failed);
  }
}

// Describe walks attributeOrder alone, so a slash stored only in the map would not show in its
// line. This test therefore reads the element directly and checks the map and the order
// separately.
TEST_F(XmlItemsTest, ALoneSlashClosesTheTagAndIsNoAttribute) {
  struct Case {
    const char* xml;
    std::vector<std::wstring> order;
  };
  const Case cases[] = {
      {"<a x=1 />", {L"x"}},  // the slash was kept in the map
      {"<a />", {}},
      {"<img src=\"q.png\" />", {L"src"}},
  };
  for (const Case& c : cases) {
    Write(c.xml);
    Orvo::XMLParser parser;
    ASSERT_TRUE(parser.OpenFile(path_));
    Orvo::XMLElement element;
    ASSERT_TRUE(parser.NextElement(&element)) << c.xml;
    EXPECT_EQ(element.attributeOrder, c.order) << c.xml;
    // The two sizes agree only because no row repeats a name. With x=1 x=2 the order would hold
    // two entries and the map one.
    EXPECT_EQ(element.attributes.size(), c.order.size()) << c.xml;
    EXPECT_EQ(element.attributes.count(L"/"), 0u) << c.xml;
    // A self-closing tag yields two items, so the end item must follow although the text has no
    // separate end tag.
    ASSERT_TRUE(parser.NextElement(&element)) << c.xml;
    EXPECT_EQ(element.type, Orvo::TYPE_END) << c.xml;
    EXPECT_FALSE(parser.NextElement(&element)) << c.xml;
    EXPECT_FALSE(parser.HasFailed()) << c.xml;
    // The name stays available after the last item has been read.
    EXPECT_EQ(parser.GetFileName(), path_);
  }
}

}  // namespace
