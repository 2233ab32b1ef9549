#include "editor/ObjectManagerWindow.h"

void DrawObjectManager() {}
