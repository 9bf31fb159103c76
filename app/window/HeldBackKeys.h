#pragma once
// The keys of an Alt+Enter whose releases the widgets must not see: the
// switch is not a key for the screens.

namespace Orvo {

struct HeldBackKeys {
  bool mReturn = false;
  bool mAlt = false;
};

}  // namespace Orvo
