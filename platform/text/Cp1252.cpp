/*
 * Converts between Windows-1252 bytes and wide characters, using one table for the bytes 0x80-0x9F
 * and the plain value for the rest. The string functions loop over the single-character ones, so
 * both levels follow the same mapping.
 */
#include "platform/text/Cp1252.h"

namespace platform {
namespace {

// Characters of the bytes 0x80-0x9F; undefined bytes map to themselves.
constexpr wchar_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

}  // namespace

wchar_t Cp1252ToUnicode(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return kHighControls[byte - 0x80];
  return static_cast<wchar_t>(byte);
}

bool UnicodeToCp1252(wchar_t ch, unsigned char* byte) {
  // Where wchar_t is signed, the test against 0 keeps negative values from passing as ASCII.
  if ((ch >= 0 && ch < 0x80) || (ch >= 0xA0 && ch <= 0xFF)) {
    *byte = static_cast<unsigned char>(ch);
    return true;
  }
  // The index is the offset from 0x80: 0x2026 sits at 5 and gives byte 0x85, while the control
  // 0x0085 is not in the table and fails.
  for (int i = 0; i < 32; ++i) {
    if (kHighControls[i] == ch) {
      *byte = static_cast<unsigned char>(0x80 + i);
      return true;
    }
  }
  return false;
}

std::wstring DecodeCp1252(std::string_view bytes) {
  std::wstring text;
  text.reserve(bytes.size());
  for (char c : bytes) text.push_back(Cp1252ToUnicode(static_cast<unsigned char>(c)));
  return text;
}

bool EncodeCp1252(std::wstring_view text, std::string* out) {
  out->clear();
  out->reserve(text.size());
  for (wchar_t ch : text) {
    unsigned char byte = 0;
    if (!UnicodeToCp1252(ch, &byte)) return false;
    out->push_back(static_cast<char>(byte));
  }
  return true;
}

}  // namespace platform
