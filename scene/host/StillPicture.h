#pragma once

// Whether a screen's or a dialog's picture stays as it was drawn: the
// drawing is made into a signature (no pixels) and compared with the one
// taken at the last look. The host marks itself dirty only when they differ,
// so a scene that does not move costs no frame.

#include <cstdint>
#include <functional>

namespace Orvo {

class Graphics;

class StillPicture {
 public:
  // Draws through draw into a signature of the size given; true when it is
  // the same as at the last look. A drawing the signature cannot be sure of
  // (and the first look) is never the same.
  bool LooksTheSame(int32_t width, int32_t height, const std::function<void(Graphics&)>& draw);
  // The next look compares with nothing (the drawing could not be trusted).
  void Forget() { mKnown = false; }

 private:
  bool mKnown = false;
  uint64_t mSignature = 0;
};

}  // namespace Orvo
