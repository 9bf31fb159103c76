// The visibility action and the request it applies to the target object.

#include "scene/script/actions/ActionSetVisible.h"

#include "core/util/StringUtils.h"
#include "scene/effects/SceneEffect.h"
#include "scene/script/SceneEvent.h"
#include "scene/script/actions/ScriptObjectPath.h"
#include "scene/services/SceneObjectServices.h"
#include "scene/state/SceneStateManager.h"

namespace Orvo {

namespace {

// Shows or hides one object, at once or through an effect. Execute resolves the object name, then
// either writes the saved visibility of a scene without a loaded container or offers a
// VisibilityRequest to the tree until an id matches. ApplyVisibilityRequest switches the
// visibility or starts the effect chosen by its kind. The request points back to the action, which
// supplies the centre of a scale and the particle system, and its found flag becomes the result of
// Execute.
enum class EffectKind { kNone, kFade, kScale, kOwn, kOther };

// Both directions of a fade or scale fall into one kind, because the request's visible flag
// decides the direction, not the effect that was named.
EffectKind KindOf(const SceneEffect* effect) {
  if (effect == nullptr) return EffectKind::kNone;
  switch (effect->GetType()) {
    case SceneEffect::kFadeIn:
    case SceneEffect::kFadeOut: return EffectKind::kFade;
    case SceneEffect::kGrow:
    case SceneEffect::kShrink: return EffectKind::kScale;
    case SceneEffect::kDissolve:
    case SceneEffect::kRise:
    case SceneEffect::kBurstFadeOut:
    case SceneEffect::kBurstReveal: return EffectKind::kOwn;
    default: return EffectKind::kOther;
  }
}

// A grow or shrink centres on the action: its origin in the target's space.
ScenePoint ScaleOffset(const SceneObject& object, const VisibilityRequest& request) {
  if (request.action == nullptr) return ScenePoint();
  return object.WorldToLocal(request.action->GetWorldOrigin());
}

// Starts the effect that the request's effect stands for; false when none.
bool StartRequestEffect(SceneObject& object, VisibilityRequest& request, const char* builtInFade,
                        const char* builtInScale) {
  // The request's effect only marks the family here: a fade-in on a request to hide starts
  // builtInFade, which is then kBuiltInFadeOut.
  switch (KindOf(request.effect)) {
    case EffectKind::kFade: object.StartEffect(FindSceneEffect(builtInFade), 0.0f, 0.0f, nullptr); return true;
    case EffectKind::kScale: {
      const ScenePoint offset = ScaleOffset(object, request);
      object.StartEffect(FindSceneEffect(builtInScale), offset.mX, offset.mY, nullptr);
      return true;
    }
    case EffectKind::kOwn: {
      // Only effects of this kind are started as they were named, and only they get particles;
      // without an action there are none.
      cParticleSystem* particles = request.action != nullptr ? request.action->GetDestroyParticles(request) : nullptr;
      object.StartEffect(request.effect, 0.0f, 0.0f, particles);
      return true;
    }
    default: return false;
  }
}

}  // namespace

bool ApplyVisibilityRequest(SceneObject& object, VisibilityRequest& request) {
  if (request.targetName.empty() || request.targetName != object.mId) return false;
  // Set before the early returns below, so an object already in the wanted state still ends the
  // search and counts as success.
  request.found = true;
  if (request.visible) {
    if (request.check && object.IsEffectivelyVisible()) return true;
    // Must come before the EVENT_INIT dispatch, which returns at once for an object that is not
    // effectively visible.
    object.SetVisible(true);
    const bool started = StartRequestEffect(object, request, kBuiltInFadeIn, kBuiltInScaleIn);
    // A false result covers both no effect and an effect of an unhandled kind; the saved base
    // colour is put back only in the first case.
    if (!started && request.effect == nullptr) object.SetBaseColor(object.mSavedBaseColor);
    object.DispatchEvent(SceneEvent(EVENT_INIT, std::string(), 0), false);
  } else {
    if (request.check && !object.IsEffectivelyVisible()) return true;
    // With an effect the object stays visible until the effect hides it.
    if (!StartRequestEffect(object, request, kBuiltInFadeOut, kBuiltInScaleOut)) object.SetVisible(false);
    object.DispatchEvent(SceneEvent(EVENT_CLOSE, request.targetName), false);
  }
  return true;
}

bool ApplyVisibilityRequestTree(SceneObject& object, VisibilityRequest& request) {
  return ApplyToFirstMatch(object, [&](SceneObject& o) { return ApplyVisibilityRequest(o, request); });
}

bool ActionSetVisible::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "_sEffect") {
    const char* lookup = value == "fade" ? kBuiltInFadeIn : value == "scale" ? kBuiltInScaleIn : value.c_str();
    // An unknown name keeps the earlier effect, null at first, so the change then happens without
    // one.
    if (const SceneEffect* effect = FindSceneEffect(lookup)) mEffect = effect;
    return true;
  }
  if (name == "_sObjDestroy") {
    mDestroyName = value;
    // Returning false leaves the attribute unclaimed, while the copy in mDestroyName serves
    // GetDestroyParticles.
    return false;  // also kept as a property
  }
  if (name == "_bVisible") {
    if (value == "true" || value == "1") {
      mVisible = 1;
    } else if (value == "false" || value == "0") {
      mVisible = 0;
    } else {
      // Execute tests the number against 0 only, so 2 shows the object just as 1 does.
      ParseInt(value, &mVisible);
    }
    return true;
  }
  return SceneAction::SetAttribute(name, value);
}

cParticleSystem* ActionSetVisible::GetDestroyParticles(const VisibilityRequest& /*request*/) {
  SceneObject* object = GetSceneRoot(*this)->FindObject(mDestroyName);
  // The type is checked before the object is handed on as a particle system. A null result lets
  // the effect start without particles.
  if (object == nullptr || object->mTypeId != kTypeParticleSystem) return nullptr;
  return GetSceneObjectServices().GetParticleSystem(*object);
}

bool ActionSetVisible::Execute(SceneObject* context) {
  const std::string value = GetProperty(*this, "_sObjName");
  const ScriptObjectPath path = ResolveScriptObjectPath(value, *this);
  if (path.otherScene && path.otherContainer == nullptr) {
    if (gSceneStateManager != nullptr) gSceneStateManager->SetSavedVisible(path.SavedStatePath(), mVisible != 0);
    return true;
  }
  VisibilityRequest request;
  request.targetName = path.objectId;
  request.effect = mEffect;
  request.visible = mVisible != 0;
  request.action = this;
  // Only the exact text "1" turns the check on; "true" does not, unlike for "_bVisible".
  request.check = GetProperty(*this, "_bCheck") == "1";
  if (!request.targetName.empty()) {
    ApplyVisibilityRequestTree(path.SearchRoot(*this), request);
  } else if (value.empty() && context != nullptr) {
    // Reached only when "_sObjName" is empty: the action then works on the context alone, whose id
    // is copied so that the name test passes.
    request.targetName = context->mId;
    ApplyVisibilityRequest(*context, request);
  }
  return request.found;
}

}  // namespace Orvo
