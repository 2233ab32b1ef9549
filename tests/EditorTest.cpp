// The editor over the running level, driven through the real frame loop by
// scripted keys and pointer, its widgets found by their labels.

#include "EditorSupport.h"

#include "editor/DrawTool.h"
#include "editor/EditorState.h"
#include "physics/Transform.h"

#include <imgui.h>

namespace
{
Transform& TransformNamed(const std::string& name)
{
  GameObject* object = FindObjectByName(name);
  EXPECT_NE(object, nullptr) << name;
  return *TransformOf(*object);
}
}

TEST_F(EditorTest, DrawToolDrawsABoxFromThePressToThePointer)
{
  EnterLevel();
  OpenEditor();
  ASSERT_TRUE(driver.Click("Draw Tool"));
  driver.Drag(World(2, 1), World(0, 0));

  const Transform& box = TransformNamed(DrawToolObjectName);
  EXPECT_NEAR(box.GetScale().x, 1.0f, 0.01f);
  EXPECT_NEAR(box.GetScale().y, 0.5f, 0.01f);
  EXPECT_NEAR(box.GetTranslation().x, 1.0f, 0.01f);
  EXPECT_NEAR(box.GetTranslation().y, 0.5f, 0.01f);
  EXPECT_EQ(GetObjectList().back()->name, DrawToolObjectName);
  EXPECT_EQ(GetEditorState().editorObjects.back()->objects.front()->name, DrawToolObjectName);
  EXPECT_EQ(GetEditorState().undoStack.size(), 1u);
}

namespace
{
int UserInterfaceFrames()
{
  return ImGui::GetCurrentContext() ? ImGui::GetFrameCount() : 0;
}

struct ToggleCase
{
  const char* name;
  std::vector<std::pair<SDL_Keycode, bool>> keys; // in order, a frame after each
  std::vector<bool> openAfterEach;
};
}

TEST_F(EditorTest, CtrlATogglesOncePerPressOfAWhileCtrlIsHeld)
{
  const ToggleCase cases[] = {
      {"ctrl then a, held, a again",
       {{SDLK_LCTRL, true}, {SDLK_a, true}, {SDLK_a, false}, {SDLK_a, true}, {SDLK_a, false}, {SDLK_LCTRL, false}},
       {false, true, true, false, false, false}},
      {"a then ctrl",
       {{SDLK_a, true}, {SDLK_LCTRL, true}, {SDLK_LCTRL, false}, {SDLK_LCTRL, true}, {SDLK_a, false}, {SDLK_LCTRL, false}},
       {false, true, true, true, true, true}},
      {"a alone", {{SDLK_a, true}, {SDLK_a, false}}, {true, true}},
  };
  EnterLevel();
  for (const ToggleCase& c : cases)
  {
    for (size_t i = 0; i < c.keys.size(); ++i)
    {
      SimulateKey(c.keys[i].first, c.keys[i].second);
      driver.Frames(32); // held over many frames, and past the glide, which ignores Ctrl+A
      EXPECT_EQ(IsEditorActive(), c.openAfterEach[i]) << c.name << ", step " << i;
    }
  }
}

TEST_F(EditorTest, OpeningGlidesToTheEditorCameraAndClosingGlidesBack)
{
  EnterLevel();
  Camera* playerCamera = GetActiveCamera();
  ASSERT_NE(playerCamera, GetEditorCamera());
  const int framesBefore = UserInterfaceFrames();
  driver.Frames(10);
  EXPECT_EQ(UserInterfaceFrames(), framesBefore) << "a user-interface frame while the editor is closed";

  driver.Chord(SDLK_LCTRL, SDLK_a);
  ASSERT_TRUE(IsEditorActive());
  driver.Frames(20); // about 0.35 s of the 0.5 s glide
  EXPECT_TRUE(IsCameraTransitionActive());
  const float halfWayWidth = GetActiveCamera()->width;
  EXPECT_GT(halfWayWidth, playerCamera->width);
  EXPECT_LT(halfWayWidth, GetEditorCamera()->width);
  driver.Frames(15);
  EXPECT_FALSE(IsCameraTransitionActive());
  EXPECT_EQ(GetActiveCamera(), GetEditorCamera());
  EXPECT_GT(UserInterfaceFrames(), framesBefore);

  driver.Chord(SDLK_LCTRL, SDLK_a);
  EXPECT_FALSE(IsEditorActive());
  driver.Frames(35);
  EXPECT_EQ(GetActiveCamera(), playerCamera);
}

TEST_F(EditorTest, TheLayoutFileIsWrittenInTheWorkingDirectory)
{
  EnterLevel();
  OpenEditor();
  driver.Frames(330); // the library saves its layout every five seconds
  EXPECT_TRUE(std::filesystem::exists("imgui.ini"));
  EXPECT_NE(ReadText("imgui.ini").find("[Window][Editor Menu]"), std::string::npos);
}

class EditorWithoutPlayerCameraTest : public LevelTest
{
};

TEST_F(EditorWithoutPlayerCameraTest, CtrlADoesNothingWithoutAPlayerCamera)
{
  const std::pair<const char*, std::vector<Json::Value>> levels[] = {
      {"a player without a camera", {level::PlayerEntry(0, 0), level::FloorEntry()}},
      {"no player", {level::FloorEntry()}},
  };
  EditorDriver driver;
  for (const auto& [name, entries] : levels)
  {
    Json::Value root;
    for (const Json::Value& entry : entries)
    {
      root["Objects"].append(entry);
    }
    WriteText(std::string(LevelDirectory) + LevelFile, JsonText(root));
    RequestState(GSLevel);
    driver.Frames(2);
    driver.Chord(SDLK_LCTRL, SDLK_a);
    driver.Frames(40);
    EXPECT_FALSE(IsEditorActive()) << name;
    EXPECT_NE(GetActiveCamera(), GetEditorCamera()) << name;
    RequestState(GSNone);
    driver.Frames();
  }
}
