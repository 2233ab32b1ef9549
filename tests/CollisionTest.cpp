#include "objects/ObjectManager.h"
#include "physics/ColliderAABB.h"
#include "physics/CollisionPass.h"
#include "physics/MovingTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> calls;

void RecordCall(GameObject& self, GameObject& other)
{
  calls.push_back(self.name + "(" + self.name + "," + other.name + ")");
}

class CollisionTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ClearObjects();
    calls.clear();
  }
  void TearDown() override { ClearObjects(); }

  static GameObjectPtr Add(const std::string& name, Vector3 position, Vector3 scale = {1, 1, 0}, float rotation = 0.0f,
                           bool withCollider = true)
  {
    auto object = std::make_shared<GameObject>(name);
    object->AddComponent(std::make_unique<MovingTransform>(scale, rotation, position));
    if (withCollider)
    {
      auto collider = std::make_unique<ColliderAABB>();
      collider->handler = RecordCall;
      object->AddComponent(std::move(collider));
    }
    AddObject(object);
    return object;
  }

  static ColliderAABB& ColliderOf(GameObject& object)
  {
    return *dynamic_cast<ColliderAABB*>(object.GetComponent(ComponentCollider));
  }
};
}

struct OverlapCase
{
  const char* what;
  Vector3 second;
  Vector3 firstScale;
  float firstRotation;
  bool touch;
};

class Overlap : public CollisionTest, public ::testing::WithParamInterface<OverlapCase>
{
};

TEST_P(Overlap, HandlersRunInListOrder)
{
  const OverlapCase& c = GetParam();
  Add("A", {0, 0, 0}, c.firstScale, c.firstRotation);
  Add("B", c.second);
  CollisionPass();
  if (c.touch)
  {
    EXPECT_EQ(calls, (std::vector<std::string>{"A(A,B)", "B(B,A)"}));
  }
  else
  {
    EXPECT_TRUE(calls.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Collision, Overlap,
    ::testing::Values(OverlapCase{"Overlapping", {1.5f, 0, 0}, {1, 1, 0}, 0, true},
                      OverlapCase{"SharedEdge", {2, 0, 0}, {1, 1, 0}, 0, false},
                      OverlapCase{"SharedCorner", {2, 2, 0}, {1, 1, 0}, 0, false},
                      // A rotated object keeps its unrotated box.
                      OverlapCase{"RotatedKeepsBox", {2.2f, 0, 0}, {1.25f, 1, 0}, 45, true},
                      OverlapCase{"RotatedDoesNotGrow", {2.1f, 0, 0}, {1, 1, 0}, 45, false},
                      // Facing left collides like facing right.
                      OverlapCase{"NegativeScale", {1.5f, 0, 0}, {-1, 1, 0}, 0, true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(CollisionTest, ThreeOverlappingObjectsCallInPairOrder)
{
  Add("P", {0, 0, 0});
  Add("Q", {0.5f, 0, 0});
  Add("R", {1, 0, 0});
  CollisionPass();
  EXPECT_EQ(calls, (std::vector<std::string>{"P(P,Q)", "Q(Q,P)", "P(P,R)", "R(R,P)", "Q(Q,R)", "R(R,Q)"}));
}

TEST_F(CollisionTest, ObjectsWithoutColliderOrTransformTakeNoPart)
{
  Add("A", {0, 0, 0});
  Add("NoCollider", {0, 0, 0}, {1, 1, 0}, 0, false);
  auto noTransform = std::make_shared<GameObject>("NoTransform");
  auto collider = std::make_unique<ColliderAABB>();
  collider->handler = RecordCall;
  noTransform->AddComponent(std::move(collider));
  AddObject(noTransform);
  auto removed = Add("Removed", {0, 0, 0});
  removed->RemoveComponentsOfType(ComponentCollider);
  CollisionPass();
  EXPECT_TRUE(calls.empty());
}

TEST_F(CollisionTest, BoxSizeAndCentrePointOverrideTheTransform)
{
  auto object = Add("A", {10, 10, 0}, {1, 1, 0});
  ColliderAABB& collider = ColliderOf(*object);
  Box box;

  collider.centerPoint = {3, 0, 0}; // one zero coordinate: the translation stays the centre
  ASSERT_TRUE(collider.GetBox(box));
  EXPECT_EQ(box.left, 9.0f);

  collider.centerPoint = {3, 2, 0};
  collider.boxSize[0] = 4; // width from the box, height from the scale
  ASSERT_TRUE(collider.GetBox(box));
  EXPECT_EQ(box.left, 1.0f);
  EXPECT_EQ(box.right, 5.0f);
  EXPECT_EQ(box.bottom, 1.0f);
  EXPECT_EQ(box.top, 3.0f);

  // Neither survives a copy.
  auto copy = collider.Clone();
  auto* copied = dynamic_cast<ColliderAABB*>(copy.get());
  EXPECT_EQ(copied->boxSize[0], 0.0f);
  EXPECT_EQ(copied->centerPoint, (Vector3{0, 0, 0}));
  EXPECT_EQ(copied->handler, &RecordCall);
  Json::Value saved;
  collider.Write(saved);
  EXPECT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved["ColliderType"].asString(), "AABB");
}

namespace
{
void TakeOtherCollider(GameObject& self, GameObject& other)
{
  calls.push_back(self.name + " takes " + other.name);
  other.RemoveComponentsOfType(ComponentCollider);
}
}

TEST_F(CollisionTest, AHandlerThatRemovesTheOtherColliderEndsThatPair)
{
  auto taker = Add("Taker", {0, 0, 0});
  ColliderOf(*taker).handler = TakeOtherCollider;
  Add("Victim", {0.5f, 0, 0});
  CollisionPass();
  EXPECT_EQ(calls, (std::vector<std::string>{"Taker takes Victim"}));
}
