#pragma once

// The object factory. Every scene object is built here: by the scene loader
// from a type name, by the host's creators and by SceneObject::Clone from a
// type id. The factory stores the id in the object it makes; the engine then
// tests the id (conditions 28..39, actions 41..53, mini-games 55..100).
//
// Which class an id builds is a table of makers, one per id 0..100. The scene
// engine fills the rows of its own classes; the libraries above it
// (sceneobjects/, gameplay/, minigames/) cannot be included from here, so each
// of them offers a registration function that calls RegisterSceneObjectMaker
// for its classes, and the game application calls those functions at start-up
// before any scene loads (registration is not locked). Until a row is
// registered its id makes a stand-in: a plain SceneObject, or for the
// mini-game ids 56..100 whatever id 55 (the mini-game base) makes, carrying
// the right type id either way. A later registration replaces an earlier one.

#include <cstdint>
#include <string>
#include <type_traits>

namespace Orvo {

class AnimationCore;
class SceneObject;

// Builds a new object of one class for the host (the class's init flag set);
// the factory stores the type id afterwards.
using SceneObjectMaker = SceneObject* (*)(AnimationCore* host);

// The maker of a class: its (host, init) constructor with init true, or its
// (host) constructor for the script classes that take the host alone.
// Registration: RegisterSceneObjectMaker(kTypeSprite, &MakeSceneObject<SceneSprite>).
template <typename T>
SceneObject* MakeSceneObject(AnimationCore* host) {
  if constexpr (std::is_constructible_v<T, AnimationCore*, bool>) {
    return new T(host, true);
  } else {
    return new T(host);
  }
}

// Installs the maker of a type id in 0..100; null puts the stand-in back.
// False for an id outside that range.
bool RegisterSceneObjectMaker(int32_t typeId, SceneObjectMaker maker);
// The registered maker of the id, or null.
SceneObjectMaker GetSceneObjectMaker(int32_t typeId);

// A new object of the class of the id, owned by the caller, with the id
// stored; ids without a class (and those below 0 or above 100) make a plain
// SceneObject carrying the id.
SceneObject* CreateSceneObject(int32_t typeId, AnimationCore* host);
// The class named in gObjectTypeTable; an unknown name makes a plain object
// (type 0).
SceneObject* CreateObjectByTypeName(const std::string& typeName, AnimationCore* host);
// The class named in gMiniGameTypeTable; an unknown name makes the plain
// mini-game base (type 55).
SceneObject* CreateMiniGameByTypeName(const std::string& gameTypeName, AnimationCore* host);

}  // namespace Orvo
