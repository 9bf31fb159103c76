#pragma once

// A scene object class for the scene-file and host tests: it records the
// attributes it is offered and the input it receives, counts live objects,
// and can be installed in the object factory for one type id.

#include <string>
#include <vector>

#include "scene/factory/ObjectFactory.h"
#include "scene/model/SceneObject.h"
#include "scene/script/SceneEvent.h"

namespace Orvo::testing {

// What the recording objects heard, in order.
struct RecordingLog {
  int mouseDowns = 0;
  std::vector<std::string> order;
};

class RecordingObject : public SceneObject {
 public:
  RecordingObject(AnimationCore* host, bool init) : SceneObject(host, false) {
    if (init) InitObject();
    ++sAlive;
  }
  ~RecordingObject() override { --sAlive; }

  bool SetAttribute(const std::string& name, const std::string& value) override {
    applied.push_back(name);
    return SceneObject::SetAttribute(name, value);
  }
  bool MouseDown(int32_t /*x*/, int32_t /*y*/, int32_t /*clickCount*/) override {
    ++sLog.mouseDowns;
    sLog.order.push_back(mId);
    return takesPress;
  }
  void KeyDown(int32_t /*keyCode*/) override { sLog.order.push_back(mId + ":key"); }
  // As a condition (given a condition's type id) it hears script events.
  int TestEvent(const SceneEvent& event) override {
    sLog.order.push_back(mId + ":event " + std::to_string(event.type) + " " + event.name + " " +
                         std::to_string(event.value));
    return 0;
  }
  void Update(float dt) override {
    updates.push_back(dt);
    SceneObject::Update(dt);
  }

  static inline int sAlive = 0;
  static inline RecordingLog sLog;

  std::vector<std::string> applied;
  std::vector<float> updates;
  bool takesPress = false;
};

// Installs a maker for one type id and puts the previous one back.
class ScopedMaker {
 public:
  ScopedMaker(int32_t typeId, SceneObjectMaker maker) : mTypeId(typeId), mPrevious(GetSceneObjectMaker(typeId)) {
    RegisterSceneObjectMaker(typeId, maker);
  }
  ~ScopedMaker() { RegisterSceneObjectMaker(mTypeId, mPrevious); }
  ScopedMaker(const ScopedMaker&) = delete;
  ScopedMaker& operator=(const ScopedMaker&) = delete;

 private:
  int32_t mTypeId;
  SceneObjectMaker mPrevious;
};

}  // namespace Orvo::testing
