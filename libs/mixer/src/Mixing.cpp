// The mix itself, run on the audio thread (or by Render) with the lock held.
// Each voice is mixed in runs over which nothing changes but a linear gain:
// a run ends at the block's end, the next fade point, the sound's end (a
// loop) or a delay's edge, so every one of these lands on its exact frame.

#include "SystemState.h"

#include <algorithm>
#include <cstring>

namespace mixer
{
namespace
{
auto NextPointAfter(const std::vector<FadePoint>& points, uint64_t clock)
{
  return std::upper_bound(points.begin(), points.end(), clock,
                          [](uint64_t value, const FadePoint& point) { return value < point.clock; });
}

void AddRun(float* out, const float* source, uint32_t frames, float gain, float slope)
{
  if (slope == 0.0f)
  {
    for (uint32_t i = 0; i < 2 * frames; ++i)
    {
      out[i] += source[i] * gain;
    }
    return;
  }
  for (uint32_t i = 0; i < frames; ++i)
  {
    // Gain from the run's start each frame rather than accumulated, so that
    // a long fade does not drift.
    const float g = gain + slope * static_cast<float>(i);
    out[2 * i] += source[2 * i] * g;
    out[2 * i + 1] += source[2 * i + 1] * g;
  }
}

void MixVoice(System::State& state, Voice& voice, float* out, uint64_t blockStart, uint32_t frames)
{
  const uint64_t blockEnd = blockStart + frames;
  const bool hasEnd = voice.delayEnd != 0;
  if (voice.paused)
  {
    if (hasEnd && voice.stopAtDelayEnd && voice.delayEnd <= blockEnd)
    {
      voice.active = false;
    }
    return;
  }
  const SoundSlot& sound = state.sounds[voice.soundSlot];
  const std::vector<FadePoint>& points = voice.fadePoints;
  uint64_t clock = blockStart;
  while (clock < blockEnd)
  {
    if (hasEnd && clock >= voice.delayEnd)
    {
      voice.active = !voice.stopAtDelayEnd;
      return;
    }
    uint64_t limit = hasEnd ? std::min(blockEnd, voice.delayEnd) : blockEnd;
    if (clock < voice.delayStart)
    {
      clock = std::min(limit, voice.delayStart);
      continue;
    }

    const float gain = FadeVolumeAt(points, clock) * voice.volume;
    float slope = 0.0f;
    const auto next = NextPointAfter(points, clock);
    if (next != points.end())
    {
      limit = std::min(limit, next->clock);
      if (next != points.begin())
      {
        slope = static_cast<float>((static_cast<double>(next->volume) * voice.volume - gain) /
                                   static_cast<double>(next->clock - clock));
      }
    }
    limit = std::min(limit, clock + (sound.frameCount - voice.position));

    const uint32_t count = static_cast<uint32_t>(limit - clock);
    AddRun(out + 2 * (clock - blockStart), sound.frames.data() + 2 * voice.position, count, gain, slope);
    voice.position += count;
    clock = limit;
    if (voice.position >= sound.frameCount)
    {
      if (voice.loopsRemaining == 0)
      {
        voice.active = false;
        return;
      }
      if (voice.loopsRemaining > 0)
      {
        --voice.loopsRemaining;
      }
      voice.position = 0;
    }
  }
  // A stop that falls on the block's end takes effect now, so that the channel
  // is gone once the clock reads its end.
  if (hasEnd && voice.stopAtDelayEnd && voice.delayEnd <= blockEnd)
  {
    voice.active = false;
  }
}
}

float FadeVolumeAt(const std::vector<FadePoint>& points, uint64_t clock)
{
  if (points.empty())
  {
    return 1.0f;
  }
  const auto next = NextPointAfter(points, clock);
  if (next == points.begin())
  {
    return points.front().volume;
  }
  if (next == points.end())
  {
    return points.back().volume;
  }
  const FadePoint& previous = *(next - 1);
  const double fraction = static_cast<double>(clock - previous.clock) / static_cast<double>(next->clock - previous.clock);
  return static_cast<float>(previous.volume + (next->volume - previous.volume) * fraction);
}

void MixFrames(System::State& state, float* out, uint32_t frames)
{
  std::memset(out, 0, sizeof(float) * 2 * frames);
  for (Voice& voice : state.voices)
  {
    if (voice.active)
    {
      MixVoice(state, voice, out, state.clock, frames);
    }
  }
  for (uint32_t i = 0; i < 2 * frames; ++i)
  {
    out[i] = std::clamp(out[i], -1.0f, 1.0f);
  }
  state.clock += frames;
}
}
