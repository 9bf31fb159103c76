// Counter texts of the play-mode panel.

#include "gameplay/modes/search/ModeTexts.h"

#include "core/util/Format.h"
#include "scene/model/SceneObject.h"
#include "scene/services/GameLookups.h"
#include "sceneobjects/drawables/SceneText.h"

namespace Orvo {

int32_t CountNumberFields(const std::wstring& textTemplate) {
  int32_t count = 0;
  // The search resumes two characters on, just past the field it found: "%d/%d" matches at 0 and
  // at 3, which makes 2.
  for (size_t at = textTemplate.find(L"%d"); at != std::wstring::npos; at = textTemplate.find(L"%d", at + 2)) {
    ++count;
  }
  return count;
}

std::wstring FormatRemaining(const std::wstring& textTemplate, int32_t remaining) {
  // A template without the field skips the formatter, so its text comes back exactly as it was.
  if (textTemplate.find(L"%d") == std::wstring::npos) {
    return textTemplate;
  }
  return FormatWide(textTemplate, remaining);
}

void SetPanelText(SceneObject* text, const std::wstring& value) {
  // The cast gives null both for a null pointer and for an object that is not a text, so one test
  // covers both.
  if (auto* sceneText = dynamic_cast<SceneText*>(text)) {
    sceneText->SetText(value, false);
  }
}

void SetRightCount(SceneObject* rightText, int32_t remaining) {
  SetPanelText(rightText, FormatWide(GetGameText("right_text"), remaining));
}

// Accepts null so that callers can pass panel objects or slot texts that were never bound or made.
void ShowObject(SceneObject* object, bool show) {
  if (object != nullptr) {
    object->SetVisible(show);
  }
}

}  // namespace Orvo
