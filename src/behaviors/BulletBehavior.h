#pragma once
// A projectile that runs down its life until it touches anything.

#include "behaviors/Behavior.h"

class BulletBehavior final : public Behavior
{
public:
  explicit BulletBehavior(const Json::Value& params = {});

  void Write(Json::Value& value) override;
  std::unique_ptr<Component> Clone() override;
  void Update(float dt) override;

  float lifeTimer;            // seconds left; saved as it stands
  float damage;               // saved; no other use
  bool hit = false;           // a touch was seen; the countdown stops
  bool handlerPending = true; // first-update marker
};

void BulletCollision(GameObject& self, GameObject& other);
