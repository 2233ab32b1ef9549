// rigpose: loads a rig with our runtime and prints its poses as JSON, so rig
// makers can check what the game will show.
//
//   rigpose [--frames N --dt SECONDS] [--animation NAME [--time SECONDS]]... ATLAS SKELETON
//
// Without --animation the setup pose is printed; otherwise one pose per
// --animation, each from the setup pose with that animation looping on
// track 0, advanced by SECONDS (default 0) and applied. --frames then runs N
// frames of DT seconds (skeleton clock, animation, world transform with
// physics) before the pose is printed.

#include <json/json.h>

#include <charconv>
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rig/Rig.h"

namespace
{

struct PoseRequest
{
  std::optional<std::string> animation;           // none: the setup pose
  float time = 0;                                 // seconds
};

constexpr const char* Usage =
  "usage: rigpose [--frames N --dt SECONDS] [--animation NAME [--time SECONDS]]... ATLAS SKELETON";

struct Frames
{
  int count = 0;
  float dt = 0;
};

Json::Value FloatList(const float* values, size_t count)
{
  Json::Value list(Json::arrayValue);
  for (size_t i = 0; i < count; ++i)
    list.append(values[i]);
  return list;
}

// The attachment's own world vertices and UVs, before any clipping.
void AddGeometry(const rig::DrawItem& item, Json::Value& record)
{
  const rig::Slot& slot = *item.slot;
  std::vector<float> vertices;
  const float* uvs = nullptr;
  if (item.attachment->Type() == rig::AttachmentType::Region)
  {
    const auto& region = static_cast<const rig::RegionAttachment&>(*item.attachment);
    vertices.resize(8);
    region.ComputeWorldVertices(slot, vertices.data(), 0, 2);
    uvs = region.UVs(slot);
  }
  else
  {
    const auto& mesh = static_cast<const rig::MeshAttachment&>(*item.attachment);
    vertices.resize(static_cast<size_t>(mesh.worldVerticesLength));
    mesh.ComputeWorldVertices(slot, 0, mesh.worldVerticesLength, vertices.data(), 0, 2);
    uvs = mesh.UVs(slot);
  }
  record["vertices"] = FloatList(vertices.data(), vertices.size());
  record["region"] = item.region ? Json::Value(item.region->name) : Json::Value();
  record["uvs"] = FloatList(uvs, vertices.size());
}

bool ParseSeconds(const std::string& text, float& seconds)
{
  const char* end = text.data() + text.size();
  auto [stop, status] = std::from_chars(text.data(), end, seconds);
  return !text.empty() && status == std::errc() && stop == end && std::isfinite(seconds);
}

bool ParseCount(const std::string& text, int& count)
{
  const char* end = text.data() + text.size();
  auto [stop, status] = std::from_chars(text.data(), end, count);
  return !text.empty() && status == std::errc() && stop == end && count >= 0 && count <= 1000000;
}

Json::Value Pose(const std::shared_ptr<rig::SkeletonData>& data, const PoseRequest& request, const Frames& frames,
                 std::string& error)
{
  rig::Skeleton skeleton(data);
  skeleton.x = 0;
  skeleton.y = 0;
  skeleton.SetToSetupPose();
  Json::Value pose;
  pose["animation"] = request.animation ? Json::Value(*request.animation) : Json::Value();
  pose["time"] = request.time;
  rig::AnimationState state(data);
  if (request.animation)
  {
    if (!state.SetAnimation(*request.animation, true, error))
      return Json::Value();
    state.Update(request.time);
    state.Apply(skeleton);
  }
  skeleton.UpdateWorldTransform();
  for (int frame = 0; frame < frames.count; ++frame)
  {
    skeleton.Update(frames.dt);
    state.Update(frames.dt);
    state.Apply(skeleton);
    skeleton.UpdateWorldTransform();
  }

  Json::Value& bones = pose["bones"] = Json::Value(Json::arrayValue);
  for (const rig::Bone& bone : skeleton.bones)
  {
    Json::Value record;
    record["name"] = bone.data->name;
    record["a"] = bone.a;
    record["b"] = bone.b;
    record["c"] = bone.c;
    record["d"] = bone.d;
    record["worldX"] = bone.worldX;
    record["worldY"] = bone.worldY;
    bones.append(record);
  }
  rig::DrawList list;
  rig::BuildDrawList(skeleton, list);
  Json::Value& attachments = pose["attachments"] = Json::Value(Json::arrayValue);
  for (const rig::DrawItem& item : list.items)
  {
    Json::Value record;
    record["slot"] = item.slot->data->name;
    record["attachment"] = item.attachment->name;
    AddGeometry(item, record);
    if (item.clipped)
    {
      Json::Value& clip = record["clipped"];
      clip["vertices"] = FloatList(&list.positions[static_cast<size_t>(item.firstVertex) * 2],
                                   static_cast<size_t>(item.vertexCount) * 2);
      clip["uvs"] = FloatList(item.uvs, static_cast<size_t>(item.vertexCount) * 2);
      Json::Value& triangles = clip["triangles"] = Json::Value(Json::arrayValue);
      for (int i = 0; i < item.triangleIndexCount; ++i)
        triangles.append(item.triangles[i]);
    }
    attachments.append(record);
  }
  return pose;
}

} // namespace

int main(int argc, char** argv)
{
  std::vector<PoseRequest> requests;
  std::vector<std::string> files;
  Frames frames;
  for (int i = 1; i < argc; ++i)
  {
    std::string argument = argv[i];
    if (argument == "--help" || argument == "-h")
    {
      std::cout << Usage << "\n";
      return 0;
    }
    if (argument == "--frames" || argument == "--dt")
    {
      if (i + 1 >= argc)
      {
        std::cerr << "rigpose: " << argument << " needs a value\n" << Usage << "\n";
        return 2;
      }
      std::string value = argv[++i];
      bool parsed = argument == "--frames" ? ParseCount(value, frames.count) : ParseSeconds(value, frames.dt);
      if (!parsed || frames.dt < 0)
      {
        std::cerr << "rigpose: " << argument << " needs "
                  << (argument == "--frames" ? "a whole number of frames" : "a number of seconds") << ", not \""
                  << value << "\"\n";
        return 2;
      }
      continue;
    }
    if (argument == "--animation" || argument == "--time")
    {
      if (i + 1 >= argc)
      {
        std::cerr << "rigpose: " << argument << " needs a value\n" << Usage << "\n";
        return 2;
      }
      std::string value = argv[++i];
      if (argument == "--animation")
      {
        requests.push_back({value, 0});
        continue;
      }
      if (requests.empty())
      {
        std::cerr << "rigpose: --time must follow an --animation\n" << Usage << "\n";
        return 2;
      }
      if (!ParseSeconds(value, requests.back().time))
      {
        std::cerr << "rigpose: --time needs a number of seconds, not \"" << value << "\"\n";
        return 2;
      }
      continue;
    }
    files.push_back(argument);
  }
  if (files.size() != 2)
  {
    std::cerr << Usage << "\n";
    return 2;
  }
  if (requests.empty())
    requests.push_back({});

  std::string error;
  std::shared_ptr<rig::Atlas> atlas = rig::LoadAtlas(files[0], {}, error);
  std::shared_ptr<rig::SkeletonData> data = atlas ? rig::LoadSkeletonData(files[1], atlas, error) : nullptr;
  if (!data)
  {
    std::cerr << "rigpose: " << error << "\n";
    return 1;
  }

  Json::Value output;
  output["width"] = data->width;
  output["height"] = data->height;
  Json::Value& animations = output["animations"] = Json::Value(Json::arrayValue);
  for (const auto& animation : data->animations)
    animations.append(animation->Name());
  Json::Value& poses = output["poses"] = Json::Value(Json::arrayValue);
  for (const PoseRequest& request : requests)
  {
    Json::Value pose = Pose(data, request, frames, error);
    if (pose.isNull())
    {
      std::cerr << "rigpose: " << error << "\n";
      return 1;
    }
    poses.append(pose);
  }

  Json::StreamWriterBuilder writer;
  writer["indentation"] = "  ";
  writer["precision"] = 9; // enough for every float to read back the same
  std::unique_ptr<Json::StreamWriter> stream(writer.newStreamWriter());
  stream->write(output, &std::cout);
  std::cout << "\n";
  return 0;
}
