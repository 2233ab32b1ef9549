// riggen: writes every animated rig of the game (page image, atlas and
// skeleton JSON sharing one stem) into a game directory.
//   riggen <game directory> [--filmstrips <folder>]
// With --filmstrips it also draws, for review, one strip of frames across
// each animation (not part of the game).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "riggen/Rig.h"

namespace {

bool WriteFilmstrip(const BuiltRig& built, const AnimationDef& animation, const std::string& folder) {
  constexpr int Frames = 8, Cell = 240;
  Canvas strip(Frames * Cell, Cell + 24);
  SetColor(strip.cr, Hex(0x141720));
  cairo_paint(strip.cr);
  for (int f = 0; f < Frames; ++f) {
    const double time = animation.duration * f / (animation.loops ? Frames : Frames - 1);
    DrawRigFrame(strip.cr, built, &animation, time, f * Cell, 0, Cell, Cell);
    char label[32];
    std::snprintf(label, sizeof label, "%.2f s", time);
    DrawText(strip.cr, {"DejaVu Sans Mono", false, false, 12}, label, f * Cell + Cell / 2.0, Cell + 16,
             Hex(0xc8d0e0), Hex(0, 0), 0);
  }
  const std::string stem = std::filesystem::path(built.rig->path).filename().string();
  std::string name = animation.name;
  for (char& c : name) {
    if (c == ' ') c = '_';
  }
  return strip.WritePng(folder + "/" + stem + "_" + name + ".png");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && !(argc == 4 && std::strcmp(argv[2], "--filmstrips") == 0)) {
    std::fprintf(stderr, "usage: %s <game directory> [--filmstrips <folder>]\n", argv[0]);
    return 2;
  }
  const std::string root = argv[1];
  int failures = 0, written = 0;
  for (const RigDef& rig : GameRigs()) {
    const BuiltRig built = BuildRig(rig);
    if (!WriteRig(built, root)) {
      std::fprintf(stderr, "riggen: could not write %s/%s\n", root.c_str(), rig.path.c_str());
      ++failures;
      continue;
    }
    ++written;
    if (argc == 4) {
      for (const AnimationDef& animation : rig.animations) failures += WriteFilmstrip(built, animation, argv[3]) ? 0 : 1;
    }
  }
  std::printf("riggen: %d rigs written to %s\n", written, root.c_str());
  return failures == 0 ? 0 : 1;
}
