#pragma once

// The C run time's locale. The game takes the user's locale for everything
// but numbers, which always print and parse with a decimal point, whatever
// the user's language writes.

namespace platform {

// Every category from the environment, then the numeric one back to "C".
void UseUserLocaleWithDecimalPoint();

}  // namespace platform
