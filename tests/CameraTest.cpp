#include "GraphicsSupport.h"

#include "engine/SimulatedInput.h"
#include "graphics/CameraComponent.h"
#include "physics/MovingTransform.h"

#include <fstream>
#include <sstream>

namespace
{
void ExpectPointNear(const Vector3& actual, float x, float y)
{
  EXPECT_NEAR(actual.x, x, 1e-4f);
  EXPECT_NEAR(actual.y, y, 1e-4f);
}

// Stands in for the player behaviour: the object manager recognises the
// player by its behaviour's class name.
class PlayerStandIn : public Component
{
public:
  PlayerStandIn() : Component(ComponentBehavior) { name = "PlayerBehavior"; }
  void Read(Json::Value) override {}
  void Write(Json::Value&) override {}
  std::unique_ptr<Component> Clone() override { return std::make_unique<PlayerStandIn>(); }
  void Update(float) override {}
  void Draw() override {}
};

class CameraTest : public GraphicsTest
{
protected:
  GameObjectPtr AddPlayer(bool withCamera, Vector3 position = {})
  {
    auto player = std::make_shared<GameObject>("Player");
    player->AddComponent(std::make_unique<PlayerStandIn>());
    player->AddComponent(std::make_unique<MovingTransform>(Vector3{1, 1, 0}, 0.0f, position));
    if (withCamera)
    {
      player->AddComponent(std::make_unique<CameraComponent>());
    }
    AddObject(player);
    return player;
  }

  // The process's trace log, opened where the test binary started.
  std::string TraceLogText() const
  {
    std::ifstream in(previous / "trace.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};
}

TEST_F(CameraTest, StartUpViewShowsTheWindowsAspect)
{
  EXPECT_FLOAT_EQ(GetActiveCamera()->width, 3.5f);
  EXPECT_FLOAT_EQ(GetActiveCamera()->height, 2.0f);
  EXPECT_EQ(GetActiveCamera(), GetDefaultCamera());
  ExpectPointNear(ScreenToWorld({0, 0, 1}), -1.75f, 1.0f);
  ExpectPointNear(ScreenToWorld({1750, 1000, 1}), 1.75f, -1.0f);

  GetActiveCamera()->position = {3, -2, 1};
  SetViewDirty();
  ExpectPointNear(ScreenToWorld({875, 500, 1}), 3, -2);
}

TEST_F(CameraTest, ResizeKeepsTheHeightAndFollowsTheAspect)
{
  SimulateResize(1000, 1000);
  RunFrames(1);
  EXPECT_FLOAT_EQ(GetActiveCamera()->width, GetActiveCamera()->height);
  EXPECT_TRUE(IsViewDirty() || GetViewMatrix()(0, 0) == GetViewMatrix()(1, 1));
}

TEST_F(CameraTest, ZoomRefusesToShrinkToNothing)
{
  Camera camera;
  ZoomCamera(camera, 4);
  EXPECT_EQ(camera.width, 8);
  ZoomCamera(camera, 1e-7f);
  EXPECT_EQ(camera.width, 8);
}

TEST_F(CameraTest, HalfSecondGlideArrivesInAboutThirtyFrames)
{
  Camera target = *GetActiveCamera();
  target.position = {4, 2, 1};
  target.width = 7;
  Camera* left = GetActiveCamera();
  StartCameraTransition(&target, 0.5f);
  EXPECT_NE(GetActiveCamera(), left);
  EXPECT_EQ(left->position.x, 0.0f);
  int frames = 0;
  while (GetActiveCamera() != &target && frames < 100)
  {
    RunFrames(1, 16);
    ++frames;
  }
  EXPECT_EQ(GetActiveCamera(), &target);
  EXPECT_FALSE(IsCameraTransitionActive());
  EXPECT_GE(frames, 29);
  EXPECT_LE(frames, 33);
  // The camera being left was not moved.
  EXPECT_EQ(GetDefaultCamera()->position.x, 0.0f);
}

TEST_F(CameraTest, PlayerCameraFollowsAndIsZoomedOutAtLevelStart)
{
  GameObjectPtr player = AddPlayer(true, {5, 3, 0});
  auto* component = dynamic_cast<CameraComponent*>(player->GetComponent(ComponentCamera));
  const float widthAtCreation = component->camera.width;
  SetUpLevelCameras();
  EXPECT_EQ(GetActiveCamera(), &component->camera);
  EXPECT_FLOAT_EQ(component->camera.width, widthAtCreation * 1.5f);
  EXPECT_FLOAT_EQ(GetEditorCamera()->width, 3.5f * 4);
  RunFrames(1);
  ExpectPointNear(component->camera.position, 5, 3);
  ExpectPointNear(ScreenToWorld({875, 500, 1}), 5, 3);

  // Leaving the level frees the player; the view falls back to the default camera.
  ClearObjects();
  player.reset();
  EXPECT_EQ(GetActiveCamera(), GetDefaultCamera());
}

TEST_F(CameraTest, CameraOutOfStepWithTheWindowIsResynchronised)
{
  GameObjectPtr player = AddPlayer(true);
  auto* component = dynamic_cast<CameraComponent*>(player->GetComponent(ComponentCamera));
  component->camera.width = 10; // another aspect
  RunFrames(1);
  EXPECT_FLOAT_EQ(component->camera.width, GetActiveCamera()->width);
  component->camera.width = 7; // same aspect as 3.5 by 2 ...
  component->camera.height = 4;
  RunFrames(1);
  EXPECT_FLOAT_EQ(component->camera.width, 7); // ... a zoom, which stays
}

TEST_F(CameraTest, LevelWithoutPlayerCameraGlidesToTheEditorCamera)
{
  AddPlayer(false);
  SetUpLevelCameras();
  EXPECT_TRUE(IsCameraTransitionActive());
  EXPECT_NE(TraceLogText().find("[DEBUG]No camera found on player. Setting Camera to default.\n"), std::string::npos);

  ClearObjects();
  AddObject(std::make_shared<GameObject>("Rock"));
  SetUpLevelCameras();
  EXPECT_NE(TraceLogText().find("[DEBUG]No player found. Setting Camera to default.\n"), std::string::npos);
  RunFrames(700);
  EXPECT_EQ(GetActiveCamera(), GetEditorCamera());
}

TEST_F(CameraTest, ScreenshotOfAFrame)
{
  const std::string path = "camera-test-screenshot.png";
  std::remove(path.c_str());
  RequestScreenshot(path);
  RunFrames(1);
  int width = 0;
  int height = 0;
  int channels = 0;
  unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(width, 1750);
  EXPECT_EQ(height, 1000);
  EXPECT_EQ(pixels[0], 255); // cleared to white
  stbi_image_free(pixels);
}
