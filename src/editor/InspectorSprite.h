#pragma once
// The inspector's sprite panel: opacity, texture, overlay colour, and either
// the rig's animations or "Add Animation" to give the sprite a rig.

#include "editor/EditorObject.h"

class Sprite;

// True when the user deleted the sprite this frame.
bool DrawSpritePanel(Sprite& sprite, EditorObject& item);
