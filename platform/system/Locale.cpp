// The game's locale choice (see Locale.h).

#include "platform/system/Locale.h"

#include <clocale>

namespace platform {

void UseUserLocaleWithDecimalPoint() {
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
}

}  // namespace platform
