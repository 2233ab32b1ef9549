#include "physics/ColliderAABB.h"

#include "objects/GameObject.h"
#include "physics/Matrix3.h"
#include "physics/Transform.h"

namespace
{
ColliderDrawer colliderDrawer = nullptr; // graphics' outline, once the renderer exists
}

void NoCollisionResponse(GameObject&, GameObject&) {}

void ColliderAABB::Write(Json::Value& value)
{
  if (colliderType == ColliderTypeAABB)
  {
    value["ColliderType"] = "AABB";
  }
  value["Type"] = "Collider";
}

std::unique_ptr<Component> ColliderAABB::Clone()
{
  // The editor's box size and centre are not part of a copy.
  auto copy = std::make_unique<ColliderAABB>();
  copy->handler = handler;
  return copy;
}

void ColliderAABB::Draw()
{
  if (colliderDrawer)
  {
    colliderDrawer(*this);
  }
}

void SetColliderDrawer(ColliderDrawer drawer)
{
  colliderDrawer = drawer;
}

bool ColliderAABB::GetBox(Box& box) const
{
  Transform* transform = owner ? TransformOf(*owner) : nullptr;
  if (!transform)
  {
    return false;
  }
  const Vector3& translation = transform->GetTranslation();
  const Vector3& scale = transform->GetScale();
  const bool ownCentre = centerPoint.x != 0.0f && centerPoint.y != 0.0f;
  const float centreX = ownCentre ? centerPoint.x : translation.x;
  const float centreY = ownCentre ? centerPoint.y : translation.y;
  const float halfWidth = boxSize[0] != 0.0f ? Abs(boxSize[0]) * 0.5f : Abs(scale.x);
  const float halfHeight = boxSize[1] != 0.0f ? Abs(boxSize[1]) * 0.5f : Abs(scale.y);
  box = Box{centreX - halfWidth, centreX + halfWidth, centreY - halfHeight, centreY + halfHeight};
  return true;
}

bool BoxesOverlap(const Box& a, const Box& b)
{
  // Strict: boxes that share only an edge or a corner do not touch.
  return b.right > a.left && a.right > b.left && b.top > a.bottom && a.top > b.bottom;
}

bool ColliderAABB::Intersects(const ColliderAABB& other) const
{
  Box mine;
  Box theirs;
  return GetBox(mine) && other.GetBox(theirs) && BoxesOverlap(mine, theirs);
}
