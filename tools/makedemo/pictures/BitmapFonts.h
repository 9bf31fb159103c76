#pragma once

// The demo's bitmap fonts, drawn from our own pixel glyphs: a descriptor font
// (an atlas and a descriptor with a shadow layer under the face) and a glyph
// strip with its plain-text width file.

#include <memory>
#include <string>

#include "render/image/files/ImageLib.h"

namespace demo {

struct DescriptorFont {
  std::unique_ptr<ImageLib::Image> atlas;
  std::string descriptor;  // UTF-8; stored as UTF-16LE
};

// Every glyph, Cyrillic included, scaled by scale, trimmed to its inked columns plus one
// glyph pixel of spacing. The atlas is named as written in the descriptor;
// the title opens the descriptor's first comment line.
// The face is white unless ink names its colour multiplier in the
// descriptor's form ("(r, g, b, a)", 0..1): a font in one colour for a
// light background (the journal's parchment).
DescriptorFont MakeDescriptorFont(int scale, const std::string& atlasName,
                                  const std::string& title = "The default font",
                                  const std::string& ink = std::string());

struct StripFont {
  std::unique_ptr<ImageLib::Image> strip;
  std::string widths;  // "space ascent" then one "char width" per line
};

// Only the characters given (ASCII, no blanks), gold from top to bottom.
StripFont MakeStripFont(int scale, const std::string& characters);

}  // namespace demo
