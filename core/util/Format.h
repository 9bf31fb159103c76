#pragma once

// printf-style formatting into strings.
//
// The arguments keep the type they were passed as, so a text argument prints
// as text whatever its width: in a wide format "%s" takes a wide string and a
// narrow one alike (narrow text is widened as Windows-1252), and a wide string
// in a narrow format is narrowed (characters the code page lacks become '?').
// Formats may come from data files (localized templates), so a conversion
// that does not match its argument prints the argument sensibly instead of
// reading memory it was not given, and a conversion without an argument
// prints nothing. Numbers never depend on the user's locale.
//
// Supported: flags "-+ #0", width and precision (digits or '*'), the length
// modifiers hh h l ll L q j z t w I I32 I64, and the conversions
// d i u o x X c C s S p n f F e E g G a A %. "%n" writes nothing.

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace Orvo {

// The longest text a formatting call returns; anything beyond is dropped.
inline constexpr size_t kMaxFormattedLength = 1310720;

// One formatting argument with the type it was passed as.
class FormatArg {
 public:
  enum class Kind { kNone, kSigned, kUnsigned, kFloat, kNarrowText, kWideText, kPointer };

  FormatArg() = default;

  template <typename T>
    requires std::is_integral_v<T>
  FormatArg(T value) : mBits(static_cast<int>(sizeof(T) * 8)) {  // NOLINT: implicit by design
    if constexpr (std::is_same_v<T, bool>) {
      mKind = Kind::kUnsigned;
      mUnsigned = value ? 1 : 0;
    } else if constexpr (std::is_signed_v<T>) {
      mKind = Kind::kSigned;
      mSigned = value;
    } else {
      mKind = Kind::kUnsigned;
      mUnsigned = value;
    }
  }

  template <typename T>
    requires std::is_enum_v<T>
  FormatArg(T value) : FormatArg(static_cast<std::underlying_type_t<T>>(value)) {}

  template <typename T>
    requires std::is_floating_point_v<T>
  FormatArg(T value) : mKind(Kind::kFloat), mFloat(static_cast<double>(value)) {}

  FormatArg(const char* text);
  FormatArg(const std::string& text) : mKind(Kind::kNarrowText), mNarrow(text.data()), mLength(text.size()) {}
  FormatArg(std::string_view text) : mKind(Kind::kNarrowText), mNarrow(text.data()), mLength(text.size()) {}
  FormatArg(const wchar_t* text);
  FormatArg(const std::wstring& text) : mKind(Kind::kWideText), mWide(text.data()), mLength(text.size()) {}
  FormatArg(std::wstring_view text) : mKind(Kind::kWideText), mWide(text.data()), mLength(text.size()) {}

  template <typename T>
  FormatArg(const T* pointer) : mKind(Kind::kPointer), mPointer(pointer) {}
  FormatArg(std::nullptr_t) : mKind(Kind::kPointer), mPointer(nullptr) {}

  Kind GetKind() const { return mKind; }
  // Size in bits of the integer type it was passed as.
  int GetBits() const { return mBits; }
  int64_t GetSigned() const { return mSigned; }
  uint64_t GetUnsigned() const { return mUnsigned; }
  double GetFloat() const { return mFloat; }
  const void* GetPointer() const { return mPointer; }
  // Text arguments: the characters (never null) and their count.
  const char* GetNarrow() const { return mNarrow; }
  const wchar_t* GetWide() const { return mWide; }
  size_t GetLength() const { return mLength; }

 private:
  Kind mKind = Kind::kNone;
  int mBits = 64;
  union {
    int64_t mSigned = 0;
    uint64_t mUnsigned;
    double mFloat;
    const void* mPointer;
    const char* mNarrow;
    const wchar_t* mWide;
  };
  size_t mLength = 0;
};

std::string FormatStringArgs(std::string_view format, std::span<const FormatArg> args);
std::wstring FormatWideArgs(std::wstring_view format, std::span<const FormatArg> args);

// The argument-list forms read their arguments by the conversions, as the C
// library does, so they trust the format; texts from data use the typed
// forms below.
std::string FormatStringV(const char* format, va_list args);
std::wstring FormatWideV(const wchar_t* format, va_list args);

template <typename... Args>
std::string FormatString(std::string_view format, const Args&... args) {
  const FormatArg list[] = {FormatArg(args)..., FormatArg()};
  return FormatStringArgs(format, std::span<const FormatArg>(list, sizeof...(Args)));
}

template <typename... Args>
std::wstring FormatWide(std::wstring_view format, const Args&... args) {
  const FormatArg list[] = {FormatArg(args)..., FormatArg()};
  return FormatWideArgs(format, std::span<const FormatArg>(list, sizeof...(Args)));
}

}  // namespace Orvo
