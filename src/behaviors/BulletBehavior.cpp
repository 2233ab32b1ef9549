#include "behaviors/BulletBehavior.h"

#include <iostream>

BulletBehavior::BulletBehavior(const Json::Value& params)
    : lifeTimer(params["lifeTimer"].asFloat()), damage(params["damage"].asFloat())
{
}

void BulletBehavior::Write(Json::Value& value)
{
  WriteBehaviorType(value, "Bullet");
  value["BehaviorParams"]["lifeTimer"] = static_cast<double>(lifeTimer);
  value["BehaviorParams"]["damage"] = static_cast<double>(damage);
}

std::unique_ptr<Component> BulletBehavior::Clone()
{
  auto copy = std::make_unique<BulletBehavior>();
  copy->lifeTimer = lifeTimer;
  copy->damage = damage;
  copy->hit = hit;
  return copy;
}

void BulletBehavior::Update(float dt)
{
  if (handlerPending)
  {
    InstallCollisionHandler(BulletCollision);
    handlerPending = false;
  }
  if (hit)
  {
    return;
  }
  if (lifeTimer > 0.0f)
  {
    lifeTimer -= dt;
  }
}

void BulletCollision(GameObject& self, GameObject&)
{
  if (auto* bullet = self.GetComponentAs<BulletBehavior>(ComponentBehavior))
  {
    bullet->hit = true;
  }
  std::cout << "bullet collision" << std::endl;
}
