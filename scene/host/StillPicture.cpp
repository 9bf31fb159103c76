// The signature look of a screen's or a dialog's picture.

#include "scene/host/StillPicture.h"

#include "render/graphics/Graphics.h"
#include "render/image/SignatureImage.h"

namespace Orvo {

bool StillPicture::LooksTheSame(int32_t width, int32_t height, const std::function<void(Graphics&)>& draw) {
  SignatureImage probe(width, height);
  {
    Graphics g(&probe);
    draw(g);
  }
  const bool same = mKnown && probe.IsReliable() && probe.GetSignature() == mSignature;
  mSignature = probe.GetSignature();
  mKnown = probe.IsReliable();
  return same;
}

}  // namespace Orvo
