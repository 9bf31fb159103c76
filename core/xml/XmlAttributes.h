#pragma once

// The attributes of one XML element with the lookup calls of a std::map and
// its order: iterating gives them sorted by name (unit by unit). They are kept
// in one flat vector in the order they first appeared, beside a list of
// indices in name order, and the strings stay when the set is cleared, so
// reading element after element into the same record allocates nothing once
// warm and never moves a string about.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orvo {

class XMLAttributes {
 public:
  using value_type = std::pair<std::wstring, std::wstring>;

  // Walks the attributes in name order.
  template <typename Entry>
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = XMLAttributes::value_type;
    using difference_type = std::ptrdiff_t;
    using pointer = Entry*;
    using reference = Entry&;

    Iterator() = default;
    Iterator(const uint32_t* at, Entry* entries) : at_(at), entries_(entries) {}
    // A mutable iterator reads as a const one.
    operator Iterator<const value_type>() const { return {at_, entries_}; }

    reference operator*() const { return entries_[*at_]; }
    pointer operator->() const { return &entries_[*at_]; }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator was = *this;
      ++at_;
      return was;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.at_ == b.at_; }

   private:
    const uint32_t* at_ = nullptr;
    Entry* entries_ = nullptr;
  };
  using iterator = Iterator<value_type>;
  using const_iterator = Iterator<const value_type>;

  iterator begin() { return {sorted_.data(), entries_.data()}; }
  iterator end() { return {sorted_.data() + size_, entries_.data()}; }
  const_iterator begin() const { return {sorted_.data(), entries_.data()}; }
  const_iterator end() const { return {sorted_.data() + size_, entries_.data()}; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  iterator find(std::wstring_view name) {
    for (size_t i = 0; i < size_; ++i) {
      if (Equal(entries_[sorted_[i]].first, name)) return {sorted_.data() + i, entries_.data()};
    }
    return end();
  }
  const_iterator find(std::wstring_view name) const { return const_cast<XMLAttributes*>(this)->find(name); }
  size_t count(std::wstring_view name) const { return find(name) != end() ? 1 : 0; }
  bool contains(std::wstring_view name) const { return find(name) != end(); }

  const std::wstring& at(std::wstring_view name) const {
    const_iterator found = find(name);
    if (found == end()) throw std::out_of_range("XMLAttributes::at");
    return found->second;
  }
  // As a map's: a missing name is added with an empty value.
  std::wstring& operator[](std::wstring_view name) { return Slot(name); }

  // The value stored under name, added (empty) where the name is new, in
  // strings an earlier element's attribute left behind.
  std::wstring& Slot(std::wstring_view name) {
    for (size_t i = 0; i < size_; ++i) {
      if (Equal(entries_[i].first, name)) return entries_[i].second;
    }
    if (size_ == entries_.size()) {
      entries_.emplace_back();
      sorted_.push_back(0);
    }
    value_type& slot = entries_[size_];
    slot.first.assign(name);
    slot.second.clear();
    size_t place = size_;
    for (; place > 0 && Less(name, entries_[sorted_[place - 1]].first); --place) sorted_[place] = sorted_[place - 1];
    sorted_[place] = static_cast<uint32_t>(size_);
    ++size_;
    return slot.second;
  }

  // Empties the set and keeps the strings for the next element.
  void clear() { size_ = 0; }

  std::map<std::wstring, std::wstring> ToMap() const { return {begin(), end()}; }

 private:
  // Names are short: a plain loop beats a call into the C library.
  static bool Equal(const std::wstring& a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < b.size(); ++i) {
      if (a[i] != b[i]) return false;
    }
    return true;
  }
  static bool Less(std::wstring_view a, const std::wstring& b) {
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i) {
      if (a[i] != b[i]) return a[i] < b[i];
    }
    return a.size() < b.size();
  }

  std::vector<value_type> entries_;  // in order of first appearance; past size_ spare
  std::vector<uint32_t> sorted_;     // indices into entries_ in name order
  size_t size_ = 0;
};

}  // namespace Orvo
