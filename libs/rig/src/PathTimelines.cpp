// Path constraint timelines. Like the other constraint timelines they set
// the keyed values outright, and the setup values before the first key.

#include "PathTimelines.h"

#include "rig/Skeleton.h"

namespace rig::detail
{

namespace
{

// `key` for an active constraint; -1 when there is nothing to
// set, after putting a constraint before the first key back to setup.
template <typename PathTimeline>
int KeyToSet(const PathTimeline& timeline, Skeleton& skeleton, int key)
{
  if (!skeleton.pathConstraints[timeline.constraint].active)
    return -1;
  if (key < 0)
    timeline.Reset(skeleton);
  return key;
}

} // namespace

void PathValueTimeline::Apply(Skeleton& skeleton, float time) const
{
  PathConstraint& target = skeleton.pathConstraints[constraint];
  int key = KeyToSet(*this, skeleton, KeyAt(time));
  if (key < 0)
    return;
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
  int key = KeyToSet(*this, skeleton, KeyAt(time));
  if (key < 0)
    return;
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
