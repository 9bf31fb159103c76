/*
 * Adapts the render library's strip call to the rasteriser: colour, limits and texture state are
 * gathered into one StripDraw, which DrawTriangleStrip then draws.
 */
#include "raster/FillerTableInit.h"
#include "raster/Raster.h"
#include "raster/TriangleStrip.h"
#include "render/image/memory/MemoryImage.h"
#include "render/image/TriangleRasterizer.h"

namespace Orvo {

namespace {

class MemoryImageTexture : public StripTexture {
 public:
  explicit MemoryImageTexture(MemoryImage* image) : mImage(image) {}
  int32_t GetWidth() const override { return mImage->GetWidth(); }
  int32_t GetHeight() const override { return mImage->GetHeight(); }
  const uint32_t* GetBits() override { return mImage->GetBits(); }

 private:
  MemoryImage* mImage;
};

}  // namespace

void RasterizeTriangleStrip(const TexVertex* vertices, void* destBits, int32_t vertexCount, MemoryImage* texture,
                            const RgbaColor& color, const IntRect& clip, int32_t pitch, int32_t formatCode,
                            bool bilinear, bool vertexColor, const DrawnRows& rows) {
  StripDraw draw;
  // Filled by position, so the order must stay top, bottom, left, right.
  draw.rows = RasterRows{rows.mTop, rows.mBottom, rows.mLeft, rows.mRight};
  draw.color = RasterColor{color.mAlpha, color.mRed, color.mGreen, color.mBlue};
  draw.tint = color != gColorWhite;
  // The alpha flags must be current before they choose the filler.
  if (texture != nullptr) texture->CommitBits();
  // Built even for a null texture, since the constructor only stores the pointer; the getters
  // dereference it, so it is handed on only inside the check below.
  MemoryImageTexture source(texture);
  if (texture != nullptr) {
    draw.texture = &source;
    // Bilinear draws set the blend flag even when the texture reports neither alpha nor
    // transparency.
    draw.blend = texture->HasAlpha() || texture->HasTransparency() || bilinear;
  }
  draw.bilinear = bilinear;
  draw.vertexColor = vertexColor;
  draw.formatCode = formatCode;
  draw.pitch = pitch;
  DrawTriangleStrip(vertices, vertexCount, destBits, clip, draw);
}

void InitTriangleFillers() {
  // The table comes before the hook, because a null filler entry draws nothing.
  FillTriangleTable();
  SetTriangleRasterizer(&RasterizeTriangleStrip);
}

}  // namespace Orvo
