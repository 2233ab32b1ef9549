#pragma once
// Counts the OpenGL calls the engine makes: the calls GLEW loads are counted
// by swapping its function pointers, the OpenGL 1.1 ones by definitions in
// this program that forward to the driver's.

#include <cstdint>

// After EngineStart (GLEW's pointers exist then); counting starts off.
void InstallGlCallCounter();
void CountGlCalls(bool on);
uint64_t CountedGlCalls();
