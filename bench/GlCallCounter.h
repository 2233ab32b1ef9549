#pragma once
// Counts the OpenGL calls the engine makes: the calls GLEW loads are counted
// by swapping its function pointers, the OpenGL 1.1 ones by definitions in
// this program that forward to the driver's.

#include <benchmark/benchmark.h>

#include <cstdint>

// After EngineStart (GLEW's pointers exist then); counting starts off.
void InstallGlCallCounter();
void CountGlCalls(bool on);
uint64_t CountedGlCalls();

// The benchmark's loop over a draw pass on a cleared frame, finished before
// the next; the GL calls of one pass, on average.
double TimeDrawPasses(benchmark::State& state, void (*pass)());
