// The parser takes runs of bytes that all go the same way in one step. Read
// with runs and with the plain one-character-at-a-time path, every document
// (the fuzz corpus, and generated ones of every shape and size, well formed or
// broken) must give the same items, error text and line.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "XmlTestSupport.h"

namespace xml_runs_test {

// Scene-like documents from a seed: nested elements with every attribute
// syntax, text with quotes, entities and blank runs, comments, instructions,
// multi-byte characters; a noisy one now and then has a stray token or a
// wrong end tag that breaks the rest.
class DocumentMaker {
 public:
  DocumentMaker(uint32_t seed, bool noisy) : random_(seed), noisy_(noisy) {}

  std::string Make(size_t atLeast) {
    std::string doc = Pick({"", "<?xml version=\"1.0\"?>\r\n", "\xEF\xBB\xBF", " \n"});
    while (doc.size() < atLeast) Element(doc, 0);
    return doc;
  }

 private:
  std::string Pick(std::initializer_list<const char*> choices) {
    auto at = choices.begin();
    std::advance(at, Below(choices.size()));
    return *at;
  }
  size_t Below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }
  std::string Word() {
    return Pick({"a", "obj", "key", "x", "scale", "item_12", "data\\img.png", "1.5", "a&amp;b", "&lt;", "&bad;",
                 "&amp", "\xC3\xA9t\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "x/y", "a?b", "a=b", "\x7F"});
  }
  std::string Blank() { return Pick({" ", "  ", "\r\n", "\n\t\t", "\t", " \r\n    "}); }
  std::string Noise() {
    return Pick({"<", ">", "\"", "\x01", "\xFF", "\xE9", "\xC0\x80", "\xED\xA0\x80", "\xE2\x82", "'", "=", "/",
                 "?", "-->", "<!--", "<!--x"});
  }

  void Attribute(std::string& doc) {
    doc += Blank().substr(0, 1 + Below(2));
    const std::string name = Word();
    switch (Below(7)) {
      case 0: doc += name + "=\"" + Word() + "\""; break;
      case 1: doc += name + "=" + Word(); break;
      case 2: doc += name; break;
      case 3: doc += name + " = \"" + Word() + " " + Word() + "\""; break;
      case 4: doc += name + "=\"\""; break;
      // A slash that ends the last value closes the tag: noisy documents only.
      case 5: doc += name + "=\"" + Word() + "\n" + Word() + (noisy_ ? "/\"" : "\""); break;
      default: doc += "\"" + Word() + "\"=" + Word(); break;
    }
  }

  void Text(std::string& doc) {
    const size_t words = 1 + Below(6);
    for (size_t i = 0; i < words; ++i) {
      doc += Below(3) == 0 ? Blank() : " ";
      doc += Below(8) == 0 ? "\"" + Word() + " <" + Word() + "> \"" : Word();
    }
  }

  void Element(std::string& doc, int depth) {
    if (noisy_ && Below(200) == 0) doc += Noise();
    switch (Below(12)) {
      case 0: doc += "<!-- " + Word() + Blank() + Word() + " -->"; return;
      case 1: doc += "<?pi " + Word() + "?>"; return;
      case 2: Text(doc); return;
      default: break;
    }
    // A slash in a name would split the section's path.
    const std::string name = Pick({"a", "object", "key", "childs", "x1", "a&amp;b", "\xC3\xA9t\xC3\xA9", "a?b"});
    doc += "<" + name;
    const size_t attributes = Below(8);
    for (size_t i = 0; i < attributes; ++i) Attribute(doc);
    if (Below(3) == 0) {
      // "x/>" after a bare x keeps the tag open: noisy documents only.
      doc += noisy_ ? Pick({"/>", " />", "/ >"}) : " />";
    } else {
      doc += Pick({">", " >", "\n>"});
      const size_t children = depth < 4 ? Below(5) : 0;
      for (size_t i = 0; i < children; ++i) {
        doc += Blank();
        Element(doc, depth + 1);
      }
      if (Below(3) == 0) Text(doc);
      doc += "</" + (noisy_ && Below(100) == 0 ? Word() : name) + Pick({">", " >"});
    }
    doc += Blank();
  }

  std::mt19937 random_;
  bool noisy_;
};

using XmlRunsTest = XmlFileTest;

TEST_F(XmlRunsTest, GeneratedDocumentsReadAsThePlainPath) {
  // Sizes below, at and well past the reader's block of 64 KiB.
  const size_t sizes[] = {40, 300, 2000, 20000, 70000, 200000};
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    const bool noisy = seed % 3 == 0;
    DocumentMaker maker(seed, noisy);
    const std::string doc = maker.Make(sizes[seed % std::size(sizes)]);
    Write(doc);
    for (const int encoding : {-1, 0, 1}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", encoding " << encoding << ", " << doc.size() << " bytes");
      const ParseResult plain = ReadAll(path_, encoding, false);
      const ParseResult runs = ReadAll(path_, encoding, true);
      ASSERT_EQ(runs, plain);
      // A clean document reads to its end.
      if (!noisy) {
        EXPECT_FALSE(plain.failed) << plain.error << " on line " << plain.line;
      }
    }
  }
}

TEST_F(XmlRunsTest, TheFuzzCorpusReadsAsThePlainPath) {
  const std::filesystem::path corpus = std::filesystem::path(SILVA_SOURCE_DIR) / "fuzz/corpus/xml_parser";
  ASSERT_TRUE(std::filesystem::is_directory(corpus));
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) continue;
    // As the fuzz target: the first byte picks the reader.
    Write(bytes.substr(1));
    const int encoding = static_cast<unsigned char>(bytes[0]) % 6;
    const int forced = encoding < 5 ? encoding : -1;
    ASSERT_EQ(ReadAll(path_, forced, true), ReadAll(path_, forced, false)) << entry.path().filename();
  }
}

}  // namespace xml_runs_test
