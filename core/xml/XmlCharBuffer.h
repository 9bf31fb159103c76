#pragma once

// The UTF-16 units of a name, value or text while the XML parser reads it.
// Appending is a store and a count, without a string's bookkeeping for every
// unit; the parser copies the finished units into the element's strings.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Orvo {

class XmlCharBuffer {
 public:
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  wchar_t back() const { return units_[size_ - 1]; }
  void pop_back() { --size_; }
  void clear() {
    size_ = 0;
    ampersand_ = false;
  }
  // False when no '&' was ever appended since the last clear, so there is no
  // entity to decode.
  bool MayHoldEntity() const { return ampersand_; }
  std::wstring_view view() const { return {units_.data(), size_}; }

  void push_back(wchar_t ch) {
    if (size_ == units_.size()) Grow(size_ + 1);
    units_[size_++] = ch;
    ampersand_ |= ch == L'&';
  }
  // Each byte becomes the unit of its value.
  void AppendBytes(const unsigned char* from, size_t count) {
    if (size_ + count > units_.size()) Grow(size_ + count);
    wchar_t* out = units_.data() + size_;
    bool ampersand = false;
    for (size_t i = 0; i < count; ++i) {
      out[i] = from[i];
      ampersand |= from[i] == '&';
    }
    ampersand_ |= ampersand;
    size_ += count;
  }
  // Copies the units into text, which keeps its capacity.
  void CopyTo(std::wstring& text) const {
    text.clear();
    text.append(units_.data(), size_);
  }

 private:
  void Grow(size_t needed) { units_.resize(std::max({needed, units_.size() * 2, size_t{64}})); }

  std::vector<wchar_t> units_;
  size_t size_ = 0;
  bool ampersand_ = false;
};

}  // namespace Orvo
