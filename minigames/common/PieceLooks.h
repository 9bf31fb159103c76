#pragma once

// How the mini-games show their pieces, the same way in every game:
//   - the piece under the pointer glows steadily, a selected piece pulses
//     (the clickable object's highlight); stopping fades either out;
//   - pieces appear and disappear through the built-in effects "fade_in"
//     and "fade_out" (offset 0, 0; "fade_out" hides the piece at its end),
//     or at once through SetVisible.
// Pieces that are not clickable objects are left alone by the highlights.

namespace Orvo {

class SceneObject;

// On: the steady glow (pulse false) or the pulsing one; off: fades out.
void SetHighlight(SceneObject* piece, bool on, bool pulse = false);
void FadeInPiece(SceneObject* piece);
void FadeOutPiece(SceneObject* piece);

}  // namespace Orvo
