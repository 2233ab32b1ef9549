#pragma once
// The posed skeleton as drawable pieces: every visible region and mesh
// attachment in draw order with its world positions, UVs, triangles, colour
// and page texture. Renderers can use this or walk Skeleton::drawOrder and
// call the attachments' ComputeWorldVertices themselves.

#include <cstdint>
#include <vector>

#include "rig/Types.h"

namespace rig
{

class Attachment;
class Skeleton;
struct Slot;

struct DrawItem
{
  const Slot* slot = nullptr;
  const Attachment* attachment = nullptr;         // a RegionAttachment or MeshAttachment
  void* texture = nullptr;                        // the atlas page's handle, null without a region
  int firstVertex = 0;                            // into DrawList::positions, in vertices
  int vertexCount = 0;
  const float* uvs = nullptr;                     // vertexCount (u, v) pairs, v downwards
  const std::uint32_t* triangles = nullptr;       // indices from this item's first vertex
  int triangleIndexCount = 0;
  Color color;                                    // skeleton × slot × attachment colour
};

struct DrawList
{
  std::vector<DrawItem> items;
  std::vector<float> positions;                   // world (x, y) of every item's vertices
};

// Refills `list` (keeping its storage) from a skeleton whose world transform
// is up to date. Slots on inactive bones and attachments that draw nothing
// (bounding boxes) are left out.
void BuildDrawList(const Skeleton& skeleton, DrawList& list);

} // namespace rig
