// Path constraint timelines. Like the other constraint timelines they set
// the keyed values outright, and the setup values before the first key.

#include "PathTimelines.h"

#include "rig/Skeleton.h"

namespace rig::detail
{

void PathValueTimeline::Apply(Skeleton& skeleton, float time) const
{
  PathConstraint& target = skeleton.pathConstraints[constraint];
  if (!target.active)
    return;
  int key = KeyAt(time);
  if (key < 0)
  {
    Reset(skeleton);
    return;
  }
  (property == PathProperty::Position ? target.position : target.spacing) = ValueAt(key, 0, time);
}

void PathValueTimeline::Reset(Skeleton& skeleton) const
{
  PathConstraint& target = skeleton.pathConstraints[constraint];
  if (property == PathProperty::Position)
    target.position = target.data->position;
  else
    target.spacing = target.data->spacing;
}

void PathMixTimeline::Apply(Skeleton& skeleton, float time) const
{
  PathConstraint& target = skeleton.pathConstraints[constraint];
  if (!target.active)
    return;
  int key = KeyAt(time);
  if (key < 0)
  {
    Reset(skeleton);
    return;
  }
  target.mixRotate = ValueAt(key, 0, time);
  target.mixX = ValueAt(key, 1, time);
  target.mixY = ValueAt(key, 2, time);
}

void PathMixTimeline::Reset(Skeleton& skeleton) const
{
  PathConstraint& target = skeleton.pathConstraints[constraint];
  target.mixRotate = target.data->mixRotate;
  target.mixX = target.data->mixX;
  target.mixY = target.data->mixY;
}

} // namespace rig::detail
