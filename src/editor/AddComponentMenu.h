#pragma once
// The inspector's "Add Component" button and its popup: every component kind
// the editor can give an object, with the defaults of each, and the
// components a behaviour needs added first when the object lacks them.

#include "editor/EditorObject.h"

void DrawAddComponentMenu(GameObject& object, EditorObject& item);
