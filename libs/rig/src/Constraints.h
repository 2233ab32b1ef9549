#pragma once
// IK, transform, path and physics constraints, run by Skeleton::UpdateWorldTransform in
// update-cache order.

namespace rig
{

class Skeleton;
struct IkConstraint;
struct TransformConstraint;
struct PathConstraint;
struct PhysicsConstraint;
enum class Physics;

namespace detail
{

void ApplyIkConstraint(Skeleton& skeleton, IkConstraint& constraint);
void ApplyTransformConstraint(Skeleton& skeleton, TransformConstraint& constraint);
void ApplyPathConstraint(Skeleton& skeleton, PathConstraint& constraint); // in PathConstraint.cpp
void ApplyPhysicsConstraint(Skeleton& skeleton, PhysicsConstraint& constraint, Physics physics);

} // namespace detail
} // namespace rig
