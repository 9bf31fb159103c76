#pragma once

// The 3D side of the display driver. It creates a device that renders into
// the driver's draw surface, reads the device's texture limits and formats,
// opens and closes the scene with a fixed set of states, keeps for every image
// drawn in 3D a grid of power-of-two textures cut from its pixels, and draws
// images, triangles, fills and lines as pre-transformed primitives. Every
// failed device call is recorded as "step: error name"; a recorded error turns
// the 3D path off at the next present.

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "core/math/Matrix3x3.h"
#include "platform/device3d/Device3D.h"
#include "platform/device3d/System3D.h"
#include "render/d3d/D3DTextureGrid.h"
#include "render/d3d/InlineVertexBuffer.h"
#include "render/image/Rect.h"
#include "render/image/RgbaColor.h"
#include "render/d3d/TLVertex.h"
#include "render/image/TexVertex.h"

namespace Orvo {

class DDInterface;
class DisplayServices;
class Image;
class MemoryImage;

// Set when the last attempt to make the draw surface the render target
// failed; cleared when one succeeds.
extern bool gD3DRenderTargetFailed;

// Pre-transformed vertex with two texture pairs and no specular colour.
struct TLVertexTwoTex {
  float x = 0;
  float y = 0;
  float z = 0;
  float rhw = 0;
  uint32_t diffuse = 0;
  float u1 = 0;
  float v1 = 0;
  float u2 = 0;
  float v2 = 0;
};
static_assert(sizeof(TLVertexTwoTex) == 36, "TLVertexTwoTex is nine 32-bit fields");

// False for a success; for a failure keeps "step: error name" as the last 3D
// error, writes it to the setting "Test3D\RuntimeError" when services are known,
// and returns true.
bool CheckD3DResult(int32_t result, const char* step);
// The services whose settings get the runtime error (null: none).
void SetD3DErrorServices(DisplayServices* services);
DisplayServices* GetD3DErrorServices();

class D3DInterface {
 public:
  D3DInterface();
  D3DInterface(const D3DInterface&) = delete;
  D3DInterface& operator=(const D3DInterface&) = delete;
  virtual ~D3DInterface();

  // Creates the device on the driver's draw surface; false with the error in
  // gLast3DError.
  bool Init(DDInterface* driver);
  bool BeginScene();
  void EndScene();
  bool IsInScene() const { return mInScene; }

  // ---- textures ----
  // Makes the image's textures exist and be current; false when it has none.
  bool EnsureTextures(MemoryImage* image);
  // Copies the textures back into the image's (allocated) bits.
  bool ReadBackTextures(MemoryImage* image);
  void ReleaseImageTextures(MemoryImage* image);
  // Every grid, then the device.
  void ReleaseAllTextures();
  const std::set<MemoryImage*>& GetTexturedImages() const { return mTexturedImages; }

  // ---- drawing; positions are draw-surface pixels ----
  void SetDrawMode(int32_t drawMode);
  void Blit(Image* image, int32_t drawMode, float x, float y, const IntRect& sourceRect, const RgbaColor& color);
  void BlitFloat(Image* image, float x, float y, const IntRect& sourceRect, const IntRect& clip,
                 const RgbaColor& color, int32_t drawMode);
  void BlitMirror(const IntRect& sourceRect, Image* image, float x, float y, const RgbaColor& color,
                  int32_t drawMode);
  void StretchBlit(const IntRect& destRect, const IntRect& sourceRect, Image* image, const IntRect& clip,
                   const RgbaColor& color, int32_t drawMode, bool mirror);
  void BlitRotated(Image* image, float x, float y, const IntRect& clip, const RgbaColor& color, int32_t drawMode,
                   float centerX, float centerY, const IntRect& sourceRect, double angle);
  // clip may be null: no clipping.
  void BlitMatrix(Image* image, const IntRect* clip, const RgbaColor& color, int32_t drawMode,
                  const IntRect& sourceRect, const Matrix3x3& matrix, float offsetX, float offsetY, bool centered);
  void DrawLine(const RgbaColor& color, int32_t drawMode, double x1, double y1, double x2, double y2);
  void FillRect(const IntRect& rect, const RgbaColor& color, int32_t drawMode);
  void FillPolygon(const IntRect* clip, const IntPoint* points, int32_t count, const RgbaColor& color,
                   int32_t drawMode, float offsetX, float offsetY);
  // An untextured fan of float points, for the drawing context.
  void FillFan(const FloatPoint* points, int32_t count, uint32_t argb, int32_t drawMode);
  void DrawTriangles(Image* image, const TexVertex* triangles, int32_t count, int32_t drawMode, float offsetX,
                     float offsetY);
  void DrawTrianglesTwoColors(Image* image, const TwoColorVertex* triangles, int32_t count, int32_t drawMode,
                              float offsetX, float offsetY);
  void DrawTrianglesTwoColorsWrapped(Image* image, const TwoColorVertex* triangles, int32_t count, int32_t drawMode,
                                     float offsetX, float offsetY);
  void BlitTwoTextures(Image* image, Image* second, float x, float y, const IntRect& sourceRect,
                       const RgbaColor& color, int32_t drawMode, float u2Start, float v2Start, float u2End,
                       float v2End, int32_t combineMode);
  void DrawWrappedQuad(Image* image, float x, float y, float width, float height, const RgbaColor& color,
                       int32_t drawMode, float u0, float v0, float u1, float v1);
  void DrawTrianglesTwoTextures(Image* image, Image* second, const TwoTextureVertex* triangles, int32_t count,
                                int32_t drawMode, float offsetX, float offsetY, int32_t combineMode);
  // Each 16 floats, or null.
  void SetMatrices(const float* world, const float* projection, const float* view);
  void ResetMatrices();

  // DirectDraw blits may write into the draw surface while the scene is open.
  bool AllowsSurfaceBlits() const { return true; }

  platform::Device3D* GetDevice() const { return mDevice.get(); }
  int32_t GetDrawWidth() const { return mDrawWidth; }
  int32_t GetDrawHeight() const { return mDrawHeight; }

 private:
  bool CreateDevice();
  TextureGrid* TexturesOf(Image* image);
  void Draw(platform::Primitive type, uint32_t fvf, const void* vertices, uint32_t count, const char* step);
  // The piece to stage 0 and nothing to stage 1.
  void BindPiece(const platform::Soft3DTexturePtr& piece);
  void UnbindStages();
  // Stage 1 back to off after a two-texture draw: the draws after it bind
  // nothing there, and an empty stage that still selected its texture
  // would paint them white.
  void EndSecondStage();
  void DrawPolygonClipped(TLVertexBuffer& polygon, const IntRect& clip);
  // Triangles of TLVertex (or TLVertex2) in piece units, drawn piece by piece.
  template <typename Vertex>
  void DrawTrianglesOnGrid(const TextureGrid& grid, const Vertex* triangles, int32_t count);
  // Triangles in image units made device vertices: batched as triangle lists
  // when the image is one texture piece (once `bindSingle` has bound it; false
  // draws nothing), else drawn piece by piece.
  template <typename Input, typename BindSingle>
  void DrawImageTriangles(const TextureGrid& grid, const Input* triangles, int32_t count, float offsetX,
                          float offsetY, BindSingle bindSingle);
  template <typename Input>
  void DrawTexturedTriangles(Image* image, const Input* triangles, int32_t count, int32_t drawMode, float offsetX,
                             float offsetY);
  void DrawTransformed(Image* image, const IntRect* clip, const RgbaColor& color, int32_t drawMode,
                       const IntRect& sourceRect, const Matrix3x3& matrix);

  DDInterface* mDriver = nullptr;
  platform::System3D* mSystem = nullptr;
  void* mWindow = nullptr;
  int32_t mDrawWidth = 640;
  int32_t mDrawHeight = 480;
  platform::SurfacePtr mDrawSurface;
  std::unique_ptr<platform::Device3D> mDevice;
  platform::Viewport mViewport;
  bool mInScene = false;
  std::set<MemoryImage*> mTexturedImages;
  std::array<platform::Matrix4, 3> mSavedMatrices{};  // world, view, projection
  TLVertexBuffer mClipIn;
  TLVertexBuffer mClipOut;
  TLVertex2Buffer mClipIn2;
  TLVertex2Buffer mClipOut2;
};

}  // namespace Orvo
