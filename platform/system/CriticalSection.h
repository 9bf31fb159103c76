#pragma once

// The one lock primitive of the program: a recursive lock that the thread
// holding it may enter again, and ScopedLock, which holds one for a scope.

#include <mutex>

namespace platform {

class CriticalSection {
 public:
  CriticalSection() = default;
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  void Enter() { mutex_.lock(); }
  void Leave() { mutex_.unlock(); }
  // Enters when no other thread holds the lock; never waits.
  bool TryEnter() { return mutex_.try_lock(); }

 private:
  std::recursive_mutex mutex_;
};

// Enters the critical section on construction and leaves it on destruction.
// A null pointer makes a lock that holds nothing.
class ScopedLock {
 public:
  explicit ScopedLock(CriticalSection* section) : section_(section) {
    if (section_ != nullptr) section_->Enter();
  }
  ~ScopedLock() {
    if (section_ != nullptr) section_->Leave();
  }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;

 private:
  CriticalSection* section_;
};

}  // namespace platform
