#pragma once

// The small pictures of the demo's "Game" group, one per file format and
// feature: a gem, a shell, a flower, two textures, a leaf and a moon with
// separate alpha pictures, a spinning coin strip and a glowing lantern grid.

#include <memory>

#include "render/image/files/ImageLib.h"

namespace demo {

using Picture = std::unique_ptr<ImageLib::Image>;

Picture PaintGem(int size);
Picture PaintShell(int size);
Picture PaintFlower(int size);
Picture PaintStone(int size);
Picture PaintMoss(int size);
// Colour only (opaque); LeafAlpha gives its shape as grey levels.
Picture PaintLeaf(int size);
Picture LeafAlpha(int size);
Picture PaintMoon(int size);
Picture MoonAlpha(int size);
// frames cels side by side, each size x size, with alpha.
Picture PaintCoinStrip(int size, int frames);
// columns x rows cels of one lantern at rising brightness, opaque; the
// alpha of one cel comes from LanternCelAlpha.
Picture PaintLanternGrid(int size, int columns, int rows);
Picture LanternCelAlpha(int size);

}  // namespace demo
