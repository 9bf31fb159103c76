// The signature image: the same calls with the same arguments give the same
// signature, any other argument, call or source content another; a source
// that cannot tell its content apart makes the signature unreliable.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/math/Matrix3x3.h"
#include "render/image/SignatureImage.h"
#include "render/image/memory/MemoryImage.h"

namespace Orvo {
namespace {

using Drawing = std::function<void(SignatureImage&)>;

// Replays the calls on a fresh 64 x 48 image, so nothing carries over from an earlier list. An
// unreliable signature fails the test here, since comparing it would prove nothing.
uint64_t SignatureOf(const std::vector<Drawing>& calls) {
  SignatureImage image(64, 48);
  for (const Drawing& call : calls) call(image);
  EXPECT_TRUE(image.IsReliable());
  return image.GetSignature();
}

TEST(SignatureImage, SameCallsSameSignatureAndEveryDifferenceShows) {
  MemoryImage a, b;
  a.Create(4, 4);
  // Same size as a and equally unpainted, so the case with another source shows that two images
  // are told apart even when their dimensions agree.
  b.Create(4, 4);
  const IntRect all(0, 0, 64, 48);
  const RgbaColor white(255, 255, 255, 255);
  const auto triangles = [&](float x, uint32_t color) {
    // x and color are captured by value because the parameters are gone by the time the drawing is
    // replayed; the images, rectangle and colour live as long as the test.
    return [&a, &all, &white, x, color](SignatureImage& s) {
      const TexVertex v[3] = {{x, 0, 0, 0, color}, {4, 0, 1, 0, color}, {0, 4, 0, 1, color}};
      s.DrawTriangles(&a, v, 1, all, white, 0, 0, 0, true);
    };
  };
  const auto blit = [&](Image* source, int32_t x, int32_t mode) {
    return [&all, &white, source, x, mode](SignatureImage& s) { s.Blit(source, x, 2, all, white, mode); };
  };
  const std::vector<Drawing> base = {blit(&a, 1, 0), triangles(0, 0xFFFFFFFF)};
  const uint64_t reference = SignatureOf(base);
  EXPECT_EQ(SignatureOf(base), reference);

  const std::vector<std::pair<std::string, std::vector<Drawing>>> others = {
      {"another x", {blit(&a, 2, 0), triangles(0, 0xFFFFFFFF)}},
      {"the blit mirrored",
       {[&](SignatureImage& s) { s.BlitMirror(&a, 1, 2, all, white, 0); }, triangles(0, 0xFFFFFFFF)}},
      {"another draw mode", {blit(&a, 1, 1), triangles(0, 0xFFFFFFFF)}},
      {"another source", {blit(&b, 1, 0), triangles(0, 0xFFFFFFFF)}},
      {"another vertex", {blit(&a, 1, 0), triangles(0.5f, 0xFFFFFFFF)}},
      {"another vertex colour", {blit(&a, 1, 0), triangles(0, 0xFEFFFFFF)}},
      {"the calls swapped", {triangles(0, 0xFFFFFFFF), blit(&a, 1, 0)}},
      {"a call more", {blit(&a, 1, 0), triangles(0, 0xFFFFFFFF), [](SignatureImage& s) { s.ResetMatrices(); }}},
      {"a call less", {blit(&a, 1, 0)}},
      {"a fill in place of the blit",
       {[&](SignatureImage& s) { s.FillRect(all, white, 0); }, triangles(0, 0xFFFFFFFF)}},
      {"a matrix",
       {blit(&a, 1, 0),
        [&](SignatureImage& s) {
          // The blit stays as in the base list; a blit scaled to double width takes the place of
          // the triangles.
          Matrix3x3 m;
          m.SetScale(2, 1);
          s.BlitMatrix(&a, 0, 0, m, all, white, 0, all, true);
        }}},
  };
  for (const auto& [name, calls] : others) EXPECT_NE(SignatureOf(calls), reference) << name;

  // The pointer, the size and the calls stay the same, so only the change notice can alter the
  // signature. It comes last because the reference no longer holds for a afterwards.
  a.BitsChanged();
  EXPECT_NE(SignatureOf(base), reference) << "the source's pixels changed";
}

TEST(SignatureImage, ASourceWithoutContentStampIsUnreliable) {
  Image plain;
  MemoryImage memory;
  memory.Create(2, 2);
  // One image per kind of source: a memory image, a plain Image and none at all. A fill reads no
  // source, so it must not cost the signature its reliability.
  SignatureImage known(8, 8), unknown(8, 8), none(8, 8);
  known.Blit(&memory, 0, 0, IntRect(0, 0, 2, 2), RgbaColor(), 0);
  unknown.Blit(&plain, 0, 0, IntRect(0, 0, 2, 2), RgbaColor(), 0);
  none.FillRect(IntRect(0, 0, 2, 2), RgbaColor(), 0);
  EXPECT_TRUE(known.IsReliable());
  EXPECT_FALSE(unknown.IsReliable());
  EXPECT_TRUE(none.IsReliable());
}

}  // namespace
}  // namespace Orvo
