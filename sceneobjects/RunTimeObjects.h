#pragma once

// Ready-made objects added to a scene at run time: a sprite, a text, a
// button, a check box and a border, each made through the host's
// CreateObject, its one key at frame 0 filled, and then rewound, coloured,
// placed and initialised. Null when the parent already has a child of that
// id. The tutorial balloon builds its check box and label with these, and
// the host's own creators forward to them.

#include <cstdint>
#include <string>

#include "scene/model/SceneGeometry.h"

namespace Orvo {

class AnimationCore;
class Image;
class RunTimeObjectServices;
class SceneBorder;
class SceneButton;
class SceneCheckBox;
class SceneObject;
class SceneSprite;
class SceneText;

// The quad: the image's cell size centred on the origin.
SceneSprite* CreateSpriteObject(AnimationCore& host, const std::string& id, SceneObject* parent,
                                const ScenePoint& position, Image* image, bool atFront);
// The text itself (no text-table look-up); the quad is the text's one-line
// width in the font by the font's height, centred on the origin.
SceneText* CreateTextObject(AnimationCore& host, const std::string& id, SceneObject* parent, const ScenePoint& position,
                            const std::wstring& text, const std::string& fontId, int32_t alignment, bool atFront);
// A 209 x 39 button with the label itself, centred, 8 pixels down.
SceneButton* CreateButtonObject(AnimationCore& host, const std::string& id, SceneObject* parent,
                                const ScenePoint& position, const std::wstring& label, const std::string& fontId,
                                Image* image, bool atFront);
// The quad: the image's cell size centred on the origin.
SceneCheckBox* CreateCheckBoxObject(AnimationCore& host, const std::string& id, SceneObject* parent,
                                    const ScenePoint& position, Image* image, bool atFront);
// An empty text in the given quad with the frame images of the prefix.
SceneBorder* CreateBorderObject(AnimationCore& host, const std::string& id, SceneObject* parent,
                                const ScenePoint& position, const SceneQuad& quad, const std::string& imagePrefix,
                                bool atFront, SceneObject* beforeSibling);

// The host's typed creators (AnimationCore::CreateSprite and the others)
// made by the functions above; installed by RegisterSceneObjectClasses.
RunTimeObjectServices& GetSceneObjectCreators();

}  // namespace Orvo
