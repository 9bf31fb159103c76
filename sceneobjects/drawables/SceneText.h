#pragma once

// Scene type "text": a localized text from the text table, word-wrapped
// inside the polygon's quad in a font of the game's resource cache, through
// the world matrix and in the effective colour. Keys choose the part of the
// text that shows (typewriter effects); the game sets texts at run time and
// may fit the quad to them. Its "text" attribute is a key of the text table.

#include <cstdint>
#include <string>

#include "render/graphics/WrappedLines.h"
#include "sceneobjects/drawables/ScenePolygon.h"
#include "sceneobjects/drawables/SceneTextKey.h"

namespace Orvo {

class Font;

class SceneText : public ScenePolygon {
 public:
  SceneText(AnimationCore* owner, bool init);
  ~SceneText() override;

  SceneObjectKey* CreateKey() override;
  void ApplyKey(const SceneObjectKey* key) override;
  void Reset() override;
  bool SetAttribute(const std::string& name, const std::string& value) override;
  // Binds the font by name, every time.
  void ResolveResources() override;
  void Draw(Graphics& g) override;
  bool HasSideEffectFreeDraw() const override;
  int32_t UpdatesUntilChange() const override;
  // Remembers the first key's quad and places the text vertically.
  void OnInit() override;
  SceneObject* Clone(const std::string& newId, SceneObject* newParent) override;
  // Renders the whole text into an image of the box that the dissolve or
  // rise mesh owns and cuts up.
  void StartDissolve(const SceneEffect* effect, cParticleSystem* particles) override;

  // fitQuad shrinks the box to the text, centred on the origin; otherwise
  // the box of the scene file stays. The first key reveals the whole text.
  void SetText(const std::wstring& text, bool fitQuad);
  // Width (the wrap width, or the one-line width) and wrapped height.
  void Measure(const std::wstring& text, int32_t* width, int32_t* height) const;
  void UpdateVerticalOffset(int32_t width, int32_t height);
  // The characters the current begin index and length show.
  std::wstring ShownText() const;

  Font* mFont = nullptr;
  std::string mFontName;
  std::wstring mText;
  int32_t mAlignment = -1;
  int32_t mLineSpacing = -1;
  int32_t mBeginIndex = 0;
  int32_t mLength = -1;
  SceneQuad mStoredQuad;
  int32_t mMaxWidth = 0;
  // -1 top, 0 centre, 1 bottom.
  int32_t mVerticalAlign = -1;
  float mVerticalOffset = 0.0f;
  int32_t mVerticalPos = 0;
  // The shown text's lines from the last drawing: a still text is not
  // measured again every frame.
  WrappedLines mWrappedLines;
};

}  // namespace Orvo
