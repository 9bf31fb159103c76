// Image, font and text look-ups by id, and the dotted-name halves.
#include "scene/services/GameLookups.h"

#include "app/AppBase.h"
#include "app/resources/ResourceManager.h"
#include "core/util/StringUtils.h"
#include "render/font/ImageFont.h"
#include "scene/resources/ResourceCache.h"
#include "scene/services/FrontEndServices.h"

namespace Orvo {

// Forwards each look-up by id to whichever global owner is installed: images to the resource cache
// alone, fonts to the app's resource manager and then that cache, texts to the front end. While an
// owner is missing, images and fonts come back null, so callers must check the pointer.
MemoryImage* GetGameImage(const std::string& id) {
  return gResourceCache != nullptr ? gResourceCache->GetImage(id) : nullptr;
}

MemoryImage* GetGameImageByName(const char* id) { return id != nullptr ? GetGameImage(id) : nullptr; }

Font* GetGameFont(const std::string& id) {
  if (gApp != nullptr && gApp->mResourceManager != nullptr) {
    // A miss here is not final: the id is tried again in the game's cache.
    if (Font* font = gApp->mResourceManager->GetFont(id)) return font;
  }
  return gResourceCache != nullptr ? gResourceCache->GetFont(id) : nullptr;
}

Font* GetGameFontByName(const char* id) { return id != nullptr ? GetGameFont(id) : nullptr; }

std::wstring GetGameText(const std::string& key) { return GetFrontEndServices().GetText(key); }

// Keeps the letter case, because object ids are compared exactly. "a.b.c" gives "c"; "a." gives an
// empty string.
std::string GetTextAfterLastDot(const std::string& text) {
  const size_t dot = text.rfind('.');
  return dot == std::string::npos ? text : text.substr(dot + 1);
}

std::string GetTextBeforeLastDot(const std::string& text) {
  const size_t dot = text.rfind('.');
  // Scene names are looked up and loaded in lower case.
  return dot == std::string::npos ? std::string() : ToLowerString(text.substr(0, dot));
}

}  // namespace Orvo
