#pragma once
// Shared test pieces: a running engine on a controlled clock, and a component
// that records what the frame does to it.

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameStateManager.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

// The real start-up with a window under the test display, on a manual clock,
// and no game state, so that a test owns the object list.
class EngineTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // No sound card needed: SDL's dummy driver, unless the run chose one.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    UseManualClock(1000);
    ASSERT_TRUE(EngineStart());
    RequestState(GSNone);
    DrainWindowSystemEvents();
    ClearObjects();
    SetObjectCounters(0, 0);
  }

  void TearDown() override
  {
    ClearObjects();
    EngineShutdown();
    UseSystemClock();
  }

  // A new window draws the window system's own events (mapping, the pointer
  // entering it); wait for the pointer to enter, then drop them all, so the
  // test's events stand alone.
  static void DrainWindowSystemEvents()
  {
    const uint32_t start = SDL_GetTicks();
    uint32_t quietSince = start;
    bool entered = false;
    while (SDL_GetTicks() - start < 3000 && !(entered && SDL_GetTicks() - quietSince >= 30))
    {
      SDL_Event event;
      while (SDL_PollEvent(&event))
      {
        entered |= event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_ENTER;
        quietSince = SDL_GetTicks();
      }
      SDL_Delay(2);
    }
  }

  // One frame at 60 Hz, as the clock would tick.
  void RunFrames(int count, uint32_t millisecondsPerFrame = 16)
  {
    for (int i = 0; i < count; ++i)
    {
      AdvanceClock(millisecondsPerFrame);
      EngineUpdate();
    }
  }
};

// Appends "<label>:<what>" to a shared log for each call it receives.
class RecordingComponent : public Component
{
public:
  RecordingComponent(int32_t componentType, std::string componentLabel, std::vector<std::string>& callLog)
      : Component(componentType), label(std::move(componentLabel)), log(callLog)
  {
  }

  void Read(Json::Value) override {}
  void Write(Json::Value&) override {}
  std::unique_ptr<Component> Clone() override { return std::make_unique<RecordingComponent>(type, label, log); }
  void Update(float dt) override
  {
    lastDt = dt;
    log.push_back(label + ":update");
    if (onUpdate)
    {
      onUpdate();
    }
  }
  void Draw() override { log.push_back(label + ":draw"); }

  std::string label;
  std::vector<std::string>& log;
  std::function<void()> onUpdate; // runs inside Update
  float lastDt = -1.0f;
};
