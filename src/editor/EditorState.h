#pragma once
// The editor's share of the running game: whether it is open, the level file
// it edits, and which objects make up the level for saving and placing.

#include "objects/GameObject.h"

#include <string>
#include <vector>

bool IsEditorActive();
void SetEditorActive(bool active);

// The current level's file name, set by every level load.
const std::string& GetLevelFileName();
void SetLevelFileName(const std::string& fileName);

// The objects a level save writes: the level's objects in list order.
std::vector<GameObjectPtr> GetLevelObjectsForSaving();
// A prefab placed into the level: at its layer, or on top when it has none.
void PlacePrefabInLevel(GameObjectPtr object);
