#pragma once
// IK, transform and path constraints, run by Skeleton::UpdateWorldTransform in
// update-cache order.

namespace rig
{

class Skeleton;
struct IkConstraint;
struct TransformConstraint;
struct PathConstraint;

namespace detail
{

void ApplyIkConstraint(Skeleton& skeleton, IkConstraint& constraint);
void ApplyTransformConstraint(Skeleton& skeleton, TransformConstraint& constraint);
void ApplyPathConstraint(Skeleton& skeleton, PathConstraint& constraint); // in PathConstraint.cpp

} // namespace detail
} // namespace rig
