#include "core/pak/PakInterface.h"

// Kept in a file of its own: a program (a test, a tool) that never names it
// runs without a published interface, on plain files alone.
PakInterface& gPakInterface = *new PakInterface;
