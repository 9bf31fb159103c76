#pragma once

// The front end's pictures: two splash pictures laid out for a 1280-pixel
// wide window, the loading screen's backdrop, bar, lettering, button strip
// and cursor, the main menu's backdrop and pieces, the dialogs' panels and
// controls, and the small images the particle presets draw (sparks, glows,
// dust, leaves, stone chips, drops, the dialogs' fog cloud).

#include <string>

#include "tools/makedemo/Canvas.h"
#include "tools/makedemo/GalleryPictures.h"

namespace demo {

// number 1 is shown first (studio card), number 0 second (the title).
Picture PaintSplash(int number, int width, int height);
// The loading screen's and the menu's backgrounds, laid out on a width x
// height plan and painted on past it by an eighth of its width on either
// side: at 1024 the scene's whole width, side strips and all (SplitWide).
Picture PaintLoadingBackdrop(int width, int height);
Picture PaintMenuBackdrop(int width, int height);
// Pixel-glyph lettering on a transparent picture, `scale` pixels per dot;
// LetteringWidth and LetteringHeight give its size.
Picture PaintLettering(const std::string& text, int scale, double r, double g, double b);
int LetteringWidth(const std::string& text, int scale);
int LetteringHeight(int scale);
// The same lettering, without its shadow, onto a canvas: its first dot's
// top left at (left, top).
void PaintLetteringOn(Canvas& canvas, const std::string& text, int left, int top, int scale, const Color& color);
// The bar's empty frame and its fill.
Picture PaintBarFrame(int width, int height);
Picture PaintBarFill(int width, int height);
// Four cells side by side: disabled, normal, hover, pressed.
Picture PaintButtonStrip(const std::string& text, int cellWidth, int cellHeight);
// The cursors point up and left with the picture's top left pixel, which
// the game puts at the pointer: "cursor_regular" the arrow alone,
// "cursor_hand" with a green disc, "cursor_look" with a lens.
Picture PaintCursor(int size);
Picture PaintCursorWithSign(int size, bool lens);

// The main menu's and the dialogs' pieces: the soft glow behind a menu
// entry, a sparkle of its idle animation, a dialog's panel, a volume
// slider's bar and knob, a check box's two cells (unchecked, checked) and
// the sunken field of the name and of the list of players.
Picture PaintMenuGlow(int width, int height);
Picture PaintSparkle(int size);
Picture PaintDialogPanel(int width, int height);
Picture PaintSliderBar(int width, int height);
Picture PaintSliderKnob(int size);
Picture PaintCheckBoxStrip(int size);
Picture PaintInsetField(int width, int height);

// The particle images by name ("rocket_spark", "bomb_dust", "leaf2", ...);
// null for a name it does not know.
Picture PaintParticleImage(const std::string& name, int size);

}  // namespace demo
