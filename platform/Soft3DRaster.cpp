/*
 * Draws triangles, lines and solid fills straight into the memory of a locked 16, 24 or 32-bit
 * surface. Each entry point wraps the lock in a Target, limits its pixels to the state's clip
 * rectangle, and for triangles and lines interpolates eleven vertex attributes into a Fragment.
 * Shader then runs that fragment through up to two texture stages, adds specular, blends with the
 * pixel already there and writes the result. Nothing is kept between calls. The clip rectangle is
 * the sole bound on where pixels are written, so it must lie inside the surface.
 */
#include "platform/Soft3DRaster.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/Soft3DTypes.h"

namespace platform {

namespace {

// ---- the target ----

struct Channel {
  uint32_t mMask = 0;
  int32_t mShift = 0;
  int32_t mBits = 0;
};

// Finds where a colour mask sits in a pixel. The set bits must be contiguous, since the width is
// the distance from lowest to highest set bit: 0xF800 gives shift 11 and 5 bits. A zero mask
// returns early with shift 0, because counting its trailing zeros would give 32, an undefined
// shift for a 32-bit value.
Channel ChannelOf(uint32_t mask) {
  Channel c;
  c.mMask = mask;
  if (mask == 0) return c;
  c.mShift = std::countr_zero(mask);
  c.mBits = 32 - std::countl_zero(mask) - c.mShift;
  return c;
}

// An n-bit value widened to 8 bits by repeating its top bits.
uint32_t Widen(uint32_t v, int32_t bits) {
  // Without this return a zero width would loop for ever, as filled would not grow.
  if (bits <= 0) return 0;
  if (bits >= 8) return v >> (bits - 8);
  uint32_t out = 0;
  int32_t filled = 0;
  // For 5 bits, 16 (10000) becomes 1000010000 after two rounds, and dropping the two surplus bits
  // leaves 132. Full scale stays full scale: 31 becomes 255.
  while (filled < 8) {
    out = (out << bits) | v;
    filled += bits;
  }
  return out >> (filled - 8);
}

// A locked surface seen as pixels of red, green and blue channels. It borrows the lock's memory,
// so it must not outlive the lock.
struct Target {
  uint8_t* mBits = nullptr;
  int32_t mPitch = 0;
  int32_t mBytes = 0;
  Channel mChannels[3];

  explicit Target(const SurfaceLock& lock) {
    mBits = lock.mBits;
    mPitch = lock.mPitch;
    mBytes = static_cast<int32_t>(lock.mFormat.mBitCount / 8);
    // An unsupported depth clears the pointer, which makes Writable false and the drawing
    // functions return before touching a pixel.
    if (lock.mFormat.mBitCount != 16 && lock.mFormat.mBitCount != 24 && lock.mFormat.mBitCount != 32) mBits = nullptr;
    mChannels[0] = ChannelOf(lock.mFormat.mRedMask);
    mChannels[1] = ChannelOf(lock.mFormat.mGreenMask);
    mChannels[2] = ChannelOf(lock.mFormat.mBlueMask);
  }
  bool Writable() const { return mBits != nullptr; }
  // No bounds check here; callers clip first. The product is taken in pointer width, so a tall
  // surface or a negative pitch works.
  uint8_t* At(int32_t x, int32_t y) const {
    return mBits + static_cast<intptr_t>(y) * mPitch + static_cast<intptr_t>(x) * mBytes;
  }
  uint32_t Raw(int32_t x, int32_t y) const {
    uint32_t v = 0;
    // Copying bytes avoids unaligned reads and keeps a 24-bit pixel from touching its neighbour.
    // The bytes land in the low end of v on a little-endian machine, which is where the masks
    // expect them.
    std::memcpy(&v, At(x, y), static_cast<size_t>(mBytes));
    return v;
  }
  // r, g, b as 0..255.
  void Read(int32_t x, int32_t y, int32_t out[3]) const {
    const uint32_t p = Raw(x, y);
    for (int i = 0; i < 3; ++i)
      out[i] = static_cast<int32_t>(Widen((p & mChannels[i].mMask) >> mChannels[i].mShift, mChannels[i].mBits));
  }
  // The reverse of Read: narrow channels keep their top bits, so a 5-bit 16 read as 132 packs back
  // to 16 and an unchanged pixel survives a blend. Bits outside the three masks are written as 0.
  // Inputs must already be 0..255.
  uint32_t Pack(const int32_t rgb[3]) const {
    uint32_t p = 0;
    for (int i = 0; i < 3; ++i) {
      const Channel& c = mChannels[i];
      if (c.mBits <= 0) continue;
      const uint32_t v = static_cast<uint32_t>(rgb[i]);
      const uint32_t n = c.mBits >= 8 ? v << (c.mBits - 8) : v >> (8 - c.mBits);
      p |= (n << c.mShift) & c.mMask;
    }
    return p;
  }
  void Write(int32_t x, int32_t y, uint32_t p) const { std::memcpy(At(x, y), &p, static_cast<size_t>(mBytes)); }
};

int32_t Clamp255(int32_t v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// ---- texture stages ----

int64_t SafeFloor(double v) {
  if (!(v == v)) return 0;
  return static_cast<int64_t>(std::floor(std::clamp(v, -1e12, 1e12)));
}

// Maps any texel index, negative ones included, into 0..n-1; n must be positive. Modes other than
// clamp and mirror wrap. For n = 4, index -1 gives 0 clamped, 0 mirrored and 3 wrapped, while
// index 5 gives 3, 2 and 1.
int32_t Address(int64_t i, int32_t n, uint32_t mode) {
  if (mode == kAddressClamp) return static_cast<int32_t>(std::clamp<int64_t>(i, 0, n - 1));
  if (mode == kAddressMirror) {
    const int64_t period = 2 * int64_t{n};
    int64_t m = i % period;
    // The remainder takes the sign of the dividend, so negative indices are lifted back into the
    // period.
    if (m < 0) m += period;
    return static_cast<int32_t>(m < n ? m : period - 1 - m);
  }
  int64_t m = i % n;
  if (m < 0) m += n;
  return static_cast<int32_t>(m);
}

// Splits a colour into the a, r, g, b order that the stages and BlendFactor index by.
void Unpack(uint32_t argb, int32_t out[4]) {
  out[0] = static_cast<int32_t>(argb >> 24);
  out[1] = static_cast<int32_t>((argb >> 16) & 255u);
  out[2] = static_cast<int32_t>((argb >> 8) & 255u);
  out[3] = static_cast<int32_t>(argb & 255u);
}

// The texel colour (a, r, g, b) at texture coordinates (u, v).
void Sample(const RasterStage& stage, float u, float v, bool magnify, int32_t out[4]) {
  const Soft3DTexture* texture = stage.mTexture;
  // A stage without a texture reads opaque white, which leaves a modulate unchanged.
  if (texture == nullptr) {
    out[0] = out[1] = out[2] = out[3] = 255;
    return;
  }
  const int32_t w = texture->GetWidth();
  const int32_t h = texture->GetHeight();
  const uint32_t filter = magnify ? stage.mMagFilter : stage.mMinFilter;
  if (filter != kFilterLinear) {
    const int32_t x = Address(SafeFloor(static_cast<double>(u) * w), w, stage.mAddressU);
    const int32_t y = Address(SafeFloor(static_cast<double>(v) * h), h, stage.mAddressV);
    Unpack(texture->Texel(x, y), out);
    return;
  }
  // 1/256 texel steps, measured from the texel centres.
  const int64_t su = SafeFloor(static_cast<double>(u) * w * 256.0 - 128.0 + 0.5);
  const int64_t sv = SafeFloor(static_cast<double>(v) * h * 256.0 - 128.0 + 0.5);
  // The shift rounds towards minus infinity and the mask gives the matching fraction, so
  // coordinates left of the first centre work too: -64 splits into texel -1 and fraction 192. With
  // w = 4 and u = 0.5, su is 384, halfway between texels 1 and 2.
  const int64_t x0 = su >> 8, y0 = sv >> 8;
  const int32_t fx = static_cast<int32_t>(su & 255), fy = static_cast<int32_t>(sv & 255);
  const int32_t ax = Address(x0, w, stage.mAddressU), ay = Address(y0, h, stage.mAddressV);
  // Exactly on a texel centre the other three weights are 0, so one fetch is enough.
  if (fx == 0 && fy == 0) {
    Unpack(texture->Texel(ax, ay), out);
    return;
  }
  // Neighbours are addressed separately so that a wrapped texture blends its last column with its
  // first.
  const int32_t bx = Address(x0 + 1, w, stage.mAddressU), by = Address(y0 + 1, h, stage.mAddressV);
  int32_t t[4][4];
  Unpack(texture->Texel(ax, ay), t[0]);
  Unpack(texture->Texel(bx, ay), t[1]);
  Unpack(texture->Texel(ax, by), t[2]);
  Unpack(texture->Texel(bx, by), t[3]);
  // The four weights sum to 65536, so adding 32768 and shifting by 16 below rounds to nearest.
  const int32_t w00 = (256 - fx) * (256 - fy), w10 = fx * (256 - fy), w01 = (256 - fx) * fy, w11 = fx * fy;
  for (int i = 0; i < 4; ++i)
    out[i] = (t[0][i] * w00 + t[1][i] * w10 + t[2][i] * w01 + t[3][i] * w11 + 32768) >> 16;
}

// Combines two 0..255 values and stays in that range. Adding 127 before dividing by 255 rounds the
// product: 128 * 128 gives 64, and the 2x form gives 129. In the signed add 128 is the neutral
// value.
int32_t Operate(uint32_t op, int32_t a, int32_t b) {
  switch (op) {
    case kOpSelectArg1: return a;
    case kOpSelectArg2: return b;
    case kOpModulate: return (a * b + 127) / 255;
    case kOpModulate2x: return std::min(255, (2 * a * b + 127) / 255);
    case kOpModulate4x: return std::min(255, (4 * a * b + 127) / 255);
    case kOpAdd: return std::min(255, a + b);
    case kOpAddSigned: return Clamp255(a + b - 128);
    default: return a;
  }
}

// The weight, 0..255, for one colour channel. src is a, r, g, b and dst is r, g, b, hence the
// channel + 1 on the source side. An unknown factor counts as 0.
int32_t BlendFactor(uint32_t factor, int32_t channel, const int32_t src[4], const int32_t dst[3]) {
  switch (factor) {
    case kBlendZero: return 0;
    case kBlendOne: return 255;
    case kBlendSrcColor: return src[channel + 1];
    case kBlendInvSrcColor: return 255 - src[channel + 1];
    case kBlendSrcAlpha: return src[0];
    case kBlendInvSrcAlpha: return 255 - src[0];
    case kBlendDestAlpha: return 255;  // targets keep no alpha
    case kBlendInvDestAlpha: return 0;
    case kBlendDestColor: return dst[channel];
    case kBlendInvDestColor: return 255 - dst[channel];
    default: return 0;
  }
}

// Interpolated values at one pixel.
struct Fragment {
  int32_t mDiffuse[4];
  int32_t mSpecular[3];
  float mU[2];
  float mV[2];
};

// Colours single pixels for one primitive. It holds references to the state and target, so both
// must outlive it.
class Shader {
 public:
  Shader(const RasterState& state, const Target& target, bool magnify0, bool magnify1)
      : mState(state), mTarget(target), mMagnify{magnify0, magnify1} {
    // Each row pairs a flaw flag with the blend it disables. On a match the factors become zero
    // and one, so blending gives back the target's own colour and the primitive leaves no mark.
    const uint32_t flawed[3][3] = {{kFlawAlphaBlend, kBlendSrcAlpha, kBlendInvSrcAlpha},
                                   {kFlawAdditiveBlend, kBlendOne, kBlendOne},
                                   {kFlawAlphaAddBlend, kBlendSrcAlpha, kBlendOne}};
    mSrcBlend = state.mSrcBlend;
    mDestBlend = state.mDestBlend;
    for (const auto& f : flawed)
      if ((state.mFlaws & f[0]) != 0 && mSrcBlend == f[1] && mDestBlend == f[2]) {
        mSrcBlend = kBlendZero;
        mDestBlend = kBlendOne;
      }
  }

  void Shade(int32_t x, int32_t y, const Fragment& f) const {
    int32_t current[4] = {f.mDiffuse[0], f.mDiffuse[1], f.mDiffuse[2], f.mDiffuse[3]};
    for (uint32_t s = 0; s < 2; ++s) {
      const RasterStage& stage = mState.mStages[s];
      // The first disabled stage ends the chain, even if the next one is set up.
      if (stage.mColorOp == kOpDisable) break;
      int32_t texel[4] = {255, 255, 255, 255};
      const bool needsTexture = stage.mColorArg1 == kArgTexture || stage.mColorArg2 == kArgTexture ||
                                stage.mAlphaArg1 == kArgTexture || stage.mAlphaArg2 == kArgTexture;
      if (needsTexture) {
        const uint32_t set = std::min<uint32_t>(stage.mTexCoordIndex, 1);
        Sample(stage, f.mU[set], f.mV[set], mMagnify[s], texel);
      }
      // The low four bits select the source. Specular carries no alpha, so its alpha reads as 255.
      // Other selectors read the running colour, which in stage 0 is still the diffuse colour.
      auto arg = [&](uint32_t which, int i) -> int32_t {
        switch (which & 0xF) {
          case kArgDiffuse: return f.mDiffuse[i];
          case kArgTexture: return texel[i];
          case kArgSpecular: return i == 0 ? 255 : f.mSpecular[i - 1];
          default: return current[i];
        }
      };
      // Results gather in a separate array because the arguments may still read current.
      int32_t next[4];
      for (int i = 1; i < 4; ++i) next[i] = Operate(stage.mColorOp, arg(stage.mColorArg1, i), arg(stage.mColorArg2, i));
      uint32_t alphaOp = stage.mAlphaOp;
      // With this flaw set, an alpha modulate passes its first argument through unmultiplied.
      if (alphaOp == kOpModulate && (mState.mFlaws & kFlawAlphaModulate) != 0) alphaOp = kOpSelectArg1;
      next[0] = alphaOp == kOpDisable ? current[0] : Operate(alphaOp, arg(stage.mAlphaArg1, 0), arg(stage.mAlphaArg2, 0));
      std::copy(next, next + 4, current);
    }
    // Specular is added after both stages and leaves alpha alone, so it does not alter an alpha
    // blend.
    if (mState.mSpecular)
      for (int i = 0; i < 3; ++i) current[i + 1] = std::min(255, current[i + 1] + f.mSpecular[i]);

    int32_t out[3] = {current[1], current[2], current[3]};
    // Source 200 at alpha 128 over 100 gives (200 * 128 + 100 * 127 + 127) / 255 = 150.
    if (mState.mBlend) {
      int32_t dst[3];
      mTarget.Read(x, y, dst);
      for (int i = 0; i < 3; ++i) {
        const int32_t fs = BlendFactor(mSrcBlend, i, current, dst);
        const int32_t fd = BlendFactor(mDestBlend, i, current, dst);
        out[i] = std::min(255, (current[i + 1] * fs + dst[i] * fd + 127) / 255);
      }
    }
    // The noise flaw lifts red by 3 on every other pixel, in a checkerboard.
    if ((mState.mFlaws & kFlawNoise) != 0 && ((x + y) & 1) != 0) out[0] = std::min(255, out[0] + 3);
    mTarget.Write(x, y, mTarget.Pack(out));
  }

 private:
  const RasterState& mState;
  const Target& mTarget;
  bool mMagnify[2];
  uint32_t mSrcBlend;
  uint32_t mDestBlend;
};

// The attributes in one array: diffuse a, r, g, b, specular r, g, b, u0, v0, u1, v1.
constexpr int kAttributes = 11;

void Attributes(const RasterVertex& v, double out[kAttributes]) {
  for (int i = 0; i < 4; ++i) out[i] = v.mDiffuse[i];
  for (int i = 0; i < 3; ++i) out[4 + i] = v.mSpecular[i];
  out[7] = v.mU[0];
  out[8] = v.mV[0];
  out[9] = v.mU[1];
  out[10] = v.mV[1];
}

// Rounds the colours to nearest and clamps them, since interpolation can land slightly outside
// 0..255. Texture coordinates stay unclamped for Address to handle.
void ToFragment(const double a[kAttributes], Fragment& f) {
  for (int i = 0; i < 4; ++i) f.mDiffuse[i] = Clamp255(static_cast<int32_t>(SafeFloor(a[i] + 0.5)));
  for (int i = 0; i < 3; ++i) f.mSpecular[i] = Clamp255(static_cast<int32_t>(SafeFloor(a[4 + i] + 0.5)));
  f.mU[0] = static_cast<float>(a[7]);
  f.mV[0] = static_cast<float>(a[8]);
  f.mU[1] = static_cast<float>(a[9]);
  f.mV[1] = static_cast<float>(a[10]);
}

// Positions in 1/256 pixel, pinned to +-2^21 pixels so edge products fit.
constexpr double kFixedLimit = static_cast<double>(int64_t{1} << 29);

// Rounds to the nearest 1/256 pixel: 10.3 becomes 2637. Returns false for NaN or infinity and
// leaves out alone. With the pin, coordinate differences stay within 2^30 and their products
// within 2^60, which leaves room in 64 bits for adding two.
bool ToFixed(float v, int64_t& out) {
  if (!std::isfinite(v)) return false;
  out = static_cast<int64_t>(std::floor(std::clamp(static_cast<double>(v) * 256.0, -kFixedLimit, kFixedLimit) + 0.5));
  return true;
}

// Division rounded down, where C++ rounds towards zero: -5 / 2 gives -3. b must not be 0.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// Whether a stage magnifies: at most one texel per pixel.
bool Magnifies(const RasterStage& stage, double dudx, double dudy, double dvdx, double dvdy) {
  if (stage.mTexture == nullptr) return true;
  const double w = stage.mTexture->GetWidth(), h = stage.mTexture->GetHeight();
  // The determinant is the area in texels that one pixel covers. A 64-texel square stretched over
  // 128 pixels gives 0.5 * 0.5 = 0.25, so it magnifies.
  return std::fabs(dudx * w * dvdy * h - dudy * w * dvdx * h) <= 1.0;
}

}  // namespace

void RasterizeTriangle(const RasterState& state, const RasterVertex& a, const RasterVertex& b0,
                       const RasterVertex& c0) {
  const Target target(state.mTarget);
  if (!target.Writable()) return;
  int64_t ax, ay, bx, by, cx, cy;
  if (!ToFixed(a.mX, ax) || !ToFixed(a.mY, ay) || !ToFixed(b0.mX, bx) || !ToFixed(b0.mY, by) ||
      !ToFixed(c0.mX, cx) || !ToFixed(c0.mY, cy))
    return;
  const RasterVertex* b = &b0;
  const RasterVertex* c = &c0;
  int64_t area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
  if (area == 0) return;
  // Both windings are drawn. Swapping two vertices makes the area positive, which the inside tests
  // and the tie rule below depend on.
  if (area < 0) {
    std::swap(b, c);
    std::swap(bx, cx);
    std::swap(by, cy);
  }

  // Attribute planes, relative to vertex a.
  const double x0 = a.mX, y0 = a.mY;
  const double e1x = static_cast<double>(b->mX) - x0, e1y = static_cast<double>(b->mY) - y0;
  const double e2x = static_cast<double>(c->mX) - x0, e2y = static_cast<double>(c->mY) - y0;
  const double det = e1x * e2y - e2x * e1y;
  // Tested apart from the area because det comes from the unrounded positions and can be 0 when
  // the rounded ones still span an area.
  if (det == 0 || !std::isfinite(det)) return;
  double va[kAttributes], vb[kAttributes], vc[kAttributes];
  Attributes(a, va);
  Attributes(*b, vb);
  Attributes(*c, vc);
  double ddx[kAttributes], ddy[kAttributes];
  int varying[kAttributes];
  int varyingCount = 0;
  // Solves for the plane through the three vertex values. With edges (4, 0) and (0, 4) and
  // differences 8 and 0, the value grows by 2 per pixel in x and 0 in y. Attributes equal at all
  // three vertices are left out of the per-pixel work.
  for (int i = 0; i < kAttributes; ++i) {
    const double d1 = vb[i] - va[i], d2 = vc[i] - va[i];
    ddx[i] = (d1 * e2y - d2 * e1y) / det;
    ddy[i] = (d2 * e1x - d1 * e2x) / det;
    if (d1 != 0 || d2 != 0) varying[varyingCount++] = i;
  }
  const Shader shader(state, target, Magnifies(state.mStages[0], ddx[7], ddy[7], ddx[8], ddy[8]),
                      Magnifies(state.mStages[1], ddx[9], ddy[9], ddx[10], ddy[10]));

  // Pixels are sampled at whole coordinates, so a top at 2.3 starts on row 3.
  const int64_t minY = std::max<int64_t>(CeilDiv(std::min({ay, by, cy}), 256), state.mClipTop);
  const int64_t maxY = std::min<int64_t>(FloorDiv(std::max({ay, by, cy}), 256), int64_t{state.mClipBottom} - 1);
  const int64_t px[3] = {ax, bx, cx}, py[3] = {ay, by, cy};
  Fragment fragment{};
  double values[kAttributes];
  // Seeds the fragment from vertex a; attributes that do not vary keep these values for the whole
  // triangle.
  std::copy(va, va + kAttributes, values);
  ToFragment(values, fragment);
  for (int64_t y = minY; y <= maxY; ++y) {
    const int64_t Y = y * 256;
    int64_t left = state.mClipLeft, right = int64_t{state.mClipRight} - 1;
    // Each edge narrows the inclusive span left..right. A point is inside when row - dy * X is
    // positive, with X in 1/256 pixel, so a downward edge bounds the right and an upward edge the
    // left.
    for (int e = 0; e < 3 && left <= right; ++e) {
      const int64_t sx = px[e], sy = py[e], tx = px[(e + 1) % 3], ty = py[(e + 1) % 3];
      const int64_t dx = tx - sx, dy = ty - sy;
      // Pixels exactly on a left or top edge belong to the triangle, those on a right or bottom
      // edge do not. Triangles sharing an edge thus draw its pixels once, which matters when
      // blending.
      const bool tie = dy < 0 || (dy == 0 && dx > 0);
      const int64_t row = dx * (Y - sy) + dy * sx;  // edge value at X = 0
      // A horizontal edge has no x to solve for: it accepts the whole row or empties the span.
      if (dy == 0) {
        if (!(row > 0 || (row == 0 && tie))) left = right + 1;
      } else if (dy > 0) {
        const int64_t d = dy * 256;
        // A right edge at x = 4 gives a quotient of exactly 4 and the span ends at 3; a left edge
        // there starts it at 4.
        right = std::min(right, tie ? FloorDiv(row, d) : CeilDiv(row, d) - 1);
      } else {
        const int64_t d = -dy * 256;
        left = std::max(left, tie ? CeilDiv(-row, d) : FloorDiv(-row, d) + 1);
      }
    }
    if (left > right) continue;
    const double rowY = static_cast<double>(y) - y0;
    for (int64_t x = left; x <= right; ++x) {
      const double colX = static_cast<double>(x) - x0;
      for (int k = 0; k < varyingCount; ++k) {
        const int i = varying[k];
        // Computed afresh from vertex a at each pixel, so rounding errors do not build up along a
        // row.
        values[i] = va[i] + ddy[i] * rowY + ddx[i] * colX;
      }
      if (varyingCount > 0) ToFragment(values, fragment);
      shader.Shade(static_cast<int32_t>(x), static_cast<int32_t>(y), fragment);
    }
  }
}

// Steps one pixel at a time along the longer axis and rounds the other coordinate to nearest.
// Lines of no length or with non-finite ends draw nothing.
void RasterizeLine(const RasterState& state, const RasterVertex& a, const RasterVertex& b) {
  const Target target(state.mTarget);
  if (!target.Writable()) return;
  if (!std::isfinite(a.mX) || !std::isfinite(a.mY) || !std::isfinite(b.mX) || !std::isfinite(b.mY)) return;
  const double dx = static_cast<double>(b.mX) - a.mX, dy = static_cast<double>(b.mY) - a.mY;
  if (dx == 0 && dy == 0) return;
  const bool xMajor = std::fabs(dx) >= std::fabs(dy);
  const double start = xMajor ? a.mX : a.mY, end = xMajor ? b.mX : b.mY;
  const double delta = xMajor ? dx : dy;
  // A pixel is drawn when the line leaves the diamond around its centre.
  int64_t first, last;
  // From 0 to 4 draws pixels 0 to 3, and from 4 to 0 draws 1 to 4: the start is drawn and the end
  // left out, so joined lines do not draw the shared pixel twice.
  if (delta > 0) {
    first = SafeFloor(start - 0.5) + 1;
    last = SafeFloor(end - 0.5);
  } else {
    first = SafeFloor(end + 0.5) + (std::floor(end + 0.5) == end + 0.5 ? 0 : 1);
    last = SafeFloor(start + 0.5) - (std::floor(start + 0.5) == start + 0.5 ? 1 : 0);
  }
  const int64_t lo = xMajor ? state.mClipLeft : state.mClipTop;
  const int64_t hi = (xMajor ? state.mClipRight : state.mClipBottom) - int64_t{1};
  // Clipping the long axis here keeps a far-reaching line from looping over pixels outside; the
  // short axis is tested per pixel below.
  first = std::max(first, lo);
  last = std::min(last, hi);
  double va[kAttributes], vb[kAttributes], values[kAttributes];
  Attributes(a, va);
  Attributes(b, vb);
  const Shader shader(state, target, true, true);
  Fragment fragment{};
  for (int64_t m = first; m <= last; ++m) {
    // The first centre can lie just before the start, as with a start at 0.3 and pixel 0, so t is
    // held within the line.
    const double t = std::clamp((static_cast<double>(m) - start) / delta, 0.0, 1.0);
    const double minor = xMajor ? a.mY + t * dy : a.mX + t * dx;
    const int64_t n = SafeFloor(minor + 0.5);
    const int64_t x = xMajor ? m : n, y = xMajor ? n : m;
    if (x < state.mClipLeft || x >= state.mClipRight || y < state.mClipTop || y >= state.mClipBottom) continue;
    for (int i = 0; i < kAttributes; ++i) values[i] = va[i] + t * (vb[i] - va[i]);
    ToFragment(values, fragment);
    shader.Shade(static_cast<int32_t>(x), static_cast<int32_t>(y), fragment);
  }
}

// Overwrites the clip rectangle without stages or blending. The alpha byte is ignored and the
// colour is packed once for every pixel.
void FillTarget(const RasterState& state, uint32_t argb) {
  const Target target(state.mTarget);
  if (!target.Writable()) return;
  const int32_t rgb[3] = {static_cast<int32_t>((argb >> 16) & 255u), static_cast<int32_t>((argb >> 8) & 255u),
                          static_cast<int32_t>(argb & 255u)};
  const uint32_t p = target.Pack(rgb);
  for (int32_t y = state.mClipTop; y < state.mClipBottom; ++y)
    for (int32_t x = state.mClipLeft; x < state.mClipRight; ++x) target.Write(x, y, p);
}

}  // namespace platform
