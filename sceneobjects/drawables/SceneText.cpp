// The text object: attributes, measuring, vertical placement, run-time text
// changes and drawing of the shown part.

#include "sceneobjects/drawables/SceneText.h"

#include <typeinfo>
#include <algorithm>
#include <cmath>
#include <memory>

#include "app/AppBase.h"
#include "core/util/StringUtils.h"
#include "render/display/DDImage.h"
#include "render/font/Font.h"
#include "scene/services/GameLookups.h"
#include "sceneobjects/drawables/DissolveStart.h"
#include "sceneobjects/drawables/KeyIntegers.h"
#include "sceneobjects/drawables/ObjectDrawState.h"

namespace Orvo {

namespace {

// Draws a word-wrapped text in the polygon's box, whole or only the range the current key shows.
// ResolveResources has to bind the font before OnInit measures, since Measure gives 0 by 0 without
// one. OnInit also stores the first key's box, which SetText needs to bring it back. ApplyKey
// hands the range to ShownText for Draw, while the vertical offset is worked out only in OnInit
// and SetText.
SceneTextKey* FirstTextKey(const SceneObject& object) {
  SceneAnimation* animation = object.GetCurrentAnimation();
  return animation != nullptr ? dynamic_cast<SceneTextKey*>(animation->GetFirstKey()) : nullptr;
}

}  // namespace

// InitObject is left to this constructor, as virtual calls from the base's would miss the
// overrides here.
SceneText::SceneText(AnimationCore* owner, bool init) : ScenePolygon(owner, false) {
  if (init) InitObject();
}

SceneText::~SceneText() = default;

SceneObjectKey* SceneText::CreateKey() { return new SceneTextKey(true); }

void SceneText::Reset() {
  ScenePolygon::Reset();
  mFont = nullptr;
  mFontName.clear();
  mText.clear();
  mAlignment = -1;
  mLineSpacing = -1;
  mBeginIndex = 0;
  mLength = -1;
  mMaxWidth = 0;
  mVerticalAlign = -1;
  mVerticalOffset = 0.0f;
  mVerticalPos = 0;
}

bool SceneText::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "font") {
    mFontName = value;
    return true;
  }
  if (name == "text") {
    mText = GetGameText(value);
    return true;
  }
  // For these numbers the result tells whether the value parsed.
  if (name == "text_align") return ParseInt(value, &mAlignment);
  if (name == "text_line_spacing") return ParseInt(value, &mLineSpacing);
  if (name == "iMaxWidth") return ParseInt(value, &mMaxWidth);
  if (name == "iVerticalAlign") return ParseInt(value, &mVerticalAlign);
  if (name == "iVerticalPos") return ParseInt(value, &mVerticalPos);
  return ScenePolygon::SetAttribute(name, value);
}

void SceneText::ResolveResources() {
  mFont = GetGameFontByName(mFontName.c_str());
  ScenePolygon::ResolveResources();
}

void SceneText::ApplyKey(const SceneObjectKey* key) {
  ScenePolygon::ApplyKey(key);
  if (const auto* textKey = dynamic_cast<const SceneTextKey*>(key)) {
    mBeginIndex = textKey->mBeginIndex;
    mLength = textKey->mLength;
  }
}

void SceneText::Measure(const std::wstring& text, int32_t* width, int32_t* height) const {
  *width = 0;
  *height = 0;
  // Both results are already 0 here, so callers may use them without a font.
  if (mFont == nullptr) return;
  *width = mMaxWidth > 0 ? mMaxWidth : mFont->StringWidth(text);
  *height = Graphics::GetWrappedStringHeight(mFont, *width, text, mLineSpacing);
}

void SceneText::UpdateVerticalOffset(int32_t /*width*/, int32_t height) {
  // Measured from corner 0 to corner 2, so mQuad must be up to date before this is called.
  const int32_t boxHeight = TruncToInt32(std::round(mQuad.mCorners[2].mY - mQuad.mCorners[0].mY));
  switch (mVerticalAlign) {
    case -1: mVerticalOffset = 0.0f; break;
    // In a box 100 high, a text 40 high starts at 30 when centred and at 60 when set to the
    // bottom. A text taller than the box gives a negative offset and starts above it.
    case 0: mVerticalOffset = static_cast<float>((int64_t{boxHeight} - height) / 2); break;
    case 1: mVerticalOffset = static_cast<float>(int64_t{boxHeight} - height); break;
    // Other values keep the last offset.
    default: break;
  }
}

void SceneText::OnInit() {
  // Taken before SetText can change the key, as this is the box that a call without fitQuad
  // returns to.
  if (SceneTextKey* key = FirstTextKey(*this)) mStoredQuad = key->mQuad;
  int32_t width = 0;
  int32_t height = 0;
  Measure(mText, &width, &height);
  UpdateVerticalOffset(width, height);
}

void SceneText::SetText(const std::wstring& text, bool fitQuad) {
  mText = text;
  int32_t width = 0;
  int32_t height = 0;
  Measure(mText, &width, &height);
  SceneTextKey* key = FirstTextKey(*this);
  if (fitQuad) {
    // A text measuring 120 by 30 gets a box from (-60, -15) to (60, 15).
    mQuad.SetCentered(static_cast<float>(width), static_cast<float>(height));
    // The key needs the box too, or applying it in the rewind below would bring the old one back.
    if (key != nullptr) key->mQuad = mQuad;
  } else {
    if (key != nullptr) key->mQuad = mStoredQuad;
    mQuad = mStoredQuad;
  }
  // Comes after the quad is set, because it reads the box height from it.
  UpdateVerticalOffset(width, height);
  // A count in place of -1 gives the key a real end to blend from. The begin index stays as it
  // was.
  if (key != nullptr) key->mLength = static_cast<int32_t>(std::min<size_t>(mText.size(), INT32_MAX));
  // Rewinds only once the key is complete, then refreshes colours and matrices from it.
  RewindAnimationTree(true);
  UpdateColorTree();
  UpdateTransformTree();
}

std::wstring SceneText::ShownText() const {
  // The default range needs no cutting.
  if (mBeginIndex == 0 && mLength == -1) return mText;
  const int64_t count = static_cast<int64_t>(mText.size());
  if (count == 0 || mLength == 0) return {};
  // A negative begin index counts from the first character.
  const int64_t begin = std::clamp<int64_t>(mBeginIndex, 0, count - 1);
  // A negative length runs to the end of the text.
  if (mLength < 0) return mText.substr(static_cast<size_t>(begin));
  // Counted from the unclamped begin index, so a start at or past the end shows nothing. For 11
  // characters, begin 6 and length 20 show the last 5.
  const int64_t shown = std::min<int64_t>(mLength, std::max<int64_t>(count - mBeginIndex, 0));
  return mText.substr(static_cast<size_t>(begin), static_cast<size_t>(shown));
}

// The wrapped lines it keeps are only a cache of what the text measures.
bool SceneText::HasSideEffectFreeDraw() const { return typeid(*this) == typeid(SceneText); }

int32_t SceneText::UpdatesUntilChange() const {
  // A subclass may change in ways this class cannot foresee, so it gets kChangeUnknown.
  return typeid(*this) == typeid(SceneText) ? BaseUpdatesUntilChange() : kChangeUnknown;
}

void SceneText::Draw(Graphics& g) {
  if (mFont == nullptr) return;
  g.SetFont(mFont);
  // Keeps the image colouring setting that the graphics already has, where the sprite always
  // passes true.
  ObjectDrawState state(g, mDrawMode, mEffectiveColor, g.GetColorizeImages());
  const std::wstring shown = ShownText();
  if (mEffectMesh != nullptr) {
    mEffectMesh->Draw(g);
  } else if (!shown.empty()) {
    const float x = mQuad.mCorners[0].mX;
    const float y = mQuad.mCorners[0].mY + mVerticalOffset + static_cast<float>(mVerticalPos);
    // The fraction is dropped: a box 120.7 wide wraps at 120.
    const int32_t wrapWidth = TruncToInt32(mQuad.mCorners[1].mX - mQuad.mCorners[0].mX);
    g.DrawWrappedStringTransformed(shown, mWorldMatrix, x, y, wrapWidth, mAlignment, mLineSpacing, nullptr, -1, nullptr,
                                   &mWrappedLines);
  }
}

void SceneText::StartDissolve(const SceneEffect* effect, cParticleSystem* particles) {
  if (mFont == nullptr || effect == nullptr) return;
  const SceneQuad q = GetLocalQuad();
  const int32_t width = TruncToInt32(q.mCorners[1].mX - q.mCorners[0].mX);
  const int32_t height = TruncToInt32(q.mCorners[3].mY - q.mCorners[0].mY);
  // A box without area has no picture to cut up.
  if (width <= 0 || height <= 0) return;
  DDInterface* display = gApp != nullptr ? gApp->GetDisplay() : nullptr;
  std::unique_ptr<MemoryImage> image;
  // With a display the picture is made as a DDImage bound to it; without one a plain MemoryImage
  // serves.
  if (display != nullptr) {
    image = std::make_unique<DDImage>(display);
  } else {
    image = std::make_unique<MemoryImage>();
  }
  image->Create(width, height);
  {
    // The inner block ends this Graphics before the image is handed on.
    Graphics g(image.get());
    g.ClearRect(0, 0, width, height);
    g.SetFont(mFont);
    // White keeps the object's colour out of the picture; Draw sets mEffectiveColor around the
    // mesh.
    g.SetColor(RgbaColor(255, 255, 255, 255));
    // The same vertical shift as in Draw, but without corner 0, which is the origin of this
    // picture.
    const int32_t top = TruncToInt32(mVerticalOffset + static_cast<float>(mVerticalPos));
    g.DrawWrappedString(IntRect(0, top, width, height), mText, mLineSpacing, mAlignment);
  }
  const CornerTexCoords texCoords = {FloatPoint{0.0f, 0.0f}, FloatPoint{1.0f, 0.0f}, FloatPoint{1.0f, 1.0f},
                                     FloatPoint{0.0f, 1.0f}};
  // The release goes with the true at the end: the mesh becomes the owner, so nothing here may
  // delete the image.
  StartDissolveMesh(*this, *effect, particles, q, texCoords, image.release(), true);
}

SceneObject* SceneText::Clone(const std::string& newId, SceneObject* newParent) {
  SceneObject* copy = ScenePolygon::Clone(newId, newParent);
  if (auto* text = dynamic_cast<SceneText*>(copy)) {
    text->mFont = mFont;
    text->mFontName = mFontName;
    text->mText = mText;
    text->mAlignment = mAlignment;
    text->mLineSpacing = mLineSpacing;
    text->mBeginIndex = mBeginIndex;
    text->mLength = mLength;
    // The clone can then return to the scene's box in SetText even if OnInit never ran on it.
    text->mStoredQuad = mStoredQuad;
    text->mMaxWidth = mMaxWidth;
    text->mVerticalAlign = mVerticalAlign;
    // Applying a key does not work this out again, so the clone needs the value itself.
    text->mVerticalOffset = mVerticalOffset;
    text->mVerticalPos = mVerticalPos;
  }
  return copy;
}

}  // namespace Orvo
