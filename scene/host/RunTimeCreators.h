#pragma once

// The classes of the host's ready-made objects (sprites, texts, buttons,
// check boxes, borders) live in the library above the scene engine, so the
// host's typed creators forward to this interface, which that library
// installs when it registers its classes. Until then every creator makes
// nothing and returns null.

#include <cstdint>
#include <string>

#include "scene/model/SceneGeometry.h"

namespace Orvo {

class AnimationCore;
class Image;
class SceneObject;

class RunTimeCreators {
 public:
  virtual ~RunTimeCreators() = default;
  virtual SceneObject* CreateSprite(AnimationCore& host, const std::string& id, SceneObject* parent,
                                    const ScenePoint& position, Image* image, bool atFront) {
    (void)host, (void)id, (void)parent, (void)position, (void)image, (void)atFront;
    return nullptr;
  }
  virtual SceneObject* CreateText(AnimationCore& host, const std::string& id, SceneObject* parent,
                                  const ScenePoint& position, const std::wstring& text, const std::string& fontId,
                                  int32_t alignment, bool atFront) {
    (void)host, (void)id, (void)parent, (void)position, (void)text, (void)fontId, (void)alignment, (void)atFront;
    return nullptr;
  }
  virtual SceneObject* CreateButton(AnimationCore& host, const std::string& id, SceneObject* parent,
                                    const ScenePoint& position, const std::wstring& label, const std::string& fontId,
                                    Image* image, bool atFront) {
    (void)host, (void)id, (void)parent, (void)position, (void)label, (void)fontId, (void)image, (void)atFront;
    return nullptr;
  }
  virtual SceneObject* CreateCheckBox(AnimationCore& host, const std::string& id, SceneObject* parent,
                                      const ScenePoint& position, Image* image, bool atFront) {
    (void)host, (void)id, (void)parent, (void)position, (void)image, (void)atFront;
    return nullptr;
  }
  virtual SceneObject* CreateBorder(AnimationCore& host, const std::string& id, SceneObject* parent,
                                    const ScenePoint& position, const SceneQuad& quad, const std::string& imagePrefix,
                                    bool atFront, SceneObject* beforeSibling) {
    (void)host, (void)id, (void)parent, (void)position, (void)quad, (void)imagePrefix, (void)atFront,
        (void)beforeSibling;
    return nullptr;
  }
};

// Not owned; null puts the do-nothing creators back.
void SetRunTimeCreators(RunTimeCreators* creators);
RunTimeCreators& GetRunTimeCreators();

}  // namespace Orvo
