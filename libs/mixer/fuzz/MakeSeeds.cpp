// Writes the fuzzer's seed files: a short tone in every WAV form we read and
// as Ogg Vorbis, so that mutation starts from files that get past the headers.

#include "SoundFiles.h"
#include "mixer/WavFile.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
  if (argc != 2)
  {
    std::cerr << "usage: make_mixer_seeds DIRECTORY\n";
    return 1;
  }
  const std::filesystem::path directory = argv[1];
  std::filesystem::create_directories(directory);
  const mixer::WavEncoding encodings[] = {mixer::WavEncoding::Unsigned8, mixer::WavEncoding::Signed16,
                                          mixer::WavEncoding::Signed24, mixer::WavEncoding::Signed32,
                                          mixer::WavEncoding::Float32};
  int written = 0;
  for (mixer::WavEncoding encoding : encodings)
  {
    for (int channels = 1; channels <= 2; ++channels)
    {
      for (bool extensible : {false, true})
      {
        const int rate = channels == 1 ? 22050 : 48000;
        std::vector<float> samples(static_cast<size_t>(64 * channels));
        for (size_t i = 0; i < samples.size(); ++i)
        {
          samples[i] = 0.5f * static_cast<float>(std::sin(0.3 * static_cast<double>(i)));
        }
        const std::vector<uint8_t> bytes = mixer::EncodeWav({encoding, channels, rate, extensible}, samples);
        std::ofstream file(directory / ("seed" + std::to_string(written++) + ".wav"), std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      }
    }
  }
  for (int channels = 1; channels <= 2; ++channels)
  {
    for (int rate : {8000, 44100})
    {
      const std::vector<float> tone = soundfiles::Tone(rate, 2000, std::vector<double>(channels, 440.0), 0.5f);
      soundfiles::WriteBytes((directory / ("seed" + std::to_string(written++) + ".ogg")).string(),
                             soundfiles::EncodeVorbis(rate, channels, tone));
    }
  }
  return 0;
}
