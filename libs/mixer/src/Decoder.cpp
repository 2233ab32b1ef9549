// File reading, and the conversion of any decoded sound (Wav.cpp, Vorbis.cpp)
// to the mixer's stereo float at the output rate.

#include "Decoder.h"

#include <SDL_audio.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>

namespace mixer
{
Result ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes)
{
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::not_found)
  {
    return Result::FileNotFound;
  }
  if (error || status.type() != std::filesystem::file_type::regular)
  {
    return Result::FileReadFailed;
  }
  const uintmax_t size = std::filesystem::file_size(path, error);
  if (error)
  {
    return Result::FileReadFailed;
  }
  if (size > MaxFileBytes)
  {
    return Result::FileTooLarge;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file)
  {
    return Result::FileReadFailed;
  }
  bytes->resize(static_cast<size_t>(size));
  file.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(size));
  if (static_cast<uintmax_t>(file.gcount()) != size)
  {
    return Result::FileReadFailed;
  }
  return Result::Ok;
}

Result ConvertToOutput(const SourceSamples& source, int outputRate, DecodedSound* sound)
{
  const size_t sourceFrames = source.samples.size() / static_cast<size_t>(source.channels);
  // Stereo first, at the source rate: mono goes to both sides unchanged.
  std::vector<float> stereo;
  if (source.channels == 2)
  {
    stereo.assign(source.samples.begin(), source.samples.begin() + static_cast<ptrdiff_t>(sourceFrames * 2));
  }
  else
  {
    stereo.resize(sourceFrames * 2);
    for (size_t i = 0; i < sourceFrames; ++i)
    {
      stereo[2 * i] = source.samples[i];
      stereo[2 * i + 1] = source.samples[i];
    }
  }
  if (source.sampleRate == outputRate)
  {
    sound->frames = std::move(stereo);
    sound->frameCount = sourceFrames;
    return Result::Ok;
  }

  const double expectedFrames = static_cast<double>(sourceFrames) * outputRate / source.sampleRate;
  if (expectedFrames > static_cast<double>(MaxSoundFrames))
  {
    return Result::FileTooLarge;
  }
  SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_F32SYS, 2, source.sampleRate, AUDIO_F32SYS, 2, outputRate);
  if (stream == nullptr)
  {
    return Result::ConversionFailed;
  }
  Result result = Result::Ok;
  constexpr size_t ChunkFloats = 1 << 18; // SDL takes int byte counts
  for (size_t done = 0; done < stereo.size() && result == Result::Ok; done += ChunkFloats)
  {
    const size_t floats = std::min(ChunkFloats, stereo.size() - done);
    if (SDL_AudioStreamPut(stream, stereo.data() + done, static_cast<int>(floats * sizeof(float))) != 0)
    {
      result = Result::ConversionFailed;
    }
  }
  // SDL's stream holds back the last few hundred input frames even when
  // flushed; silence behind the sound pushes them out, and the result is cut
  // back to the sound's own length.
  const std::vector<float> tail(2 * 4096, 0.0f);
  if (result == Result::Ok && SDL_AudioStreamPut(stream, tail.data(), static_cast<int>(tail.size() * sizeof(float))) != 0)
  {
    result = Result::ConversionFailed;
  }
  if (result == Result::Ok && SDL_AudioStreamFlush(stream) != 0)
  {
    result = Result::ConversionFailed;
  }
  std::vector<float> converted;
  converted.reserve(static_cast<size_t>(expectedFrames + 8192) * 2);
  // The stream hands out what it has in pieces; take until it is dry.
  while (result == Result::Ok)
  {
    const int available = SDL_AudioStreamAvailable(stream);
    if (available <= 0)
    {
      break;
    }
    const size_t used = converted.size();
    converted.resize(used + static_cast<size_t>(available) / sizeof(float));
    const int got = SDL_AudioStreamGet(stream, converted.data() + used, available);
    if (got < 0)
    {
      result = Result::ConversionFailed;
    }
    converted.resize(used + static_cast<size_t>(std::max(got, 0)) / sizeof(float));
  }
  if (result == Result::Ok)
  {
    const size_t wanted = static_cast<size_t>(std::llround(expectedFrames));
    converted.resize(std::min(converted.size() / 2, wanted) * 2);
    sound->frameCount = converted.size() / 2;
    sound->frames = std::move(converted);
    if (sound->frameCount == 0)
    {
      result = Result::EmptySound;
    }
  }
  SDL_FreeAudioStream(stream);
  return result;
}

Result DecodeSound(std::span<const uint8_t> bytes, int outputRate, DecodedSound* sound)
{
  if (bytes.empty())
  {
    return Result::EmptySound;
  }
  try
  {
    SourceSamples source;
    Result result;
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0)
    {
      result = DecodeWav(bytes, &source);
    }
    else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)
    {
      result = DecodeVorbis(bytes, &source);
    }
    else
    {
      result = Result::UnknownFileType;
    }
    if (result != Result::Ok)
    {
      return result;
    }
    return ConvertToOutput(source, outputRate, sound);
  }
  catch (const std::bad_alloc&)
  {
    return Result::OutOfMemory;
  }
}
}
