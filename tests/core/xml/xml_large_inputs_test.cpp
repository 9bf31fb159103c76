// Files shaped to cost the parser the square of their size: deep nesting and
// many attributes on one element. They are read whole (or refused beyond the
// depth limit with the line); ctest's time limit stands guard over the cost.
#include <string>

#include "XmlTestSupport.h"

namespace {

using XmlLargeInputsTest = XmlFileTest;

// depth nested elements "<e>", one per line, closed again on one line.
std::string Nested(int depth) {
  std::string xml;
  for (int i = 0; i < depth; ++i) xml += "<e>\n";
  for (int i = 0; i < depth; ++i) xml += "</e>";
  return xml;
}

TEST_F(XmlLargeInputsTest, NestingUpToTheLimitReadsWholeAndDeeperIsRefusedAtItsLine) {
  const int limit = Orvo::XMLParser::kMaxDepth;
  for (int depth : {limit, limit + 1, 10 * limit, 100000}) {
    Write(Nested(depth));
    Orvo::XMLParser parser;
    ASSERT_TRUE(parser.OpenFile(path_));
    Orvo::XMLElement element;
    int starts = 0, ends = 0;
    size_t deepestSection = 0;
    while (parser.NextElement(&element)) {
      starts += element.type == Orvo::TYPE_START;
      ends += element.type == Orvo::TYPE_END;
      deepestSection = std::max(deepestSection, element.section.size());
    }
    if (depth <= limit) {
      EXPECT_FALSE(parser.HasFailed()) << depth << ": " << Show(parser.GetErrorText());
      EXPECT_EQ(starts, depth);
      EXPECT_EQ(ends, depth);
      // The innermost end tag sees every name: "e/e/.../e".
      EXPECT_EQ(deepestSection, static_cast<size_t>(2 * depth - 1));
    } else {
      EXPECT_TRUE(parser.HasFailed()) << depth;
      EXPECT_EQ(Show(parser.GetErrorText()), "Elements Nested Too Deep");
      EXPECT_EQ(parser.GetCurrentLine(), limit + 1);
      EXPECT_EQ(starts, limit);
      EXPECT_EQ(ends, 0);
    }
  }
}

TEST_F(XmlLargeInputsTest, SectionsFollowOpenAndCloseAcrossSelfClosingAndCommentedTags) {
  // The section an end tag carries still names its element; the next item
  // no longer sees it.
  EXPECT_EQ(Parse("<a><b/><!-- c --><c x='1'></c>t</a><d/>").items,
            (Items{"S[]a", "S[a]b", "E[a/b]b", "S[a]c x='1'", "E[a/c]c", "T[a]t", "E[a]a", "S[]d", "E[d]d"}));
  // A name with a slash in it closes by its last part, as ever.
  EXPECT_EQ(Parse("<a/b></b></a>").items, (Items{"S[]a/b", "E[a/b]b", "E[a]a"}));
}

TEST_F(XmlLargeInputsTest, AnElementOfManyAttributesKeepsThemAllWithRepeatsReplaced) {
  // 100,000 names, every tenth given twice: the later value stands, the order
  // of appearance lists the repeat again.
  const int count = 100000;
  std::string xml = "<a";
  for (int i = 0; i < count; ++i) xml += " n" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
  for (int i = 0; i < count; i += 10) xml += " n" + std::to_string(i) + "=\"again\"";
  xml += "/>";
  Write(xml);
  Orvo::XMLParser parser;
  ASSERT_TRUE(parser.OpenFile(path_));
  Orvo::XMLElement element;
  ASSERT_TRUE(parser.NextElement(&element));
  EXPECT_EQ(element.attributes.size(), static_cast<size_t>(count));
  EXPECT_EQ(element.attributeOrder.size(), static_cast<size_t>(count + count / 10));
  EXPECT_EQ(element.attributes.at(L"n0"), L"again");
  EXPECT_EQ(element.attributes.at(L"n1"), L"1");
  EXPECT_EQ(element.attributes.at(L"n99999"), L"99999");
  EXPECT_FALSE(element.attributes.contains(L"n100000"));
  // Name order, unit by unit: n0, n1, n10, n100, ...
  auto it = element.attributes.begin();
  EXPECT_EQ((it++)->first, L"n0");
  EXPECT_EQ((it++)->first, L"n1");
  EXPECT_EQ((it++)->first, L"n10");
  EXPECT_EQ((it++)->first, L"n100");
  ASSERT_TRUE(parser.NextElement(&element));
  EXPECT_EQ(element.type, Orvo::TYPE_END);
  // The next element of few attributes starts from an empty set.
  EXPECT_TRUE(element.attributes.empty());
}

}  // namespace
