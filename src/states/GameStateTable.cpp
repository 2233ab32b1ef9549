// The shipped game states, indexed by id. Every cell holds a callable
// function; a state that needs nothing in a cell gets DoNothing.

#include "engine/GameStateManager.h"
#include "objects/ObjectManager.h"

namespace
{
void DoNothing() {}
void DoNothingWithTime(float) {}

constexpr GameStateFunctions table[GameStateCount] = {
    // GSTestScene
    {DoNothing, DoNothing, DoNothingWithTime, ClearObjects, DoNothing},
    // GSSplash
    {DoNothing, DoNothing, DoNothingWithTime, DoNothing, ClearObjects},
    // GSStartMenu
    {DoNothing, DoNothing, DoNothingWithTime, DoNothing, ClearObjects},
    // GSSkeletonTest
    {DoNothing, DoNothing, DoNothingWithTime, DoNothing, DoNothing},
    // GSLevel
    {DoNothing, DoNothing, DoNothingWithTime, DoNothing, DoNothing},
    // GSVictory
    {DoNothing, DoNothing, DoNothingWithTime, DoNothing, ClearObjects},
};
}

GameStateTable GetGameStateTable()
{
  return GameStateTable(table);
}
