#include "behaviors/Behavior.h"

namespace
{
ArchetypeLoader archetypeLoader = nullptr;
}

void SetArchetypeLoader(ArchetypeLoader loader)
{
  archetypeLoader = loader;
}

bool LoadArchetype(const std::string& fileName)
{
  return archetypeLoader && archetypeLoader(fileName);
}

void Behavior::InstallCollisionHandler(CollisionHandler handler)
{
  if (auto* collider = owner ? owner->GetComponentAs<Collider>(ComponentCollider) : nullptr)
  {
    collider->handler = handler;
  }
}

void Behavior::WriteBehaviorType(Json::Value& value, const char* behaviorType)
{
  value["Type"] = "Behavior";
  value["BehaviorType"] = behaviorType;
}
