#pragma once

// Small text helpers of the game: the buffer of keys typed on the game screen
// (for cheat words), the number at the end of an id, and a one-shot sound by
// name.

#include <string>

namespace Orvo {

// Characters typed on the game screen since the last matched word.
extern std::wstring gTypedKeyBuffer;

void AppendTypedKey(wchar_t character);
// True (and the buffer emptied) when the buffer ends with the word; the
// buffer is unchanged otherwise. The word is not empty.
bool ConsumeTypedWord(const std::wstring& word);

// The decimal number at the end of the text ("loc_12" gives 12); -1 when the
// text is empty or does not end in a digit.
int ParseTrailingNumber(const std::string& text);

// The leading integer of a text: an optional sign and the decimal digits
// that follow, 0 when there are none ("7x" gives 7, "-3" gives -3).
int ParseLeadingInt(const std::string& text);

// A parsed number narrowed to float; values beyond the float range become
// the infinity of their sign instead of undefined behaviour.
float NarrowToFloat(double value);

// Plays the sound resource "SOUND_" + name once through the application;
// nothing without an application or such a sound.
void PlaySoundByName(const std::string& name);

}  // namespace Orvo
