// One frame's update and collision passes over a world of moving boxes.

#include "engine/Engine.h"
#include "objects/ObjectManager.h"
#include "physics/ColliderAABB.h"
#include "physics/CollisionPass.h"
#include "physics/MovingTransform.h"
#include "physics/Physics.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{
void FillWorld(int count)
{
  ClearObjects();
  SetObjectCounters(0, 0);
  std::mt19937 random(7);
  // Spread so that each box touches a few neighbours, as a level would.
  const float extent = 4.0f * static_cast<float>(count);
  std::uniform_real_distribution<float> position(-extent, extent);
  std::uniform_real_distribution<float> speed(-3.0f, 3.0f);
  for (int i = 0; i < count; ++i)
  {
    auto object = std::make_shared<GameObject>("Box");
    object->AddComponent(std::make_unique<MovingTransform>(Vector3{1, 1, 0}, 0.0f, Vector3{position(random), position(random) * 0.01f, 0}));
    auto physics = std::make_unique<Physics>();
    physics->velocity = {speed(random), speed(random), 0};
    physics->acceleration = {0, -1, 0};
    object->AddComponent(std::move(physics));
    object->AddComponent(std::make_unique<ColliderAABB>());
    AddObject(object);
  }
}

void UpdateAndCollide(benchmark::State& state)
{
  FillWorld(static_cast<int>(state.range(0)));
  for (auto _ : state)
  {
    UpdatePass(MaxFrameTime);
    CollisionPass();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  ClearObjects();
}

void UpdateOnly(benchmark::State& state)
{
  FillWorld(static_cast<int>(state.range(0)));
  for (auto _ : state)
  {
    UpdatePass(MaxFrameTime);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  ClearObjects();
}
}

BENCHMARK(UpdateAndCollide)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(UpdateOnly)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
