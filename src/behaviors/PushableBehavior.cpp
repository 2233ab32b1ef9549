#include "behaviors/PushableBehavior.h"

#include "physics/ColliderAABB.h"
#include "physics/Physics.h"
#include "physics/Transform.h"

#include <iostream>

PushableBehavior::PushableBehavior(const Json::Value&)
{
  name = "PushableBehavior";
}

void PushableBehavior::Write(Json::Value& value)
{
  WriteBehaviorType(value, "Pushable");
}

std::unique_ptr<Component> PushableBehavior::Clone()
{
  auto copy = std::make_unique<PushableBehavior>();
  copy->pushSpeed = pushSpeed;
  copy->nextPushState = nextPushState;
  return copy;
}

void PushableBehavior::Update(float)
{
  if (pushState == 0)
  {
    if (!transformComponent)
    {
      transformComponent = TransformOf(*owner);
    }
    if (!physicsComponent)
    {
      physicsComponent = owner->GetComponentAs<Physics>(ComponentPhysics);
    }
    InstallCollisionHandler(PushableCollision);
    pushSpeed = 0.075f;
    nextPushState = 1;
  }
  if (pushState == 2)
  {
    if (physicsComponent)
    {
      physicsComponent->velocity = {0, 0, 0};
    }
    nextPushState = 1;
  }
  pushState = nextPushState;
}

namespace
{
// The collider's own box height: its box size where the editor set one,
// otherwise the transform's, as the collision test takes it.
float BoxHeight(const ColliderAABB& collider, const Transform& transform)
{
  return collider.boxSize[1] != 0.0f ? Abs(collider.boxSize[1]) : 2.0f * Abs(transform.GetScale().y);
}
}

void PushableCollision(GameObject& self, GameObject& other)
{
  if (!other.FindTag("Player"))
  {
    return;
  }
  auto* pushable = FindBehavior<PushableBehavior>(self, "PushableBehavior");
  Transform* selfTransform = TransformOf(self);
  Transform* otherTransform = TransformOf(other);
  auto* selfCollider = self.GetComponentAs<ColliderAABB>(ComponentCollider);
  auto* otherCollider = other.GetComponentAs<ColliderAABB>(ComponentCollider);
  if (!pushable || !selfTransform || !otherTransform || !selfCollider || !otherCollider)
  {
    return;
  }
  const float footLine = otherTransform->GetTranslation().y - BoxHeight(*otherCollider, *otherTransform) / 3.0f;
  const float top = selfTransform->GetTranslation().y + BoxHeight(*selfCollider, *selfTransform) * 0.5f;
  if (footLine >= top)
  {
    return; // the player stands on it
  }
  auto* physics = self.GetComponentAs<Physics>(ComponentPhysics);
  if (!physics)
  {
    return;
  }
  const float step = 2.0f * pushable->pushSpeed;
  physics->velocity = {selfTransform->GetTranslation().x > otherTransform->GetTranslation().x ? step : -step, 0, 0};
  pushable->nextPushState = 2;
  std::cout << "We is pushing, hooray!" << physics->velocity.x << std::endl;
}
