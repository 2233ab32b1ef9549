#pragma once
// Once per frame: every pair of listed objects with colliders is tested, the
// earlier object of the list first; each touching pair calls the first
// object's handler, then the second's.

void CollisionPass();
