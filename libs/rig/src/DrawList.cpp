#include "rig/DrawList.h"

#include "rig/Attachments.h"
#include "rig/Skeleton.h"

namespace rig
{

namespace
{

Color Multiply(Color a, Color b)
{
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

} // namespace

void BuildDrawList(const Skeleton& skeleton, DrawList& list)
{
  list.items.clear();
  list.positions.clear();
  for (const Slot* slot : skeleton.drawOrder)
  {
    const Attachment* attachment = slot->attachment;
    if (!attachment || !slot->bone->active)
      continue;
    DrawItem item;
    item.slot = slot;
    item.attachment = attachment;
    item.firstVertex = static_cast<int>(list.positions.size() / 2);
    Color slotColor = Multiply(skeleton.color, slot->color);
    if (attachment->Type() == AttachmentType::Region)
    {
      const auto& region = static_cast<const RegionAttachment&>(*attachment);
      list.positions.resize(list.positions.size() + 8);
      region.ComputeWorldVertices(*slot->bone, list.positions.data(), item.firstVertex * 2, 2);
      item.texture = region.Texture();
      item.vertexCount = 4;
      item.uvs = region.uvs;
      item.triangles = RegionAttachment::Triangles;
      item.triangleIndexCount = 6;
      item.color = Multiply(slotColor, region.color);
    }
    else if (attachment->Type() == AttachmentType::Mesh)
    {
      const auto& mesh = static_cast<const MeshAttachment&>(*attachment);
      int length = mesh.worldVerticesLength;
      list.positions.resize(list.positions.size() + static_cast<size_t>(length));
      mesh.ComputeWorldVertices(*slot, 0, length, list.positions.data(), item.firstVertex * 2, 2);
      item.texture = mesh.Texture();
      item.vertexCount = length / 2;
      item.uvs = mesh.uvs.data();
      item.triangles = mesh.triangles.data();
      item.triangleIndexCount = static_cast<int>(mesh.triangles.size());
      item.color = Multiply(slotColor, mesh.color);
    }
    else
      continue;
    list.items.push_back(item);
  }
}

} // namespace rig
