#include "physics/CollisionPass.h"

#include "objects/ObjectManager.h"
#include "physics/ColliderAABB.h"

namespace
{
ColliderAABB* BoxColliderOf(GameObject& object)
{
  auto* collider = dynamic_cast<ColliderAABB*>(object.GetComponent(ComponentCollider));
  return collider && collider->colliderType == ColliderTypeAABB ? collider : nullptr;
}
}

void CollisionPass()
{
  // No broad phase: n(n-1)/2 pairs. Handlers may add objects; the walks go on
  // over the list as it then stands. Every box is computed when its pair is
  // tested, so a later pair sees what an earlier handler moved.
  ObjectList& objects = GetObjectList();
  for (auto first = objects.begin(); first != objects.end(); ++first)
  {
    const GameObjectPtr a = *first;
    if (!BoxColliderOf(*a))
    {
      continue;
    }
    for (auto second = std::next(first); second != objects.end(); ++second)
    {
      const GameObjectPtr b = *second;
      // Re-read: a handler may have removed the first object's collider.
      ColliderAABB* colliderA = BoxColliderOf(*a);
      ColliderAABB* colliderB = BoxColliderOf(*b);
      if (!colliderA)
      {
        break;
      }
      if (!colliderB || !colliderA->Intersects(*colliderB))
      {
        continue;
      }
      colliderA->handler(*a, *b);
      // The first handler may have taken the second object's collider away.
      if (ColliderAABB* stillB = BoxColliderOf(*b))
      {
        stillB->handler(*b, *a);
      }
    }
  }
}
