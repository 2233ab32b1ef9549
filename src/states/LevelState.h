#pragma once
// The level state: loads "NewExample.json", sets up the editor's model, the
// level's cameras and the player's start, runs the editor over the playing
// level, and writes a trace record from each of its functions.

constexpr const char* LevelFile = "NewExample.json";

void LevelLoad();
void LevelInit();
void LevelUpdate(float dt);
void LevelShutdown();
void LevelUnload();

// After a level is loaded: the editor's model (and the counters from its last
// object), the cameras, and the player placed at the save points.
void LevelSetUp();
