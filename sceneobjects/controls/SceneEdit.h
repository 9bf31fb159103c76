#pragma once

// Scene type "edit": the one-line text entry (the player's name in the
// profile dialogs). A sprite as the field's background, the text over it and
// a blinking caret. It takes blanks, digits, Latin letters and the Cyrillic
// letters from U+0410 to U+044F up to a maximum length, edits with Backspace,
// Delete, Home, End and the arrows, and places the caret by dragging. There
// is no focus: every visible field gets the keys its host routes to the
// scene. Without a font every character measures 0 pixels, so the caret
// still moves by index.

#include <cstdint>
#include <string>

#include "sceneobjects/drawables/SceneSprite.h"

namespace Orvo {

class Font;

class SceneEdit : public SceneSprite {
 public:
  // Windows virtual-key codes that the field acts on.
  enum Key : int32_t {
    kKeyBackspace = 8,
    kKeyEnd = 35,
    kKeyHome = 36,
    kKeyLeft = 37,
    kKeyRight = 39,
    kKeyDelete = 46,
  };

  SceneEdit(AnimationCore* owner, bool init);
  ~SceneEdit() override;

  bool SetAttribute(const std::string& name, const std::string& value) override;
  // The font by name, then the sprite's image.
  void ResolveResources() override;
  // Blinks the caret.
  void Update(float dt) override;
  void Draw(Graphics& g) override;
  bool HasSideEffectFreeDraw() const override;
  // The updates left before the caret's next blink.
  int32_t UpdatesUntilChange() const override;
  // The caret is as high as the quad.
  void OnInit() override;
  void MouseMove(int32_t x, int32_t y) override;
  bool MouseDown(int32_t x, int32_t y, int32_t clickCount) override;
  bool MouseUp(int32_t x, int32_t y, int32_t clickCount) override;
  void KeyDown(int32_t keyCode) override;
  void KeyChar(wchar_t character) override;

  virtual void MoveCaret(bool left);
  virtual void CaretToEnd();
  // Scene x to the nearest gap between characters.
  virtual void SetCaretFromX(int32_t x);
  // Replaces the text; the caret goes to its end.
  virtual void SetText(const std::wstring& text);
  // Reports the field's id as a button click, then the control as used.
  virtual void FireClick();

  static bool IsAcceptedCharacter(wchar_t character);
  int32_t CharacterWidth(wchar_t character) const;
  int32_t TextWidth(const std::wstring& text) const;
  int32_t CharacterCount() const { return static_cast<int32_t>(mText.size()); }

  ScenePoint mTextOffset;
  Font* mFont = nullptr;
  std::string mFontName;
  std::wstring mText;
  int32_t mAlignment = -1;
  int32_t mLineSpacing = -1;
  int32_t mMaxCharacters = 10;
  // The character left of the caret; -1 before the first.
  int32_t mCaretIndex = -1;
  // Width of the characters 0 .. caret index.
  int32_t mCaretOffset = 0;
  int32_t mCaretWidth = 3;
  int32_t mCaretHeight = 0;
  bool mCaretShown = true;
  bool mDragging = false;
  float mBlinkPeriod = 0.5f;
  float mBlinkCountdown = 0.5f;
  float mBlinkStep = 0.01f;

 private:
  void KeepCaretInText();
};

}  // namespace Orvo
