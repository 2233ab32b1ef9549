#pragma once
// IK and transform constraints, run by Skeleton::UpdateWorldTransform in
// update-cache order.

namespace rig
{

class Skeleton;
struct IkConstraint;
struct TransformConstraint;

namespace detail
{

void ApplyIkConstraint(Skeleton& skeleton, IkConstraint& constraint);
void ApplyTransformConstraint(Skeleton& skeleton, TransformConstraint& constraint);

} // namespace detail
} // namespace rig
