#pragma once
// Pieces the graphics benchmarks share: a started engine, a temporary folder
// of images, the shipped game's folder.

#include <filesystem>
#include <string>

// EngineStart on the manual clock with no game state; false without a display.
bool StartBenchmarkEngine();

// A fresh folder under the system's temporary folder.
std::filesystem::path BenchmarkFolder(const std::string& purpose);

// A one-colour RGBA PNG.
void WriteBenchmarkImage(const std::filesystem::path& path, int width, int height, unsigned char shade);
