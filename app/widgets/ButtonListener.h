#pragma once

// Receiver of a framework button's events, by button id. Every operation is
// empty except ButtonPressClicks, which forwards to ButtonPress.

#include <cstdint>

namespace Orvo {

class ButtonListener {
 public:
  virtual ~ButtonListener() = default;
  virtual void ButtonPressClicks(int32_t id, int32_t /*clickCount*/) { ButtonPress(id); }
  virtual void ButtonPress(int32_t /*id*/) {}
  virtual void ButtonDepress(int32_t /*id*/) {}
  virtual void ButtonDownTick(int32_t /*id*/) {}
  virtual void ButtonMouseEnter(int32_t /*id*/) {}
  virtual void ButtonMouseLeave(int32_t /*id*/) {}
  virtual void ButtonMouseMove(int32_t /*id*/, int32_t /*x*/, int32_t /*y*/) {}
};

}  // namespace Orvo
