// SceneObject's own state: construction and destruction, attributes and
// properties, keys, reset, the combined transform and colour, geometry, the
// per-tick update, animations by name, paths and clones.

#include "scene/model/SceneObject.h"

#include <cmath>
#include <typeinfo>

#include "core/util/StringUtils.h"
#include "scene/files/AnimationContainer.h"
#include "scene/model/SceneTextHelpers.h"

namespace Orvo {

// With init false, only the owner is stored here. A subclass constructor then calls InitObject
// itself once its own fields exist.
SceneObject::SceneObject(AnimationCore* owner, bool init) : mOwner(owner) {
  if (init) InitObject();
}

// The qualified call runs this class's own reset even when a subclass constructor gets here, so an
// override of Reset is not entered. The id, the transforms and the listeners keep the values they
// were declared with.
void SceneObject::InitObject() {
  SceneObject::Reset();
  mTypeId = kTypeDummy;
  mPlayer.SetOwner(this);
}

SceneObject::~SceneObject() {
  // Children go first, while this object is still whole, because each child's destructor reaches
  // back into its parent's hover pointer, index and list.
  DeleteChildren();
  mEffectMesh.reset();
  mProperties.clear();
  if (mParent != nullptr) {
    // The hover pointer does not own its target, so it would dangle once this child is gone.
    if (mParent->mHoverChild == this) mParent->mHoverChild = nullptr;
    // The index is told before the list changes and while mId still holds the key the child was
    // filed under.
    mParent->IndexChildRemoved(this);
    mParent->mChildren.Remove(this);
    mParent = nullptr;
  }
}

// ---- Keys and reset ---------------------------------------------------------

void SceneObject::OnPlayerEvent(SceneObjectPlayer* player, int code) {
  // Events of a player other than the embedded one are dropped, for the slave state and for the
  // listener alike.
  if (player != &mPlayer) return;
  if (mIsSlave && (code == SceneObjectPlayer::kStarted || code == SceneObjectPlayer::kStopped)) {
    mDerivedActive = code == SceneObjectPlayer::kStarted;
    // The slave's visibility follows its run from the next update on.
    mTransformDirty = true;
  }
  if (code >= SceneObjectPlayer::kStarted && code <= SceneObjectPlayer::kResumed && mObjectListener != nullptr) {
    mObjectListener->OnObjectEvent(this, code);
  }
}

SceneObjectKey* SceneObject::CreateKey() { return new SceneObjectKey(true); }

// Only the animated record is written. The base placement stays as it is, and the two are combined
// again at the next update. The whole subtree is marked because the children's matrices and
// colours are built on this object's.
void SceneObject::ApplyKey(const SceneObjectKey* key) {
  if (key == nullptr) return;
  mAnimatedTransform.mPosition = key->mPosition;
  mAnimatedTransform.mCenter = key->mCenter;
  mAnimatedTransform.mScale = key->mScale;
  mAnimatedTransform.mAngle = key->mAngle;
  mAnimatedTransform.mColor = key->mColor;
  mAnimatedTransform.mInherit = key->mInherit;
  mAnimatedTransform.mVisible = key->mVisible;
  MarkTransformDirtyTree();
}

// Copies the animated record alone, without the base or the parent's share, so a captured key can
// be given back to ApplyKey unchanged. The key's mFrame is not touched, and AnimateToKey relies on
// this for its start key.
SceneObjectKey* SceneObject::CaptureKey(SceneObjectKey* key) {
  if (key == nullptr) return nullptr;
  key->mPosition = mAnimatedTransform.mPosition;
  key->mCenter = mAnimatedTransform.mCenter;
  key->mScale = mAnimatedTransform.mScale;
  key->mAngle = mAnimatedTransform.mAngle;
  key->mColor = mAnimatedTransform.mColor;
  key->mInherit = mAnimatedTransform.mInherit;
  key->mVisible = mAnimatedTransform.mVisible;
  return key;
}

void SceneObject::Reset() {
  // A running player points into the animations freed below.
  mPlayer.Stop();
  DeleteChildren();
  mAnimations.clear();
  // This pointer refers into the list just cleared, so it has to be cleared along with it.
  mCurrentAnimation = nullptr;
  mIsSlave = false;
  mProperties.clear();
  mDrawMode = 0;
  mVisibility = true;
  mInheritProperties = true;
}

// Rebuilds the current animation with two keys: the present pose at frame 0 and a copy of the
// target at its own frame. A target with mFrame 30 gives a run from frame 0 to frame 30. If the
// second key cannot be added, the start key is left alone in the animation. The target is read
// after the old keys are cleared, so it must not be one of them.
bool SceneObject::AnimateToKey(const SceneObjectKey* key) {
  if (mCurrentAnimation == nullptr || key == nullptr) return false;
  if (mPlayer.IsRunning()) mPlayer.Stop();
  mCurrentAnimation->ClearKeys();
  mCurrentAnimation->AddKey(0);
  CaptureKey(mCurrentAnimation->GetKeyAt(0));
  if (mCurrentAnimation->AddKey(key->mFrame)) mCurrentAnimation->GetKeyAt(key->mFrame)->CopyFrom(key);
  mPlayer.Rewind();
  return mPlayer.Play(false);
}

// ---- Attributes and properties ------------------------------------------------

bool SceneObject::SetAttribute(const std::string& name, const std::string& value) {
  // Reported as handled without storing anything, so the type does not become a property as well.
  if (name == "game_type" || name == "type") return true;
  if (name == "id") {
    // The parent's index is keyed by id and would still find this child under the old one. Setting
    // the same id again leaves the index in place.
    if (mParent != nullptr && value != mId) mParent->DropChildIndex();
    mId = value;
    return true;
  }
  if (name == "draw_mode") {
    mDrawMode = 0;
    return ParseInt(value, &mDrawMode);
  }
  if (name == "_bShow") {
    // Anything but "0" shows the object, the empty string included. Only the base flag changes
    // here; the effective visibility follows when the colours are next computed.
    mBaseTransform.mVisible = value != "0";
    return true;
  }
  int number = 0;
  if (name == "visibility") {
    if (!ParseInt(value, &number)) return false;
    mVisibility = number != 0;
    return true;
  }
  if (name == "inherit_prop" || name == "derived") {
    if (!ParseInt(value, &number)) return false;
    mInheritProperties = number != 0;
    return true;
  }
  if (name == "particle" || name == "slave") {
    if (ParseInt(value, &number)) {
      // A slave starts inactive, which keeps it invisible until its player reports a start.
      mDerivedActive = false;
      mIsSlave = number != 0;
    }
    return false;  // kept as a property too
  }
  return false;
}

void SceneObject::SetProperty(const std::string& name, const std::string& value) { mProperties[name] = value; }

std::string GetProperty(const SceneObject& object, const std::string& name) {
  const auto it = object.mProperties.find(name);
  return it != object.mProperties.end() ? it->second : std::string();
}

void RemoveProperty(SceneObject& object, const std::string& name) { object.mProperties.erase(name); }

bool SceneObject::IsCursorObject() const {
  const auto it = mProperties.find("_bCursor");
  return it != mProperties.end() && (it->second == "1" || it->second == "true");
}

int32_t SceneObject::GetIntProperty(const std::string& name, int32_t fallback) const {
  const auto it = mProperties.find(name);
  int32_t value = 0;
  return it != mProperties.end() && ParseInt(it->second, &value) ? value : fallback;
}

bool SceneObject::GetBoolProperty(const std::string& name, bool fallback) const {
  const auto it = mProperties.find(name);
  if (it == mProperties.end()) return fallback;
  // The fallback serves an absent property only. A value that is present but neither "1" nor
  // "true" reads as false, so "yes" with a fallback of true gives false.
  return it->second == "1" || it->second == "true";
}

float SceneObject::GetFloatProperty(const std::string& name, float fallback) const {
  const auto it = mProperties.find(name);
  double value = 0.0;
  return it != mProperties.end() && ParseDouble(it->second, &value) ? NarrowToFloat(value) : fallback;
}

void SceneObject::SetIntProperty(const std::string& name, int32_t value) {
  SetProperty(name, FormatString("%d", value));
}

void SceneObject::SetBoolProperty(const std::string& name, bool value) { SetProperty(name, value ? "1" : "0"); }

void SceneObject::SetFloatProperty(const std::string& name, float value) {
  // The text keeps six decimals, so 0.1234567 is stored as "0.123457" and smaller differences are
  // lost on reading back.
  SetProperty(name, FormatString("%f", value));
}

// ---- Transform, colour and update ---------------------------------------------

void SceneObject::ComputeLocalTransform() {
  mCombinedTransform.Compose(mAnimatedTransform, mBaseTransform);
  // T(position) x S(scale) x R(angle) x T(-centre), written out: the terms
  // and their order are those of the three products, so the result is the
  // same, without the work on the constant entries.
  const SceneTransform& t = mCombinedTransform;
  // The scale acts after the rotation, along the parent's axes. With angle pi/2, scale (2, 1),
  // centre (0, 0) and position (10, 20), the rows start 0, 2 and -1, 0, so the local point (1, 0)
  // lands on (10, 19). As y runs down, a positive angle turns counter-clockwise on screen.
  const float c = std::cos(t.mAngle);
  const float s = std::sin(t.mAngle);
  const float m00 = t.mScale.mX * c;
  const float m01 = t.mScale.mX * s;
  const float m10 = t.mScale.mY * -s;
  const float m11 = t.mScale.mY * c;
  float(&m)[3][3] = mWorldMatrix.m;
  m[0][0] = m00;
  m[0][1] = m01;
  // The translation is chosen so that the local centre lands exactly on the position whatever the
  // angle and scale, which makes the centre the pivot of both.
  m[0][2] = m00 * -t.mCenter.mX + m01 * -t.mCenter.mY + t.mPosition.mX;
  m[1][0] = m10;
  m[1][1] = m11;
  m[1][2] = m10 * -t.mCenter.mX + m11 * -t.mCenter.mY + t.mPosition.mY;
  m[2][0] = 0.0f;
  m[2][1] = 0.0f;
  m[2][2] = 1.0f;
}

void SceneObject::NotifyTransformChanged() {
  if (mObjectListener != nullptr) mObjectListener->OnObjectEvent(this, SceneObjectListener::kTransformChanged);
}

// The local matrix is first built in mWorldMatrix itself and then replaced by the product with the
// parent's. The parent's matrix must already be up to date, so a walk has to visit parents before
// children.
void SceneObject::UpdateWorldMatrix() {
  mWorldMatrix.SetIdentity();
  ComputeLocalTransform();
  if (mParent != nullptr) {
    // parent x local for two affine matrices (bottom rows 0, 0, 1): the
    // terms of the full product that are not multiplied by those zeros.
    const float(&p)[3][3] = mParent->mWorldMatrix.m;
    // The loop overwrites the entries it also reads, so the local matrix is copied first.
    const Matrix3x3 local = mWorldMatrix;
    const float(&l)[3][3] = local.m;
    for (int i = 0; i < 2; ++i) {
      mWorldMatrix.m[i][0] = p[i][0] * l[0][0] + p[i][1] * l[1][0];
      mWorldMatrix.m[i][1] = p[i][0] * l[0][1] + p[i][1] * l[1][1];
      // With a parent scaled by 2 and moved to (100, 50), a local translation of (10, 5) becomes
      // (120, 60).
      mWorldMatrix.m[i][2] = p[i][0] * l[0][2] + p[i][1] * l[1][2] + p[i][2];
    }
  }
  NotifyTransformChanged();
}

// Needs the parent's effective colour and visibility to be current, so parents come first here
// too. Either inherit flag is enough to take both from the parent; with both off, a hidden parent
// does not hide this object.
void SceneObject::UpdateColor() {
  SceneTransform& c = mCombinedTransform;
  c.CombineColor(mAnimatedTransform, mBaseTransform);
  mEffectiveColor = c.mColor;
  // A slave is visible only while active, whatever its own flags say.
  mEffectiveVisible = c.mVisible && (!mIsSlave || mDerivedActive);
  if (mParent != nullptr && (c.mInherit || mInheritProperties)) {
    mEffectiveColor = MultiplyColors(mEffectiveColor, mParent->mEffectiveColor);
    mEffectiveVisible = mEffectiveVisible && mParent->mEffectiveVisible;
  }
}

// The player and the effect step come before the dirty test, so a transform they mark is
// recomputed in the same update and not one later.
void SceneObject::Update(float dt) {
  mPlayer.Update(dt);
  if (const SceneEffect* effect = mCurrentEffect) {
    // The effect advances by a fixed 10 ms for each update, independent of dt.
    if (!StepEffect(effect, this, 10, nullptr)) OnEffectFinished(effect);
  }
  if (mTransformDirty) {
    UpdateColor();
    UpdateWorldMatrix();
    mTransformDirty = false;
  }
}

void SceneObject::Draw(Graphics& /*g*/) {}

// The exact dynamic type is compared, so a subclass that merely inherits this answers false.
// UpdatesUntilChange below uses the same test and answers unknown.
bool SceneObject::HasSideEffectFreeDraw() const { return typeid(*this) == typeid(SceneObject); }

int32_t SceneObject::UpdatesUntilChange() const {
  return typeid(*this) == typeid(SceneObject) ? BaseUpdatesUntilChange() : kChangeUnknown;
}

int32_t SceneObject::BaseUpdatesUntilChange() const {
  if (mPlayer.IsRunning() || mCurrentEffect != nullptr || mTransformDirty) return kChangeNext;
  return kNoChangeDue;
}

void SceneObject::OnGameLoaded() { LoadState(); }

void SceneObject::OnGameSaving() { SaveState(); }

void SceneObject::SetVisible(bool visible) {
  mBaseTransform.mVisible = visible;
  if (!visible) mEffectMesh.reset();
  // This object is recomputed before its children because they multiply in its result. The change
  // shows at once, without waiting for an update, and the world matrices are left alone.
  UpdateColor();
  for (SceneObject* c = FirstChild(); c != nullptr; c = c->NextSibling()) c->UpdateColorTree();
}

// ---- Default answers of the virtual table -------------------------------------

bool SceneObject::MouseDown(int32_t, int32_t, int32_t) { return false; }
bool SceneObject::MouseUp(int32_t, int32_t, int32_t) { return false; }
void SceneObject::MouseMove(int32_t, int32_t) {}
bool SceneObject::MouseUpBroadcast(int32_t, int32_t, int32_t) { return false; }
bool SceneObject::MouseDownCapture(int32_t, int32_t, int32_t) { return false; }
bool SceneObject::MouseDownFallback(int32_t, int32_t, int32_t) { return false; }
bool SceneObject::HitTest(int32_t, int32_t) { return false; }
int SceneObject::TestEvent(const SceneEvent&) { return 0; }
bool SceneObject::Execute(SceneObject*) { return false; }
bool SceneObject::IsAction() const { return mTypeId >= kTypeFirstAction && mTypeId <= kTypeLastAction; }
bool SceneObject::IsCondition() const { return mTypeId >= kTypeFirstCondition && mTypeId <= kTypeLastCondition; }
void SceneObject::StartDissolve(const SceneEffect*, cParticleSystem*) {}
void SceneObject::ApplyControl(const std::string&, SceneObject*) {}

// The base has no shape to pick from, so it answers with the origin and reports success.
bool SceneObject::GetRandomPoint(ScenePoint* point) {
  *point = ScenePoint(0.0f, 0.0f);
  return true;
}

bool SceneObject::IsSavedObject() const {
  // This excludes clones too, since Clone sets the flag on every copy it makes.
  if (mCreatedAtRunTime) return false;
  switch (mTypeId) {
    case kTypeButton:
    case kTypeGameObject:
    case kTypeHordeControl:
    case kTypeBalloon:
    case kTypeWater:
    case kTypeWarp: return true;
    default: return IsMiniGame() || IsAction() || IsCondition() || IsParticleType();
  }
}

// ---- Geometry -----------------------------------------------------------------

SceneQuad SceneObject::GetLocalQuad() const { return SceneQuad(); }

// All four corners fall on the combined position, giving a quad without extent. The parent's
// matrix is not applied, so the point is in the parent's space.
SceneQuad SceneObject::GetPlacedQuad() const {
  SceneQuad quad;
  for (FloatPoint& p : quad.mCorners) p = mCombinedTransform.mPosition;
  return quad;
}

SceneQuad SceneObject::GetWorldQuad() const {
  SceneQuad quad;
  TransformSceneQuad(&quad, mWorldMatrix, SceneQuad());
  return quad;
}

// Works from the stored world matrix, so the answer is as recent as the last UpdateWorldMatrix.
// The inverse is computed again at each call; converting many points costs one inversion per
// point.
ScenePoint SceneObject::WorldToLocal(const ScenePoint& point) const {
  Matrix3x3 inverse;
  mWorldMatrix.Inverse(&inverse);
  return inverse.TransformPoint(point);
}

// This is where local (0, 0) lands, not the centre. With position (100, 100), centre (5, 0), no
// rotation, unit scale and no parent it gives (95, 100).
ScenePoint SceneObject::GetWorldOrigin() const { return mWorldMatrix.TransformPoint(FloatPoint{0.0f, 0.0f}); }

SceneQuad SceneObject::QuadToWorld(const SceneQuad& quad) const {
  SceneQuad out;
  TransformSceneQuad(&out, mWorldMatrix, quad);
  return out;
}

SceneQuad SceneObject::QuadWorldToLocal(const SceneQuad& quad) const {
  Matrix3x3 inverse;
  mWorldMatrix.Inverse(&inverse);
  SceneQuad out;
  TransformSceneQuad(&out, inverse, quad);
  return out;
}

SceneQuad SceneObject::GetQuadInSpaceOf(const SceneObject& other) const {
  return other.QuadWorldToLocal(GetWorldQuad());
}

// The box only ever grows, so the caller has to start it inverted or with bounds to extend. The
// corners are transformed first, which gives a rotated quad its axis-aligned box in world space.
void SceneObject::AccumulateBounds(ScenePoint* min, ScenePoint* max) const {
  const SceneQuad quad = QuadToWorld(GetLocalQuad());
  for (const FloatPoint& p : quad.mCorners) {
    if (p.mX < min->mX) min->mX = p.mX;
    if (p.mY < min->mY) min->mY = p.mY;
    if (p.mX > max->mX) max->mX = p.mX;
    if (p.mY > max->mY) max->mY = p.mY;
  }
}

void SceneObject::PlaceAt(const ScenePoint& point) {
  // The animated offset is taken out so that adding it back yields the point. For (100, 50) with
  // an animated position of (10, 5), the base becomes (90, 45). The point is in the parent's
  // space.
  mBaseTransform.mPosition = {point.mX - mAnimatedTransform.mPosition.mX, point.mY - mAnimatedTransform.mPosition.mY};
  UpdateTransformTree();
}

void SceneObject::SetBaseColor(const RgbaColor& color) {
  mBaseTransform.mColor = color;
  UpdateColorTree();
}

void SceneObject::SetAlpha(int32_t alpha) {
  RgbaColor color = mEffectiveColor;
  color.mAlpha = alpha;
  SetBaseColor(color);
}

// Asks the base flag and the slave state only. The animated flag and hidden ancestors do not count
// here; mEffectiveVisible includes them.
bool SceneObject::IsEffectivelyVisible() const { return mBaseTransform.mVisible && (!mIsSlave || mDerivedActive); }

// ---- Animations by name ---------------------------------------------------------

SceneAnimation* SceneObject::AddAnimation(const std::string& id) {
  // Each animation has its own allocation, so the returned pointer and mCurrentAnimation stay
  // valid when the list grows. Ids are not checked for duplicates, and SelectAnimation finds the
  // first match.
  mAnimations.push_back(std::make_unique<SceneAnimation>(this));
  SceneAnimation* animation = mAnimations.back().get();
  animation->SetId(id);
  if (mCurrentAnimation == nullptr) mCurrentAnimation = animation;
  return animation;
}

bool SceneObject::SelectAnimation(const std::string& id) {
  // The player stops even when the search then fails; in that case the current animation stays the
  // one it was.
  if (mPlayer.IsRunning()) mPlayer.Stop();
  if (mAnimations.empty()) return false;
  if (id.empty()) {
    mCurrentAnimation = mAnimations.front().get();
    return true;
  }
  for (const auto& animation : mAnimations) {
    if (animation->GetId() == id) {
      mCurrentAnimation = animation.get();
      return true;
    }
  }
  return false;
}

// ---- Scene file, host and paths -------------------------------------------------

AnimationContainer* SceneObject::GetContainer() const {
  for (const SceneObject* o = this; o != nullptr; o = o->mParent) {
    if (o->mContainer != nullptr) return o->mContainer;
  }
  return nullptr;
}

AnimationCore* SceneObject::GetOwner() const {
  if (const AnimationContainer* container = GetContainer()) return container->GetHost();
  return mOwner;
}

// The path runs from the object outwards: "knob" in "door" under "root" of the scene "hall" gives
// "knob.door.root.hall". Without a container the scene part is left off.
std::string SceneObject::GetPath() const {
  std::string path = mId;
  for (const SceneObject* o = mParent; o != nullptr; o = o->mParent) path += "." + o->mId;
  if (const AnimationContainer* container = GetContainer()) path += "." + container->GetSceneName();
  return path;
}

std::string SceneObject::MakeScenePath(const std::string& name) const {
  const AnimationContainer* container = GetContainer();
  return (container != nullptr ? container->GetCacheKey() : std::string()) + "." + name;
}

// ---- Clone ----------------------------------------------------------------------

SceneObject* SceneObject::Clone(const std::string& newId, SceneObject* newParent) {
  // Taken first, so a clone placed inside this subtree is not cloned again.
  std::vector<SceneObject*> children;
  for (SceneObject* child = FirstChild(); child != nullptr; child = child->NextSibling()) children.push_back(child);

  SceneObject* clone = CreateSceneObject(mTypeId, newParent != nullptr ? newParent->GetOwner() : GetOwner());
  clone->mId = newId;
  // Without a parent, or when the id is already taken there, the clone stays unlinked and belongs
  // to the caller.
  if (newParent != nullptr && newParent->FindChild(newId) == nullptr) newParent->AddChildLast(clone);

  clone->mAnimatedTransform = mAnimatedTransform;
  clone->mBaseTransform = mBaseTransform;
  clone->mCombinedTransform = mCombinedTransform;
  // The player is stopped before the animations it may point into are cleared, as in Reset.
  clone->mPlayer.Stop();
  clone->mAnimations.clear();
  for (const auto& animation : mAnimations) {
    clone->mAnimations.push_back(std::make_unique<SceneAnimation>(*animation, clone));
  }
  clone->mObjectListener = mObjectListener;
  clone->mDrawMode = mDrawMode;
  clone->mVisibility = mVisibility;
  clone->mInheritProperties = mInheritProperties;
  clone->mProperties = mProperties;
  clone->mInterListener = mInterListener;
  // The hover state and the dissolve mesh belong to the source alone: a
  // hover child is one of the source's children, and a running dissolve
  // rebuilds the clone's mesh at its next step.
  clone->mHoverChild = nullptr;
  clone->mEffectMesh.reset();
  clone->mCurrentEffect = mCurrentEffect;
  clone->mEffectTime = mEffectTime;
  clone->mEffectOffset = mEffectOffset;
  clone->mDerivedActive = mDerivedActive;
  clone->mEffectiveVisible = mEffectiveVisible;
  clone->mEffectiveColor = mEffectiveColor;
  clone->mSavedBaseColor = mSavedBaseColor;
  clone->mTransformDirty = mTransformDirty;
  clone->mWorldMatrix = mWorldMatrix;
  clone->mIsSlave = mIsSlave;
  // A clone placed under a new parent belongs to that parent's scene: its
  // owner, its path and the root its events go to are that scene's.
  clone->mContainer = newParent != nullptr ? newParent->GetContainer() : mContainer;

  // The pointer must refer into the clone's own list, never the source's. The clone starts on its
  // first animation even if another one was selected in the source.
  clone->mCurrentAnimation = clone->mAnimations.empty() ? nullptr : clone->mAnimations.front().get();
  clone->mPlayer.SetOwner(clone);
  clone->mCreatedAtRunTime = true;

  for (SceneObject* child : children) {
    // Ids grow with depth: cloning "door" as "door2" turns its child "knob" into "door2_knob".
    // This step comes after the container is set, because each copy takes its owner and container
    // through the clone.
    SceneObject* copy = child->Clone(newId + "_" + child->mId, clone);
    if (copy->mParent != clone) delete copy;  // a duplicate id: nothing to keep it
  }
  return clone;
}

}  // namespace Orvo
