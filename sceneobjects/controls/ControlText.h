#pragma once

// The text that the button (its label) and the edit field (its entry) draw
// over their picture: the same six attributes and the same wrapped drawing
// from the quad's top-left corner, shared here.

#include <cstdint>
#include <string>

#include "core/math/Matrix3x3.h"
#include "scene/model/SceneGeometry.h"

namespace Orvo {

class Font;
class Graphics;

// Where a control keeps its text fields.
struct ControlTextFields {
  std::string* fontName;
  std::wstring* text;
  int32_t* alignment;
  int32_t* lineSpacing;
  ScenePoint* offset;
};

// "font", "text" (a text-table key), "text_align", "text_line_spacing",
// "delta_x" and "delta_y": true when the name is one of them, with the
// attribute's result (the parse result for numbers) in *result.
bool SetControlTextAttribute(const ControlTextFields& fields, const std::string& name, const std::string& value,
                             bool* result);

// The text wrapped at the quad's width from its top-left corner plus the
// offset, through the matrix, in the colour set on g.
void DrawControlText(Graphics& g, Font* font, const std::wstring& text, const Matrix3x3& matrix, const SceneQuad& quad,
                     const ScenePoint& offset, int32_t alignment, int32_t lineSpacing);

}  // namespace Orvo
