#pragma once
// A crate the player can shove: a push is a short fixed velocity set in the
// collision pass and cancelled in the next update, so the object moves in
// small steps only while the player keeps pressing against it.

#include "behaviors/Behavior.h"

class Physics;
class Transform;

class PushableBehavior final : public Behavior
{
public:
  explicit PushableBehavior(const Json::Value& params = {});

  void Write(Json::Value& value) override;
  std::unique_ptr<Component> Clone() override;
  void Update(float dt) override;

  float pushSpeed = 0.075f;                // one push step, units per second; the player reads it too
  Transform* transformComponent = nullptr; // owner's, looked up on the first update
  Physics* physicsComponent = nullptr;     // owner's, looked up on the first update
  int pushState = 0;                       // 0 not started, 1 resting, 2 pushed in the last collision pass
  int nextPushState = 0;
};

void PushableCollision(GameObject& self, GameObject& other);
