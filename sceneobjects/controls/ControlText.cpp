// The shared text attributes and drawing of the button and the edit field.

#include "sceneobjects/controls/ControlText.h"

#include "core/util/StringUtils.h"
#include "render/graphics/Graphics.h"
#include "scene/services/GameLookups.h"
#include "scene/util/ValueParsers.h"
#include "sceneobjects/drawables/KeyIntegers.h"

namespace Orvo {

// Reads text attributes into fields that the calling control owns, and draws that control's text
// inside its quad. The return value says whether the name was recognised, while *result says
// whether its value could be used: "delta_x" with a bad number gives true and a false *result, so
// the caller does not try the name elsewhere. The pointers in fields must all be valid.
bool SetControlTextAttribute(const ControlTextFields& fields, const std::string& name, const std::string& value,
                             bool* result) {
  *result = true;
  if (name == "font") {
    *fields.fontName = value;
  } else if (name == "text") {
    *fields.text = GetGameText(value);
  } else if (name == "text_align") {
    *result = ParseInt(value, fields.alignment);
  } else if (name == "text_line_spacing") {
    *result = ParseInt(value, fields.lineSpacing);
  } else if (name == "delta_x") {
    *result = ParseFloat(value, &fields.offset->mX);
  } else if (name == "delta_y") {
    *result = ParseFloat(value, &fields.offset->mY);
  } else {
    return false;
  }
  return true;
}

void DrawControlText(Graphics& g, Font* font, const std::wstring& text, const Matrix3x3& matrix, const SceneQuad& quad,
                     const ScenePoint& offset, int32_t alignment, int32_t lineSpacing) {
  if (font == nullptr) return;
  g.SetFont(font);
  // The width is cut to whole units, so 200.9 wraps at 200. It is measured before the matrix
  // applies, and the offset moves the text without narrowing it.
  const int32_t wrapWidth = TruncToInt32(quad.mCorners[1].mX - quad.mCorners[0].mX);
  g.DrawWrappedStringTransformed(text, matrix, quad.mCorners[0].mX + offset.mX, quad.mCorners[0].mY + offset.mY,
                                 wrapWidth, alignment, lineSpacing);
}

}  // namespace Orvo
