#pragma once
// The inspector of one object of one selected item, inside the "Info" region.

#include "editor/EditorObject.h"

void DrawInspector(GameObject& object, EditorObject& item);
