// The draw pass over a thousand textured sprites, on whatever OpenGL the
// machine gives (Mesa's software renderer under Xvfb in CI).

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameStateManager.h"
#include "graphics/Sprite.h"
#include "graphics/Texture.h"
#include "objects/ObjectManager.h"
#include "physics/StationaryTransform.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <vector>



namespace
{
void DrawThousandSprites(benchmark::State& state)
{
  UseManualClock(0);
  if (!EngineStart())
  {
    state.SkipWithError("no OpenGL context (run under a display)");
    return;
  }
  RequestState(GSNone);
  // A real 64 by 64 texture, whatever the working directory holds.
  auto source = std::make_shared<SpriteSource>(1, 1, "no-such-image.png");
  const std::vector<unsigned char> pixels(64 * 64 * 4, 180);
  if (source->texture == 0)
  {
    source->texture = CreateTexture(pixels.data(), 64, 64, 4);
  }
  for (int i = 0; i < 1000; ++i)
  {
    auto object = std::make_shared<GameObject>("Sprite");
    const float x = static_cast<float>(i % 40) * 0.09f - 1.75f;
    const float y = static_cast<float>(i / 40) * 0.08f - 1.0f;
    object->AddComponent(std::make_unique<StationaryTransform>(Vector3{0.05f, 0.05f, 0}, 0.0f, Vector3{x, y, 0}));
    auto sprite = std::make_unique<Sprite>(std::make_unique<SquareTexturedMesh>(), false, "textured sprite");
    sprite->SetSpriteSource(source);
    object->AddComponent(std::move(sprite));
    AddObject(object);
  }
  for (auto _ : state)
  {
    glClear(GL_COLOR_BUFFER_BIT);
    DrawPass();
    glFinish();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
  ClearObjects();
  source.reset();
  EngineShutdown();
}
}

BENCHMARK(DrawThousandSprites)->Unit(benchmark::kMillisecond);
