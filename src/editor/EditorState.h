#pragma once
// The editor's share of the running game: whether it is open, and which
// objects make up the level for saving and placing.

#include "level/LevelFiles.h"
#include "objects/GameObject.h"

#include <string>
#include <vector>

bool IsEditorActive();
void SetEditorActive(bool active);

// The objects a level save writes: the level's objects in list order.
std::vector<GameObjectPtr> GetLevelObjectsForSaving();
// A prefab placed into the level: at its layer, or on top when it has none.
void PlacePrefabInLevel(GameObjectPtr object);
// Hands the two above to the level files, which save and place through them.
void ConnectEditorToLevelFiles();
