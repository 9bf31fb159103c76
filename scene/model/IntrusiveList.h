#pragma once

// The intrusive doubly linked list that holds a scene object's children: the
// links live in the node, so moving a child between lists allocates nothing.
// The list does not own its nodes; SceneObject deletes its children itself.

#include <cstddef>

namespace Orvo {

struct ilist_node_d {
  ilist_node_d* mPrev = nullptr;
  ilist_node_d* mNext = nullptr;
};

// T derives from ilist_node_d. A node is in at most one list.
template <typename T>
class IntrusiveList {
 public:
  IntrusiveList() = default;
  IntrusiveList(const IntrusiveList&) = delete;
  IntrusiveList& operator=(const IntrusiveList&) = delete;

  T* First() const { return static_cast<T*>(mFirst); }
  T* Last() const { return static_cast<T*>(mLast); }
  static T* Next(const T* node) { return static_cast<T*>(node->mNext); }
  static T* Prev(const T* node) { return static_cast<T*>(node->mPrev); }
  bool Empty() const { return mFirst == nullptr; }
  size_t Size() const { return mSize; }

  void PushBack(T* node) { InsertBefore(node, nullptr); }
  void PushFront(T* node) { InsertBefore(node, First()); }
  // Before `before`, or at the end when it is null.
  void InsertBefore(T* node, T* before) {
    ilist_node_d* n = node;
    n->mNext = before;
    n->mPrev = before != nullptr ? static_cast<ilist_node_d*>(before)->mPrev : mLast;
    if (n->mPrev != nullptr) {
      n->mPrev->mNext = n;
    } else {
      mFirst = n;
    }
    if (before != nullptr) {
      static_cast<ilist_node_d*>(before)->mPrev = n;
    } else {
      mLast = n;
    }
    ++mSize;
  }
  // The node must be in this list.
  void Remove(T* node) {
    ilist_node_d* n = node;
    if (n->mPrev != nullptr) {
      n->mPrev->mNext = n->mNext;
    } else {
      mFirst = n->mNext;
    }
    if (n->mNext != nullptr) {
      n->mNext->mPrev = n->mPrev;
    } else {
      mLast = n->mPrev;
    }
    n->mPrev = nullptr;
    n->mNext = nullptr;
    --mSize;
  }

 private:
  ilist_node_d* mFirst = nullptr;
  ilist_node_d* mLast = nullptr;
  size_t mSize = 0;
};

}  // namespace Orvo
