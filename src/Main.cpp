// Thornveil: the game is the engine's start-up, frame loop and shutdown.

#include "engine/Engine.h"

int main(int, char**)
{
  return RunGame();
}
