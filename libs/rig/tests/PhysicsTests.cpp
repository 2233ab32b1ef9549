// Physics constraints stepped by hand: a 100-long pendulum under gravity 360
// (so g / length = 3.6 per second squared) with no spring, and weights on
// springs of strength 100 pushed by a jump of their bone, at 60 steps a
// second unless the rig says otherwise.

#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport.h"

namespace
{

constexpr float Frame = 1.0f / 60;

// Angles of the pendulum after each step, from rest, by the rule in the
// README: velocity += -g/length × cos(angle) × h, then angle += velocity × h.
const double PendulumAngles[] = {-0.001, -0.0029999995};

void ExpectPendulumAt(rig::Skeleton& skeleton, double angle)
{
  const rig::Bone& pendulum = *skeleton.FindBone("pendulum");
  EXPECT_NEAR(pendulum.a, std::cos(angle), 1e-6);
  EXPECT_NEAR(pendulum.c, std::sin(angle), 1e-6);
  const rig::Bone& bob = *skeleton.FindBone("bob"); // a child follows the swung bone
  EXPECT_NEAR(bob.worldX, 100 * std::cos(angle), 1e-4);
  EXPECT_NEAR(bob.worldY, 100 * std::sin(angle), 1e-4);
}

TEST(Physics, ReadsTheConstraints)
{
  LoadedRig rig = LoadRig("physics.json");
  ASSERT_EQ(rig.data->physicsConstraints.size(), 4u);
  const rig::PhysicsConstraintData& soft = rig.data->physicsConstraints[3];
  EXPECT_EQ(soft.name, "soft");
  EXPECT_EQ(soft.bone, 5);
  EXPECT_FLOAT_EQ(soft.step, 1.0f / 30);
  EXPECT_FLOAT_EQ(soft.massInverse, 0.5f);
  EXPECT_FLOAT_EQ(soft.damping, 0.5f);
  EXPECT_FLOAT_EQ(soft.x, 1);
  EXPECT_FLOAT_EQ(soft.rotate, 0);
  EXPECT_FLOAT_EQ(rig.data->physicsConstraints[2].limit, 120);
  EXPECT_TRUE(rig.data->physicsConstraints[0].gravityGlobal);
}

TEST(Physics, PendulumSwingsStepByStep)
{
  LoadedRig rig = LoadRig("physics.json");
  rig::Skeleton skeleton(rig.data);
  for (double angle : PendulumAngles)
  {
    skeleton.Update(Frame);
    skeleton.UpdateWorldTransform();
    skeleton.UpdateWorldTransform(); // no time passed: no step
    ExpectPendulumAt(skeleton, angle);
  }
}

TEST(Physics, SameTimeInOneFrameOrManyGivesTheSameSwing)
{
  LoadedRig rig = LoadRig("physics.json");
  rig::Skeleton once(rig.data), inSteps(rig.data);
  once.Update(Frame * 40);
  once.UpdateWorldTransform();
  for (int frame = 0; frame < 80; ++frame)
  {
    inSteps.Update(Frame / 2);
    inSteps.UpdateWorldTransform();
  }
  EXPECT_NEAR(once.FindBone("pendulum")->c, inSteps.FindBone("pendulum")->c, 1e-5);
  EXPECT_LT(once.FindBone("pendulum")->c, -0.5f); // it has swung well down by then

  // Posing without stepping keeps the swing; leaving physics out drops it.
  once.UpdateWorldTransform(rig::Physics::Pose);
  EXPECT_NEAR(once.FindBone("pendulum")->c, inSteps.FindBone("pendulum")->c, 1e-5);
  once.UpdateWorldTransform(rig::Physics::None);
  EXPECT_FLOAT_EQ(once.FindBone("pendulum")->c, 0);
}

// The bone jumps 10 to the right between two frames; the weight stays behind
// by all of it (inertia 1), then one step of the spring pulls it back:
// velocity = 100 × 10 × h, offset = -10 + velocity × h.
TEST(Physics, SpringWeightLagsAJumpAndIsPulledBack)
{
  LoadedRig rig = LoadRig("physics.json");
  rig::Skeleton skeleton(rig.data);
  skeleton.Update(Frame);
  skeleton.UpdateWorldTransform();
  for (const char* bone : {"weight", "limited", "damped"})
    skeleton.FindBone(bone)->x = 10;
  skeleton.Update(Frame);
  skeleton.UpdateWorldTransform();
  const float velocity = 100 * 10 * Frame;
  EXPECT_NEAR(skeleton.FindBone("weight")->worldX, 10 - 10 + velocity * Frame, 1e-4);
  EXPECT_NEAR(skeleton.FindBone("weight")->worldY, 0, 1e-6);
  // Limit 120 a second: only 2 of the jump count in a 60th of a second.
  const float limited = 100 * 2 * Frame;
  EXPECT_NEAR(skeleton.FindBone("limited")->worldX, 10 - 2 + limited * Frame, 1e-4);
  // 30 steps a second: the first frame's 60th of a second waited, with this
  // one it makes one step of 1/30 s, with mass 2, keeping 0.5 ^ 2 of the speed.
  const float step = 1.0f / 30, soft = 100 * 10 * 0.5f * step * 0.25f;
  EXPECT_NEAR(skeleton.FindBone("damped")->worldX, 10 - 10 + soft * step, 1e-4);
  skeleton.Update(Frame); // half a step: nothing moves
  skeleton.UpdateWorldTransform();
  EXPECT_NEAR(skeleton.FindBone("damped")->worldX, 10 - 10 + soft * step, 1e-4);
}

TEST(Physics, TimelinesSetValuesAndResetKeysStopTheSwing)
{
  LoadedRig rig = LoadRig("physics.json");
  rig::Skeleton skeleton(rig.data);
  skeleton.Update(Frame);
  skeleton.UpdateWorldTransform();
  ExpectPendulumAt(skeleton, PendulumAngles[0]);

  // Mix 0: the bone shows its animated pose, the simulation goes on.
  rig.data->FindAnimation("calm")->Apply(skeleton, 0, false);
  skeleton.UpdateWorldTransform();
  EXPECT_FLOAT_EQ(skeleton.FindBone("pendulum")->c, 0);
  rig.data->FindAnimation("calm")->Reset(skeleton);

  // The unnamed timeline sets gravity on constraints that take it globally.
  rig.data->FindAnimation("heavy")->Apply(skeleton, 0, false);
  EXPECT_FLOAT_EQ(skeleton.FindPhysicsConstraint("swing")->gravity, 720);
  EXPECT_FLOAT_EQ(skeleton.FindPhysicsConstraint("spring")->gravity, 0);
  rig.data->FindAnimation("heavy")->Reset(skeleton);
  EXPECT_FLOAT_EQ(skeleton.FindPhysicsConstraint("swing")->gravity, 360);

  // Passing the reset key at 0.5 s brings the pendulum to rest; the next
  // step starts the swing again from there.
  const rig::Animation& settle = *rig.data->FindAnimation("settle");
  settle.Apply(skeleton, 0.25f, false);
  skeleton.UpdateWorldTransform(rig::Physics::Pose);
  ExpectPendulumAt(skeleton, PendulumAngles[0]);
  settle.Apply(skeleton, 0.5f, false);
  skeleton.Update(Frame);
  skeleton.UpdateWorldTransform();
  ExpectPendulumAt(skeleton, PendulumAngles[0]);
  settle.Apply(skeleton, 0.5f + Frame, false); // the key is passed once only
  skeleton.Update(Frame);
  skeleton.UpdateWorldTransform();
  ExpectPendulumAt(skeleton, PendulumAngles[1]);
}

TEST(Physics, SkinRequiredConstraintMovesOnlyWithItsSkin)
{
  const char* json = R"({"skeleton": {"spine": "4.2.11"},
    "bones": [{"name": "root"}, {"name": "tail", "parent": "root", "length": 100}],
    "physics": [{"name": "sway", "bone": "tail", "rotate": 1, "strength": 0, "gravity": 360, "skin": true}],
    "skins": [{"name": "furry", "physics": ["sway"]}]})";
  std::string error;
  auto data = rig::ParseSkeletonData(json, nullptr, error);
  ASSERT_TRUE(data) << error;
  rig::Skeleton skeleton(data);
  skeleton.Update(Frame);
  skeleton.UpdateWorldTransform(); // no skin: the constraint stays out
  EXPECT_FALSE(skeleton.FindPhysicsConstraint("sway")->active);
  EXPECT_FLOAT_EQ(skeleton.FindBone("tail")->c, 0);
  ASSERT_TRUE(skeleton.SetSkin("furry"));
  skeleton.Update(Frame);
  skeleton.UpdateWorldTransform();
  EXPECT_NEAR(skeleton.FindBone("tail")->c, std::sin(PendulumAngles[0]), 1e-6);
}

} // namespace
