#pragma once
// Channel operations over the mixer, and the result check that every mixer
// call of the audio units goes through. Paths are relative to "SFX/" (or
// "./SFX/" for one-shots) in the working directory. A channel argument is a
// kept handle that the operation may replace or clear.

#include <mixer/Mixer.h>

#include <cstdint>
#include <string>

// Composed paths must fit buffers of this many characters with the terminator.
constexpr size_t SoundPathCapacity = 100;

// Prints "\n<unit>(<line>): FMOD error <code> - <text>\n" for any result but
// Ok, with the mixer's text for the code, and carries on.
void AudioCheck(mixer::Result result, const char* unitName, int line);

// False, with a console line saying why, for a path too long for its buffer:
// such a path is refused, never cut down to some other file's name.
bool SoundPathFits(const std::string& path);

// True only when the mixer says the channel plays; a stale handle (finished,
// stopped or stolen) counts as idle without a message.
bool IsChannelPlaying(const mixer::ChannelHandle& channel);

// A sound file that cannot be played says so once, by name, and the play
// does nothing (PlayFadeIn then returns false).
bool PlayFadeIn(mixer::ChannelHandle& channel, const std::string& path, float volume, uint64_t fadeTicks);
void PlayOneShot(const std::string& path, float volume);
void PlayLooped(mixer::ChannelHandle& channel, const std::string& path, float volume, int loopCount);
void StopChannel(mixer::ChannelHandle& channel);
// A linear fade from the channel's present volume to silence at
// now + fadeTicks, where the channel stops; the handle is cleared at once.
void FadeOutAndStop(mixer::ChannelHandle& channel, uint64_t fadeTicks);
void EndLoop(mixer::ChannelHandle& channel);
