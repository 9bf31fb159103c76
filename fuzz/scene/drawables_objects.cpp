// Polygons, sprites, texts, sounds and warp grids built from arbitrary
// attribute and key text, as a scene file would give them, then played,
// drawn, hit-tested and cloned: nothing may crash or touch memory outside
// the images.
//
// Input: the first line names the scene type; every further line is
// "name=value" (an object attribute) or "key <frame> name=value" (a key
// attribute).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "core/util/StringUtils.h"
#include "raster/Raster.h"
#include "render/graphics/Graphics.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/factory/ObjectFactory.h"
#include "sceneobjects/SceneObjectMakers.h"
#include "sceneobjects/drawables/SceneSprite.h"

namespace {

void Setup() {
  static const bool done = [] {
    Orvo::RegisterSceneObjectClasses();
    Orvo::InitTriangleFillers();
    return true;
  }();
  (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Orvo;
  Setup();
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string type;
  std::getline(in, type);
  std::unique_ptr<SceneObject> object(CreateObjectByTypeName(type, nullptr));
  SceneAnimation* animation = object->AddAnimation("fuzz");
  MemoryImage texture;
  texture.Create(8, 6);
  for (size_t p = 0; p < texture.GetPixelCount(); ++p) texture.GetBits()[p] = p % 3 == 0 ? 0 : 0x80FF8040u | p;
  texture.BitsChanged();
  texture.SetCelColumns(2);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("key ", 0) == 0) {
      const size_t space = line.find(' ', 4);
      const size_t equals = line.find('=', 4);
      if (space == std::string::npos || equals == std::string::npos || equals < space) continue;
      int frame = 0;
      ParseInt(line.substr(4, space - 4), &frame);
      const auto index = static_cast<uint32_t>(frame) % 64;
      animation->AddKey(index);
      if (SceneObjectKey* key = animation->GetKeyAt(index))
        key->SetAttribute(line.substr(space + 1, equals - space - 1), line.substr(equals + 1));
    } else if (const size_t equals = line.find('='); equals != std::string::npos) {
      object->SetAttribute(line.substr(0, equals), line.substr(equals + 1));
    }
  }
  if (auto* sprite = dynamic_cast<SceneSprite*>(object.get())) sprite->SetImage(&texture);
  object->ResolveResources();
  object->RewindAnimationTree(true);
  object->InitTree();
  object->UpdateColorTree();
  object->UpdateTransformTree();
  object->PostLoadTree();
  object->mPlayer.Play(animation->GetLoop());
  MemoryImage target;
  target.Create(24, 24);
  Graphics g(&target);
  for (int tick = 0; tick < 40; ++tick) {
    object->UpdateTree(0.01f);
    if (tick % 8 == 0) object->DrawTree(g);
  }
  for (int32_t y = -12; y <= 12; y += 4)
    for (int32_t x = -12; x <= 12; x += 4) object->HitTest(x, y);
  ScenePoint point;
  object->GetRandomPoint(&point);
  std::unique_ptr<SceneObject> copy(object->Clone("copy", nullptr));
  copy->DrawTree(g);
  return 0;
}
