#include "editor/EditorState.h"

#include "objects/ObjectManager.h"

namespace
{
struct EditorState
{
  bool editorActive = false; // toggled by the editor's Ctrl+A
  std::string levelFileName; // the level being edited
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
}

const std::string& GetLevelFileName()
{
  return editor.levelFileName;
}

void SetLevelFileName(const std::string& fileName)
{
  editor.levelFileName = fileName;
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
