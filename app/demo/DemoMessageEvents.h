#pragma once
// Which demo events a queued window message is recorded as.
#include <cstdint>
#include <vector>

#include "app/demo/DemoEvents.h"
#include "platform/window/Messages.h"

namespace Orvo {

// The events for one message, in the order they are written. Pointer
// messages move (mouseX, mouseY), the last recorded pointer position: a move
// of 32 or more on an axis is an absolute position, a smaller one a relative
// move, no move nothing; a button message then adds its button event.
// Messages that are not recorded give no event.
std::vector<DemoEvent> DemoEventsForMessage(const platform::Message& message, int32_t& mouseX, int32_t& mouseY);

// The click count of a button message (1 left, 2 left double, -1 right,
// -2 right double, 3 middle) and whether it presses; false for other messages.
bool DemoButtonOfMessage(uint32_t message, bool& down, int32_t& button);

}  // namespace Orvo
