#pragma once
// Contacts between a moving box and a solid one, judged by the motion of the
// frame rather than by the overlap left at its end: the face of the solid
// that the mover's box was outside of before the frame is the face it met,
// so a fast mover is held at the face it crossed, however deep it got.

class GameObject;

// The face of the solid that the mover met.
enum class ContactSide
{
  None,   // the boxes do not overlap
  Top,    // the mover came down onto it
  Bottom, // the mover came up against its underside
  Left,   // the mover came from the left
  Right,  // the mover came from the right
};

// How near a face still counts as touching it (resting, leaning).
constexpr float ContactTolerance = 0.001f;

// Both objects' collider boxes, and where each was before this frame's
// physics step (an object without physics stood still).
ContactSide FindContact(GameObject& mover, GameObject& solid);

// Moves the mover just outside that face of the solid.
void RestAgainst(GameObject& mover, GameObject& solid, ContactSide side);

inline bool IsSideContact(ContactSide side)
{
  return side == ContactSide::Left || side == ContactSide::Right;
}
