#pragma once

// Receiver of the buttons of a framework dialog, by dialog id and button id.

#include <cstdint>

namespace Orvo {

class DialogListener {
 public:
  virtual ~DialogListener() = default;
  virtual void DialogButtonPress(int32_t /*dialogId*/, int32_t /*buttonId*/) {}
  virtual void DialogButtonDepress(int32_t /*dialogId*/, int32_t /*buttonId*/) {}
};

}  // namespace Orvo
