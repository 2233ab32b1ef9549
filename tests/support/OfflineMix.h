#pragma once
// Listening to the offline mixer: how many sounds play, and mixing on until
// every one has ended.

#include "audio/AudioManager.h"

#include <gtest/gtest.h>

#include <vector>

inline int PlayingSounds()
{
  int count = -1;
  EXPECT_EQ(GetAudioSystem().GetPlayingCount(&count), mixer::Result::Ok);
  return count;
}

// At most ten seconds of sound, a tenth of a second at a time.
inline void MixUntilQuiet(int sampleRate)
{
  std::vector<float> stereo(2 * static_cast<size_t>(sampleRate / 10));
  for (int i = 0; i < 100 && PlayingSounds() > 0; ++i)
  {
    GetAudioSystem().Render(stereo.data(), sampleRate / 10);
    GetAudioSystem().Update();
  }
}
