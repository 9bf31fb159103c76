/*
 * Converts wide strings to and from UTF-16 and UTF-8. One decoder and one encoder template carry
 * the surrogate arithmetic for UTF-16, and the callers supply a lambda that fetches or stores a
 * unit, as bytes or as char16_t. The UTF-8 side is built on ReadUtf8Sequence, which judges one
 * sequence and says how far to move, and PutUtf8, which writes one code. A wide character holds a
 * whole code point here, so a surrogate pair becomes one element.
 */
#include "core/util/UnicodeText.h"

#include <cstdint>

namespace Orvo {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// A wide character as a Unicode scalar value, or U+FFFD.
char32_t ScalarOf(wchar_t ch) {
  // A negative wchar_t turns into a value far above 0x10FFFF here and so ends as U+FFFD.
  const auto c = static_cast<char32_t>(static_cast<uint32_t>(ch));
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kReplacement;
  return c;
}

// The unit callback is asked only for indices below count. A surrogate without its partner becomes
// one U+FFFD, and the unit after it is still read on its own.
template <typename GetUnit>
std::wstring DecodeUtf16(size_t count, GetUnit unit) {
  std::wstring text;
  text.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const char32_t u = unit(i);
    if (IsHighSurrogate(u) && i + 1 < count && IsLowSurrogate(unit(i + 1))) {
      const char32_t low = unit(++i);
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      text.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00)));
    } else if (IsHighSurrogate(u) || IsLowSurrogate(u)) {
      text.push_back(static_cast<wchar_t>(kReplacement));
    } else {
      text.push_back(static_cast<wchar_t>(u));
    }
  }
  return text;
}

template <typename PutUnit>
void EncodeUtf16(std::wstring_view text, PutUnit put) {
  for (wchar_t ch : text) {
    const char32_t c = ScalarOf(ch);
    if (c >= 0x10000) {
      // The reverse split: 0x1F600 less 0x10000 is 0xF600, whose upper bits give D83D and whose
      // low ten bits give DE00.
      put(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      put(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      put(static_cast<char16_t>(c));
    }
  }
}

}  // namespace

std::wstring Utf16LeToWide(const void* data, size_t byteCount) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  // Halving rounds down, which drops an odd last byte. Building units from single bytes needs no
  // alignment of data and does not depend on the machine's byte order.
  return DecodeUtf16(byteCount / 2, [bytes](size_t i) {
    return static_cast<char32_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  });
}

std::string WideToUtf16Le(std::wstring_view text) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  EncodeUtf16(text, [&bytes](char16_t u) {
    bytes.push_back(static_cast<char>(u & 0xFF));
    bytes.push_back(static_cast<char>(u >> 8));
  });
  return bytes;
}

std::wstring Utf16ToWide(std::u16string_view units) {
  return DecodeUtf16(units.size(), [units](size_t i) { return static_cast<char32_t>(units[i]); });
}

std::u16string WideToUtf16(std::wstring_view text) {
  std::u16string units;
  units.reserve(text.size());
  EncodeUtf16(text, [&units](char16_t u) { units.push_back(u); });
  return units;
}

namespace {

// One UTF-8 sequence read at a position: the code point when the sequence is
// whole (a lead byte with all its continuation bytes, in its shortest form, at
// most U+10FFFF; surrogates are the caller's to judge), and how many bytes it
// takes: for a broken one, the lead byte and the continuation bytes that did
// belong to it.
struct Utf8Sequence {
  char32_t point = 0;
  size_t length = 1;
  bool whole = false;
};

// Needs i below bytes.size(). The length returned is at least 1, so a caller that adds it moves
// forward even on broken input.
Utf8Sequence ReadUtf8Sequence(std::string_view bytes, size_t i) {
  const auto b0 = static_cast<uint8_t>(bytes[i]);
  size_t extra = 0;
  char32_t c = 0;
  char32_t minimum = 0;
  if (b0 < 0x80) {
    return {b0, 1, true};
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    c = b0 & 0x1F;
    // The smallest code that needs this many bytes; a lower result is an overlong form, such as C0
    // 80 for zero.
    minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    c = b0 & 0x0F;
    minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    c = b0 & 0x07;
    minimum = 0x10000;
  } else {
    return {};
  }
  size_t k = 1;
  for (; k <= extra; ++k) {
    if (i + k >= bytes.size()) break;
    const auto b = static_cast<uint8_t>(bytes[i + k]);
    if ((b & 0xC0) != 0x80) break;
    c = (c << 6) | (b & 0x3F);
  }
  // Stopped early, k counts the lead and the continuation bytes that fitted. For E2 82 41 it is 2,
  // so the 41 is read next as 'A'.
  if (k <= extra) return {0, k, false};
  if (c < minimum || c > 0x10FFFF) return {0, extra + 1, false};
  return {c, extra + 1, true};
}

// Writes the shortest form and does not check c: surrogates come out as three bytes, which
// Utf16ToWtf8 relies on. WideToUtf8 filters them first through ScalarOf.
void PutUtf8(char32_t c, std::string& bytes) {
  if (c < 0x80) {
    bytes.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    bytes.push_back(static_cast<char>(0xC0 | (c >> 6)));
    bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    bytes.push_back(static_cast<char>(0xE0 | (c >> 12)));
    bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    bytes.push_back(static_cast<char>(0xF0 | (c >> 18)));
    bytes.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

std::wstring Utf8ToWide(std::string_view bytes) {
  std::wstring text;
  text.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    const Utf8Sequence sequence = ReadUtf8Sequence(bytes, i);
    // ReadUtf8Sequence lets encoded surrogates through as whole; here ED A0 80 becomes a single
    // U+FFFD for its three bytes.
    const bool scalar = sequence.whole && !IsHighSurrogate(sequence.point) && !IsLowSurrogate(sequence.point);
    text.push_back(static_cast<wchar_t>(scalar ? sequence.point : kReplacement));
    i += sequence.length;
  }
  return text;
}

std::string WideToUtf8(std::wstring_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (wchar_t ch : text) PutUtf8(ScalarOf(ch), bytes);
  return bytes;
}

std::string Utf16ToWtf8(std::u16string_view units) {
  std::string bytes;
  bytes.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    const char32_t u = units[i];
    if (IsHighSurrogate(u) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
      PutUtf8(0x10000 + ((u - 0xD800) << 10) + (units[++i] - 0xDC00), bytes);
    } else {
      // Reached by ordinary units and by surrogates without a partner, which keep their own code.
      PutUtf8(u, bytes);
    }
  }
  return bytes;
}

bool Wtf8ToWide(std::string_view bytes, std::wstring* text) {
  std::wstring decoded;
  decoded.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    const Utf8Sequence sequence = ReadUtf8Sequence(bytes, i);
    if (!sequence.whole) return false;
    const char32_t c = sequence.point;
    // A pair is one four-byte character, never two halves.
    if (IsLowSurrogate(c) && !decoded.empty() && IsHighSurrogate(static_cast<char32_t>(decoded.back()))) return false;
    decoded.push_back(static_cast<wchar_t>(c));
    i += sequence.length;
  }
  // Swapped in only after the whole input has passed, so a false return leaves text untouched.
  text->swap(decoded);
  return true;
}

}  // namespace Orvo
