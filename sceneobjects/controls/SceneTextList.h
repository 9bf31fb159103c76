#pragma once

// Scene type "text_list": lines of text with a hover line and a selected
// line, drawn clipped to the object's box in scene axes (it follows the
// object's position and box size, not a rotation): the list of player
// profiles. A press on the hover line selects it and reports it to the
// InterListener. A list without a font (line height 0) has no hover line.

#include <cstdint>
#include <string>
#include <vector>

#include "render/image/RgbaColor.h"
#include "sceneobjects/drawables/ScenePolygon.h"

namespace Orvo {

class Font;

class SceneTextList : public ScenePolygon {
 public:
  SceneTextList(AnimationCore* owner, bool init);
  ~SceneTextList() override;

  // "font".
  bool SetAttribute(const std::string& name, const std::string& value) override;
  // Binds the font; the line height is its height.
  void ResolveResources() override;
  void Draw(Graphics& g) override;
  bool HasSideEffectFreeDraw() const override;
  int32_t UpdatesUntilChange() const override;
  // The hover and selection colours.
  void OnInit() override;
  void MouseMove(int32_t x, int32_t y) override;
  bool MouseDown(int32_t x, int32_t y, int32_t clickCount) override;

  // An empty text is ignored; a new line becomes the selected one.
  virtual void AddLine(const std::wstring& text);
  // The last remaining line becomes selected.
  virtual void RemoveLine(int32_t index);
  virtual void RemoveLineByText(const std::wstring& text);
  virtual void RemoveSelected();
  // Indexes outside the list change nothing.
  virtual void Select(int32_t index);
  virtual void SelectByText(const std::wstring& text);
  virtual void SetHoverFromY(int32_t y);
  // -1 when no line equals the text.
  virtual int32_t FindLine(const std::wstring& text) const;
  virtual std::wstring GetSelectedText() const;
  void Clear();

  int32_t LineCount() const { return static_cast<int32_t>(mLines.size()); }

  RgbaColor mHoverColor;
  RgbaColor mSelectionColor;
  Font* mFont = nullptr;
  std::string mFontName;
  std::vector<std::wstring> mLines;
  int32_t mSelected = -1;
  int32_t mHover = -1;
  int32_t mLineHeight = 0;
};

}  // namespace Orvo
