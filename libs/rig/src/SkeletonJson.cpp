// Skeleton JSON reader for the 4.x exports and the 3.8 exports. Both are read
// into one model: 3.8 curves (normalised, shared by all values of a key) are
// turned into the 4.x form (absolute, one per value), and 3.8 rotation keys,
// which turn the short way between keys, are unwound so that plain
// interpolation turns the same way.
//
// [SECTION] Errors and typed reads
// [SECTION] Skeleton, bones, slots, constraints
// [SECTION] Skins and attachments
// [SECTION] Animations

#include <json/json.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include "FileText.h"
#include "RigMath.h"
#include "SkeletonReader.h"
#include "Timelines.h"
#include "rig/Atlas.h"
#include "rig/SkeletonData.h"

namespace rig
{

namespace detail
{

// [SECTION] Errors and typed reads

std::string Quote(std::string_view text)
{
  return "\"" + std::string(text) + "\"";
}

std::string Format(float number)
{
  std::ostringstream text;
  text << number;
  return text.str();
}

void Reader::Fail(const std::string& what) const
{
  std::string text;
  for (const std::string& place : places)
    text += place + ": ";
  throw LoadError(text + what);
}

const Json::Value& Reader::Section(const Json::Value& object, const char* key, Json::ValueType type) const
{
  static const Json::Value none;
  if (!Has(object, key))
    return none;
  const Json::Value& value = object[key];
  if (value.type() != type)
    Fail(Quote(key) + (type == Json::arrayValue ? " must be a list" : " must be an object"));
  return value;
}

float Reader::ToFloat(const Json::Value& value, const std::string& what) const
{
  if (!value.isNumeric())
    Fail(what + " must be a number");
  double number = value.asDouble();
  if (!std::isfinite(number) || std::fabs(number) > FLT_MAX)
    Fail(what + " is out of range");
  return static_cast<float>(number);
}

float Reader::Number(const Json::Value& object, const char* key, float fallback) const
{
  return Has(object, key) ? ToFloat(object[key], Quote(key)) : fallback;
}

int Reader::ToInteger(const Json::Value& value, const std::string& what) const
{
  if (!value.isNumeric())
    Fail(what + " must be a whole number");
  double number = value.asDouble();
  if (!std::isfinite(number) || number != std::floor(number) || std::fabs(number) > 2147483647.0)
    Fail(what + " must be a whole number");
  return static_cast<int>(number);
}

int Reader::Integer(const Json::Value& object, const char* key, int fallback) const
{
  return Has(object, key) ? ToInteger(object[key], Quote(key)) : fallback;
}

bool Reader::Boolean(const Json::Value& object, const char* key, bool fallback) const
{
  if (!Has(object, key))
    return fallback;
  if (!object[key].isBool())
    Fail(Quote(key) + " must be true or false");
  return object[key].asBool();
}

std::string Reader::String(const Json::Value& object, const char* key, const std::string& fallback) const
{
  if (!Has(object, key))
    return fallback;
  if (!object[key].isString())
    Fail(Quote(key) + " must be a string");
  return object[key].asString();
}

std::string Reader::RequiredString(const Json::Value& object, const char* key) const
{
  if (!Has(object, key))
    Fail(Quote(key) + " is missing");
  return String(object, key, "");
}

// "rrggbbaa" or "rrggbb" (alpha then taken from the fallback).
Color Reader::ColorValue(const Json::Value& object, const char* key, Color fallback) const
{
  if (!Has(object, key))
    return fallback;
  std::string text = String(object, key, "");
  if (text.size() != 8 && text.size() != 6)
    Fail(Quote(key) + " must be a colour of 6 or 8 hexadecimal digits");
  float channels[4] = {fallback.r, fallback.g, fallback.b, fallback.a};
  for (size_t i = 0; i < text.size() / 2; ++i)
  {
    int value = 0;
    for (char digit : text.substr(i * 2, 2))
    {
      int nibble = digit >= '0' && digit <= '9'   ? digit - '0'
                   : digit >= 'a' && digit <= 'f' ? digit - 'a' + 10
                   : digit >= 'A' && digit <= 'F' ? digit - 'A' + 10
                                                  : -1;
      if (nibble < 0)
        Fail(Quote(key) + " must be a colour of 6 or 8 hexadecimal digits");
      value = value * 16 + nibble;
    }
    channels[i] = static_cast<float>(value) / 255.0f;
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

std::vector<float> Reader::Floats(const Json::Value& object, const char* key) const
{
  const Json::Value& list = Section(object, key, Json::arrayValue);
  std::vector<float> values;
  values.reserve(list.size());
  for (Json::ArrayIndex i = 0; i < list.size(); ++i)
    values.push_back(ToFloat(list[i], Quote(key) + " entry " + std::to_string(i)));
  return values;
}

int Reader::BoneIndex(const std::string& name) const
{
  auto found = boneIndices.find(name);
  if (found == boneIndices.end())
    Fail("bone " + Quote(name) + " not found");
  return found->second;
}

std::string Reader::NameOf(const Json::Value& map, const char* what, Json::ArrayIndex index)
{
  Place place(*this, std::string(what) + " " + std::to_string(index));
  if (!map.isObject())
    Fail("must be an object");
  return RequiredString(map, "name");
}

int Reader::SlotIndex(const std::string& name) const
{
  auto found = slotIndices.find(name);
  if (found == slotIndices.end())
    Fail("slot " + Quote(name) + " not found");
  return found->second;
}

// [SECTION] Skeleton, bones, slots, constraints

std::shared_ptr<SkeletonData> Reader::Read(const Json::Value& root)
{
  if (!root.isObject())
    Fail("the file is not a JSON object");
  data = std::make_shared<SkeletonData>();
  data->atlas = atlas;
  ReadSkeleton(root);
  ReadBones(root);
  ReadSlots(root);
  ReadIkConstraints(root);
  ReadTransformConstraints(root);
  ReadPhysicsConstraints(root);
  ReadSkins(root);
  ResolveLinkedMeshes();
  ReadAnimations(root);
  return std::move(data);
}

void Reader::ReadSkeleton(const Json::Value& root)
{
  const Json::Value& skeleton = Section(root, "skeleton", Json::objectValue);
  Place place(*this, "skeleton");
  data->hash = String(skeleton, "hash", "");
  data->version = String(skeleton, "spine", "");
  data->x = Number(skeleton, "x", 0);
  data->y = Number(skeleton, "y", 0);
  data->width = Number(skeleton, "width", 0);
  data->height = Number(skeleton, "height", 0);
  if (!data->version.empty())
  {
    // "3.8.99", "4.2.18": only the major number changes the format.
    int major = 0;
    size_t digits = 0;
    while (digits < data->version.size() && data->version[digits] >= '0' && data->version[digits] <= '9' && digits < 4)
      major = major * 10 + (data->version[digits++] - '0');
    if (digits == 0 || (major != 3 && major != 4))
      Fail("version " + Quote(data->version) + " is not supported (3.8 and 4.x are)");
    data->majorVersion = major;
  }
  version3 = data->majorVersion == 3;
}

static Inherit ParseInherit(const std::string& name, bool& known)
{
  static const std::pair<const char*, Inherit> names[] = {
    {"normal", Inherit::Normal},
    {"onlyTranslation", Inherit::OnlyTranslation},
    {"noRotationOrReflection", Inherit::NoRotationOrReflection},
    {"noScale", Inherit::NoScale},
    {"noScaleOrReflection", Inherit::NoScaleOrReflection},
  };
  known = true;
  for (const auto& [text, inherit] : names)
    if (name == text)
      return inherit;
  known = false;
  return Inherit::Normal;
}

void Reader::ReadBones(const Json::Value& root)
{
  const Json::Value& bones = Section(root, "bones", Json::arrayValue);
  std::vector<std::string> parents;
  for (Json::ArrayIndex i = 0; i < bones.size(); ++i)
  {
    const Json::Value& map = bones[i];
    BoneData bone;
    bone.index = static_cast<int>(i);
    bone.name = NameOf(map, "bone", i);
    Place place(*this, "bone " + Quote(bone.name));
    if (!boneIndices.emplace(bone.name, bone.index).second)
      Fail("the name is used by another bone");
    parents.push_back(String(map, "parent", ""));
    bone.length = Number(map, "length", 0);
    bone.x = Number(map, "x", 0);
    bone.y = Number(map, "y", 0);
    bone.rotation = Number(map, "rotation", 0);
    bone.scaleX = Number(map, "scaleX", 1);
    bone.scaleY = Number(map, "scaleY", 1);
    bone.shearX = Number(map, "shearX", 0);
    bone.shearY = Number(map, "shearY", 0);
    // "inherit" since 4.2, "transform" before.
    std::string inherit = String(map, Has(map, "inherit") ? "inherit" : "transform", "normal");
    bool known;
    bone.inherit = ParseInherit(inherit, known);
    if (!known)
      Fail("unknown inherit mode " + Quote(inherit));
    bone.skinRequired = Boolean(map, "skin", false);
    data->bones.push_back(std::move(bone));
  }
  for (size_t i = 0; i < parents.size(); ++i)
  {
    if (parents[i].empty())
      continue;
    Place place(*this, "bone " + Quote(data->bones[i].name));
    auto found = boneIndices.find(parents[i]);
    if (found == boneIndices.end())
      Fail("parent bone " + Quote(parents[i]) + " not found");
    data->bones[i].parent = found->second;
  }
  // Every chain of parents must end at a root.
  std::vector<int> state(data->bones.size()); // 0 unseen, 1 on the current walk, 2 known to reach a root
  for (size_t i = 0; i < data->bones.size(); ++i)
  {
    std::vector<int> walk;
    int bone = static_cast<int>(i);
    while (bone >= 0 && state[bone] == 0)
    {
      state[bone] = 1;
      walk.push_back(bone);
      bone = data->bones[bone].parent;
    }
    if (bone >= 0 && state[bone] == 1)
      Fail("bone " + Quote(data->bones[bone].name) + " is its own ancestor (the parents form a cycle)");
    for (int visited : walk)
      state[visited] = 2;
  }
}

static BlendMode ParseBlendMode(const std::string& name)
{
  if (name == "additive")
    return BlendMode::Additive;
  if (name == "multiply")
    return BlendMode::Multiply;
  if (name == "screen")
    return BlendMode::Screen;
  return BlendMode::Normal;
}

void Reader::ReadSlots(const Json::Value& root)
{
  const Json::Value& slots = Section(root, "slots", Json::arrayValue);
  for (Json::ArrayIndex i = 0; i < slots.size(); ++i)
  {
    const Json::Value& map = slots[i];
    SlotData slot;
    slot.index = static_cast<int>(i);
    slot.name = NameOf(map, "slot", i);
    Place place(*this, "slot " + Quote(slot.name));
    if (!slotIndices.emplace(slot.name, slot.index).second)
      Fail("the name is used by another slot");
    slot.bone = BoneIndex(RequiredString(map, "bone"));
    slot.color = ColorValue(map, "color", Color{});
    if (Has(map, "dark"))
    {
      slot.darkColor = ColorValue(map, "dark", Color{0, 0, 0, 1});
      slot.hasDarkColor = true;
    }
    slot.attachmentName = String(map, "attachment", "");
    slot.blendMode = ParseBlendMode(String(map, "blend", "normal"));
    data->slots.push_back(std::move(slot));
  }
}

std::vector<int> Reader::ConstraintBones(const Json::Value& map) const
{
  const Json::Value& names = Section(map, "bones", Json::arrayValue);
  std::vector<int> bones;
  for (Json::ArrayIndex i = 0; i < names.size(); ++i)
  {
    if (!names[i].isString())
      Fail("\"bones\" must list bone names");
    bones.push_back(BoneIndex(names[i].asString()));
  }
  if (bones.empty())
    Fail("\"bones\" is missing or empty");
  return bones;
}

void Reader::ReadIkConstraints(const Json::Value& root)
{
  const Json::Value& list = Section(root, "ik", Json::arrayValue);
  for (Json::ArrayIndex i = 0; i < list.size(); ++i)
  {
    const Json::Value& map = list[i];
    IkConstraintData constraint;
    constraint.name = NameOf(map, "IK constraint", i);
    Place place(*this, "IK constraint " + Quote(constraint.name));
    constraint.order = Integer(map, "order", 0);
    constraint.skinRequired = Boolean(map, "skin", false);
    constraint.bones = ConstraintBones(map);
    if (constraint.bones.size() > 2)
      Fail("an IK constraint takes one or two bones");
    if (constraint.bones.size() == 2 && data->bones[constraint.bones[1]].parent != constraint.bones[0])
      Fail("the second bone must be a child of the first");
    constraint.target = BoneIndex(RequiredString(map, "target"));
    constraint.mix = Number(map, "mix", 1);
    constraint.softness = Number(map, "softness", 0);
    constraint.bendDirection = Boolean(map, "bendPositive", true) ? 1 : -1;
    constraint.compress = Boolean(map, "compress", false);
    constraint.stretch = Boolean(map, "stretch", false);
    constraint.uniform = Boolean(map, "uniform", false);
    data->ikConstraints.push_back(std::move(constraint));
  }
}

void Reader::ReadTransformConstraints(const Json::Value& root)
{
  const Json::Value& list = Section(root, "transform", Json::arrayValue);
  for (Json::ArrayIndex i = 0; i < list.size(); ++i)
  {
    const Json::Value& map = list[i];
    TransformConstraintData constraint;
    constraint.name = NameOf(map, "transform constraint", i);
    Place place(*this, "transform constraint " + Quote(constraint.name));
    constraint.order = Integer(map, "order", 0);
    constraint.skinRequired = Boolean(map, "skin", false);
    constraint.bones = ConstraintBones(map);
    constraint.target = BoneIndex(RequiredString(map, "target"));
    constraint.local = Boolean(map, "local", false);
    constraint.relative = Boolean(map, "relative", false);
    constraint.offsetRotation = Number(map, "rotation", 0);
    constraint.offsetX = Number(map, "x", 0);
    constraint.offsetY = Number(map, "y", 0);
    constraint.offsetScaleX = Number(map, "scaleX", 0);
    constraint.offsetScaleY = Number(map, "scaleY", 0);
    constraint.offsetShearY = Number(map, "shearY", 0);
    if (version3)
    {
      constraint.mixRotate = Number(map, "rotateMix", 1);
      constraint.mixX = constraint.mixY = Number(map, "translateMix", 1);
      constraint.mixScaleX = constraint.mixScaleY = Number(map, "scaleMix", 1);
      constraint.mixShearY = Number(map, "shearMix", 1);
    }
    else
    {
      constraint.mixRotate = Number(map, "mixRotate", 1);
      constraint.mixX = Number(map, "mixX", 1);
      constraint.mixY = Number(map, "mixY", constraint.mixX);
      constraint.mixScaleX = Number(map, "mixScaleX", 1);
      constraint.mixScaleY = Number(map, "mixScaleY", constraint.mixScaleX);
      constraint.mixShearY = Number(map, "mixShearY", 1);
    }
    data->transformConstraints.push_back(std::move(constraint));
  }
}

// [SECTION] Skins and attachments

void Reader::ReadSkins(const Json::Value& root)
{
  if (!Has(root, "skins"))
    return;
  const Json::Value& skins = root["skins"];
  if (skins.isArray())
  {
    // 3.8 and 4.x: [{"name", "attachments", "bones", "ik", "transform", ...}]
    for (Json::ArrayIndex i = 0; i < skins.size(); ++i)
    {
      const Json::Value& map = skins[i];
      Place place(*this, "skin " + std::to_string(i));
      if (!map.isObject())
        Fail("must be an object");
      std::string name = RequiredString(map, "name");
      ReadSkin(name, Section(map, "attachments", Json::objectValue), &map);
    }
  }
  else if (skins.isObject())
  {
    // Older exports: {"skin name": {"slot": {"attachment": {...}}}}
    for (auto skin = skins.begin(); skin != skins.end(); ++skin)
    {
      if (!skin->isObject())
      {
        Place place(*this, "skin " + Quote(skin.name()));
        Fail("must be an object");
      }
      ReadSkin(skin.name(), *skin, nullptr);
    }
  }
  else
    Fail("\"skins\" must be a list or an object");
}

void Reader::ReadSkin(const std::string& name, const Json::Value& slotMap, const Json::Value* lists)
{
  Place place(*this, "skin " + Quote(name));
  if (data->FindSkin(name))
    Fail("the name is used by another skin");
  auto skin = std::make_unique<Skin>(name, static_cast<int>(data->slots.size()));
  if (lists)
  {
    auto readNames = [&](const char* key, auto find, std::vector<int>& out) {
      const Json::Value& names = Section(*lists, key, Json::arrayValue);
      for (Json::ArrayIndex i = 0; i < names.size(); ++i)
      {
        if (!names[i].isString())
          Fail(Quote(key) + " must list names");
        int index = find(names[i].asString());
        if (index < 0)
          Fail(Quote(key) + ": " + Quote(names[i].asString()) + " not found");
        out.push_back(index);
      }
    };
    readNames("bones", [&](const std::string& bone) { return data->FindBone(bone); }, skin->bones);
    readNames(
      "ik",
      [&](const std::string& ik) {
        for (size_t i = 0; i < data->ikConstraints.size(); ++i)
          if (data->ikConstraints[i].name == ik)
            return static_cast<int>(i);
        return -1;
      },
      skin->ikConstraints);
    readNames(
      "transform",
      [&](const std::string& transform) {
        for (size_t i = 0; i < data->transformConstraints.size(); ++i)
          if (data->transformConstraints[i].name == transform)
            return static_cast<int>(i);
        return -1;
      },
      skin->transformConstraints);
    readNames(
      "physics",
      [&](const std::string& physics) {
        for (size_t i = 0; i < data->physicsConstraints.size(); ++i)
          if (data->physicsConstraints[i].name == physics)
            return static_cast<int>(i);
        return -1;
      },
      skin->physicsConstraints);
  }
  for (auto slotEntry = slotMap.begin(); slotEntry != slotMap.end(); ++slotEntry)
  {
    int slot = SlotIndex(slotEntry.name());
    Place slotPlace(*this, "slot " + Quote(slotEntry.name()));
    if (!slotEntry->isObject())
      Fail("must be an object");
    for (auto entry = slotEntry->begin(); entry != slotEntry->end(); ++entry)
    {
      Place attachmentPlace(*this, "attachment " + Quote(entry.name()));
      if (!entry->isObject())
        Fail("must be an object");
      std::unique_ptr<Attachment> attachment = ReadAttachment(*entry, slot, entry.name(), name);
      if (attachment)
        skin->Add(slot, entry.name(), std::move(attachment));
      else
        skippedAttachments.emplace(name, slot, entry.name());
    }
  }
  if (name == "default")
    data->defaultSkin = skin.get();
  data->skins.push_back(std::move(skin));
}

const AtlasRegion* Reader::FindRegion(const Json::Value& map, const std::string& path, std::unique_ptr<Sequence>& sequence)
{
  sequence = ReadSequence(map, path);
  if (sequence)
    return sequence->regions[sequence->setupIndex];
  if (!atlas)
    return nullptr;
  const AtlasRegion* region = atlas->FindRegion(path);
  if (!region)
    Fail("region " + Quote(path) + " not found in the atlas");
  return region;
}

std::unique_ptr<Attachment> Reader::ReadAttachment(const Json::Value& map, int slot, const std::string& key,
                                                   const std::string& skinName)
{
  std::string name = String(map, "name", key);
  std::string path = String(map, "path", name);
  std::string type = String(map, "type", "region");

  if (type == "region")
  {
    auto region = std::make_unique<RegionAttachment>(name);
    region->path = path;
    region->x = Number(map, "x", 0);
    region->y = Number(map, "y", 0);
    region->scaleX = Number(map, "scaleX", 1);
    region->scaleY = Number(map, "scaleY", 1);
    region->rotation = Number(map, "rotation", 0);
    region->width = Number(map, "width", 32);
    region->height = Number(map, "height", 32);
    region->color = ColorValue(map, "color", Color{});
    region->region = FindRegion(map, path, region->sequence);
    region->UpdateRegion();
    UpdateSequenceFrames(*region);
    return region;
  }
  if (type == "mesh" || type == "linkedmesh" || type == "skinnedmesh" || type == "weightedmesh")
  {
    auto mesh = std::make_unique<MeshAttachment>(name);
    mesh->path = path;
    mesh->color = ColorValue(map, "color", Color{});
    mesh->width = Number(map, "width", 0);
    mesh->height = Number(map, "height", 0);
    mesh->region = FindRegion(map, path, mesh->sequence);
    if (type == "linkedmesh")
    {
      // Geometry comes from the parent once every skin is read.
      bool inherit = Boolean(map, version3 ? "deform" : "timelines", true);
      std::string where;
      for (const std::string& place : places)
        where += place + ": ";
      linkedMeshes.push_back({mesh.get(), slot, String(map, "skin", "default"), RequiredString(map, "parent"),
                              inherit, where});
      return mesh;
    }
    mesh->regionUVs = Floats(map, "uvs");
    if (mesh->regionUVs.size() % 2 != 0)
      Fail("\"uvs\" must hold pairs");
    int vertexCount = static_cast<int>(mesh->regionUVs.size() / 2);
    ReadVertices(map, *mesh, vertexCount);
    const Json::Value& triangles = Section(map, "triangles", Json::arrayValue);
    if (triangles.size() % 3 != 0)
      Fail("\"triangles\" must hold index triples");
    for (Json::ArrayIndex i = 0; i < triangles.size(); ++i)
    {
      int index = ToInteger(triangles[i], "\"triangles\" entry " + std::to_string(i));
      if (index < 0 || index >= vertexCount)
        Fail("\"triangles\" entry " + std::to_string(i) + " is " + std::to_string(index) + ", outside the " +
             std::to_string(vertexCount) + " vertices");
      mesh->triangles.push_back(static_cast<std::uint32_t>(index));
    }
    const Json::Value& edges = Section(map, "edges", Json::arrayValue);
    if (edges.size() % 2 != 0)
      Fail("\"edges\" must hold pairs");
    for (Json::ArrayIndex i = 0; i < edges.size(); ++i)
    {
      int index = ToInteger(edges[i], "\"edges\" entry " + std::to_string(i));
      if (index < 0 || index >= vertexCount * 2)
        Fail("\"edges\" entry " + std::to_string(i) + " is " + std::to_string(index) + ", outside the mesh");
      mesh->edges.push_back(static_cast<std::uint32_t>(index));
    }
    int hull = Integer(map, "hull", 0);
    if (hull < 0 || hull > vertexCount)
      Fail("\"hull\" is outside the mesh");
    mesh->hullLength = hull * 2;
    mesh->UpdateRegion();
    UpdateSequenceFrames(*mesh);
    return mesh;
  }
  if (type == "boundingbox")
  {
    auto box = std::make_unique<BoundingBoxAttachment>(name);
    int vertexCount = Integer(map, "vertexCount", 0);
    if (vertexCount < 0)
      Fail("\"vertexCount\" must not be negative");
    ReadVertices(map, *box, vertexCount);
    box->color = ColorValue(map, "color", Color{});
    return box;
  }
  if (type == "clipping")
  {
    auto clip = std::make_unique<ClippingAttachment>(name);
    int vertexCount = Integer(map, "vertexCount", 0);
    if (vertexCount < 0)
      Fail("\"vertexCount\" must not be negative");
    ReadVertices(map, *clip, vertexCount);
    if (Has(map, "end"))
      clip->endSlot = SlotIndex(String(map, "end", ""));
    clip->color = ColorValue(map, "color", Color{});
    return clip;
  }
  // Paths, points and anything newer are read past.
  (void)skinName;
  return nullptr;
}

// Plain x, y pairs when there are exactly two floats per vertex; otherwise,
// per vertex, a bone count then (bone index, x, y, weight) for each bone.
void Reader::ReadVertices(const Json::Value& map, VertexAttachment& attachment, int vertexCount)
{
  std::vector<float> values = Floats(map, "vertices");
  attachment.worldVerticesLength = vertexCount * 2;
  if (values.size() == static_cast<size_t>(vertexCount) * 2)
  {
    attachment.vertices = std::move(values);
    return;
  }
  size_t i = 0;
  int boneCount = static_cast<int>(data->bones.size());
  for (int vertex = 0; vertex < vertexCount; ++vertex)
  {
    std::string where = "\"vertices\": vertex " + std::to_string(vertex);
    if (i >= values.size())
      Fail(where + " is missing (" + std::to_string(values.size()) + " numbers for " + std::to_string(vertexCount) +
           " vertices)");
    float count = values[i++];
    if (count < 0 || count != std::floor(count) || count > static_cast<float>(values.size()))
      Fail(where + ": bone count " + Format(count) + " is not a valid count");
    int influences = static_cast<int>(count);
    if (i + static_cast<size_t>(influences) * 4 > values.size())
      Fail(where + ": needs " + std::to_string(influences * 4) + " numbers for its bones, the list ends first");
    attachment.bones.push_back(influences);
    for (int j = 0; j < influences; ++j, i += 4)
    {
      float bone = values[i];
      if (bone < 0 || bone != std::floor(bone) || bone >= static_cast<float>(boneCount))
        Fail(where + ": bone index " + Format(bone) + " is outside the " + std::to_string(boneCount) +
             " bones");
      attachment.bones.push_back(static_cast<int>(bone));
      attachment.vertices.push_back(values[i + 1]);
      attachment.vertices.push_back(values[i + 2]);
      attachment.vertices.push_back(values[i + 3]);
    }
  }
  if (i != values.size())
    Fail("\"vertices\" has " + std::to_string(values.size() - i) + " numbers more than its " +
         std::to_string(vertexCount) + " vertices use");
}

void Reader::CopyParentMesh(MeshAttachment& mesh, const MeshAttachment& parent)
{
  mesh.parentMesh = &parent;
  mesh.bones = parent.bones;
  mesh.vertices = parent.vertices;
  mesh.worldVerticesLength = parent.worldVerticesLength;
  mesh.regionUVs = parent.regionUVs;
  mesh.triangles = parent.triangles;
  mesh.edges = parent.edges;
  mesh.hullLength = parent.hullLength;
  mesh.UpdateRegion();
  UpdateSequenceFrames(mesh);
}

void Reader::ResolveLinkedMeshes()
{
  // A parent may itself be linked; resolve in passes until nothing is left.
  std::set<const MeshAttachment*> pending;
  for (const LinkedMesh& linked : linkedMeshes)
    pending.insert(linked.mesh);
  while (!pending.empty())
  {
    size_t before = pending.size();
    for (const LinkedMesh& linked : linkedMeshes)
    {
      if (!pending.count(linked.mesh))
        continue;
      auto fail = [&](const std::string& what) { throw LoadError(linked.where + what); };
      const Skin* skin = data->FindSkin(linked.skin);
      if (!skin)
        fail("skin " + Quote(linked.skin) + " of the parent mesh not found");
      const Attachment* parent = skin->Find(linked.slot, linked.parent);
      if (!parent || parent->Type() != AttachmentType::Mesh)
        fail("parent mesh " + Quote(linked.parent) + " not found");
      const auto& parentMesh = static_cast<const MeshAttachment&>(*parent);
      if (pending.count(&parentMesh))
        continue;
      CopyParentMesh(*linked.mesh, parentMesh);
      linked.mesh->timelineAttachment = linked.inheritTimelines ? parentMesh.timelineAttachment : linked.mesh;
      pending.erase(linked.mesh);
    }
    if (pending.size() == before)
      throw LoadError(linkedMeshes.front().where + "linked meshes name each other as parents");
  }
}

// [SECTION] Animations

void Reader::ReadAnimations(const Json::Value& root)
{
  const Json::Value& animations = Section(root, "animations", Json::objectValue);
  for (auto entry = animations.begin(); entry != animations.end(); ++entry)
  {
    Place place(*this, "animation " + Quote(entry.name()));
    if (!entry->isObject())
      Fail("must be an object");
    ReadAnimation(entry.name(), *entry);
  }
}

float Reader::KeyTime(const Json::Value& key, float previous) const
{
  if (!key.isObject())
    Fail("must be an object");
  float time = Number(key, "time", 0);
  if (time < previous)
    Fail("keys must be in time order");
  return time;
}

void Reader::ReadCurve(const Json::Value& key, CurveTimeline& timeline, int index, bool percent)
{
  if (!Has(key, "curve"))
    return;
  const Json::Value& curve = key["curve"];
  if (curve.isString())
  {
    if (curve.asString() == "stepped")
      timeline.SetStepped(index);
    else if (curve.asString() != "linear")
      Fail("unknown curve " + Quote(curve.asString()));
    return;
  }
  int count = timeline.ValueCount();
  float t0 = timeline.times[index], t1 = timeline.times[index + 1];
  auto ends = [&](int value, float& v0, float& v1) {
    v0 = percent ? 0 : timeline.KeyValue(index, value);
    v1 = percent ? 1 : timeline.KeyValue(index + 1, value);
  };
  if (version3)
  {
    // 3.8: "curve": cx1 with "c2", "c3", "c4"; older 3.x: [cx1, cy1, cx2, cy2].
    // Both are fractions of the key's time and value span, shared by all values.
    float c[4];
    if (curve.isNumeric())
    {
      c[0] = ToFloat(curve, "\"curve\"");
      c[1] = Number(key, "c2", 0);
      c[2] = Number(key, "c3", 1);
      c[3] = Number(key, "c4", 1);
    }
    else if (curve.isArray() && curve.size() >= 4)
      for (int i = 0; i < 4; ++i)
        c[i] = ToFloat(curve[i], "\"curve\" entry " + std::to_string(i));
    else
      Fail("\"curve\" must be \"stepped\" or bezier numbers");
    for (int value = 0; value < count; ++value)
    {
      float v0, v1;
      ends(value, v0, v1);
      timeline.SetBezier(index, value, t0 + c[0] * (t1 - t0), v0 + c[1] * (v1 - v0), t0 + c[2] * (t1 - t0),
                         v0 + c[3] * (v1 - v0), v0, v1);
    }
    return;
  }
  // 4.x: four numbers per value (cx1, cy1, cx2, cy2) in seconds and values.
  if (!curve.isArray() || curve.size() < static_cast<Json::ArrayIndex>(count * 4))
    Fail("\"curve\" must be \"stepped\" or " + std::to_string(count * 4) + " bezier numbers");
  for (int value = 0; value < count; ++value)
  {
    float c[4];
    for (int i = 0; i < 4; ++i)
      c[i] = ToFloat(curve[value * 4 + i], "\"curve\" entry " + std::to_string(value * 4 + i));
    float v0, v1;
    ends(value, v0, v1);
    timeline.SetBezier(index, value, c[0], c[1], c[2], c[3], v0, v1);
  }
}

float Reader::LastKeyTime(const Json::Value& keys) const
{
  if (!keys.isArray() || keys.empty())
    return 0;
  const Json::Value& last = keys[keys.size() - 1];
  return last.isObject() && last["time"].isNumeric() ? static_cast<float>(last["time"].asDouble()) : 0;
}

// Timelines we do not apply still count towards the animation's duration.
float Reader::NestedDuration(const Json::Value& value, int depth) const
{
  if (value.isArray())
    return LastKeyTime(value);
  float duration = 0;
  if (value.isObject() && depth > 0)
    for (const Json::Value& member : value)
      duration = std::max(duration, NestedDuration(member, depth - 1));
  return std::isfinite(duration) ? duration : 0;
}

void Reader::ReadAnimation(const std::string& name, const Json::Value& map)
{
  std::vector<std::unique_ptr<Timeline>> timelines;
  float duration = 0;

  const Json::Value& slots = Section(map, "slots", Json::objectValue);
  for (auto slot = slots.begin(); slot != slots.end(); ++slot)
  {
    int index = SlotIndex(slot.name());
    Place place(*this, "slot " + Quote(slot.name()));
    ReadSlotTimelines(index, *slot, timelines);
  }
  const Json::Value& bones = Section(map, "bones", Json::objectValue);
  for (auto bone = bones.begin(); bone != bones.end(); ++bone)
  {
    int index = BoneIndex(bone.name());
    Place place(*this, "bone " + Quote(bone.name()));
    ReadBoneTimelines(index, *bone, timelines);
  }
  ReadConstraintTimelines(map, timelines);
  ReadPhysicsTimelines(map, timelines);
  ReadDeformTimelines(map, timelines, duration);
  const char* drawOrderKey = Has(map, "drawOrder") ? "drawOrder" : "draworder";
  if (Has(map, drawOrderKey))
  {
    Place place(*this, "draw order");
    ReadDrawOrder(map[drawOrderKey], timelines);
  }

  for (const auto& timeline : timelines)
    duration = std::max(duration, timeline->Duration());
  for (const char* skipped : {"events", "path"})
    if (Has(map, skipped))
      duration = std::max(duration, NestedDuration(map[skipped], 2));
  data->animations.push_back(std::make_unique<Animation>(name, std::move(timelines), duration));
}

void Reader::ReadSlotTimelines(int slot, const Json::Value& map, std::vector<std::unique_ptr<Timeline>>& timelines)
{
  if (!map.isObject())
    Fail("must be an object");
  for (auto entry = map.begin(); entry != map.end(); ++entry)
  {
    std::string kind = entry.name();
    Place place(*this, kind);
    const Json::Value& keys = *entry;
    if (kind == "attachment")
    {
      if (!keys.isArray())
        Fail("must be a list of keys");
      auto timeline = std::make_unique<AttachmentTimeline>(slot);
      float previous = -FLT_MAX;
      for (Json::ArrayIndex i = 0; i < keys.size(); ++i)
      {
        Place keyPlace(*this, "key " + std::to_string(i));
        previous = KeyTime(keys[i], previous);
        timeline->times.push_back(previous);
        const Json::Value& attachment = keys[i]["name"];
        if (!attachment.isNull() && !attachment.isString())
          Fail("\"name\" must be a string or null");
        timeline->names.push_back(attachment.isNull() ? std::nullopt : std::optional(attachment.asString()));
      }
      timelines.push_back(std::move(timeline));
      continue;
    }
    ColorChannels channels;
    if (kind == "rgba" || kind == "color")
      channels = ColorChannels::Rgba;
    else if (kind == "rgb")
      channels = ColorChannels::Rgb;
    else if (kind == "alpha")
      channels = ColorChannels::Alpha;
    else if (kind == "rgba2" || kind == "twoColor")
      channels = ColorChannels::Rgba2;
    else if (kind == "rgb2")
      channels = ColorChannels::Rgb2;
    else
      continue; // e.g. "sequence": read past
    auto timeline = std::make_unique<ColorTimeline>(channels, slot);
    ReadCurveKeys(keys, *timeline, [&](const Json::Value& key, float* v) {
      const Color white;
      switch (channels)
      {
      case ColorChannels::Rgba:
      case ColorChannels::Rgb:
      {
        Color c = ColorValue(key, "color", white);
        v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a;
        break;
      }
      case ColorChannels::Alpha: v[0] = Number(key, "value", 0); break; // exports leave out 0
      case ColorChannels::Rgba2:
      case ColorChannels::Rgb2:
      {
        Color light = ColorValue(key, "light", white), dark = ColorValue(key, "dark", Color{0, 0, 0, 1});
        int i = 0;
        v[i++] = light.r, v[i++] = light.g, v[i++] = light.b;
        if (channels == ColorChannels::Rgba2)
          v[i++] = light.a;
        v[i++] = dark.r, v[i++] = dark.g, v[i++] = dark.b;
        break;
      }
      }
    });
    timelines.push_back(std::move(timeline));
  }
}

void Reader::ReadBoneTimelines(int bone, const Json::Value& map, std::vector<std::unique_ptr<Timeline>>& timelines)
{
  if (!map.isObject())
    Fail("must be an object");
  static const std::pair<const char*, BoneProperty> kinds[] = {
    {"rotate", BoneProperty::Rotate},         {"translate", BoneProperty::Translate},
    {"translatex", BoneProperty::TranslateX}, {"translatey", BoneProperty::TranslateY},
    {"scale", BoneProperty::Scale},           {"scalex", BoneProperty::ScaleX},
    {"scaley", BoneProperty::ScaleY},         {"shear", BoneProperty::Shear},
    {"shearx", BoneProperty::ShearX},         {"sheary", BoneProperty::ShearY},
  };
  for (auto entry = map.begin(); entry != map.end(); ++entry)
  {
    std::string kind = entry.name();
    Place place(*this, kind);
    if (kind == "inherit")
    {
      if (!entry->isArray())
        Fail("must be a list of keys");
      auto timeline = std::make_unique<InheritTimeline>(bone);
      float previous = -FLT_MAX;
      for (Json::ArrayIndex i = 0; i < entry->size(); ++i)
      {
        Place keyPlace(*this, "key " + std::to_string(i));
        previous = KeyTime((*entry)[i], previous);
        bool known;
        std::string mode = String((*entry)[i], "inherit", "normal");
        timeline->inherits.push_back(ParseInherit(mode, known));
        if (!known)
          Fail("unknown inherit mode " + Quote(mode));
        timeline->times.push_back(previous);
      }
      timelines.push_back(std::move(timeline));
      continue;
    }
    const auto* match = std::find_if(std::begin(kinds), std::end(kinds),
                                     [&](const auto& candidate) { return kind == candidate.first; });
    if (match == std::end(kinds))
      continue;
    BoneProperty property = match->second;
    auto timeline = std::make_unique<BoneTimeline>(property, bone);
    bool scale = property == BoneProperty::Scale || property == BoneProperty::ScaleX || property == BoneProperty::ScaleY;
    float fallback = scale ? 1.0f : 0.0f;
    ReadCurveKeys(
      *entry, *timeline,
      [&](const Json::Value& key, float* v) {
        if (property == BoneProperty::Rotate)
        {
          const char* angle = version3 ? "angle" : "value";
          v[0] = Number(key, Has(key, angle) ? angle : (version3 ? "value" : "angle"), 0);
        }
        else if (timeline->ValueCount() == 2)
        {
          v[0] = Number(key, "x", fallback);
          v[1] = Number(key, "y", fallback);
        }
        else
          v[0] = Number(key, "value", fallback);
      },
      version3 && property == BoneProperty::Rotate);
    timelines.push_back(std::move(timeline));
  }
}

void Reader::ReadConstraintTimelines(const Json::Value& animation, std::vector<std::unique_ptr<Timeline>>& timelines)
{
  const Json::Value& ik = Section(animation, "ik", Json::objectValue);
  for (auto entry = ik.begin(); entry != ik.end(); ++entry)
  {
    Place place(*this, "IK constraint " + Quote(entry.name()));
    int constraint = -1;
    for (size_t i = 0; i < data->ikConstraints.size(); ++i)
      if (data->ikConstraints[i].name == entry.name())
        constraint = static_cast<int>(i);
    if (constraint < 0)
      Fail("no such IK constraint");
    auto timeline = std::make_unique<IkTimeline>(constraint);
    ReadCurveKeys(*entry, *timeline, [&](const Json::Value& key, float* v) {
      v[0] = Number(key, "mix", 1);
      v[1] = Number(key, "softness", 0);
      timeline->bendDirections.push_back(Boolean(key, "bendPositive", true) ? 1 : -1);
      timeline->compress.push_back(Boolean(key, "compress", false));
      timeline->stretch.push_back(Boolean(key, "stretch", false));
    });
    timelines.push_back(std::move(timeline));
  }
  const Json::Value& transform = Section(animation, "transform", Json::objectValue);
  for (auto entry = transform.begin(); entry != transform.end(); ++entry)
  {
    Place place(*this, "transform constraint " + Quote(entry.name()));
    int constraint = -1;
    for (size_t i = 0; i < data->transformConstraints.size(); ++i)
      if (data->transformConstraints[i].name == entry.name())
        constraint = static_cast<int>(i);
    if (constraint < 0)
      Fail("no such transform constraint");
    auto timeline = std::make_unique<TransformTimeline>(constraint);
    ReadCurveKeys(*entry, *timeline, [&](const Json::Value& key, float* v) {
      if (version3)
      {
        v[0] = Number(key, "rotateMix", 1);
        v[1] = v[2] = Number(key, "translateMix", 1);
        v[3] = v[4] = Number(key, "scaleMix", 1);
        v[5] = Number(key, "shearMix", 1);
      }
      else
      {
        v[0] = Number(key, "mixRotate", 1);
        v[1] = Number(key, "mixX", 1);
        v[2] = Number(key, "mixY", v[1]);
        v[3] = Number(key, "mixScaleX", 1);
        v[4] = Number(key, "mixScaleY", v[3]);
        v[5] = Number(key, "mixShearY", 1);
      }
    });
    timelines.push_back(std::move(timeline));
  }
}

// 4.x: "attachments": {skin: {slot: {attachment: {"deform": [...], "sequence": [...]}}}}
// 3.8: "deform": {skin: {slot: {attachment: [...]}}}
void Reader::ReadDeformTimelines(const Json::Value& animation, std::vector<std::unique_ptr<Timeline>>& timelines,
                                 float& duration)
{
  const char* section = version3 ? "deform" : "attachments";
  const Json::Value& skins = Section(animation, section, Json::objectValue);
  for (auto skinEntry = skins.begin(); skinEntry != skins.end(); ++skinEntry)
  {
    Place skinPlace(*this, "deform skin " + Quote(skinEntry.name()));
    const Skin* skin = data->FindSkin(skinEntry.name());
    if (!skin)
      Fail("no such skin");
    if (!skinEntry->isObject())
      Fail("must be an object");
    for (auto slotEntry = skinEntry->begin(); slotEntry != skinEntry->end(); ++slotEntry)
    {
      int slot = SlotIndex(slotEntry.name());
      Place slotPlace(*this, "slot " + Quote(slotEntry.name()));
      if (!slotEntry->isObject())
        Fail("must be an object");
      for (auto entry = slotEntry->begin(); entry != slotEntry->end(); ++entry)
      {
        Place place(*this, "attachment " + Quote(entry.name()));
        if (version3)
        {
          ReadDeform(*entry, *skin, slot, entry.name(), timelines, duration);
          continue;
        }
        if (!entry->isObject())
          Fail("must be an object");
        if (Has(*entry, "deform"))
          ReadDeform((*entry)["deform"], *skin, slot, entry.name(), timelines, duration);
        if (Has(*entry, "sequence"))
        {
          Place sequencePlace(*this, "sequence");
          const Attachment* attachment = skin->Find(slot, entry.name());
          if (attachment)
            ReadSequenceTimeline((*entry)["sequence"], *attachment, slot, timelines, duration);
          else if (skippedAttachments.count({skin->name, slot, entry.name()}))
            duration = std::max(duration, LastKeyTime((*entry)["sequence"]));
          else
            Fail("no such attachment in the skin");
        }
      }
    }
  }
}

void Reader::ReadDeform(const Json::Value& keys, const Skin& skin, int slot, const std::string& attachmentName,
                        std::vector<std::unique_ptr<Timeline>>& timelines, float& duration)
{
  const Attachment* found = skin.Find(slot, attachmentName);
  if (!found)
  {
    // A clipping or path attachment: not shown, so not deformed, but its
    // keys still make the animation as long as it is.
    if (skippedAttachments.count({skin.name, slot, attachmentName}))
    {
      duration = std::max(duration, LastKeyTime(keys));
      return;
    }
    Fail("no such attachment in the skin");
  }
  if (found->Type() == AttachmentType::Region)
    Fail("only meshes and bounding boxes can be deformed");
  const auto& attachment = static_cast<const VertexAttachment&>(*found);
  if (!keys.isArray())
    Fail("must be a list of keys");
  auto timeline = std::make_unique<DeformTimeline>(slot, &attachment);
  size_t length = static_cast<size_t>(attachment.DeformLength());
  float previous = -FLT_MAX;
  for (Json::ArrayIndex i = 0; i < keys.size(); ++i)
  {
    Place place(*this, "key " + std::to_string(i));
    const Json::Value& key = keys[i];
    previous = KeyTime(key, previous);
    std::vector<float> deform(length);
    if (Has(key, "vertices"))
    {
      std::vector<float> values = Floats(key, "vertices");
      int offset = Integer(key, "offset", 0);
      if (offset < 0 || static_cast<size_t>(offset) + values.size() > length)
        Fail("\"offset\" " + std::to_string(offset) + " and " + std::to_string(values.size()) +
             " vertices run past the attachment's " + std::to_string(length));
      std::copy(values.begin(), values.end(), deform.begin() + offset);
    }
    if (!attachment.IsWeighted())
      for (size_t j = 0; j < length; ++j)
        deform[j] += attachment.vertices[j];
    float none = 0;
    timeline->AddKey(previous, &none);
    timeline->keyVertices.push_back(std::move(deform));
  }
  for (Json::ArrayIndex i = 0; i + 1 < keys.size(); ++i)
  {
    Place place(*this, "key " + std::to_string(i));
    ReadCurve(keys[i], *timeline, static_cast<int>(i), true);
  }
  timelines.push_back(std::move(timeline));
}

// Each key lists the slots that move and by how many places from their setup
// position; the other slots keep their setup order in the places left.
void Reader::ReadDrawOrder(const Json::Value& keys, std::vector<std::unique_ptr<Timeline>>& timelines)
{
  if (!keys.isArray())
    Fail("must be a list of keys");
  auto timeline = std::make_unique<DrawOrderTimeline>();
  int slotCount = static_cast<int>(data->slots.size());
  float previous = -FLT_MAX;
  for (Json::ArrayIndex i = 0; i < keys.size(); ++i)
  {
    Place place(*this, "key " + std::to_string(i));
    const Json::Value& key = keys[i];
    previous = KeyTime(key, previous);
    timeline->times.push_back(previous);
    const Json::Value& offsets = Section(key, "offsets", Json::arrayValue);
    if (offsets.isNull())
    {
      timeline->orders.emplace_back(std::nullopt);
      continue;
    }
    std::vector<int> order(slotCount, -1), unchanged;
    int original = 0;
    for (Json::ArrayIndex j = 0; j < offsets.size(); ++j)
    {
      const Json::Value& entry = offsets[j];
      if (!entry.isObject())
        Fail("\"offsets\" entries must be objects");
      int slot = SlotIndex(RequiredString(entry, "slot"));
      if (slot < original)
        Fail("\"offsets\" must list slots in setup order, each once");
      while (original != slot)
        unchanged.push_back(original++);
      int position = original + Integer(entry, "offset", 0);
      if (position < 0 || position >= slotCount || order[position] != -1)
        Fail("slot " + Quote(data->slots[slot].name) + " moves outside the draw order or onto another slot");
      order[position] = original++;
    }
    while (original < slotCount)
      unchanged.push_back(original++);
    for (int position = slotCount - 1; position >= 0; --position)
      if (order[position] == -1)
      {
        if (unchanged.empty())
          Fail("the offsets leave the draw order incomplete");
        order[position] = unchanged.back();
        unchanged.pop_back();
      }
    timeline->orders.emplace_back(std::move(order));
  }
  timelines.push_back(std::move(timeline));
}

} // namespace detail

using detail::LoadError;
using detail::Reader;

std::shared_ptr<SkeletonData> ParseSkeletonData(std::string_view json, std::shared_ptr<const Atlas> atlas,
                                                std::string& error)
{
  Json::CharReaderBuilder builder;
  // Rigs nest a handful of levels; a deep pile of brackets is refused long
  // before the reader's recursion could exhaust the stack.
  builder["stackLimit"] = 64;
  std::unique_ptr<Json::CharReader> parser(builder.newCharReader());
  Json::Value root;
  std::string parseErrors;
  bool parsed = false;
  try
  {
    parsed = parser->parse(json.data(), json.data() + json.size(), &root, &parseErrors);
  }
  catch (const Json::Exception& failure)
  {
    parseErrors = failure.what();
  }
  if (!parsed)
  {
    while (!parseErrors.empty() && (parseErrors.back() == '\n' || parseErrors.back() == ' '))
      parseErrors.pop_back();
    error = "not valid JSON: " + parseErrors;
    return nullptr;
  }
  try
  {
    Reader reader(std::move(atlas));
    return reader.Read(root);
  }
  catch (const LoadError& failure)
  {
    error = failure.what();
  }
  catch (const Json::Exception& failure)
  {
    error = std::string("unexpected JSON content: ") + failure.what();
  }
  return nullptr;
}

std::shared_ptr<SkeletonData> LoadSkeletonData(const std::string& path, std::shared_ptr<const Atlas> atlas,
                                               std::string& error)
{
  std::optional<std::string> text = detail::ReadFileText(path);
  if (!text)
  {
    error = "cannot read skeleton file \"" + path + "\"";
    return nullptr;
  }
  std::shared_ptr<SkeletonData> data = ParseSkeletonData(*text, std::move(atlas), error);
  if (!data)
    error = "skeleton file \"" + path + "\": " + error;
  return data;
}

} // namespace rig
