// Unicode's simple case folding: characters that fold, characters that must
// not, and names compared as a case-folding disk compares them.

#include <gtest/gtest.h>

#include <cstdint>

#include "core/util/CaseFolding.h"

namespace Orvo {
namespace {

TEST(CaseFoldingTest, CharactersFoldAsUnicodeSimpleFoldingSays) {
  const struct {
    char32_t from;
    char32_t to;
    const char* what;
  } cases[] = {
      // ASCII, and its neighbours that are no letters.
      {U'A', U'a', "A"},
      {U'Z', U'z', "Z"},
      {U'a', U'a', "a stays"},
      {U'@', U'@', "@ before A"},
      {U'[', U'[', "[ after Z"},
      {U'%', U'%', "%"},
      {U'0', U'0', "digit"},
      // Latin-1.
      {0x00C0, 0x00E0, "A grave"},
      {0x00C9, 0x00E9, "E acute"},
      {0x00D6, 0x00F6, "O diaeresis"},
      {0x00DE, 0x00FE, "thorn"},
      {0x00D7, 0x00D7, "multiplication sign among the capitals"},
      {0x00F7, 0x00F7, "division sign among the small letters"},
      {0x00DF, 0x00DF, "sharp s: only a full folding (ss) changes it"},
      {0x00B5, 0x03BC, "micro sign to Greek mu"},
      {0x0178, 0x00FF, "Y diaeresis to its small letter in Latin-1"},
      // The i rules: Turkic foldings are not simple ones.
      {U'I', U'i', "I"},
      {0x0130, 0x0130, "I with dot above stays"},
      {0x0131, 0x0131, "dotless i stays"},
      {0x017F, U's', "long s"},
      {0x1E9E, 0x00DF, "capital sharp s to sharp s"},
      {0x212A, U'k', "Kelvin sign"},
      {0x212B, 0x00E5, "Angstrom sign"},
      // Greek.
      {0x0391, 0x03B1, "Alpha"},
      {0x03A3, 0x03C3, "Sigma"},
      {0x03C2, 0x03C3, "final sigma"},
      {0x038A, 0x03AF, "Iota with tonos"},
      {0x03F4, 0x03B8, "capital theta symbol"},
      {0x0345, 0x03B9, "ypogegrammeni"},
      {0x1F88, 0x1F80, "alpha with psili and prosgegrammeni"},
      {0x0390, 0x0390, "iota with dialytika and tonos: only a full folding"},
      {0x03B1, 0x03B1, "alpha stays"},
      // Cyrillic.
      {0x0410, 0x0430, "A"},
      {0x042F, 0x044F, "Ya"},
      {0x0401, 0x0451, "Io"},
      {0x0400, 0x0450, "Ie grave"},
      {0x0460, 0x0461, "omega"},
      {0x0430, 0x0430, "a stays"},
      // Elsewhere.
      {0x10A0, 0x2D00, "Georgian An"},
      {0xAB70, 0x13A0, "Cherokee small a to its capital"},
      {0x13A0, 0x13A0, "Cherokee capital a stays"},
      {0x10400, 0x10428, "Deseret, beyond 0xFFFF"},
      {0x1E921, 0x1E943, "Adlam, the table's last"},
      {0x4E2D, 0x4E2D, "a Han character"},
      {0xFFFD, 0xFFFD, "replacement character"},
      {0x10FFFF, 0x10FFFF, "the last code point"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<uint32_t>(FoldCase(c.from)), static_cast<uint32_t>(c.to))
        << c.what << " U+" << std::hex << static_cast<uint32_t>(c.from);
  }
}

// Folded characters fold no further, and a folding never leaves Unicode or
// lands on a surrogate.
TEST(CaseFoldingTest, EveryCodePointFoldsOnceAndStaysACharacter) {
  int folding = 0;
  for (char32_t ch = 0; ch <= 0x10FFFF; ++ch) {
    const char32_t folded = FoldCase(ch);
    if (folded == ch) continue;
    ++folding;
    ASSERT_EQ(FoldCase(folded), folded) << std::hex << static_cast<uint32_t>(ch);
    ASSERT_TRUE(folded <= 0x10FFFF && (folded < 0xD800 || folded > 0xDFFF)) << std::hex << static_cast<uint32_t>(ch);
  }
  // Every script with letter case: far more than ASCII's 26.
  EXPECT_GT(folding, 1000);
  EXPECT_EQ(std::string(CaseFoldingDataVersion()).rfind("CaseFolding-", 0), 0u) << CaseFoldingDataVersion();
}

TEST(CaseFoldingTest, NamesCompareAsACaseFoldingDiskComparesThem) {
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"Robin.dat", "robin.dat", true},
      {"Robin.dat", "ROBIN.DAT", true},
      {"Robin.dat", "Robyn.dat", false},
      {"\xC3\x89lodie", "\xC3\xA9lodie", true},                           // Élodie, élodie
      {"\xCE\xA3\xCE\x8A\xCE\xA3\xCE\xA5\xCE\xA6\xCE\x9F\xCE\xA3",       // ΣΊΣΥΦΟΣ
       "\xCF\x83\xCE\xAF\xCF\x83\xCF\x85\xCF\x86\xCE\xBF\xCF\x82", true},  // σίσυφος, final sigma
      {"\xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0", "\xD1\x91\xD0\x9B\xD0\x9A\xD0\x90", true},  // Ёлка, ёЛКА
      {"Stra\xC3\x9F" "e", "STRASSE", false},      // Straße: one character to one only
      {"\xC4\xB0stanbul", "istanbul", false},       // İstanbul
      {"\xC4\xB1rmak", "Irmak", false},             // ırmak
      {"Kelvin", "\xE2\x84\xAA" "elvin", true},     // Kelvin sign
      {"%00C9lodie.dat", "%00E9lodie.dat", false},  // the codes of two letters differ
      {"\xC9lodie", "\xE9lodie", false},            // Latin-1 bytes, not UTF-8
      {"\xFF", "\xFF", true},                       // not UTF-8, but the same bytes
      {"", "", true},
      {"a", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(SameUnderCaseFolding(c.a, c.b), c.same) << c.a << " | " << c.b;
  EXPECT_EQ(FoldCase(std::wstring(L"\u00C9LODIE \u0130\u0049")), L"\u00E9lodie \u0130i");
}

}  // namespace
}  // namespace Orvo
