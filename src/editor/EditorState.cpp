#include "editor/EditorState.h"

namespace
{
bool editorActive = false; // toggled by the editor's Ctrl+A
}

bool IsEditorActive()
{
  return editorActive;
}

void SetEditorActive(bool active)
{
  editorActive = active;
}
