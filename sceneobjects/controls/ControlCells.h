#pragma once

// What the button and the check box share: the cell of a state strip drawn
// with a cross-fade from the cell of the state left last, the fade's step per
// update, and the hover that the controls of one parent hand to each other.

#include <cstdint>

namespace Orvo {

class Graphics;
class SceneObject;
class SceneSprite;

// Alpha of the previous cell at a state change, and its loss per update
// (255 reaches 0 after 17 updates).
inline constexpr int32_t kCrossFadeStart = 255;
inline constexpr int32_t kCrossFadeStep = 15;

// The fade alpha after one update.
int32_t StepCrossFade(int32_t fadeAlpha);

// Cell k is the image cell (k - 1, 0); cell 0 draws nothing. The previous
// cell is drawn over the current one at min(fade alpha, colour alpha).
// Expects the object's colour and draw mode set on g.
void DrawStateCells(Graphics& g, SceneSprite& sprite, int32_t cell, int32_t previousCell, int32_t fadeAlpha);

// Hand-over of the hover among the children of one parent: the holder gives
// it to `other` when both share a parent (false otherwise); TakeHover makes
// the object the holder (false without a parent).
bool YieldHover(SceneObject& holder, SceneObject* other);
bool TakeHover(SceneObject& object);

// The scene point taken into the object's space lies inside its local quad.
bool ContainsScenePoint(const SceneObject& object, int32_t x, int32_t y);

}  // namespace Orvo
