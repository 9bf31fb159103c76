#pragma once

// The start of a dissolve or rise shared by the sprite and the text: the
// slice mesh built over the object's picture with the effect's layout, its
// particle settings and the piece emitters whose presets exist.

#include <array>

#include "core/math/Matrix3x3.h"

namespace Orvo {

class Image;
class SceneEffect;
class SceneObject;
class cParticleSystem;
struct SceneQuad;

// The texture position of each quad corner, as fractions of the image.
using CornerTexCoords = std::array<FloatPoint, 4>;

// Makes the object's effect mesh. A rise shows the object first and fades
// from the layout's colour to the object's; every other effect the other way
// round. With ownsImage the mesh deletes the image when it is released.
void StartDissolveMesh(SceneObject& object, const SceneEffect& effect, cParticleSystem* particles,
                       const SceneQuad& quad, const CornerTexCoords& texCoords, Image* image, bool ownsImage);

}  // namespace Orvo
