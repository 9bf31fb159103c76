/*
 * Supplies the fallback behaviour of a font: text measures zero wide, character widths go through
 * StringWidth, and drawing does nothing.
 */
#include "render/font/Font.h"

namespace Orvo {

Font::~Font() = default;

int32_t Font::StringWidth(const std::wstring&) { return 0; }

int32_t Font::CharWidth(wchar_t ch) { return StringWidth(std::wstring(1, ch)); }

int32_t Font::CharWidthKern(wchar_t ch, wchar_t) { return CharWidth(ch); }

void Font::DrawString(Graphics*, int32_t, int32_t, const std::wstring&, const RgbaColor&, const IntRect&) {}

}  // namespace Orvo
