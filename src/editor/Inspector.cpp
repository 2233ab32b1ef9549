#include "editor/Inspector.h"

void DrawInspector(GameObject&, EditorObject&) {}
