#pragma once
// The rig runtime: loads skeletal-animation rigs (a texture atlas plus a
// skeleton JSON file) and poses them. It knows nothing of the engine: page
// textures are made and released through the caller's callbacks.
//
// Typical use:
//   auto atlas = rig::LoadAtlas(atlasPath, callbacks, error);
//   auto data = rig::LoadSkeletonData(jsonPath, atlas, error);
//   rig::Skeleton skeleton(data);
//   rig::AnimationState state(data);
//   state.SetAnimation("Idle", true, error);
//   every frame: skeleton.Update(dt); state.Update(dt); state.Apply(skeleton);
//                skeleton.UpdateWorldTransform(); then walk skeleton.drawOrder.

#include "rig/Animation.h"
#include "rig/AnimationState.h"
#include "rig/Atlas.h"
#include "rig/Attachments.h"
#include "rig/Clipper.h"
#include "rig/DrawList.h"
#include "rig/PathAttachment.h"
#include "rig/PathConstraint.h"
#include "rig/Sequence.h"
#include "rig/Skeleton.h"
#include "rig/SkeletonData.h"
#include "rig/Types.h"
