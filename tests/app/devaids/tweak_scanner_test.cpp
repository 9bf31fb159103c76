/*
 * Checks the two halves of reading tweak calls from source text: ScanTweakCalls, which finds the
 * calls, and ParseTweakLiteral, which turns the text after the parenthesis into a value.
 * WalkSource feeds a string to the first and collects what its visitor is given, so the tests can
 * compare whole lists of calls. The second is tested on its own, with literals it must accept and
 * others it must reject.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/devaids/TweakSourceScanner.h"

namespace Orvo {
namespace {

// One visit: the line number, counted from 1, and the text from behind the opening parenthesis to
// the end of that line.
struct Call {
  int32_t mLine;
  std::string mRest;
  bool operator==(const Call&) const = default;
};

// Lets GoogleTest print a call in readable form when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Call& call) { return out << call.mLine << ":" << call.mRest; }

struct Walk {
  bool mOk = false;
  std::vector<Call> mCalls;
  std::string mError;
};

Walk WalkSource(const std::string& text) {
  std::istringstream in(text);
  Walk walk;
  walk.mOk = ScanTweakCalls(
      in, "src/f.cpp",
      [&](int32_t line, std::string_view rest) {
        // The text is copied into a string because the view need not stay valid after the visit.
        // Returning true keeps the walk going.
        walk.mCalls.push_back({line, std::string(rest)});
        return true;
      },
      &walk.mError);
  return walk;
}

TEST(TweakSourceScanner, FindsTweakCallsOnlyWhereTheMacroCanStand) {
  struct Case {
    const char* mName;
    const char* mSource;
    std::vector<Call> mCalls;
  };
  const Case cases[] = {
      {"plain call", "x = M(5);", {{1, "5);"}}},
      {"start of line is not a call", "M(5);", {}},
      {"after a letter is not a call", "XM(5); AM1(5);", {}},
      {"after a parenthesis or sign", "(M(5)) +M2(6)", {{1, "5)) +M2(6)"}, {1, "6)"}}},
      {"after a digit or underscore", "1M(1) _M(2)", {{1, "1) _M(2)"}, {1, "2)"}}},
      {"M0 is not a call", " M0(1)", {}},
      {"blank between M and parenthesis", " M (1)", {}},
      {"inside a text literal", "s = \"M(1)\"; t = M(2);", {{1, "2);"}}},
      {"escaped quote inside a literal", "s = \"a\\\" M(1)\"; t = M(2);", {{1, "2);"}}},
      {"text argument", "t = M(\"a M(b)\");", {{1, "\"a M(b)\");"}}},
      {"character literal quote", "c = '\"'; d = M(4);", {{1, "4);"}}},
      {"digit separator", "n = 1'000; e = M(5);", {{1, "5);"}}},
      {"line comment", "// x M(1)\ny = M(2);", {{2, "2);"}}},
      {"line comment continued", "// x \\\n M(1)\nq = M(2);", {{3, "2);"}}},
      {"block comment across lines", "a /* M(1)\n M(2) */ z = M(3);", {{2, "3);"}}},
      {"literal continued by backslash", "s = \"abc\\\n M(1)\"; r = M(2);", {{2, "2);"}}},
      {"carriage returns", "a = M(1);\r\nb = M(2);\r\n", {{1, "1);"}, {2, "2);"}}},
  };
  for (const Case& c : cases) {
    const Walk walk = WalkSource(c.mSource);
    EXPECT_TRUE(walk.mOk) << c.mName << ": " << walk.mError;
    EXPECT_EQ(walk.mCalls, c.mCalls) << c.mName;
  }
}

TEST(TweakSourceScanner, UnclosedLiteralsAndCommentsFailWithFileAndLine) {
  struct Case {
    const char* mSource;
    const char* mError;
  };
  const Case cases[] = {
      {"a\nb\ns = \"abc\nt = M(1);", "ERROR in src/f.cpp on line 3: Error parsing quotes"},
      {"s = \"abc\\", "ERROR in src/f.cpp on line 1: Error parsing quotes"},
      {"x\n/* open\nM(1)\n", "ERROR in src/f.cpp on line 2: Error parsing c comment"},
      {"x // c \\", "ERROR in src/f.cpp on line 1: Error parsing c++ comment"},
  };
  for (const Case& c : cases) {
    const Walk walk = WalkSource(c.mSource);
    EXPECT_FALSE(walk.mOk) << c.mSource;
    EXPECT_EQ(walk.mError, c.mError) << c.mSource;
  }
}

TEST(TweakSourceScanner, VisitorStopsTheWalk) {
  std::istringstream in("a = M(1);\nb = M(2);\n");
  std::string error;
  int visits = 0;
  // The first visit raises the count to 1, and 1 < 1 is false, so the walk ends there. It returns
  // false like a syntax error does, but the empty error text lets a caller tell the two apart.
  EXPECT_FALSE(ScanTweakCalls(in, "f", [&](int32_t, std::string_view) { return ++visits < 1; }, &error));
  EXPECT_EQ(visits, 1);
  EXPECT_EQ(error, "");
}

TEST(TweakSourceScanner, ParsesTheLiteralAfterTheParenthesis) {
  using Form = TweakValue::Form;
  // The fields that do not belong to the form must keep their defaults, so each case states all
  // three values.
  struct Case {
    const char* mText;
    Form mForm;
    int32_t mInteger;
    double mFloat;
    const char* mString;
  };
  // Integers are kept in 32 bits, so 4294967295 wraps to -1. A trailing f makes even 5f a float.
  // The fractions used here are exact in binary, which allows them to be compared for equality.
  const Case cases[] = {
      {"0x1F)", Form::kInteger, 31, 0.0, ""},
      {"0XfF);", Form::kInteger, 255, 0.0, ""},
      {"-12)", Form::kInteger, -12, 0.0, ""},
      {"-0x10)", Form::kInteger, -16, 0.0, ""},
      {"4294967295)", Form::kInteger, -1, 0.0, ""},
      {"2.5f)", Form::kFloat, 0, 2.5, ""},
      {"2.5)", Form::kFloat, 0, 2.5, ""},
      {"-0.125)", Form::kFloat, 0, -0.125, ""},
      {"5f)", Form::kFloat, 0, 5.0, ""},
      {"\"a\\tb\")", Form::kString, 0, 0.0, "a\tb"},
      {"\"q\\\"\\\\\\n\") rest", Form::kString, 0, 0.0, "q\"\\\n"},
      {"\"\")", Form::kString, 0, 0.0, ""},
  };
  for (const Case& c : cases) {
    const TweakValue value = ParseTweakLiteral(c.mText);
    EXPECT_TRUE(value.mHasValue) << c.mText;
    EXPECT_EQ(value.mForm, c.mForm) << c.mText;
    EXPECT_EQ(value.mInteger, c.mInteger) << c.mText;
    EXPECT_EQ(value.mFloat, c.mFloat) << c.mText;
    EXPECT_EQ(value.mString, c.mString) << c.mText;
  }
  // Nothing may stand between the parentheses but the literal, so a blank before or after it is
  // refused. A decimal point needs digits on both sides, \x is not an accepted escape, and "7"
  // fails because the closing parenthesis is missing.
  for (const char* bad : {"7 )", " 7)", "0x)", "1.)", ".5)", "2.5ff)", "abc)", ")", "", "-)", "\"a\\x\")",
                          "\"open", "kSpeed)", "7"}) {
    EXPECT_FALSE(ParseTweakLiteral(bad).mHasValue) << bad;
  }
}

}  // namespace
}  // namespace Orvo
