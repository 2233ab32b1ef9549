#pragma once
// The level state: loads "NewExample.json", sets up the level's cameras and
// the player's start, and writes a trace record from each of its functions.

constexpr const char* LevelFile = "NewExample.json";

void LevelLoad();
void LevelInit();
void LevelUpdate(float dt);
void LevelShutdown();
void LevelUnload();

// After a level is loaded: the counters follow its last object, the cameras
// are set up and the player is placed at the save points.
void LevelSetUp();
