#include "editor/EditorState.h"

#include "graphics/ColliderOutline.h"
#include "objects/ObjectManager.h"

namespace
{
struct EditorState
{
  bool editorActive = false; // toggled by the editor's Ctrl+A
};

EditorState editor;
}

bool IsEditorActive()
{
  return editor.editorActive;
}

void SetEditorActive(bool active)
{
  editor.editorActive = active;
  SetColliderOutlinesShown(active);
}

std::vector<GameObjectPtr> GetLevelObjectsForSaving()
{
  const ObjectList& objects = GetObjectList();
  return {objects.begin(), objects.end()};
}

void PlacePrefabInLevel(GameObjectPtr object)
{
  AddObject(std::move(object));
}

void ConnectEditorToLevelFiles()
{
  SetLevelEditing(LevelEditing{GetLevelObjectsForSaving, PlacePrefabInLevel});
}
