// The run-time creators: one shape for all, make, fill the first key, show.

#include "sceneobjects/RunTimeObjects.h"

#include "render/font/Font.h"
#include "render/image/Image.h"
#include "scene/host/AnimationCore.h"
#include "scene/host/RunTimeObjectServices.h"
#include "scene/services/GameLookups.h"
#include "sceneobjects/balloons/SceneBorder.h"
#include "sceneobjects/controls/SceneButton.h"
#include "sceneobjects/controls/SceneCheckBox.h"
#include "sceneobjects/drawables/SceneSprite.h"
#include "sceneobjects/drawables/SceneText.h"

namespace Orvo {

namespace {

// The new object as its class with the key at frame 0 as the key class;
// null (and nothing made) when the id is taken.
template <typename Object, typename Key>
Object* MakeRunTimeObject(AnimationCore& host, const char* typeName, const std::string& id, SceneObject* parent,
                          bool atFront, SceneObject* beforeSibling, Key** key) {
  // A refused creation returns null here. Both casts below pass that null on, so it needs no
  // branch of its own and ends in the single check further down.
  SceneObject* made = host.CreateObject(typeName, id, parent, atFront, beforeSibling);
  // The factory hands back a base pointer, so this cast proves that the class registered under
  // typeName is an Object. The type name and the template arguments of a caller must therefore be
  // changed together, or the new object is thrown away again.
  auto* object = dynamic_cast<Object*>(made);
  SceneAnimation* animation = object != nullptr ? object->GetCurrentAnimation() : nullptr;
  *key = dynamic_cast<Key*>(animation != nullptr ? animation->GetKeyAt(0) : nullptr);
  // Both parts are required: the creators write through the key without testing it, so a returned
  // object must come with a usable key. A null result also comes with a null *key, since without
  // an object no animation is looked up.
  if (object == nullptr || *key == nullptr) {
    // A class that is not registered: nothing half-made stays in the tree.
    if (made != nullptr) {
      // The parent has to let go of the child before the delete, or it would keep a pointer to
      // freed memory.
      if (made->mParent != nullptr) made->mParent->DetachChild(made);
      delete made;
    }
    return nullptr;
  }
  return object;
}

// Runs last in the creators, after the object's fields and its key are filled, so that the passes
// work on the final values. Initialisation closes the sequence because code such as
// SceneBorder::OnInit reads mQuad and SceneBaloon::OnInit reads mEffectiveVisible.
void ShowRunTimeObject(SceneObject& object) {
  object.RewindAnimationTree(true);
  object.UpdateColorTree();
  object.UpdateTransformTree();
  object.InitTree();
}

// With 209 by 39 the quad runs from (-104.5, -19.5) to (104.5, 19.5), so the key's position marks
// the middle of the object and not its top left corner.
SceneQuad CenteredQuad(float width, float height) {
  SceneQuad quad;
  quad.SetCentered(width, height);
  return quad;
}

// Measures one cell, not the whole picture: a sheet of four cells, each 32 wide, gives a width of
// 32. Without an image the quad stays as default-constructed and nothing is dereferenced.
SceneQuad CellQuad(const Image* image) {
  return image != nullptr
             ? CenteredQuad(static_cast<float>(image->GetCelWidth()), static_cast<float>(image->GetCelHeight()))
             : SceneQuad();
}

}  // namespace

namespace {

// A sprite or check box showing the image on a quad of its cell size.
template <typename Object>
Object* CreateCellSized(AnimationCore& host, const char* typeName, const std::string& id, SceneObject* parent,
                        const ScenePoint& position, Image* image, bool atFront) {
  // Sprites and check boxes can share this code because the frame 0 key of both is expected to be
  // a SceneSpriteKey. A class with another key type would fail in MakeRunTimeObject and come back
  // as null.
  SceneSpriteKey* key = nullptr;
  auto* object = MakeRunTimeObject<Object>(host, typeName, id, parent, atFront, nullptr, &key);
  if (object == nullptr) return nullptr;
  object->mImage = image;
  // Placement, size and cell go into the key, while the image belongs to the object itself.
  key->mPosition = position;
  key->mQuad = CellQuad(image);
  key->mCellColumn = 0;
  key->mCellRow = 0;
  ShowRunTimeObject(*object);
  return object;
}

}  // namespace

SceneSprite* CreateSpriteObject(AnimationCore& host, const std::string& id, SceneObject* parent,
                                const ScenePoint& position, Image* image, bool atFront) {
  // The string picks the factory's class and the template argument the expected one; the two must
  // agree.
  return CreateCellSized<SceneSprite>(host, "sprite", id, parent, position, image, atFront);
}

SceneText* CreateTextObject(AnimationCore& host, const std::string& id, SceneObject* parent, const ScenePoint& position,
                            const std::wstring& text, const std::string& fontId, int32_t alignment, bool atFront) {
  SceneTextKey* key = nullptr;
  auto* object = MakeRunTimeObject<SceneText>(host, "text", id, parent, atFront, nullptr, &key);
  if (object == nullptr) return nullptr;
  object->mText = text;
  object->mFontName = fontId;
  // The look-up may leave the font null. The text object is still made then, but its key keeps the
  // quad it was created with, as there is nothing to measure by.
  object->mFont = GetGameFont(fontId);
  object->mAlignment = alignment;
  key->mPosition = position;
  // A text measuring 120 in a font of height 20 gets a quad from (-60, -10) to (60, 10).
  if (object->mFont != nullptr)
    key->mQuad = CenteredQuad(static_cast<float>(object->mFont->StringWidth(text)),
                              static_cast<float>(object->mFont->GetHeight()));
  // The length counts wchar_t units and covers the whole text, so "Play" stores 4.
  key->mLength = static_cast<int32_t>(text.size());
  ShowRunTimeObject(*object);
  return object;
}

SceneButton* CreateButtonObject(AnimationCore& host, const std::string& id, SceneObject* parent,
                                const ScenePoint& position, const std::wstring& label, const std::string& fontId,
                                Image* image, bool atFront) {
  SceneSpriteKey* key = nullptr;
  auto* button = MakeRunTimeObject<SceneButton>(host, "button", id, parent, atFront, nullptr, &key);
  if (button == nullptr) return nullptr;
  button->mLabel = label;
  button->mFontName = fontId;
  button->mFont = GetGameFont(fontId);
  button->mImage = image;
  button->mLabelOffset = ScenePoint(0.0f, 8.0f);
  button->mAlignment = 0;
  key->mPosition = position;
  // The size is fixed and does not follow the image or the label, so an image with another cell
  // size does not change the button's quad. A null image is accepted for the same reason.
  key->mQuad = CenteredQuad(209.0f, 39.0f);
  key->mCellColumn = 0;
  key->mCellRow = 0;
  ShowRunTimeObject(*button);
  return button;
}

SceneCheckBox* CreateCheckBoxObject(AnimationCore& host, const std::string& id, SceneObject* parent,
                                    const ScenePoint& position, Image* image, bool atFront) {
  return CreateCellSized<SceneCheckBox>(host, "checkbox", id, parent, position, image, atFront);
}

SceneBorder* CreateBorderObject(AnimationCore& host, const std::string& id, SceneObject* parent,
                                const ScenePoint& position, const SceneQuad& quad, const std::string& imagePrefix,
                                bool atFront, SceneObject* beforeSibling) {
  SceneTextKey* key = nullptr;
  // The sibling is passed on only here; the other creators hand over null in its place.
  auto* border = MakeRunTimeObject<SceneBorder>(host, "scene_border", id, parent, atFront, beforeSibling, &key);
  if (border == nullptr) return nullptr;
  border->mText.clear();
  border->mFontName.clear();
  border->mFont = nullptr;
  // The prefix must be stored before ResolveResources runs, because the nine image ids are built
  // from it.
  border->mImagePrefix = imagePrefix;
  // The frame images are bound now: a border made at run time is drawn
  // without waiting for the next resolve of its scene.
  border->ResolveResources();
  key->mPosition = position;
  key->mQuad = quad;
  // Matches the cleared text above: no characters to show, only the frame.
  key->mLength = 0;
  ShowRunTimeObject(*border);
  return border;
}

namespace {

// Adapts the typed functions above to the host's interface. Each override forwards its arguments
// unchanged and returns the concrete object as a SceneObject, so null still means that nothing was
// made.
class SceneObjectCreators : public RunTimeObjectServices {
 public:
  SceneObject* CreateSprite(AnimationCore& host, const std::string& id, SceneObject* parent, const ScenePoint& position,
                            Image* image, bool atFront) override {
    return CreateSpriteObject(host, id, parent, position, image, atFront);
  }
  SceneObject* CreateText(AnimationCore& host, const std::string& id, SceneObject* parent, const ScenePoint& position,
                          const std::wstring& text, const std::string& fontId, int32_t alignment,
                          bool atFront) override {
    return CreateTextObject(host, id, parent, position, text, fontId, alignment, atFront);
  }
  SceneObject* CreateButton(AnimationCore& host, const std::string& id, SceneObject* parent, const ScenePoint& position,
                            const std::wstring& label, const std::string& fontId, Image* image, bool atFront) override {
    return CreateButtonObject(host, id, parent, position, label, fontId, image, atFront);
  }
  SceneObject* CreateCheckBox(AnimationCore& host, const std::string& id, SceneObject* parent,
                              const ScenePoint& position, Image* image, bool atFront) override {
    return CreateCheckBoxObject(host, id, parent, position, image, atFront);
  }
  SceneObject* CreateBorder(AnimationCore& host, const std::string& id, SceneObject* parent, const ScenePoint& position,
                            const SceneQuad& quad, const std::string& imagePrefix, bool atFront,
                            SceneObject* beforeSibling) override {
    return CreateBorderObject(host, id, parent, position, quad, imagePrefix, atFront, beforeSibling);
  }
};

}  // namespace

// The object is built on the first call and lives until the program ends, so the host may keep its
// address. Repeated calls return the same one.
RunTimeObjectServices& GetSceneObjectCreators() {
  static SceneObjectCreators creators;
  return creators;
}

}  // namespace Orvo
