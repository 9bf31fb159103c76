#pragma once

// Small scene objects for the tests: one that logs the virtual operations
// the walks call on it and answers input as told, and a listener that keeps
// the events it hears.

#include <string>
#include <utility>
#include <vector>

#include "scene/model/SceneObject.h"

namespace Orvo::testing {

using Log = std::vector<std::string>;

class LoggingObject : public SceneObject {
 public:
  LoggingObject(std::string id, Log* log) : SceneObject(nullptr, true), mLog(log) {
    mId = std::move(id);
    UpdateColor();  // visible from the start, as after loading
  }

  void Update(float dt) override {
    Note("update");
    SceneObject::Update(dt);
  }
  void Draw(Graphics&) override { Note("draw"); }
  void OnInit() override { Note("init"); }
  void LoadState() override { Note("load"); }
  void SaveState() override { Note("save"); }
  bool MouseDown(int32_t, int32_t, int32_t) override { return Answer("down", mTakesDown); }
  bool MouseUp(int32_t, int32_t, int32_t) override { return Answer("up", mTakesUp); }
  bool MouseUpBroadcast(int32_t, int32_t, int32_t) override { return Answer("broadcast", mTakesBroadcast); }
  bool MouseDownCapture(int32_t, int32_t, int32_t) override { return Answer("capture", mTakesCapture); }
  bool MouseDownFallback(int32_t, int32_t, int32_t) override { return Answer("fallback", mTakesFallback); }
  void MouseMove(int32_t, int32_t) override { Note("move"); }
  void KeyDown(int32_t) override { Note("key"); }

  bool mTakesDown = false;
  bool mTakesUp = false;
  bool mTakesBroadcast = false;
  bool mTakesCapture = false;
  bool mTakesFallback = false;

 private:
  void Note(const char* what) {
    if (mLog != nullptr) mLog->push_back(mId + ":" + what);
  }
  bool Answer(const char* what, bool result) {
    Note(what);
    return result;
  }

  Log* mLog;
};

class RecordingListener : public SceneObjectListener {
 public:
  void OnObjectEvent(SceneObject* object, int code) override { mEvents.emplace_back(object, code); }
  // The codes heard, without the transform notices.
  std::vector<int> Codes() const {
    std::vector<int> codes;
    for (const auto& e : mEvents) {
      if (e.second != kTransformChanged) codes.push_back(e.second);
    }
    return codes;
  }
  std::vector<std::pair<SceneObject*, int>> mEvents;
};

// A plain object with an id, made as the factory makes one.
inline SceneObject* MakeObject(const std::string& id, int32_t typeId = 0) {
  SceneObject* o = new SceneObject(nullptr, true);
  o->mId = id;
  o->mTypeId = typeId;
  return o;
}

// Ids of the children in list order, joined by blanks.
inline std::string ChildIds(const SceneObject& parent) {
  std::string ids;
  for (const SceneObject* c = parent.FirstChild(); c != nullptr; c = c->NextSibling()) {
    if (!ids.empty()) ids += " ";
    ids += c->mId;
  }
  return ids;
}

// Adds keys at the frames with the given x positions to the object's current
// animation (made when missing).
inline SceneAnimation* AddMoveAnimation(SceneObject& o, float frameTime, std::vector<std::pair<uint32_t, float>> keys) {
  SceneAnimation* a = o.GetCurrentAnimation() != nullptr ? o.GetCurrentAnimation() : o.AddAnimation("move");
  a->SetFrameTime(frameTime);
  for (const auto& [frame, x] : keys) {
    a->AddKey(frame);
    a->GetKeyAt(frame)->mPosition = {x, 0.0f};
  }
  return a;
}

// A dissolve mesh that does nothing, for tests of who owns the mesh.
struct NullEffectMesh : EffectMesh {
  void SetMatrix(const Matrix3x3&) override {}
  void SetProgress(int) override {}
  void Draw(Graphics&) override {}
};

}  // namespace Orvo::testing
