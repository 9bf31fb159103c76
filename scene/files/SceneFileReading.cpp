// The reading steps of a scene file: body, objects and their children,
// animations and keys. Each level reads items until its own end element.
#include <memory>

#include "app/AppBase.h"
#include "core/util/StringUtils.h"
#include "core/xml/XmlParser.h"
#include "scene/factory/ObjectFactory.h"
#include "scene/files/AnimationContainer.h"
#include "scene/state/SceneStateManager.h"
#include "scene/util/DebugConsole.h"
#include "scene/util/ValueParsers.h"

namespace Orvo {
namespace {

// The file is read one byte per character, so each character goes back to
// its byte; a character beyond one byte (from an entity) becomes '?'.
std::string ByteText(const std::wstring& text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (wchar_t c : text) bytes.push_back(static_cast<unsigned>(c) < 256 ? static_cast<char>(c) : '?');
  return bytes;
}

std::string AttributeValue(const XMLElement& element, const wchar_t* name) {
  auto found = element.attributes.find(name);
  return found == element.attributes.end() ? std::string() : ByteText(found->second);
}

AnimationContainer::LoadStopCheck gLoadStopCheck = nullptr;

bool LoadShouldStop() {
  if (gLoadStopCheck != nullptr) return gLoadStopCheck();
  return gApp != nullptr && gApp->IsQuitPending();
}

}  // namespace

void AnimationContainer::SetLoadStopCheck(LoadStopCheck check) { gLoadStopCheck = check; }

bool AnimationContainer::KeepReading(XMLParser& parser) {
  if (++mObjectsRead % kObjectsPerStopCheck != 0 || !LoadShouldStop()) return true;
  parser.Refuse(L"loading stopped: the program is closing");
  return false;
}

void AnimationContainer::SkipElement(XMLParser& parser, const XMLElement& element, const char* why) {
  DebugLog("%s: <%s> %s; skipped with its content", Where(parser), ByteText(element.value), why);
  int depth = 1;
  XMLElement item;
  while (depth > 0 && parser.NextElement(&item)) {
    if (item.type == TYPE_START) ++depth;
    if (item.type == TYPE_END) --depth;
  }
}

bool AnimationContainer::ReadBody(XMLParser& parser, const XMLElement& element, AnimationCore* host) {
  if (parser.HasFailed() || element.value != L"body") return false;
  mResourceGroupId = AttributeValue(element, L"resource_group_id");
  mTask = AttributeValue(element, L"task");
  if (element.attributes.contains(L"scene_size")) {
    float size[2] = {mSceneWidth, mSceneHeight};
    const std::string text = AttributeValue(element, L"scene_size");
    ParseFloatPair(text, ",", size);
    // A size of 0 (or less) cannot be fitted to a window.
    if (size[0] > 0.0f && size[1] > 0.0f) {
      mSceneWidth = size[0];
      mSceneHeight = size[1];
    } else {
      DebugLog("%s: scene_size \"%s\" refused, the window size stands", Where(parser), text);
    }
  }
  XMLElement item;
  while (parser.NextElement(&item) && item.type != TYPE_END) {
    if (item.type != TYPE_START) continue;
    if (!ReadObject(parser, item, nullptr, host) && !parser.HasFailed()) SkipElement(parser, item, "is not an object");
  }
  return !parser.HasFailed();
}

bool AnimationContainer::ApplyObjectAttributes(const XMLElement& element, SceneObject* object) {
  if (element.attributes.empty()) return false;
  // The map keeps the names in order: attributes apply by name, not by place.
  for (const auto& [name, value] : element.attributes) {
    const std::string narrowName = ByteText(name);
    const std::string narrowValue = ByteText(value);
    if (!object->SetAttribute(narrowName, narrowValue)) object->SetProperty(narrowName, narrowValue);
  }
  return true;
}

bool AnimationContainer::ReadObject(XMLParser& parser, const XMLElement& element, SceneObject* parent,
                                    AnimationCore* host) {
  if (parser.HasFailed() || element.value != L"object") return false;
  // Each level of objects is a level of this reader, and of every walk over
  // the tree later: a file nested deeper than any scene is refused whole.
  if (mReadDepth >= kMaxObjectDepth) {
    parser.Refuse(L"objects nested deeper than " + std::to_wstring(kMaxObjectDepth) + L" levels");
    return false;
  }
  if (!KeepReading(parser)) return false;
  ++mReadDepth;
  struct LeaveLevel {
    int& depth;
    ~LeaveLevel() { --depth; }
  } leave{mReadDepth};
  SceneObject* object = &mRoot;
  std::unique_ptr<SceneObject> made;
  if (parent != nullptr) {
    const std::string type = AttributeValue(element, L"type");
    made.reset(type == "minigame" ? CreateMiniGameByTypeName(AttributeValue(element, L"game_type"), host)
                                  : CreateObjectByTypeName(type, host));
    object = made.get();
  }
  ApplyObjectAttributes(element, object);
  object->mContainer = this;
  if (made != nullptr) {
    // A sibling with the same id keeps its place; the newcomer is read and dropped.
    if (parent->AddChildLast(made.get()) == made.get()) made.release();
  }

  XMLElement item;
  while (parser.NextElement(&item) && item.type != TYPE_END) {
    if (item.type != TYPE_START) continue;
    if (ReadChilds(parser, item, object, host) || ReadAnimations(parser, item, object) ||
        ReadAnimation(parser, item, object) || parser.HasFailed())
      continue;
    SkipElement(parser, item, "does not belong in an object");
  }
  object->SelectAnimation("");
  if (object->IsCursorObject() && gSceneStateManager != nullptr) gSceneStateManager->AddCursorObject(*object, this);
  if (made != nullptr)
    DebugLog("%s: object \"%s\" repeats the id of a sibling in \"%s\"; dropped", Where(parser), made->mId,
             parent->mId);
  return !parser.HasFailed();
}

bool AnimationContainer::ReadChilds(XMLParser& parser, const XMLElement& element, SceneObject* object,
                                    AnimationCore* host) {
  if (parser.HasFailed() || element.value != L"childs") return false;
  XMLElement item;
  while (parser.NextElement(&item) && item.type != TYPE_END) {
    if (item.type != TYPE_START) continue;
    if (!ReadObject(parser, item, object, host) && !parser.HasFailed()) SkipElement(parser, item, "is not an object");
  }
  return !parser.HasFailed();
}

bool AnimationContainer::ReadAnimations(XMLParser& parser, const XMLElement& element, SceneObject* object) {
  if (parser.HasFailed() || element.value != L"animations") return false;
  XMLElement item;
  while (parser.NextElement(&item) && item.type != TYPE_END) {
    if (item.type != TYPE_START) continue;
    if (!ReadAnimation(parser, item, object) && !parser.HasFailed())
      SkipElement(parser, item, "is not a usable animation");
  }
  return !parser.HasFailed();
}

bool AnimationContainer::ApplyAnimationAttributes(const XMLElement& element, SceneAnimation* animation) {
  if (element.attributes.empty()) return false;
  for (const auto& [name, value] : element.attributes) animation->SetAttribute(ByteText(name), ByteText(value));
  return true;
}

bool AnimationContainer::ReadAnimation(XMLParser& parser, const XMLElement& element, SceneObject* object) {
  if (parser.HasFailed() || element.value != L"animation") return false;
  // Without attributes the new animation stays empty and its keys go unread.
  SceneAnimation* animation = object->AddAnimation("");
  if (!ApplyAnimationAttributes(element, animation)) return false;
  XMLElement item;
  while (parser.NextElement(&item) && item.type != TYPE_END) {
    if (item.type != TYPE_START) continue;
    if (!ReadKey(parser, item, object, animation) && !parser.HasFailed())
      SkipElement(parser, item, "is not a usable key");
  }
  return !parser.HasFailed();
}

bool AnimationContainer::ReadKey(XMLParser& parser, const XMLElement& element, SceneObject* object,
                                 SceneAnimation* animation) {
  if (parser.HasFailed() || element.value != L"key" || element.attributes.empty()) return false;
  if (!KeepReading(parser)) return false;
  std::unique_ptr<SceneObjectKey> key(object->CreateKey());
  if (key == nullptr) return false;
  for (const auto& [name, value] : element.attributes) key->SetAttribute(ByteText(name), ByteText(value));
  // A later key of the same frame overwrites the earlier one.
  animation->AddKey(key->mFrame);
  if (SceneObjectKey* stored = animation->GetKeyAt(key->mFrame)) stored->CopyFrom(key.get());
  // Whatever a key element holds is not read.
  XMLElement item;
  int depth = 1;
  while (depth > 0 && parser.NextElement(&item)) {
    if (item.type == TYPE_START) ++depth;
    if (item.type == TYPE_END) --depth;
  }
  return !parser.HasFailed();
}

}  // namespace Orvo
