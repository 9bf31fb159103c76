#pragma once

// The attributes of one XML element with the lookup calls of a std::map and
// its order: iterating gives them sorted by name (unit by unit). They are kept
// in one flat vector in the order they first appeared; the name order is a
// list of indices sorted when it is first asked for after a change, and a
// repeated name is found by a linear look among a few attributes and through
// a hash table of indices beyond, so an element of any number of attributes
// loads in n log n. The strings stay when the set is cleared, so reading
// element after element into the same record allocates nothing once warm.

#include <algorithm>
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

  iterator begin() { return {Sorted(), entries_.data()}; }
  iterator end() { return {Sorted() + size_, entries_.data()}; }
  const_iterator begin() const { return {Sorted(), entries_.data()}; }
  const_iterator end() const { return {Sorted() + size_, entries_.data()}; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  iterator find(std::wstring_view name) {
    const uint32_t* sorted = Sorted();
    const uint32_t* at = std::lower_bound(sorted, sorted + size_, name, [this](uint32_t index, std::wstring_view n) {
      return Less(entries_[index].first, n);
    });
    if (at != sorted + size_ && Equal(entries_[*at].first, name)) return {at, entries_.data()};
    return end();
  }
  const_iterator find(std::wstring_view name) const { return const_cast<XMLAttributes*>(this)->find(name); }
  size_t count(std::wstring_view name) const { return IndexOf(name) != kNone ? 1 : 0; }
  bool contains(std::wstring_view name) const { return IndexOf(name) != kNone; }

  const std::wstring& at(std::wstring_view name) const {
    const uint32_t index = IndexOf(name);
    if (index == kNone) throw std::out_of_range("XMLAttributes::at");
    return entries_[index].second;
  }
  // As a map's: a missing name is added with an empty value.
  std::wstring& operator[](std::wstring_view name) { return Slot(name); }

  // The value stored under name, added (empty) where the name is new, in
  // strings an earlier element's attribute left behind.
  std::wstring& Slot(std::wstring_view name) {
    const uint32_t index = IndexOf(name);
    if (index != kNone) return entries_[index].second;
    if (size_ == entries_.size()) entries_.emplace_back();
    value_type& slot = entries_[size_];
    slot.first.assign(name);
    slot.second.clear();
    ++size_;
    sortedValid_ = false;
    if (size_ > kLinearLookups) AddToTable(static_cast<uint32_t>(size_ - 1));
    return slot.second;
  }

  // Empties the set and keeps the strings for the next element.
  void clear() {
    size_ = 0;
    sortedValid_ = false;
    table_.clear();
  }

  std::map<std::wstring, std::wstring> ToMap() const { return {begin(), end()}; }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  // Up to this many attributes a plain look at each is quickest; an element
  // of a real file has a handful.
  static constexpr size_t kLinearLookups = 16;

  // Names are short: a plain loop beats a call into the C library.
  static bool Equal(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < b.size(); ++i) {
      if (a[i] != b[i]) return false;
    }
    return true;
  }
  static bool Less(std::wstring_view a, std::wstring_view b) {
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i) {
      if (a[i] != b[i]) return a[i] < b[i];
    }
    return a.size() < b.size();
  }
  static uint64_t Hash(std::wstring_view name) {
    uint64_t hash = 1469598103934665603ull;
    for (wchar_t unit : name) hash = (hash ^ static_cast<uint32_t>(unit)) * 1099511628211ull;
    return hash;
  }

  // The index of the attribute of this name in order of appearance.
  uint32_t IndexOf(std::wstring_view name) const {
    if (size_ <= kLinearLookups) {
      for (size_t i = 0; i < size_; ++i) {
        if (Equal(entries_[i].first, name)) return static_cast<uint32_t>(i);
      }
      return kNone;
    }
    const size_t mask = table_.size() - 1;
    for (size_t at = Hash(name) & mask;; at = (at + 1) & mask) {
      const uint32_t index = table_[at];
      if (index == kNone || Equal(entries_[index].first, name)) return index;
    }
  }

  // The table is open addressing over indices, at most half full; it is made
  // when the set outgrows the linear look and grows by doubling.
  void AddToTable(uint32_t index) {
    if (table_.empty() || size_ * 2 > table_.size()) {
      size_t capacity = 64;
      while (capacity < size_ * 4) capacity *= 2;
      table_.assign(capacity, kNone);
      for (uint32_t i = 0; i < size_; ++i) Place(i);
      return;
    }
    Place(index);
  }
  void Place(uint32_t index) {
    const size_t mask = table_.size() - 1;
    size_t at = Hash(entries_[index].first) & mask;
    while (table_[at] != kNone) at = (at + 1) & mask;
    table_[at] = index;
  }

  // The indices in name order, sorted anew after a change.
  const uint32_t* Sorted() const {
    if (!sortedValid_) {
      sorted_.resize(size_);
      for (size_t i = 0; i < size_; ++i) sorted_[i] = static_cast<uint32_t>(i);
      std::sort(sorted_.begin(), sorted_.end(),
                [this](uint32_t a, uint32_t b) { return Less(entries_[a].first, entries_[b].first); });
      sortedValid_ = true;
    }
    return sorted_.data();
  }

  std::vector<value_type> entries_;  // in order of first appearance; past size_ spare
  std::vector<uint32_t> table_;      // indices into entries_ by hash of the name; empty while linear
  mutable std::vector<uint32_t> sorted_;  // indices into entries_ in name order
  mutable bool sortedValid_ = true;
  size_t size_ = 0;
};

}  // namespace Orvo
