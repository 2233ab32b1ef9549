#pragma once
// Shared test pieces: a running engine on a controlled clock, and a component
// that records what the frame does to it.

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameStateManager.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"

#include <gtest/gtest.h>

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
  // entering); let them arrive and drop them so the test's events stand alone.
  static void DrainWindowSystemEvents()
  {
    uint32_t quietSince = SDL_GetTicks();
    const uint32_t start = quietSince;
    while (SDL_GetTicks() - quietSince < 60 && SDL_GetTicks() - start < 1000)
    {
      SDL_PumpEvents();
      if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
      {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        quietSince = SDL_GetTicks();
      }
      SDL_Delay(5);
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
