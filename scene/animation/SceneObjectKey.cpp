// Key reset, copy, blending and the attributes of a "key" element.

#include "scene/animation/SceneObjectKey.h"

#include <cmath>

#include "core/util/StringUtils.h"
#include "scene/util/ValueParsers.h"

namespace Orvo {
namespace {

// Truncation of a blended value to an int, without undefined behaviour for
// values out of range (a wild t from a damaged file).
int64_t TruncateWide(double v) {
  // Written as a negated range test so that NaN, which fails every comparison, also gives 0. The
  // bounds lie just inside the 64-bit range.
  if (!(v > -9.0e18 && v < 9.0e18)) return 0;
  return static_cast<int64_t>(v);
}

int32_t LerpChannel(int32_t a, int32_t b, float t) {
  // The difference is taken in 64 bits so that it cannot overflow. For a = 200, b = 101 and t =
  // 0.5 it is -49.5, cut to -49, and the channel becomes 151. A t past 1 gives values past b;
  // nothing is clamped here.
  const float d = static_cast<float>(static_cast<int64_t>(b) - a) * t;
  return static_cast<int32_t>(static_cast<int64_t>(a) + TruncateWide(d));
}

}  // namespace

SceneObjectKey::SceneObjectKey(bool init) {
  // Inside a constructor the virtual call runs this class's own Reset, even for a derived key. A
  // derived key therefore passes false and resets itself.
  if (init) Reset();
}

void SceneObjectKey::Reset() {
  mPosition = {};
  mCenter = {};
  mScale = {1.0f, 1.0f};
  mAngle = 0.0f;
  mColor = RgbaColor(255, 255, 255, 255);
  mInherit = false;
  mVisible = true;
  mInterpolation = 1;
  mAcc = 0.5f;
}

bool SceneObjectKey::CopyFrom(const SceneObjectKey* key) {
  if (key == nullptr) return false;
  mPosition = key->mPosition;
  mCenter = key->mCenter;
  mScale = key->mScale;
  mAngle = key->mAngle;
  mColor = key->mColor;
  mInherit = key->mInherit;
  mVisible = key->mVisible;
  mInterpolation = key->mInterpolation;
  mAcc = key->mAcc;
  return true;
}

RgbaColor LerpColor(const RgbaColor& a, const RgbaColor& b, float t) {
  return RgbaColor(LerpChannel(a.mRed, b.mRed, t), LerpChannel(a.mGreen, b.mGreen, t),
                   LerpChannel(a.mBlue, b.mBlue, t), LerpChannel(a.mAlpha, b.mAlpha, t));
}

// The result is 0 at t = 0 and 1 at t = 1 for any finite acc, so eased segments still meet at
// their keys. At t = 0.5 it gives 0.25 for acc 0, 0.5 for acc 0.5 and 0.75 for acc 1.
float EaseParameter(float t, float acc) { return static_cast<float>(t * (t + (1 - t) * 2 * acc)); }

bool SceneObjectKey::Interpolate(const SceneObjectKey& a, const SceneObjectKey& b, float t) {
  // Unsigned, so b must not come before a. Frames 10 and 30 at t = 0.5 give frame 20.
  const uint32_t span = b.mFrame - a.mFrame;
  mFrame = a.mFrame + static_cast<uint32_t>(TruncateWide(static_cast<float>(span) * t));
  mPosition = {a.mPosition.mX + t * (b.mPosition.mX - a.mPosition.mX),
               a.mPosition.mY + t * (b.mPosition.mY - a.mPosition.mY)};
  mScale = {a.mScale.mX + t * (b.mScale.mX - a.mScale.mX), a.mScale.mY + t * (b.mScale.mY - a.mScale.mY)};
  // Blended as a plain number, with no wrap at a full turn: from 6 to 1 it passes through 3.5.
  mAngle = a.mAngle + t * (b.mAngle - a.mAngle);
  mColor = LerpColor(a.mColor, b.mColor, t);
  mInherit = a.mInherit;
  mVisible = a.mVisible;
  return true;
}

void SceneObjectKey::InterpolateEased(const SceneObjectKey& a, const SceneObjectKey& b, float t, float acc) {
  Interpolate(a, b, EaseParameter(t, acc));
}

}  // namespace Orvo

namespace Orvo {

bool SceneObjectKey::SetAttribute(const std::string& name, const std::string& value) {
  const auto pair = [&](ScenePoint* point) {
    // Starts from the current values, so a component the parser leaves alone keeps its old value.
    // The pair is written back even when parsing fails; only the result tells.
    float v[2] = {point->mX, point->mY};
    const bool ok = ParseFloatPair(value, "; ", v);
    point->mX = v[0];
    point->mY = v[1];
    return ok;
  };
  const auto flag = [&](bool* field) {
    int number = 0;
    // Unlike the numeric attributes below, a flag keeps its old value when the text does not
    // parse.
    if (!ParseInt(value, &number)) return false;
    *field = number != 0;
    return true;
  };
  if (name == "frame") {
    int frame = 0;
    const bool ok = ParseInt(value, &frame);
    // Stored whether or not parsing succeeded. The cast turns -1 into 0xFFFFFFFF, which equals
    // kNoFrame.
    mFrame = static_cast<uint32_t>(frame);
    return ok;
  }
  if (name == "position") return pair(&mPosition);
  if (name == "center") return pair(&mCenter);
  if (name == "scale") return pair(&mScale);
  if (name == "angle") return ParseFloat(value, &mAngle);
  if (name == "color") {
    // As with the pairs, channels the parser does not write keep their current values.
    int32_t c[4] = {mColor.mRed, mColor.mGreen, mColor.mBlue, mColor.mAlpha};
    const bool ok = ParseIntQuad(value, ", ", c);
    mColor.mRed = c[0];
    mColor.mGreen = c[1];
    mColor.mBlue = c[2];
    mColor.mAlpha = c[3];
    return ok;
  }
  if (name == "inherit_color" || name == "inherit_prop" || name == "inherit") return flag(&mInherit);
  if (name == "visible") return flag(&mVisible);
  if (name == "interpolation" || name == "interp") {
    int interpolation = 0;
    const bool ok = ParseInt(value, &interpolation);
    mInterpolation = interpolation;
    return ok;
  }
  if (name == "acc") return ParseFloat(value, &mAcc);
  // Derived keys test their own names first and fall through to this method, so false here means
  // no class in the chain knew the name.
  return false;
}

}  // namespace Orvo
