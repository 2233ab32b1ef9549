#pragma once
// IK, transform and physics constraints, run by Skeleton::UpdateWorldTransform in
// update-cache order.

namespace rig
{

class Skeleton;
struct IkConstraint;
struct TransformConstraint;
struct PhysicsConstraint;
enum class Physics;

namespace detail
{

void ApplyIkConstraint(Skeleton& skeleton, IkConstraint& constraint);
void ApplyTransformConstraint(Skeleton& skeleton, TransformConstraint& constraint);
void ApplyPhysicsConstraint(Skeleton& skeleton, PhysicsConstraint& constraint, Physics physics);

} // namespace detail
} // namespace rig
