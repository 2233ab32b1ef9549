#pragma once
// 16-bit PCM RIFF/WAVE output for the sound generator.
#include <string>
#include <vector>

// Writes mono samples in [-1, 1] (clamped, rounded to nearest) as a 16-bit
// PCM WAV file; creates the parent folders. Returns false on a write error.
bool WriteWav(const std::string& path, const std::vector<double>& samples, int sampleRate);
