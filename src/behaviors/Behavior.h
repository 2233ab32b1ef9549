#pragma once
// Behavior: the base of all gameplay logic (type 4). Behaviours are built by
// the registry from their file parameters, not by Read; each binds itself to
// its owner and installs its collision handler on its first update, because
// while it is being built it has no owner.

#include "objects/Component.h"
#include "objects/GameObject.h"
#include "physics/Collider.h"

#include <string>

class Behavior : public Component
{
public:
  void Read(Json::Value) override {}
  void Draw() override {}
  // The behaviour's fields in the editor's inspector; most show none.
  virtual void EditorPanel() {}

protected:
  Behavior() : Component(ComponentBehavior) {}

  // Puts a handler into the owner's collider, if it has one.
  void InstallCollisionHandler(CollisionHandler handler);
  // "Type" and "BehaviorType" of every behaviour's entry.
  static void WriteBehaviorType(Json::Value& value, const char* behaviorType);
};

// How a behaviour registers a prefab file as an archetype (the turret's
// bullet): the level files, which sit above the behaviours, set it as they
// start. False, doing nothing, while none is set.
using ArchetypeLoader = bool (*)(const std::string& fileName);
void SetArchetypeLoader(ArchetypeLoader loader);
bool LoadArchetype(const std::string& fileName);

// The behaviour of a kind on an object, found by its component name.
template <class T>
T* FindBehavior(GameObject& object, const char* componentName)
{
  return dynamic_cast<T*>(object.GetComponentByName(componentName));
}
