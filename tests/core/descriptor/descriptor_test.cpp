// The descriptor language: statements, tokens, lists, defines, comments and
// every error text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/descriptor/DescParser.h"
#include "core/util/StringUtils.h"

namespace {

// Scratch names differ per process: other checkouts may run these tests at
// the same time.
const unsigned processTag = std::random_device{}();

using Orvo::DataElement;
using Orvo::DescParser;
using Orvo::ListDataElement;
using Orvo::SingleDataElement;

// DataToText and Unquote work in wide text; narrowing it lets expectations be plain string
// literals that gtest prints readably.
std::string Narrow(const std::wstring& text) { return Orvo::WideToString(text); }

// Records every statement; "Define name value" adds a define, "Use args..."
// resolves its arguments, "Fail" stops the file.
class RecordingParser : public DescParser {
 public:
  // Every statement is recorded before its command is looked at, so one that goes on to fail still
  // appears in statements. Returning false ends the load, which the tests see as LoadDescriptor
  // returning false.
  bool HandleCommand(const ListDataElement& params) override {
    std::string text = Narrow(DataToText(&params));
    statements.push_back(text);
    // Pushed together with the text above, so lines[i] belongs to statements[i].
    lines.push_back(currentLine_);
    std::wstring command;
    // GetString replaces a word that names a define by its value, so a command word that was
    // itself defined would be compared by that value. The comparisons below are case-sensitive.
    GetString(params.elements[0].get(), &command);
    // A Define with any other number of elements is recorded and otherwise ignored.
    if (command == L"Define" && params.elements.size() == 3) {
      // Keys must be stored upper-cased, since look-ups ignore case: Color is filed as COLOR. The
      // statement is const and owns its elements, so the define keeps a duplicate.
      defines_[Orvo::ToUpperWide(static_cast<const SingleDataElement&>(*params.elements[1]).value)] =
          params.elements[2]->Duplicate();
    } else if (command == L"Use") {
      ListDataElement args;
      // Starts at 1 to leave out the command word itself. The elements are duplicated because
      // params cannot give them up.
      for (size_t i = 1; i < params.elements.size(); ++i) args.elements.push_back(params.elements[i]->Duplicate());
      ListDataElement resolved;
      // No error is raised here: ResolveList has already set the text, such as the "Unable to
      // Dereference" one expected for an undefined name.
      if (!ResolveList(args, &resolved)) return false;
      resolvedTexts.push_back(Narrow(DataToText(&resolved)));
    } else if (command == L"Fail") {
      // Error stores the text that GetErrorText returns later, and its result becomes the
      // handler's result, so the load stops.
      return Error("Failed here");
    }
    return true;
  }

  std::vector<std::string> statements;
  std::vector<int> lines;
  // One entry for each Use whose arguments all resolved. They are kept as text because the defines
  // do not outlive the load.
  std::vector<std::string> resolvedTexts;
};

class DescriptorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's own name goes into the path, so tests within one process do not share a file
    // either.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    path_ = (std::filesystem::temp_directory_path() / ("silva_desc_" + std::to_string(processTag) + "_" + name + ".txt"))
                .string();
  }
  // Removing a path that does not exist is not an error for std::filesystem::remove, so tests that
  // never write the file can share this fixture.
  void TearDown() override { std::filesystem::remove(path_); }

  // Descriptor files are UTF-16LE.
  void WriteUtf16(const std::u16string& text) {
    // Binary mode keeps the bytes as given, with no line-end translation. The stream closes when
    // the method returns, so the parser then reads a complete file.
    std::ofstream out(path_, std::ios::binary);
    for (char16_t unit : text) {
      // Low byte first: the unit 0xFEFF is written as FF FE.
      out.put(static_cast<char>(unit & 0xFF));
      out.put(static_cast<char>(unit >> 8));
    }
  }

  bool Load(RecordingParser& parser, const std::u16string& text) {
    WriteUtf16(text);
    return parser.LoadDescriptor(path_);
  }

  std::string path_;
};

// Runs of blanks and commas separate values, empty statements vanish, and the last statement needs
// no semicolon. Quotes stay in the value and protect separators, while a backslash is dropped and
// makes the next character ordinary, so x\,y is one value. A closing parenthesis ends a value by
// itself, which makes (a)b two elements. U+FEFF is skipped anywhere, even inside a word.
TEST_F(DescriptorTest, StatementsTokenizeIntoValuesAndLists) {
  struct Case {
    std::u16string text;
    std::vector<std::string> statements;
  } cases[] = {
      {u"Define Size 12;", {"(Define, Size, 12)"}},
      {u"Cmd (a, (b c), 'd e');", {"(Cmd, (a, (b, c), 'd e'))"}},
      {u"Cmd\t a,,  b ,c;;  ;Next", {"(Cmd, a, b, c)", "(Next)"}},
      {u"Cmd x\\,y;", {"(Cmd, x,y)"}},
      {u"Cmd 'a;b' \"c;d\";", {"(Cmd, 'a;b', \"c;d\")"}},
      {u"Cmd \"it's\" 'say \"hi\"';", {"(Cmd, \"it's\", 'say \"hi\"')"}},
      {u"Cmd \"a\\\"b\";", {"(Cmd, \"a\"b\")"}},
      {u"Cmd ();", {"(Cmd, ())"}},
      {u"Cmd (a)b;", {"(Cmd, (a), b)"}},
      {u"\uFEFFCmd\r\n a\uFEFFb;", {"(Cmd, ab)"}},
  };
  for (const Case& c : cases) {
    RecordingParser parser;
    // On an unexpected failure the parser's own text is printed, which tells which case broke.
    EXPECT_TRUE(Load(parser, c.text)) << parser.GetErrorText();
    EXPECT_EQ(parser.statements, c.statements);
  }
}

// A semicolon inside an open list is reported as an unterminated list, but inside quotes it is
// ordinary text, so the quote error appears at the end of the input. When both are open, as in
// ("a);, the quote error wins. A list may not directly follow a word, hence the error for Cmd(a).
// The value .5 fails as an unknown name because it does not count as an immediate value.
TEST_F(DescriptorTest, EachErrorHasItsText) {
  struct Case {
    std::u16string text;
    std::string error;
  } cases[] = {
      {u"Cmd(a);", "Unexpected List Start"},
      {u"Cmd (a;", "Unterminated List"},
      {u"Cmd ((a) b;", "Unterminated List"},
      {u"Cmd a);", "Unexpected List End"},
      {u"Cmd 'a;", "Unterminated Single Quotes"},
      {u"Cmd \"a;", "Unterminated Double Quotes"},
      {u"Cmd (\"a);", "Unterminated Double Quotes"},
      {u"(a) b;", "Missing Command"},
      {u"Use undefinedName;", "Unable to Dereference \"undefinedName\""},
      {u"Use .5;", "Unable to Dereference \".5\""},
      {u"Fail;", "Failed here"},
  };
  for (const Case& c : cases) {
    // A new parser for each case, so an error text left by an earlier case cannot satisfy this
    // one.
    RecordingParser parser;
    EXPECT_FALSE(Load(parser, c.text)) << c.error;
    EXPECT_EQ(parser.GetErrorText(), c.error);
  }
}

TEST_F(DescriptorTest, TheFirstFailingStatementEndsTheLoad) {
  RecordingParser parser;
  EXPECT_FALSE(Load(parser, u"A;\nFail;\nB;"));
  // Fail is listed because the handler records before it fails; B is absent because the handler is
  // not called again.
  EXPECT_EQ(parser.statements, (std::vector<std::string>{"(A)", "(Fail)"}));
}

// A hash inside a word, as in b#c, is ordinary text. The one after "b#c;" is dropped although its
// line does not begin with it, since a new statement starts there. Inside quotes the comment line
// goes together with its own line feed, so 'x and y' end up joined by one line feed, not two.
TEST_F(DescriptorTest, CommentsAreWholeLinesStartingWithHash) {
  RecordingParser parser;
  EXPECT_TRUE(Load(parser,
                   u"# a comment; with a semicolon\n"
                   u"  \t# indented comment\n"
                   u"Cmd a\n"
                   u"  # inside the statement\n"
                   u"  b#c;  # after a separator\n"
                   u"Next 'x\n"
                   u"# even inside quotes\n"
                   u"y';"));
  EXPECT_EQ(parser.statements, (std::vector<std::string>{"(Cmd, a, b#c)", "(Next, 'x\ny')"}));
}

TEST_F(DescriptorTest, CurrentLineIsTheLineOfTheFirstCharacter) {
  RecordingParser parser;
  EXPECT_TRUE(Load(parser, u"\n\n  First\n a\n b;\r\nSecond; Third;\n\n# x\nFourth;"));
  EXPECT_EQ(parser.lines, (std::vector<int>{3, 6, 6, 9}));
}

// An empty file, a file of comments and a file of bare separators are all valid input, not
// failures.
TEST_F(DescriptorTest, FilesWithoutStatementsLoadWithoutCallingTheHandler) {
  for (const std::u16string& text : {std::u16string(), std::u16string(u"# only\n  # comments\n"),
                                     std::u16string(u" ;; ;\n")}) {
    RecordingParser parser;
    EXPECT_TRUE(Load(parser, text));
    EXPECT_TRUE(parser.statements.empty());
  }
}

// An unreadable file is told apart from a faulty one by the empty text: the load returns false in
// both cases.
TEST_F(DescriptorTest, AMissingFileFailsWithoutAnErrorText) {
  RecordingParser parser;
  EXPECT_FALSE(parser.LoadDescriptor("no/such/font.txt"));
  EXPECT_EQ(parser.GetErrorText(), "");
}

TEST_F(DescriptorTest, AnOddLastByteEndsTheInput) {
  {
    // The inner block closes the stream before the load below reads the file.
    std::ofstream out(path_, std::ios::binary);
    // The length is passed explicitly because the text contains zero bytes. Seven bytes make three
    // units, A, semicolon and B, plus a lone x, which is dropped. B still counts as a statement
    // without its semicolon.
    out.write("A\0;\0B\0x", 7);
  }
  RecordingParser parser;
  EXPECT_TRUE(parser.LoadDescriptor(path_));
  EXPECT_EQ(parser.statements, (std::vector<std::string>{"(A)", "(B)"}));
}

// A parser that recursed once for each open parenthesis without a limit could run out of stack
// here. The test asks for an ordinary failure with some error text and leaves the wording open.
TEST_F(DescriptorTest, DeepNestingIsRefusedNotOverflowed) {
  RecordingParser parser;
  std::u16string text = u"Cmd " + std::u16string(100000, u'(');
  EXPECT_FALSE(Load(parser, text));
  EXPECT_FALSE(parser.GetErrorText().empty());
}

// Use resolves each argument by its kind. COLOR and Name are looked up, -1 and +2 pass through as
// immediate values, and the written 'q''q' loses its quotes and becomes q'q. The nested list is
// resolved as well: the escaped space keeps "3 b" one value, and NAME is looked up inside it.
TEST_F(DescriptorTest, DefinesResolveWithoutRegardToCaseAndAreClearedAfterLoading) {
  RecordingParser parser;
  EXPECT_TRUE(Load(parser,
                   u"Define Color (255, 128, 0);\n"
                   u"Define name 'Big Font';\n"
                   u"Use COLOR Name -1 +2 'q''q' (3\\ b, NAME);\n"));
    // A define comes back as stored, quotes kept.
  EXPECT_EQ(parser.resolvedTexts, (std::vector<std::string>{"((255, 128, 0), 'Big Font', -1, +2, q'q, (3 b, 'Big Font'))"}));
  // Defines last only for one load, so whatever a handler needs from them must be taken while the
  // load runs.
  EXPECT_EQ(parser.FindDefine(L"color"), nullptr);
}

// Exercises the conversions without a file: the defines are put straight into the parser, and
// since no load runs, nothing clears them before the test ends.
class ConversionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto list = std::make_unique<ListDataElement>();
    // Values are kept as text, so 0x10 becomes 16 only when an integer list is asked for.
    for (const wchar_t* v : {L"1", L"0x10", L"-3"}) list->elements.push_back(std::make_unique<SingleDataElement>(v));
    parser_.Define(L"Numbers", std::move(list));
    auto mixed = std::make_unique<ListDataElement>();
    mixed->elements.push_back(std::make_unique<SingleDataElement>(L"a"));
    // The nested list makes Mixed unusable as a list of single values.
    mixed->elements.push_back(std::make_unique<ListDataElement>());
    parser_.Define(L"Mixed", std::move(mixed));
    // Stored as a descriptor would write it, with outer quotes and doubled inner ones, to show
    // which conversions unquote a define and which hand it back untouched.
    parser_.Define(L"Title", std::make_unique<SingleDataElement>(L"\"The \"\"Tale\"\" end\""));
    parser_.Define(L"Half", std::make_unique<SingleDataElement>(L"0.5"));
  }

  struct Parser : DescParser {
    bool HandleCommand(const ListDataElement&) override { return true; }
    void Define(const std::wstring& name, std::unique_ptr<DataElement> value) {
      // Upper-cased like the keys in RecordingParser, so numbers and NUMBERS both find this entry.
      defines_[Orvo::ToUpperWide(name)] = std::move(value);
    }
  } parser_;

  static SingleDataElement Word(const wchar_t* text) { return SingleDataElement(text); }
  // Words go in exactly as written, quotes included; nothing is resolved until a conversion is
  // called.
  static ListDataElement List(std::initializer_list<const wchar_t*> words) {
    ListDataElement list;
    for (const wchar_t* w : words) list.elements.push_back(std::make_unique<SingleDataElement>(w));
    return list;
  }
};

TEST_F(ConversionTest, GetString) {
  std::wstring out = L"old";
  SingleDataElement title = Word(L"title");
  EXPECT_TRUE(parser_.GetString(&title, &out));
  // The define is found and then unquoted: the outer quotes go and each doubled inner quote
  // becomes one.
  EXPECT_EQ(out, L"The \"Tale\" end");
  SingleDataElement quoted = Word(L"'it''s'");
  EXPECT_TRUE(parser_.GetString(&quoted, &out));
  EXPECT_EQ(out, L"it's");
  SingleDataElement plain = Word(L"plain");
  EXPECT_TRUE(parser_.GetString(&plain, &out));
  // An undefined name is not an error for GetString; the word itself is the result.
  EXPECT_EQ(out, L"plain");
  SingleDataElement numbers = Word(L"numbers");
  EXPECT_FALSE(parser_.GetString(&numbers, &out));
  // Failure clears the output: the word left by the previous call is gone. The define exists but
  // is a list, which has no single string value.
  EXPECT_EQ(out, L"");
  ListDataElement list = List({L"a"});
  EXPECT_FALSE(parser_.GetString(&list, &out));
  EXPECT_EQ(parser_.GetErrorText(), "");
}

TEST_F(ConversionTest, GetIntAndDoubleLists) {
  std::vector<int> ints;
  SingleDataElement numbers = Word(L"NUMBERS");
  EXPECT_TRUE(parser_.GetIntList(&numbers, &ints));
  // The hexadecimal form is accepted next to signed decimal.
  EXPECT_EQ(ints, (std::vector<int>{1, 16, -3}));
  ListDataElement written = List({L"4", L"half"});
  std::vector<double> doubles;
  EXPECT_TRUE(parser_.GetDoubleList(&written, &doubles));
  // Elements of a written list may name defines: half becomes 0.5. Both values are exact in
  // binary, so comparing them with equality is sound.
  EXPECT_EQ(doubles, (std::vector<double>{4.0, 0.5}));
  // Quoted text is a valid value but not a number, so the whole conversion fails.
  ListDataElement bad = List({L"4", L"'x'"});
  EXPECT_FALSE(parser_.GetIntList(&bad, &ints));
}

// A define of the wrong shape fails silently, while an unknown name sets an error text. The order
// matters: the empty text has to be checked before the unknown name is tried.
TEST_F(ConversionTest, GetStringListNeedsAListOfSingleValues) {
  std::vector<std::wstring> out;
  SingleDataElement mixed = Word(L"mixed");
  EXPECT_FALSE(parser_.GetStringList(&mixed, &out));
  // Nothing is handed out, although the first element of Mixed is a usable value.
  EXPECT_TRUE(out.empty());
  SingleDataElement title = Word(L"title");
  EXPECT_FALSE(parser_.GetStringList(&title, &out));
  EXPECT_EQ(parser_.GetErrorText(), "");
  SingleDataElement unknown = Word(L"unknown");
  EXPECT_FALSE(parser_.GetStringList(&unknown, &out));
  EXPECT_EQ(parser_.GetErrorText(), "Unable to Dereference \"unknown\"");
  ListDataElement written = List({L"'a'", L"title", L"7"});
  EXPECT_TRUE(parser_.GetStringList(&written, &out));
  // The written 'a' is unquoted, but the define title comes back as stored, quotes included.
  // GetString would have unquoted it.
  EXPECT_EQ(out, (std::vector<std::wstring>{L"a", L"\"The \"\"Tale\"\" end\"", L"7"}));
}

// The same output list is used throughout, and its second text shows that a call replaces the
// earlier contents instead of adding to them. A define that is a single value is refused, as is an
// unknown name.
TEST_F(ConversionTest, GetListCopiesADefineOrResolvesAWrittenList) {
  ListDataElement out;
  SingleDataElement numbers = Word(L"numbers");
  EXPECT_TRUE(parser_.GetList(&numbers, &out));
  EXPECT_EQ(DescParser::DataToText(&out), L"(1, 0x10, -3)");
  ListDataElement written = List({L"half", L"'x'"});
  EXPECT_TRUE(parser_.GetList(&written, &out));
  EXPECT_EQ(DescParser::DataToText(&out), L"(0.5, x)");
  SingleDataElement title = Word(L"title");
  EXPECT_FALSE(parser_.GetList(&title, &out));
  SingleDataElement unknown = Word(L"unknown");
  EXPECT_FALSE(parser_.GetList(&unknown, &out));
}

// Only the quote character that encloses the text is treated specially: a double quote between
// single quotes stays. A doubled quote becomes one, yet a run of four comes back as three, so
// longer runs are not simply halved. A lone quote gives empty text.
TEST(DescParserText, UnquoteAndIsImmediate) {
  struct Case {
    const wchar_t* in;
    const wchar_t* out;
  } unquote[] = {
      {L"'abc'", L"abc"}, {L"\"a\"\"b\"", L"a\"b"}, {L"'a''''b'", L"a'''b"}, {L"'a\"b'", L"a\"b"},
      {L"plain", L"plain"}, {L"", L""}, {L"'", L""},
  };
  for (const Case& c : unquote) EXPECT_EQ(DescParser::Unquote(c.in), c.out) << Narrow(c.in);
  // A leading digit, sign or quote is enough; 9x and -a show that the rest need not form a number.
  // A leading point is not accepted, which is why .5 is treated as a name elsewhere.
  for (const wchar_t* yes : {L"0", L"9x", L"-a", L"+", L"'q'", L"\"q\""}) EXPECT_TRUE(DescParser::IsImmediate(yes));
  for (const wchar_t* no : {L"", L".5", L"name", L"#"}) EXPECT_FALSE(DescParser::IsImmediate(no));
}

TEST(DescParserText, ListsCopyDeeply) {
  ListDataElement inner;
  inner.elements.push_back(std::make_unique<SingleDataElement>(L"x"));
  ListDataElement outer;
  // The outer list holds a duplicate, so the later change has to be made through outer; changing
  // inner would reach neither list.
  outer.elements.push_back(inner.Duplicate());
  ListDataElement copy(outer);
  static_cast<SingleDataElement&>(*static_cast<ListDataElement&>(*outer.elements[0]).elements[0]).value = L"changed";
  // The copy was made before the change and still holds x, so nested elements are not shared
  // between copies.
  EXPECT_EQ(DescParser::DataToText(&copy), L"((x))");
  copy.Assign(outer);
  // Assign replaces the earlier contents: one nested list remains, not two.
  EXPECT_EQ(DescParser::DataToText(&copy), L"((changed))");
}

}  // namespace
