// libFuzzer target: the skeleton reader must refuse or accept any JSON without
// crashing, and whatever it accepts must pose, animate (physics included) and
// draw (clipping included) safely.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "rig/Rig.h"

namespace
{

// Regions under the names our test rigs use (sequence frames too), so fuzzed
// rigs get past lookups.
constexpr const char* AtlasText = R"(fuzz.png
size: 256, 256
filter: Linear, Linear
upper
  bounds: 0, 0, 40, 20
lower
  bounds: 0, 20, 40, 20
  rotate: 90
skin
  bounds: 40, 0, 64, 64
  offsets: 2, 2, 68, 68
hand
  bounds: 110, 0, 16, 16
flame01
  bounds: 0, 100, 8, 8
flame02
  bounds: 8, 100, 8, 8
flame03
  bounds: 16, 100, 8, 8
flame04
  bounds: 24, 100, 8, 8
)";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
  static std::string error;
  static std::shared_ptr<const rig::Atlas> atlas = rig::ParseAtlas(AtlasText, "", {}, error);
  auto data = rig::ParseSkeletonData(std::string_view(reinterpret_cast<const char*>(bytes), size), atlas, error);
  if (!data)
    return 0;
  rig::Skeleton skeleton(data);
  rig::AnimationState state(data);
  rig::DrawList list;
  for (const auto& animation : data->animations)
  {
    state.SetAnimation(*animation, true);
    for (float dt : {0.0f, 0.1f, 0.7f})
    {
      skeleton.Update(dt); // the physics clock
      state.Update(dt);
      state.Apply(skeleton);
      skeleton.UpdateWorldTransform();
      rig::BuildDrawList(skeleton, list);
    }
  }
  for (const auto& skin : data->skins)
    skeleton.SetSkin(skin->name);
  skeleton.UpdateWorldTransform();
  rig::BuildDrawList(skeleton, list);
  return 0;
}
