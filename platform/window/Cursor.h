#pragma once

// The system mouse cursor: which shape the pointer shows, or none.

#include <cstdint>

namespace platform {

enum class CursorShape : int32_t {
  kNone,
  kArrow,
  kPointingHand,
  kMagnifier,
  kOpenHand,
  kIBeam,
  kNo,
  kSizeAll,
  kSizeNESW,
  kSizeNS,
  kSizeNWSE,
  kSizeWE,
  kWait,
};

class CursorDevice {
 public:
  virtual ~CursorDevice() = default;
  virtual void Show(CursorShape shape) = 0;
};

// SDL's cursors; the three shapes of the program are drawn at 32 x 32.
// Main thread only, with SDL video initialised.
class CursorDeviceSdl : public CursorDevice {
 public:
  CursorDeviceSdl() = default;
  CursorDeviceSdl(const CursorDeviceSdl&) = delete;
  CursorDeviceSdl& operator=(const CursorDeviceSdl&) = delete;
  ~CursorDeviceSdl() override;
  void Show(CursorShape shape) override;

 private:
  void* mCursors[13] = {};
};

}  // namespace platform
