/*
 * Formats printf-style text into narrow or wide strings with one set of templates. The V entry
 * points first run CollectArgs, which pulls each argument from the va_list with the type its
 * conversion names; the Args entry points receive typed arguments. Both then use FormatWith, which
 * copies plain text, parses the directives and hands them to FormatOne, where the conversion and
 * the argument's kind pick the formatter. Output is gathered in a Sink, which caps its length.
 */
#include "core/util/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <limits>
#include <vector>

#include "platform/text/Cp1252.h"

namespace Orvo {

// Keeps the pointer, not a copy, so the text must outlive the argument. It must also be
// terminated, even where a precision prints less of it, because strlen runs here.
FormatArg::FormatArg(const char* text) : mKind(Kind::kNarrowText) {
  mNarrow = text ? text : "(null)";
  mLength = std::strlen(mNarrow);
}

FormatArg::FormatArg(const wchar_t* text) : mKind(Kind::kWideText) {
  mWide = text ? text : L"(null)";
  mLength = std::wcslen(mWide);
}

namespace {

// Short texts are built on the stack; only a text of 160 characters or more
// moves to the heap.
constexpr size_t kStackCapacity = 160;

// Collects the output of one run, first in mSmall, then in mLarge once that is full; mTotal counts
// the characters in both phases. Output past kMaxFormattedLength is dropped silently, which bounds
// what a huge width can cost.
template <typename Ch>
class Sink {
 public:
  void Put(Ch c, size_t count = 1) {
    for (size_t i = 0; i < count && mTotal < kMaxFormattedLength; ++i) PutOne(c);
  }
  void Put(const Ch* s, size_t n) {
    for (size_t i = 0; i < n && mTotal < kMaxFormattedLength; ++i) PutOne(s[i]);
  }
  // Plain ASCII (digits, signs, "inf") in either character width.
  void PutAscii(std::string_view s) {
    for (char c : s) Put(static_cast<Ch>(c));
  }
  std::basic_string<Ch> Take() {
    if (!mSpilled) return std::basic_string<Ch>(mSmall, mTotal);
    return std::move(mLarge);
  }

 private:
  void PutOne(Ch c) {
    if (!mSpilled) {
      // With 159 characters held, 159 + 1 is not below 160, so the 160th moves everything to
      // mLarge.
      if (mTotal + 1 < kStackCapacity) {
        mSmall[mTotal++] = c;
        return;
      }
      mLarge.reserve(2 * kStackCapacity);
      mLarge.assign(mSmall, mTotal);
      mSpilled = true;
    }
    mLarge.push_back(c);
    ++mTotal;
  }

  Ch mSmall[kStackCapacity];
  size_t mTotal = 0;
  bool mSpilled = false;
  std::basic_string<Ch> mLarge;
};

enum class Length { kNone, kHH, kH, kL, kLL, kBigL, kJ, kZ, kT, kI, kI32, kI64, kW };

// One parsed conversion. A '*' is only flagged here; FormatWith fills in the value from the
// arguments. "%-8.3lf" sets left, width 8, precision 3, length kL and conv 'f'.
struct Directive {
  bool left = false;
  bool plus = false;
  bool space = false;
  bool alt = false;
  bool zero = false;
  bool widthStar = false;
  bool precisionStar = false;
  size_t width = 0;
  int precision = -1;  // -1: none given
  Length length = Length::kNone;
  char conv = 0;
  size_t end = 0;  // index just past the conversion character
};

constexpr std::string_view kConversions = "diouxXcCsSpnfFeEgGaA%";

bool IsDigit(wchar_t c) { return c >= '0' && c <= '9'; }

// Parses the conversion that starts at format[pos] == '%'. False when the
// format ends inside it or the conversion character is unknown; directive->end
// then says how much of it was read.
template <typename Ch>
bool ParseDirective(std::basic_string_view<Ch> f, size_t pos, Directive* directive) {
  size_t i = pos + 1;
  // Reads as 0 past the end, which matches no flag, digit or prefix, so the steps below need no
  // bounds checks.
  const auto at = [&](size_t k) -> wchar_t { return k < f.size() ? static_cast<wchar_t>(f[k]) : 0; };
  // A leading 0 is taken as a flag, not as part of the width: "%08d" gives zero and width 8.
  for (;; ++i) {
    const wchar_t c = at(i);
    if (c == '-') directive->left = true;
    else if (c == '+') directive->plus = true;
    else if (c == ' ') directive->space = true;
    else if (c == '#') directive->alt = true;
    else if (c == '0') directive->zero = true;
    else break;
  }
  if (at(i) == '*') {
    directive->widthStar = true;
    ++i;
  } else {
    while (IsDigit(at(i))) {
      // Capped after each digit, so a long run of digits cannot overflow.
      directive->width = std::min(directive->width * 10 + static_cast<size_t>(at(i) - '0'), kMaxFormattedLength);
      ++i;
    }
  }
  if (at(i) == '.') {
    ++i;
    directive->precision = 0;
    if (at(i) == '*') {
      directive->precisionStar = true;
      ++i;
    } else {
      while (IsDigit(at(i))) {
        directive->precision = static_cast<int>(
            std::min<size_t>(static_cast<size_t>(directive->precision) * 10 + static_cast<size_t>(at(i) - '0'),
                             kMaxFormattedLength));
        ++i;
      }
    }
  }
  switch (at(i)) {
    case 'h':
      directive->length = at(i + 1) == 'h' ? Length::kHH : Length::kH;
      i += directive->length == Length::kHH ? 2 : 1;
      break;
    case 'l':
      directive->length = at(i + 1) == 'l' ? Length::kLL : Length::kL;
      i += directive->length == Length::kLL ? 2 : 1;
      break;
    case 'L': directive->length = Length::kBigL; ++i; break;
    case 'q': directive->length = Length::kLL; ++i; break;
    case 'j': directive->length = Length::kJ; ++i; break;
    case 'z': directive->length = Length::kZ; ++i; break;
    case 't': directive->length = Length::kT; ++i; break;
    case 'w': directive->length = Length::kW; ++i; break;
    case 'I':
      if (at(i + 1) == '6' && at(i + 2) == '4') {
        directive->length = Length::kI64;
        i += 3;
      } else if (at(i + 1) == '3' && at(i + 2) == '2') {
        directive->length = Length::kI32;
        i += 3;
      } else {
        directive->length = Length::kI;
        ++i;
      }
      break;
    default: break;
  }
  const wchar_t c = at(i);
  // Set before the check because a caller needs it after a failure too: "%5y" ends just past the
  // 'y'. For a format that stops early, such as "%5", the min keeps it at the format's end.
  directive->end = std::min(i + 1, f.size());
  if (c == 0 || c > 0x7F || kConversions.find(static_cast<char>(c)) == std::string_view::npos) return false;
  directive->conv = static_cast<char>(c);
  return true;
}

// Whether a 'c' or 's' conversion names the other character width than the
// format's own (MSVC's meaning: in a wide format %S, %hs and %hc are narrow).
template <typename Ch>
bool IsOtherWidth(const Directive& directive) {
  // In a narrow format 'l' or 'w' makes %s wide; in a wide format %s is wide already, so 'h' is
  // what switches it.
  const bool upper = directive.conv == 'C' || directive.conv == 'S';
  if constexpr (std::is_same_v<Ch, char>) {
    return upper || directive.length == Length::kL || directive.length == Length::kW;
  } else {
    return upper || directive.length == Length::kH;
  }
}

template <typename Ch>
void Pad(Sink<Ch>& out, size_t width, size_t used, Ch fill) {
  if (width > used) out.Put(fill, width - used);
}

// Emits prefix (sign, "0x"), zeros and body inside the field width.
template <typename Ch>
void EmitField(Sink<Ch>& out, const Directive& directive, std::string_view prefix, size_t zeros, std::string_view body,
               bool zeroPad) {
  const size_t used = prefix.size() + zeros + body.size();
  if (!directive.left && !zeroPad) Pad(out, directive.width, used, static_cast<Ch>(' '));
  out.PutAscii(prefix);
  // Zero padding goes between the sign and the digits. For -42 under "%06d" used is 3, so three
  // zeros are added and "-00042" comes out.
  if (!directive.left && zeroPad && directive.width > used) zeros += directive.width - used;
  out.Put(static_cast<Ch>('0'), zeros);
  out.PutAscii(body);
  if (directive.left) Pad(out, directive.width, used, static_cast<Ch>(' '));
}

// The integer bits of a numeric argument, with the width they were passed in.
void IntegerOf(const FormatArg& arg, uint64_t* bits, int* width) {
  *width = 64;
  switch (arg.GetKind()) {
    case FormatArg::Kind::kSigned:
      *bits = static_cast<uint64_t>(arg.GetSigned());
      *width = arg.GetBits();
      break;
    case FormatArg::Kind::kUnsigned:
      *bits = arg.GetUnsigned();
      *width = arg.GetBits();
      break;
    case FormatArg::Kind::kFloat: {
      // Converting a double that int64_t cannot hold is undefined, so NaN becomes 0 and values
      // from 9.2e18 up, a little below 2^63, become the largest int64_t; large negative values go
      // to the smallest.
      const double d = arg.GetFloat();
      if (std::isnan(d)) *bits = 0;
      else if (d >= 9.2e18) *bits = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
      else if (d <= -9.2e18) *bits = static_cast<uint64_t>(std::numeric_limits<int64_t>::min());
      else *bits = static_cast<uint64_t>(static_cast<int64_t>(d));
      break;
    }
    case FormatArg::Kind::kPointer: *bits = reinterpret_cast<uintptr_t>(arg.GetPointer()); break;
    default: *bits = 0; break;
  }
}

// Prints the argument in the width it was passed in, unless 'h' or 'hh' narrows it. A 32-bit -1
// thus gives 4294967295 under %u and ffffffff under %x, not a 64-bit number.
template <typename Ch>
void FormatInteger(Sink<Ch>& out, const Directive& directive, const FormatArg& arg) {
  uint64_t bits = 0;
  int width = 64;
  IntegerOf(arg, &bits, &width);
  if (directive.length == Length::kHH) width = std::min(width, 8);
  if (directive.length == Length::kH) width = std::min(width, 16);
  // The test avoids a shift by 64, which is undefined. Under %hhu a 300 becomes 44 here.
  if (width < 64) bits &= (uint64_t{1} << width) - 1;

  const bool isSigned = directive.conv == 'd' || directive.conv == 'i';
  bool negative = false;
  uint64_t magnitude = bits;
  // The top bit of the chosen width is the sign. Under %hhd a 200 is 0xC8 with bit 7 set; extended
  // to 64 bits and negated it gives 56, printed as -56. Unsigned arithmetic also handles the
  // smallest int64_t, whose magnitude has no signed form.
  if (isSigned && width > 0 && (bits >> (width - 1)) & 1) {
    negative = true;
    const uint64_t extended = width < 64 ? bits | ~((uint64_t{1} << width) - 1) : bits;
    magnitude = ~extended + 1;
  }
  unsigned base = 10;
  if (directive.conv == 'o') base = 8;
  if (directive.conv == 'x' || directive.conv == 'X') base = 16;
  const char* digitSet = directive.conv == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";

  char digits[64];
  size_t n = 0;
  for (uint64_t m = magnitude; m != 0; m /= base) digits[n++] = digitSet[m % base];
  std::string body;
  for (size_t k = n; k > 0; --k) body.push_back(digits[k - 1]);
  // The loop above yields no digits for zero. With a precision the zeros below fill in instead:
  // "%.3d" of 0 gives "000" and "%.0d" gives nothing.
  if (directive.precision < 0 && body.empty()) body = "0";

  std::string prefix;
  if (negative) prefix = "-";
  else if (isSigned && directive.plus) prefix = "+";
  else if (isSigned && directive.space) prefix = " ";
  if (directive.alt && base == 16 && magnitude != 0) prefix += directive.conv == 'X' ? "0X" : "0x";

  size_t zeros = 0;
  if (directive.precision >= 0 && body.size() < static_cast<size_t>(directive.precision)) {
    zeros = static_cast<size_t>(directive.precision) - body.size();
  }
  // Octal alternate form wants a leading 0 and adds one only where neither precision nor digits
  // supply it: 8 becomes "010", 0 stays "0".
  if (directive.alt && base == 8 && zeros == 0 && (body.empty() || body[0] != '0')) zeros = 1;
  // A precision switches the zero flag off: 5 under "%08.3d" gives five spaces and "005".
  EmitField(out, directive, prefix, zeros, body, directive.zero && directive.precision < 0 && !directive.left);
}

// The 400 extra characters hold the at most 309 digits a double has before the point, plus point
// and exponent. to_chars ignores the locale, so the helpers below can rely on '.'.
std::string ToChars(double value, std::chars_format format, int precision) {
  std::string buffer(static_cast<size_t>(precision) + 400, '\0');
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
  buffer.resize(static_cast<size_t>(result.ptr - buffer.data()));
  return buffer;
}

// Trims the fraction for %g and keeps the exponent: "1.50000e+10" becomes "1.5e+10" and "2.00000"
// becomes "2". Text without a point, such as "100", keeps its zeros.
void StripFractionZeros(std::string* s) {
  const size_t dot = s->find('.');
  if (dot == std::string::npos) return;
  const size_t e = s->find('e');
  const size_t fractionEnd = e == std::string::npos ? s->size() : e;
  size_t cut = fractionEnd;
  while (cut > dot + 1 && (*s)[cut - 1] == '0') --cut;
  if (cut == dot + 1) cut = dot;
  s->erase(cut, fractionEnd - cut);
}

// Scientific text always carries '.' when alternate form asks for it.
void ForcePoint(std::string* s) {
  if (s->find('.') != std::string::npos) return;
  const size_t e = s->find('e');
  const size_t at = e == std::string::npos ? s->size() : e;
  *s = s->substr(0, at) + "." + s->substr(at);
}

// Formats the absolute value and keeps the sign in prefix, so zeros can go between them. Upper
// case comes last, because the helpers look for a lower-case 'e'.
template <typename Ch>
void FormatFloat(Sink<Ch>& out, const Directive& directive, double value) {
  const bool upper = directive.conv == 'F' || directive.conv == 'E' || directive.conv == 'G' || directive.conv == 'A';
  // Unlike a comparison with 0, this keeps the minus sign of -0.0.
  const bool negative = std::signbit(value);
  const double a = std::fabs(value);
  std::string prefix = negative ? "-" : directive.plus ? "+" : directive.space ? " " : "";
  std::string body;
  bool finite = true;
  if (std::isnan(value) || std::isinf(value)) {
    finite = false;
    body = std::isnan(value) ? "nan" : "inf";
  } else {
    const int p = directive.precision < 0 ? 6 : directive.precision;
    switch (directive.conv) {
      case 'f':
      case 'F':
        body = ToChars(a, std::chars_format::fixed, p);
        if (directive.alt && p == 0) body += ".";
        break;
      case 'e':
      case 'E':
        body = ToChars(a, std::chars_format::scientific, p);
        if (directive.alt) ForcePoint(&body);
        break;
      case 'g':
      case 'G': {
        const int P = p == 0 ? 1 : p;
        // The exponent is read from the rounded text because rounding can raise it: 9.9999999 with
        // P = 6 becomes "1.00000e+01", so x is 1.
        const std::string sci = ToChars(a, std::chars_format::scientific, P - 1);
        const int x = std::atoi(sci.c_str() + sci.find('e') + 1);
        // For 1234.5 with P = 6, x is 3, and two decimals give "1234.50", later trimmed to
        // "1234.5". For 0.00001 x is -5, so the scientific text is used and ends as "1e-05".
        if (P > x && x >= -4) {
          body = ToChars(a, std::chars_format::fixed, P - 1 - x);
        } else {
          body = sci;
        }
        if (!directive.alt) StripFractionZeros(&body);
        else ForcePoint(&body);
        break;
      }
      default:  // 'a', 'A'
        if (directive.precision < 0) {
          char buffer[64];
          const auto r = std::to_chars(buffer, buffer + sizeof(buffer), a, std::chars_format::hex);
          body.assign(buffer, r.ptr);
        } else {
          body = ToChars(a, std::chars_format::hex, p);
        }
        // to_chars writes no "0x"; in the prefix it stays ahead of any zero padding.
        prefix += "0x";
        break;
    }
  }
  if (upper) {
    for (char& c : body) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (char& c : prefix) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  // Infinity and NaN are padded with spaces even under the zero flag. Unlike with integers, a
  // precision leaves zero padding on: 3.14159 under "%08.3f" gives "0003.142".
  EmitField(out, directive, prefix, 0, body, finite && directive.zero && !directive.left);
}

// Converts one character to one character, so width and precision count the same units in both
// widths. Padding is with spaces; the zero flag has no effect.
template <typename Ch>
void FormatText(Sink<Ch>& out, const Directive& directive, const FormatArg& arg) {
  std::basic_string<Ch> text;
  size_t limit = arg.GetLength();
  if (directive.precision >= 0) limit = std::min(limit, static_cast<size_t>(directive.precision));
  if (arg.GetKind() == FormatArg::Kind::kNarrowText) {
    for (size_t i = 0; i < limit; ++i) {
      const unsigned char byte = static_cast<unsigned char>(arg.GetNarrow()[i]);
      if constexpr (std::is_same_v<Ch, char>) text.push_back(static_cast<char>(byte));
      else text.push_back(platform::Cp1252ToUnicode(byte));
    }
  } else {
    for (size_t i = 0; i < limit; ++i) {
      const wchar_t ch = arg.GetWide()[i];
      if constexpr (std::is_same_v<Ch, wchar_t>) {
        text.push_back(ch);
      } else {
        unsigned char byte = '?';
        platform::UnicodeToCp1252(ch, &byte);
        text.push_back(static_cast<char>(byte));
      }
    }
  }
  if (!directive.left) Pad(out, directive.width, text.size(), static_cast<Ch>(' '));
  out.Put(text.data(), text.size());
  if (directive.left) Pad(out, directive.width, text.size(), static_cast<Ch>(' '));
}

template <typename Ch>
void FormatChar(Sink<Ch>& out, const Directive& directive, const FormatArg& arg) {
  uint64_t bits = 0;
  int width = 64;
  IntegerOf(arg, &bits, &width);
  Ch ch = 0;
  if constexpr (std::is_same_v<Ch, char>) {
    if (IsOtherWidth<Ch>(directive)) {
      unsigned char byte = '?';
      platform::UnicodeToCp1252(static_cast<wchar_t>(bits), &byte);
      ch = static_cast<char>(byte);
    } else {
      ch = static_cast<char>(static_cast<unsigned char>(bits));
    }
  } else {
    if (IsOtherWidth<Ch>(directive)) ch = platform::Cp1252ToUnicode(static_cast<unsigned char>(bits));
    else ch = static_cast<wchar_t>(bits);
  }
  if (!directive.left) Pad(out, directive.width, 1, static_cast<Ch>(' '));
  out.Put(ch);
  if (directive.left) Pad(out, directive.width, 1, static_cast<Ch>(' '));
}

// Prints all hex digits, leading zeros included, without "0x": with 8-byte pointers 255 gives
// 00000000000000FF.
template <typename Ch>
void FormatPointer(Sink<Ch>& out, const Directive& directive, const FormatArg& arg) {
  uint64_t bits = 0;
  int width = 64;
  IntegerOf(arg, &bits, &width);
  std::string body;
  for (int shift = static_cast<int>(sizeof(void*) * 8) - 4; shift >= 0; shift -= 4) {
    body.push_back("0123456789ABCDEF"[(bits >> shift) & 15]);
  }
  Directive plain = directive;
  plain.precision = -1;
  EmitField(out, plain, "", 0, body, false);
}

// Takes the directive by value because it may rewrite it. A number under %s prints as %d, %u or %g
// would print it, and text under a numeric conversion prints as text.
template <typename Ch>
void FormatOne(Sink<Ch>& out, Directive directive, const FormatArg& arg) {
  const FormatArg::Kind kind = arg.GetKind();
  const bool isText = kind == FormatArg::Kind::kNarrowText || kind == FormatArg::Kind::kWideText;
  switch (directive.conv) {
    // Prints and stores nothing; its argument is already used up, so later ones stay in line.
    case 'n': return;
    case 's':
    case 'S':
      if (isText) return FormatText(out, directive, arg);
      directive.precision = -1;
      if (kind == FormatArg::Kind::kFloat) {
        directive.conv = 'g';
        return FormatFloat(out, directive, arg.GetFloat());
      }
      if (kind == FormatArg::Kind::kPointer) return FormatPointer(out, directive, arg);
      directive.conv = kind == FormatArg::Kind::kSigned ? 'd' : 'u';
      return FormatInteger(out, directive, arg);
    default: break;
  }
  if (isText) {
    // The precision meant digits here; if kept, "%.2f" would cut the text to two characters.
    directive.precision = -1;
    return FormatText(out, directive, arg);
  }
  switch (directive.conv) {
    case 'c':
    case 'C': return FormatChar(out, directive, arg);
    case 'p': return FormatPointer(out, directive, arg);
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A': {
      double value = 0.0;
      if (kind == FormatArg::Kind::kFloat) value = arg.GetFloat();
      else if (kind == FormatArg::Kind::kSigned) value = static_cast<double>(arg.GetSigned());
      else if (kind == FormatArg::Kind::kUnsigned) value = static_cast<double>(arg.GetUnsigned());
      return FormatFloat(out, directive, value);
    }
    default: return FormatInteger(out, directive, arg);
  }
}

// Walks the format once. The index next serves '*' values and conversions alike, so arguments are
// taken in the order width, precision, value; any left over are ignored.
template <typename Ch>
std::basic_string<Ch> FormatWith(std::basic_string_view<Ch> format, std::span<const FormatArg> args) {
  Sink<Ch> out;
  size_t next = 0;
  // Reads one '*' value, held to the limit that ParseDirective sets for digits. With no argument
  // left, *value keeps what the caller put there.
  const auto takeInt = [&](int* value) {
    if (next >= args.size()) return false;
    const FormatArg& a = args[next++];
    uint64_t bits = 0;
    int width = 64;
    IntegerOf(a, &bits, &width);
    constexpr int64_t kLimit = static_cast<int64_t>(kMaxFormattedLength);
    if (a.GetKind() == FormatArg::Kind::kSigned) {
      *value = static_cast<int>(std::clamp<int64_t>(a.GetSigned(), -kLimit, kLimit));
    } else {
      *value = static_cast<int>(std::min<uint64_t>(bits, kMaxFormattedLength));
    }
    return true;
  };
  size_t i = 0;
  while (i < format.size()) {
    const Ch c = format[i];
    if (c != static_cast<Ch>('%')) {
      out.Put(c);
      ++i;
      continue;
    }
    Directive directive;
    if (!ParseDirective(format, i, &directive)) {
      out.Put(format.data() + i, directive.end - i);
      i = directive.end;
      continue;
    }
    i = directive.end;
    if (directive.conv == '%') {
      out.Put(static_cast<Ch>('%'));
      continue;
    }
    if (directive.widthStar) {
      int w = 0;
      if (takeInt(&w)) {
        // A negative width means left-aligned: -5 and 42 under "%*d" give "42" and three spaces.
        if (w < 0) directive.left = true;
        directive.width = static_cast<size_t>(w < 0 ? -static_cast<int64_t>(w) : w);
      }
    }
    if (directive.precisionStar) {
      int p = -1;
      takeInt(&p);
      directive.precision = p < 0 ? -1 : p;
    }
    // Once the arguments run out a conversion prints nothing, but the plain text after it is still
    // copied.
    if (next >= args.size()) continue;
    FormatOne(out, directive, args[next++]);
  }
  return out.Take();
}

// Reads the arguments of an argument list as the conversions name them.
template <typename Ch>
std::vector<FormatArg> CollectArgs(std::basic_string_view<Ch> format, va_list args) {
  // Each '*' and each known conversion except %% adds one entry, in the order FormatWith takes
  // them. va_arg cannot check types, so the format must name what the caller passed.
  std::vector<FormatArg> list;
  size_t i = 0;
  while (i < format.size()) {
    if (format[i] != static_cast<Ch>('%')) {
      ++i;
      continue;
    }
    Directive directive;
    const bool known = ParseDirective(format, i, &directive);
    i = directive.end;
    if (!known) continue;
    if (directive.conv == '%') continue;
    if (directive.widthStar) list.emplace_back(va_arg(args, int));
    if (directive.precisionStar) list.emplace_back(va_arg(args, int));
    const Length len = directive.length;
    switch (directive.conv) {
      case 'd':
      case 'i':
        // Types shorter than int arrive as int in an argument list, so 'h' and 'hh' use the last
        // branch and FormatInteger cuts the value later.
        if (len == Length::kL) list.emplace_back(va_arg(args, long));
        else if (len == Length::kLL || len == Length::kI64 || len == Length::kJ) list.emplace_back(va_arg(args, long long));
        else if (len == Length::kZ || len == Length::kT || len == Length::kI) list.emplace_back(va_arg(args, ptrdiff_t));
        else list.emplace_back(va_arg(args, int));
        break;
      case 'o':
      case 'u':
      case 'x':
      case 'X':
        if (len == Length::kL) list.emplace_back(va_arg(args, unsigned long));
        else if (len == Length::kLL || len == Length::kI64 || len == Length::kJ) list.emplace_back(va_arg(args, unsigned long long));
        else if (len == Length::kZ || len == Length::kT || len == Length::kI) list.emplace_back(va_arg(args, size_t));
        else list.emplace_back(va_arg(args, unsigned int));
        break;
      case 'c':
      case 'C':
        // True when the argument is narrow: in a narrow format if the directive does not name the
        // other width, in a wide format if it does.
        if (IsOtherWidth<Ch>(directive) != std::is_same_v<Ch, char>) list.emplace_back(va_arg(args, int));
        else list.emplace_back(static_cast<uint32_t>(va_arg(args, wint_t)));
        break;
      case 's':
      case 'S':
        if (IsOtherWidth<Ch>(directive) != std::is_same_v<Ch, char>) list.emplace_back(va_arg(args, const char*));
        else list.emplace_back(va_arg(args, const wchar_t*));
        break;
      case 'p':
      // The pointer of %n must be read although it is not used, or the arguments after it would be
      // misread.
      case 'n': list.emplace_back(va_arg(args, const void*)); break;
      default:
        if (len == Length::kBigL) list.emplace_back(va_arg(args, long double));
        else list.emplace_back(va_arg(args, double));
        break;
    }
  }
  return list;
}

}  // namespace

std::string FormatStringArgs(std::string_view format, std::span<const FormatArg> args) {
  return FormatWith<char>(format, args);
}

std::wstring FormatWideArgs(std::wstring_view format, std::span<const FormatArg> args) {
  return FormatWith<wchar_t>(format, args);
}

// Collects the arguments, then formats. Both passes use ParseDirective, so they agree on what each
// directive takes. The arguments are read from a copy, which leaves the caller's list where it
// was; a null format gives an empty string.
std::string FormatStringV(const char* format, va_list args) {
  if (!format) return std::string();
  va_list copy;
  va_copy(copy, args);
  const std::vector<FormatArg> list = CollectArgs<char>(format, copy);
  va_end(copy);
  return FormatWith<char>(format, list);
}

std::wstring FormatWideV(const wchar_t* format, va_list args) {
  if (!format) return std::wstring();
  va_list copy;
  va_copy(copy, args);
  const std::vector<FormatArg> list = CollectArgs<wchar_t>(format, copy);
  va_end(copy);
  return FormatWith<wchar_t>(format, list);
}

}  // namespace Orvo
