#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>

#include "render/d3d/TLVertex.h"

namespace Orvo {

// A vertex array for the 3D path's clipping: the first 100 vertices live inside
// the object, so clipping an ordinary polygon never touches the heap. Reserving
// more moves the vertices to a heap block of exactly the requested size;
// appending to a full buffer doubles the capacity.
template <typename Vertex>
class InlineVertexBuffer {
 public:
  static constexpr size_t kInlineCapacity = 100;

  InlineVertexBuffer() = default;
  InlineVertexBuffer(const InlineVertexBuffer& other) { *this = other; }
  InlineVertexBuffer& operator=(const InlineVertexBuffer& other) {
    if (this != &other) {
      count_ = 0;
      Reserve(other.count_);
      std::copy(other.data_, other.data_ + other.count_, data_);
      count_ = other.count_;
    }
    return *this;
  }
  ~InlineVertexBuffer() { FreeHeap(); }

  void Reserve(size_t capacity) {
    if (capacity_ >= capacity) return;
    Vertex* storage = new Vertex[capacity];
    std::copy(data_, data_ + count_, storage);
    FreeHeap();
    data_ = storage;
    capacity_ = capacity;
  }

  void Append(const Vertex& vertex) {
    if (count_ == capacity_) Reserve(capacity_ * 2);
    data_[count_++] = vertex;
  }

  void Clear() { count_ = 0; }

  size_t Count() const { return count_; }
  size_t Capacity() const { return capacity_; }
  bool UsesInlineStorage() const { return data_ == inline_; }
  Vertex* Data() { return data_; }
  const Vertex* Data() const { return data_; }
  Vertex& operator[](size_t i) { return data_[i]; }
  const Vertex& operator[](size_t i) const { return data_[i]; }

 private:
  void FreeHeap() {
    if (data_ != inline_) delete[] data_;
  }

  Vertex inline_[kInlineCapacity];
  Vertex* data_ = inline_;
  size_t count_ = 0;
  size_t capacity_ = kInlineCapacity;
};

using TLVertexBuffer = InlineVertexBuffer<TLVertex>;
using TLVertex2Buffer = InlineVertexBuffer<TLVertex2>;

}  // namespace Orvo
