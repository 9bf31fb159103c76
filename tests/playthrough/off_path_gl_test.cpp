// A found object's flight to its name drawn by the graphics card: the demo
// location replayed on the OpenGL device in a window of the display the
// test runs under (xvfb-run with Mesa in ./test.sh). The devices that need
// no display are in off_path_test.cpp.

// Test labels: gl
#include <gtest/gtest.h>

#include "tests/playthrough/OffPathReplay.h"

namespace Orvo {
namespace {

class OffPathReplayOnTheCard : public playthrough::OffPathReplay {};

TEST_F(OffPathReplayOnTheCard, FoundObjectFliesToItsNameAndShows) {
  ExpectFlightShows({"opengl", true, "-device3d=opengl", "opengl", false});
}

}  // namespace
}  // namespace Orvo
