#pragma once
// Sound files made for one test: a constant level, so that what the mixer
// plays can be read off its output.

#include <mixer/WavFile.h>

#include <filesystem>
#include <fstream>
#include <vector>

inline void WriteConstantWav(const std::filesystem::path& path, int rate, double seconds, float level)
{
  const std::vector<float> samples(static_cast<size_t>(seconds * rate), level);
  const std::vector<uint8_t> bytes = mixer::EncodeWav({mixer::WavEncoding::Float32, 1, rate, false}, samples);
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
