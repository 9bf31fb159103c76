#pragma once

// The panel's counter texts: "right_text" always shows the text table's
// "right_text" formatted with the remaining count; a mode's own template is
// formatted only when it asks for a number.

#include <cstdint>
#include <string>

namespace Orvo {

class SceneObject;

// The template formatted with the count when it contains "%d"; else as it is.
std::wstring FormatRemaining(const std::wstring& textTemplate, int32_t remaining);
// Non-overlapping occurrences of "%d", left to right.
int32_t CountNumberFields(const std::wstring& textTemplate);

// Sets the text of a panel text object (nothing for null or a non-text).
void SetPanelText(SceneObject* text, const std::wstring& value);
// The right text: the text table's "right_text" with the remaining count.
void SetRightCount(SceneObject* rightText, int32_t remaining);
void ShowObject(SceneObject* object, bool show);

}  // namespace Orvo
