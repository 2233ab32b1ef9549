#pragma once
// A box collider drawn as a red outline: a debug view for the level designer,
// shown only while the editor is open.

#include "graphics/Renderer.h"
#include "physics/ColliderAABB.h"

constexpr Rgb ColliderOutlineColor{0.85f, 0.0f, 0.0f};

// The collider drawer the engine hands to the physics at start-up.
void DrawColliderOutline(const ColliderAABB& collider);

// Set by the editor as it opens and closes.
void SetColliderOutlinesShown(bool shown);
