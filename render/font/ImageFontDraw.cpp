// Layered string drawing: every glyph of every active layer is queued by its
// draw order first and drawn afterwards, so a shadow layer never covers the
// face of a neighbouring glyph. The queue is one fixed pool shared under
// gFontRenderLock, so drawing allocates nothing.

#include <algorithm>

#include "render/graphics/Graphics.h"
#include "render/graphics/GraphicsArithmetic.h"
#include "render/font/ImageFont.h"

namespace Orvo {

// DrawStringLayered takes this lock before it resets the slot lists and keeps it until the last
// glyph is drawn, because queueing and drawing both use the same global pool.
platform::CriticalSection gFontRenderLock;

namespace {

// One glyph of one layer waiting to be drawn. The position is relative to the Graphics
// translation, which DrawImagePart adds later. The image is borrowed from the active layer, and
// mNext chains commands of the same draw order slot.
struct FontRenderCommand {
  Image* mImage;
  int32_t mX;
  int32_t mY;
  IntRect mSourceRect;
  int32_t mDrawMode;
  RgbaColor mColor;
  FontRenderCommand* mNext;
};

// The pool counts glyph and layer pairs, not characters. With three active layers, 1365 characters
// fit whole and the next one gets only its first layer.
constexpr int32_t kRenderCommandCount = 4096;
constexpr int32_t kDrawOrderCount = 256;

FontRenderCommand gFontRenderCommands[kRenderCommandCount];
FontRenderCommand* gFontDrawOrderHeads[kDrawOrderCount];
FontRenderCommand* gFontDrawOrderTails[kDrawOrderCount];

// The product is formed in 64 bits and only the top is capped at 255. A mult of 128, a colour of
// 200 and an add of 10 give 25600 / 255 = 100, then 110.
int32_t LayerChannel(int32_t mult, int32_t color, int32_t add) {
  return ClampToInt(std::min<int64_t>(255, int64_t{mult} * color / 255 + add));
}

}  // namespace

void ImageFont::DrawStringLayered(Graphics* g, int32_t x, int32_t y, const std::wstring& text,
                                  const RgbaColor& color, const IntRect&, std::vector<IntRect>* glyphRects,
                                  int32_t* drawnWidth) {
  platform::ScopedLock lock(&gFontRenderLock);
  // Pool entries are reused from index 0 on each call, so heads left from the last string would
  // lead into commands that are being overwritten.
  std::fill(std::begin(gFontDrawOrderHeads), std::end(gFontDrawOrderHeads), nullptr);
  std::fill(std::begin(gFontDrawOrderTails), std::end(gFontDrawOrderTails), nullptr);
  if (glyphRects != nullptr) glyphRects->clear();
  if (!mFontData->IsLoaded()) {
    if (drawnWidth != nullptr) *drawnWidth = 0;
    return;
  }
  Prepare();
  const bool savedColorize = g->GetColorizeImages();
  // DrawImagePart tints with the current colour only while this flag is on. Without it the layer
  // colours set in the drawing loop would be ignored.
  g->SetColorizeImages(true);

  int32_t used = 0;
  int64_t pen = x;
  bool poolFull = false;
  for (size_t i = 0; i < text.size() && !poolFull; ++i) {
    const wchar_t ch = mFontData->MapChar(text[i]);
    // A skipped character takes no width. The character before it sees next as 0, as at the end of
    // the text, and so gets neither kerning nor layer spacing.
    if (ch == 0) continue;  // never named by the descriptor
    const wchar_t next = i + 1 < text.size() ? mFontData->MapChar(text[i + 1]) : 0;
    bool moved = false;
    int64_t nextPen = pen;
    for (const auto& active : mActiveLayers) {
      if (used >= kRenderCommandCount) {
        poolFull = true;
        break;
      }
      const FontLayerSpec& layer = *active->mSpec;
      const double ratio = LayerRatio(layer);
      static const GlyphRecord kNoGlyph;
      const GlyphRecord* found = layer.FindGlyph(ch);
      // A layer without this glyph still queues a command from the default record, so it uses a
      // pool entry and adds a rectangle to glyphRects.
      const GlyphRecord& glyph = found != nullptr ? *found : kNoGlyph;
      const IntRect* scaledRect = active->FindScaledRect(ch);
      const IntRect source = scaledRect != nullptr ? *scaledRect : IntRect();
      const int64_t kernOffset = next != 0 ? int64_t{glyph.GetKerningOffset(next)} + layer.mSpacing : 0;
      int64_t glyphX = 0;
      int64_t glyphY = 0;
      int64_t advance = 0;
      int64_t kerning = 0;
      if (ratio == 1.0) {
        glyphX = pen + layer.mOffsetX + glyph.mOffsetX;
        glyphY = int64_t{y} + layer.mOffsetY + glyph.mOffsetY - layer.mAscent;
        advance = glyph.mWidth;
        kerning = kernOffset;
      } else {
        // Every scaled part is truncated by itself. At ratio 0.5, a width of 13 and a kerning of
        // -3 become 6 and -1, so the pen moves 5.
        glyphX = pen + TruncToInt(ratio * static_cast<double>(int64_t{layer.mOffsetX} + glyph.mOffsetX));
        glyphY = int64_t{y} -
                 TruncToInt(ratio * static_cast<double>(int64_t{layer.mAscent} - layer.mOffsetY - glyph.mOffsetY));
        advance = TruncToInt(ratio * glyph.mWidth);
        kerning = next != 0 ? TruncToInt(static_cast<double>(kernOffset) * ratio) : 0;
      }

      const RgbaColor layerColor(LayerChannel(layer.mColorMult.mRed, color.mRed, layer.mColorAdd.mRed),
                                 LayerChannel(layer.mColorMult.mGreen, color.mGreen, layer.mColorAdd.mGreen),
                                 LayerChannel(layer.mColorMult.mBlue, color.mBlue, layer.mColorAdd.mBlue),
                                 LayerChannel(layer.mColorMult.mAlpha, color.mAlpha, layer.mColorAdd.mAlpha));
      // Orders are centred on slot 128, so a sum of -128 lands in slot 0 and 0 in slot 128. Sums
      // beyond either end share the end slot.
      const int64_t order = int64_t{glyph.mOrder} + layer.mBaseOrder + 128;
      const int32_t slot = static_cast<int32_t>(std::clamp<int64_t>(order, 0, kDrawOrderCount - 1));

      FontRenderCommand& command = gFontRenderCommands[used++];
      command.mImage = active->mImage;
      command.mX = ClampToInt(glyphX);
      command.mY = ClampToInt(glyphY);
      command.mSourceRect = source;
      command.mDrawMode = layer.mDrawMode;
      command.mColor = layerColor;
      command.mNext = nullptr;
      // Appending at the tail keeps queue order within a slot: earlier characters come first, and
      // earlier layers within a character.
      if (gFontDrawOrderTails[slot] != nullptr) {
        gFontDrawOrderTails[slot]->mNext = &command;
      } else {
        gFontDrawOrderHeads[slot] = &command;
      }
      gFontDrawOrderTails[slot] = &command;

      if (glyphRects != nullptr) {
        glyphRects->push_back(IntRect(command.mX, command.mY, source.mWidth, source.mHeight));
      }
      // The layer that reaches furthest moves the pen. The first candidate is taken as it is, so
      // negative kerning can move the pen back: from 100, candidates 98 and 97 give 98, not 100.
      const int64_t candidate = pen + advance + kerning;
      nextPen = moved ? std::max(nextPen, candidate) : candidate;
      moved = true;
    }
    pen = nextPen;
  }
  if (drawnWidth != nullptr) *drawnWidth = ClampToInt(pen - x);

  const RgbaColor savedColor = g->GetColor();
  for (FontRenderCommand* head : gFontDrawOrderHeads) {
    for (FontRenderCommand* command = head; command != nullptr; command = command->mNext) {
      // The mode is restored after each command, so a layer whose mode is -1 draws in the caller's
      // mode and not in that of the glyph before it.
      const int32_t savedMode = g->GetDrawMode();
      if (command->mDrawMode != -1) g->SetDrawMode(command->mDrawMode);
      g->SetColor(command->mColor);
      g->DrawImagePart(command->mImage, command->mX, command->mY, command->mSourceRect);
      g->SetDrawMode(savedMode);
    }
  }
  g->SetColor(savedColor);
  g->SetColorizeImages(savedColorize);
}

}  // namespace Orvo
