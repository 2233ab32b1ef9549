#pragma once
// The image directory browser: the popup the sprite panel's "Set Texture"
// opens. A fixed tree of art folders lists every file by name; choosing one
// gives the sprite that image and, with the aspect lock set, gives the
// object the image's width to height ratio.

#include "editor/EditorObject.h"
#include "physics/Vector3.h"

class Sprite;

// Shows "Image Directory Browser" while it is open; nothing otherwise.
// item is the inspected item, whose box follows a new scale at once.
void DrawImageBrowser(Sprite& sprite, EditorObject& item);

// The scale that gives an image of width × height pixels its ratio: the
// larger half size stays, the other follows and takes its sign; z is 0.
Vector3 AspectLockedScale(const Vector3& scale, int width, int height);
