// The shipped level as a player meets it: its own file and art through the
// level state and the real frame loop, with the player put where a run would
// bring it.

#include "TestSupport.h"
#include "support/TestFolders.h"

#include "audio/AudioManager.h"
#include "behaviors/SavePointBehavior.h"
#include "graphics/Screenshot.h"
#include "graphics/Sprite.h"
#include "physics/Physics.h"
#include "physics/Transform.h"

#include <GL/glew.h>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace
{
constexpr int AudioRate = 8000; // low, so that seconds of sound mix quickly

class ShippedLevelTest : public EngineTest
{
protected:
  void SetUp() override
  {
    folder = std::make_unique<TemporaryFolder>("shipped");
    for (const char* assets : {"Art", "Assets"})
    {
      fs::create_directory_symlink(fs::path(GAME_DIRECTORY) / assets, folder->Path() / assets);
    }
    // Of the sounds only the save point's, so every sound that plays is one.
    fs::create_directories(folder->Path() / "SFX/Effects");
    fs::copy_file(fs::path(GAME_DIRECTORY) / "SFX/Effects/SavePoint.wav", folder->Path() / "SFX/Effects/SavePoint.wav");
    workingDirectory = std::make_unique<WorkingDirectory>(folder->Path());
    UseOfflineAudio(AudioRate);
    EngineTest::SetUp();
    RequestState(GSLevel);
    RunFrames(3);
    ASSERT_NE(FindPlayer(), nullptr);
  }

  void TearDown() override
  {
    EngineTest::TearDown();
    UseDeviceAudio();
    workingDirectory.reset();
    folder.reset();
  }

  static void PutPlayer(float x, float y)
  {
    TransformOf(*FindPlayer())->SetTranslation({x, y, 0});
    if (auto* physics = FindPlayer()->GetComponentAs<Physics>(ComponentPhysics))
    {
      physics->velocity = {};
    }
  }

  static int PlayingSounds()
  {
    int count = -1;
    EXPECT_EQ(GetAudioSystem().GetPlayingCount(&count), mixer::Result::Ok);
    return count;
  }

  // Mixes until every sound has ended.
  static void MixUntilQuiet()
  {
    std::vector<float> stereo(2 * AudioRate / 10);
    for (int i = 0; i < 100 && PlayingSounds() > 0; ++i)
    {
      GetAudioSystem().Render(stereo.data(), AudioRate / 10);
      GetAudioSystem().Update();
    }
  }

  std::unique_ptr<TemporaryFolder> folder;
  std::unique_ptr<WorkingDirectory> workingDirectory;
};

GameObject& Named(const char* name)
{
  GameObject* object = FindObjectByName(name);
  EXPECT_NE(object, nullptr) << name;
  return *object;
}
}

TEST_F(ShippedLevelTest, EachSavePointSoundsWhenTouchedInTurn)
{
  RunFrames(2);
  MixUntilQuiet();
  for (const char* name : {"Save Point Midway", "Save Point Start", "Save Point Midway", "Save Point Start"})
  {
    SCOPED_TRACE(name);
    GameObject& post = Named(name);
    const Vector3 at = TransformOf(post)->GetTranslation();
    PutPlayer(at.x, at.y);
    RunFrames(1);
    EXPECT_EQ(PlayingSounds(), 1) << "the save point's sound";
    EXPECT_TRUE(FindBehavior<SavePointBehavior>(post, "SavePointBehavior")->current);
    RunFrames(30);
    MixUntilQuiet();
  }
}

TEST_F(ShippedLevelTest, TheBranchIsInViewFromTheBossLedge)
{
  // Standing on the ledge before the boss, facing it, as a run arrives.
  const Transform& ledge = *TransformOf(Named("Boss Ledge"));
  PutPlayer(ledge.GetTranslation().x, ledge.GetTranslation().y + ledge.GetScale().y + 0.5f);
  RunFrames(120);
  ASSERT_NEAR(TransformOf(*FindPlayer())->GetTranslation().y, ledge.GetTranslation().y + ledge.GetScale().y + 0.42f, 0.05f);

  // The frame with and without the branch: it must make a visible difference.
  auto* branch = Named("Collision Sad Treee Branche").GetComponentAs<Sprite>(ComponentSprite);
  ASSERT_NE(branch, nullptr);
  const auto draw = [] {
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawPass();
    return ReadFramePixels();
  };
  const FramePixels with = draw();
  branch->alpha = 0.0f;
  const FramePixels without = draw();
  ASSERT_EQ(with.rgba.size(), without.rgba.size());
  size_t differing = 0;
  for (size_t i = 0; i < with.rgba.size(); i += 4)
  {
    differing += with.rgba[i] != without.rgba[i] || with.rgba[i + 1] != without.rgba[i + 1] || with.rgba[i + 2] != without.rgba[i + 2];
  }
  const size_t pixels = with.rgba.size() / 4;
  EXPECT_GT(differing, pixels / 50) << "the branch covers " << differing << " of " << pixels << " pixels";
}
