#pragma once

// The look-ups that scene objects, the game screen and the play modes make
// by id: images and fonts (the framework's resource manager first, then the
// game's resource cache), localized texts, and the two halves of a dotted
// name ("scene.object").

#include <string>

namespace Orvo {

class Font;
class MemoryImage;

// The game resource cache's image of the id; null when absent.
MemoryImage* GetGameImage(const std::string& id);
MemoryImage* GetGameImageByName(const char* id);
// The framework's font of the id, else the game cache's; null when neither.
Font* GetGameFont(const std::string& id);
Font* GetGameFontByName(const char* id);

// The front end's localized text of exactly that key; empty when none.
std::wstring GetGameText(const std::string& key);

// After the last "."; the whole text when it has none.
std::string GetTextAfterLastDot(const std::string& text);
// Before the last ".", in lower case ("Loc_12.Door" gives "loc_12"); empty
// when it has none.
std::string GetTextBeforeLastDot(const std::string& text);

}  // namespace Orvo
