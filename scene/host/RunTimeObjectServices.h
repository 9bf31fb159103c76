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

class RunTimeObjectServices {
 public:
  virtual ~RunTimeObjectServices() = default;
  virtual SceneObject* CreateSprite(AnimationCore& /*host*/, const std::string& /*id*/, SceneObject* /*parent*/,
                                    const ScenePoint& /*position*/, Image* /*image*/, bool /*atFront*/) {
    return nullptr;
  }
  virtual SceneObject* CreateText(AnimationCore& /*host*/, const std::string& /*id*/, SceneObject* /*parent*/,
                                  const ScenePoint& /*position*/, const std::wstring& /*text*/,
                                  const std::string& /*fontId*/, int32_t /*alignment*/, bool /*atFront*/) {
    return nullptr;
  }
  virtual SceneObject* CreateButton(AnimationCore& /*host*/, const std::string& /*id*/, SceneObject* /*parent*/,
                                    const ScenePoint& /*position*/, const std::wstring& /*label*/,
                                    const std::string& /*fontId*/, Image* /*image*/, bool /*atFront*/) {
    return nullptr;
  }
  virtual SceneObject* CreateCheckBox(AnimationCore& /*host*/, const std::string& /*id*/, SceneObject* /*parent*/,
                                      const ScenePoint& /*position*/, Image* /*image*/, bool /*atFront*/) {
    return nullptr;
  }
  virtual SceneObject* CreateBorder(AnimationCore& /*host*/, const std::string& /*id*/, SceneObject* /*parent*/,
                                    const ScenePoint& /*position*/, const SceneQuad& /*quad*/,
                                    const std::string& /*imagePrefix*/, bool /*atFront*/,
                                    SceneObject* /*beforeSibling*/) {
    return nullptr;
  }
};

// Not owned; null puts the do-nothing creators back.
void SetRunTimeObjectServices(RunTimeObjectServices* creators);
RunTimeObjectServices& GetRunTimeObjectServices();

}  // namespace Orvo
