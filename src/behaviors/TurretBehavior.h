#pragma once
// A stationary shooter: registers the bullet prefab and runs down its fire
// timer. It spawns nothing; its parameters are kept for the level designer.

#include "behaviors/Behavior.h"

class TurretBehavior final : public Behavior
{
public:
  explicit TurretBehavior(const Json::Value& params = {});

  void Write(Json::Value& value) override;
  std::unique_ptr<Component> Clone() override;
  void Update(float dt) override;

  float fireSpeed;       // saved; no other use
  int rotation;          // saved; 1 after the first update
  float fireTimer;       // seconds left
  float fireTimerLength; // saved
  float fireRange;       // saved; no other use
  int updateCount = 0;   // counts the first update only
};
