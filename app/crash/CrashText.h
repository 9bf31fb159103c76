#pragma once

// A text of fixed capacity that is built without allocating, so that the
// fatal-signal handler can compose the crash report. Text beyond the capacity
// is dropped and remembered as truncated.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Orvo {

class CrashText {
 public:
  explicit CrashText(char* storage, std::size_t capacity) : data_(storage), capacity_(capacity) {
    Clear();
  }

  void Clear() {
    size_ = 0;
    truncated_ = false;
    if (capacity_ > 0) data_[0] = '\0';
  }

  CrashText& Append(std::string_view text) {
    for (char c : text) Put(c);
    return *this;
  }
  CrashText& Append(const char* text) {
    if (text != nullptr) {
      for (; *text != '\0'; ++text) Put(*text);
    }
    return *this;
  }
  // Hexadecimal, at least minDigits wide with leading zeros.
  CrashText& AppendHex(std::uint64_t value, int minDigits, bool upper = true) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char buffer[16];
    int n = 0;
    do {
      buffer[n++] = digits[value & 0xF];
      value >>= 4;
    } while (value != 0 && n < 16);
    for (int i = n; i < minDigits; ++i) Put('0');
    while (n > 0) Put(buffer[--n]);
    return *this;
  }
  CrashText& AppendDecimal(std::int64_t value) {
    char buffer[24];
    int n = 0;
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                        : static_cast<std::uint64_t>(value);
    do {
      buffer[n++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) Put('-');
    while (n > 0) Put(buffer[--n]);
    return *this;
  }
  // Two decimal digits at least.
  CrashText& AppendTwoDigits(std::int64_t value) {
    if (value >= 0 && value < 10) Put('0');
    return AppendDecimal(value);
  }

  const char* c_str() const { return capacity_ > 0 ? data_ : ""; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  bool truncated() const { return truncated_; }
  std::string_view view() const { return std::string_view(data_, size_); }
  char* data() { return data_; }

 private:
  void Put(char c) {
    if (size_ + 1 < capacity_) {
      data_[size_++] = c;
      data_[size_] = '\0';
    } else {
      truncated_ = true;
    }
  }

  char* data_;
  std::size_t capacity_;
  std::size_t size_ = 0;
  bool truncated_ = false;
};

// A CrashText with its own storage.
template <std::size_t N>
class CrashTextBuffer : public CrashText {
 public:
  CrashTextBuffer() : CrashText(storage_, N) {}
  CrashTextBuffer(const CrashTextBuffer&) = delete;
  CrashTextBuffer& operator=(const CrashTextBuffer&) = delete;

 private:
  char storage_[N];
};

}  // namespace Orvo
