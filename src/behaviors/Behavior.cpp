#include "behaviors/Behavior.h"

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
