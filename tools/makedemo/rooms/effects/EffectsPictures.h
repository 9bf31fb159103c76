#pragma once

// The pictures of the effects room (EffectsRoom.cpp): the small, soft images
// the effect scenes animate (shards of a crumbling wall "IMAGE_ATTACK_<n>",
// feathers "IMAGE_PERO_1".."3", a dust puff "IMAGE_BOMB_DUST", water drops
// "IMAGE_SPLASH1" and "IMAGE_SPLASH2") and the cellar they play in. Painted
// from code, the same on every run.

#include <memory>

#include "render/image/files/ImageLib.h"
#include "tools/makedemo/WidePicture.h"

namespace demo {

using Picture = std::unique_ptr<ImageLib::Image>;

// Shard 1..7: a jagged stone flake, each of its own outline and shade.
Picture PaintShard(int index, int size);
// Feather 1..3: a curved quill with a soft vane.
Picture PaintFeather(int index, int width, int height);
Picture PaintDustPuff(int size);
// Drop 1 is round, drop 2 a longer streak.
Picture PaintWaterDrop(int index, int width, int height);
// The effects room: a stone cellar with a cracked wall patch on the left, a
// hammer and a rope before it, a pillow on a bench, a dusty chest and a pond;
// the things are painted in, the scene lays clickable zones over them.
WidePicture PaintEffectsRoom();

}  // namespace demo
