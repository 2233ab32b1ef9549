// The cost of mixing one second of output with every one of the 32 virtual
// channels busy: a looping tone on each, half of them inside a fade, so that
// both the constant and the ramped gain paths run.

#include "SoundFiles.h"
#include "mixer/Mixer.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int Rate = 48000;
constexpr int BlockFrames = 1024; // what a device callback asks for

void MixOneSecondWith32Voices(benchmark::State& benchState)
{
  std::unique_ptr<mixer::System> system;
  mixer::System::Create(&system);
  mixer::InitOptions options;
  options.output = mixer::Output::None;
  options.sampleRate = Rate;
  system->Init(32, options);

  const bool stereo = benchState.range(0) == 2;
  const std::vector<double> frequencies = stereo ? std::vector<double>{440.0, 550.0} : std::vector<double>{440.0};
  const std::vector<uint8_t> bytes = mixer::EncodeWav({mixer::WavEncoding::Signed16, stereo ? 2 : 1, Rate, false},
                                                      soundfiles::Tone(Rate, Rate * 3 / 2, frequencies, 0.02f));
  mixer::SoundHandle sound;
  system->CreateSoundFromMemory(bytes, &sound);
  std::vector<mixer::ChannelHandle> channels(32);
  for (size_t i = 0; i < channels.size(); ++i)
  {
    system->Play(sound, false, &channels[i]);
    system->SetLoopCount(channels[i], -1);
    if (i % 2 == 0)
    {
      // A fade far longer than the run, so the ramp never ends.
      system->AddFadePoint(channels[i], 0, 0.0f);
      system->AddFadePoint(channels[i], 1ull << 40, 1.0f);
    }
  }
  std::vector<float> out(2 * BlockFrames);
  for (auto _ : benchState)
  {
    for (int done = 0; done < Rate; done += BlockFrames)
    {
      system->Render(out.data(), BlockFrames);
    }
    benchmark::DoNotOptimize(out.data());
  }
  int playing = 0;
  system->GetPlayingCount(&playing);
  benchState.counters["voices"] = playing;
  // Seconds of output mixed per second of work, on one core.
  benchState.counters["realtime_x"] = benchmark::Counter(static_cast<double>(benchState.iterations()),
                                                         benchmark::Counter::kIsRate);
}
BENCHMARK(MixOneSecondWith32Voices)->Arg(1)->Arg(2)->ArgName("sound_channels")->Unit(benchmark::kMillisecond);
}
