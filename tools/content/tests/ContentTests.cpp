// Checks the generated content committed under game/: every image decodes
// and has its intended shape, every sound is 16-bit PCM whose loops join
// without a jump, and both generators reproduce the committed bytes.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path GameDir = CONTENT_GAME_DIR;

enum class Alpha { Any, Opaque, Transparent };  // Transparent: a see-through corner
enum class Tile { None, Sideways, Upward, Both };

struct ImageCase {
  const char* path;
  double aspect;  // width / height, 0 when free
  Alpha alpha;
  Tile tile;
};

const ImageCase Images[] = {
    {"Art/UI/Start_Up_Team_Logo_Brindle_Copyright.jpg", 16.0 / 9, Alpha::Opaque, Tile::None},
    {"Art/UI/Start_Menu/Universal_Start_Screen_Background_003.png", 16.0 / 9, Alpha::Opaque, Tile::None},
    {"Art/Other/Universal_Splash_004.png", 16.0 / 9, Alpha::Opaque, Tile::None},
    {"Art/Other/Universal_Start_Screen_002.png", 16.0 / 9, Alpha::Opaque, Tile::None},
    {"Art/Environments/Concepts/Forest/Forest_Concept_Background_002.png", 1.0, Alpha::Opaque, Tile::None},
    {"Art/Other/Universal_Mock_Screenshot_003.png", 16.0 / 9, Alpha::Opaque, Tile::None},
    {"Art/Environments/Concepts/Labs/Lab_Concept_Background_002.png", 16.0 / 9, Alpha::Opaque, Tile::None},
    {"Art/Other/Universal_Splash _005.png", 16.0 / 9, Alpha::Opaque, Tile::None},
    {"Art/Environments/Concepts/Labs/Lab_Concept_Background_001.png", 1.0, Alpha::Opaque, Tile::None},
    {"Art/Environments/Concepts/Forest/Forest_Concept_Background_001.png", 1.0, Alpha::Opaque, Tile::None},
    {"Art/UI/Start_Menu/Universal_Start_Screen_Overlay_001.png", 0.8489, Alpha::Transparent, Tile::None},
    {"Art/UI/Start_Menu/Universal_Start_Screen_Start_001.png", 2.015, Alpha::Transparent, Tile::None},
    {"Art/UI/Start_Menu/Universal_Start_Screen_Start_002.png", 2.015, Alpha::Transparent, Tile::None},
    {"Art/UI/Start_Menu/Universal_Start_Screen_Exit_001.png", 1.448, Alpha::Transparent, Tile::None},
    {"Art/UI/Start_Menu/Universal_Start_Screen_Exit_002.png", 1.448, Alpha::Transparent, Tile::None},
    {"Art/UI/Victory_Screen/Universal_victory_screen_Mockup_001.png", 16.0 / 9, Alpha::Opaque, Tile::None},
    {"Art/Other/Error/Universal_Error_Call_Images/error.png", 1.0, Alpha::Opaque, Tile::None},
    {"Art/Characters/Character_Concepts/Pemba/Pemba_Blocking_Concept_001.png", 0.5, Alpha::Transparent, Tile::None},
    {"Art/Environments/Backgrounds/Forest/Blocks/Forest_Block_Ground_Grass_001.png", 1.0, Alpha::Transparent, Tile::Sideways},
    {"Art/Environments/Backgrounds/Forest/Blocks/Forest_Block_Ground_Grass_002.png", 1.0, Alpha::Transparent, Tile::Sideways},
    {"Art/Environments/Backgrounds/Forest/Blocks/Forest_Block_Ground_Fill_001.png", 1.0, Alpha::Opaque, Tile::Both},
    {"Art/Environments/Backgrounds/Forest/Blocks/Forest_Block_Platform_Stone_001.png", 0, Alpha::Transparent, Tile::None},
    {"Art/Environments/Backgrounds/Forest/Blocks/Forest_Block_Platform_Wood_001.png", 0, Alpha::Transparent, Tile::None},
    {"Art/Environments/Backgrounds/Forest/Blocks/Forest_Block_Wall_Stone_001.png", 0.5, Alpha::Opaque, Tile::Upward},
    {"Art/Environments/Backgrounds/Forest/Blocks/Forest_Block_Wall_Bark_001.png", 0.5, Alpha::Opaque, Tile::Upward},
    {"Art/Environments/Backgrounds/Forest/Blocks/Forest_Block_Stone_Cube_001.png", 1.0, Alpha::Transparent, Tile::None},
    {"Art/Environments/Backgrounds/Forest/Layers/Forest_Layer_0_Sky.png", 16.0 / 9, Alpha::Opaque, Tile::Sideways},
    {"Art/Environments/Backgrounds/Forest/Layers/Forest_Layer_1_Far_Trees.png", 16.0 / 9, Alpha::Transparent, Tile::Sideways},
    {"Art/Environments/Backgrounds/Forest/Layers/Forest_Layer_2_Mid_Trees.png", 16.0 / 9, Alpha::Transparent, Tile::Sideways},
    {"Art/Environments/Backgrounds/Forest/Layers/Forest_Layer_3_Near_Trees.png", 16.0 / 9, Alpha::Any, Tile::Sideways},
    {"Art/Environments/Backgrounds/Forest/Layers/Forest_Layer_4_Fog.png", 16.0 / 9, Alpha::Transparent, Tile::Sideways},
    {"Art/Environments/Backgrounds/Forest/Layers/Forest_Layer_5_Foreground.png", 16.0 / 9, Alpha::Any, Tile::Sideways},
    {"Art/Environments/Props/Universal/Prop_Crate_Wood_001.png", 1.0, Alpha::Transparent, Tile::None},
    {"Art/Environments/Props/Universal/Prop_Crate_Wood_Mossy_002.png", 1.0, Alpha::Transparent, Tile::None},
    {"Art/Environments/Props/Universal/Prop_Sign_Arrow_001.png", 1.0, Alpha::Transparent, Tile::None},
    {"Art/Environments/Props/Universal/Prop_Sign_Board_002.png", 1.0, Alpha::Transparent, Tile::None},
    {"Art/Environments/Props/Universal/Prop_Rock_Large_001.png", 0, Alpha::Transparent, Tile::None},
    {"Art/Environments/Props/Universal/Prop_Rock_Small_002.png", 0, Alpha::Transparent, Tile::None},
    {"Art/Environments/Props/Universal/Prop_Lantern_001.png", 0.5, Alpha::Transparent, Tile::None},
    {"Art/Environments/Props/Universal/Prop_Barrel_001.png", 0, Alpha::Transparent, Tile::None},
    {"Art/Environments/Props/Forest/Prop_Log_Fallen_001.png", 0, Alpha::Transparent, Tile::None},
    {"Art/Environments/Props/Forest/Prop_Stump_001.png", 1.0, Alpha::Transparent, Tile::None},
    {"Art/Environments/Props/Forest/Prop_Mushroom_Cluster_001.png", 1.0, Alpha::Transparent, Tile::None},
    {"Art/Environments/Props/Forest/Prop_Mushroom_Tall_002.png", 0, Alpha::Transparent, Tile::None},
    {"Art/Environments/Props/Forest/Prop_Branch_001.png", 0, Alpha::Transparent, Tile::None},
    {"Art/Environments/Props/Forest/Prop_Bush_Fern_001.png", 0, Alpha::Transparent, Tile::None},
    {"Art/Environments/Props/Forest/Prop_Bush_Thorn_002.png", 0, Alpha::Transparent, Tile::None},
    {"Art/Environments/Props/Forest/Prop_Vine_Hanging_001.png", 0, Alpha::Transparent, Tile::None},
    {"Art/Environments/Props/Forest/Prop_Flower_Moonbloom_001.png", 0, Alpha::Transparent, Tile::None},
    {"Art/ArtTest/Test_UV_Grid_512.png", 1.0, Alpha::Opaque, Tile::None},
    {"Art/ArtTest/Test_Aspect_2x1.png", 2.0, Alpha::Opaque, Tile::None},
    {"Art/ArtTest/Test_Aspect_1x2.png", 0.5, Alpha::Opaque, Tile::None},
    {"Art/ArtTest/Test_Alpha_Ramp.png", 0, Alpha::Transparent, Tile::None},
    {"Art/ArtTest/Test_Tile_Seam_256.png", 1.0, Alpha::Opaque, Tile::Both},
};

// Shown in test names and failures instead of raw bytes.
void PrintTo(const ImageCase& image, std::ostream* out) { *out << image.path; }

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
  const unsigned char* At(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

bool Decode(const fs::path& path, Picture& picture) {
  int channels = 0;
  unsigned char* pixels = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 4);
  if (!pixels) return false;
  picture.rgba.assign(pixels, pixels + static_cast<std::size_t>(picture.width) * picture.height * 4);
  stbi_image_free(pixels);
  return true;
}

// Mean colour difference (alpha-weighted channels) between two pixel lines.
double LineDifference(const Picture& p, bool columns, int a, int b) {
  const int length = columns ? p.height : p.width;
  double sum = 0;
  for (int i = 0; i < length; ++i) {
    const unsigned char* x = columns ? p.At(a, i) : p.At(i, a);
    const unsigned char* y = columns ? p.At(b, i) : p.At(i, b);
    for (int c = 0; c < 4; ++c) sum += std::abs(static_cast<int>(x[c]) - static_cast<int>(y[c]));
  }
  return sum / (length * 4.0);
}

// The wrap from the last line to the first must look like any step inside.
void ExpectSeamless(const Picture& p, bool columns, const char* path) {
  const int count = columns ? p.width : p.height;
  double inside = 0;
  for (int i = 0; i + 1 < count; ++i) inside += LineDifference(p, columns, i, i + 1);
  inside /= (count - 1);
  const double seam = LineDifference(p, columns, count - 1, 0);
  EXPECT_LE(seam, inside * 3.0 + 2.0) << path << (columns ? " left/right" : " top/bottom") << " seam";
}

class ImageTest : public ::testing::TestWithParam<ImageCase> {};

TEST_P(ImageTest, DecodesWithItsShape) {
  const ImageCase& image = GetParam();
  Picture picture;
  ASSERT_TRUE(Decode(GameDir / image.path, picture)) << image.path << ": " << stbi_failure_reason();
  EXPECT_GE(std::min(picture.width, picture.height), 64) << image.path;
  EXPECT_LE(std::max(picture.width, picture.height), 1920) << image.path;
  if (image.aspect > 0) {
    EXPECT_NEAR(static_cast<double>(picture.width) / picture.height, image.aspect, 0.005) << image.path;
  }
  const unsigned char* corner = picture.At(0, 0);
  if (image.alpha == Alpha::Transparent) {
    EXPECT_EQ(corner[3], 0) << image.path << " corner should be clear";
  }
  if (image.alpha == Alpha::Opaque) {
    for (std::size_t i = 3; i < picture.rgba.size(); i += 4) {
      ASSERT_EQ(picture.rgba[i], 255) << image.path << " should be opaque";
    }
  }
  // Not blank: some spread of colour across the picture.
  int lowest = 255 * 4, highest = 0;
  for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
    const int sum = picture.rgba[i] + picture.rgba[i + 1] + picture.rgba[i + 2] + picture.rgba[i + 3];
    lowest = std::min(lowest, sum);
    highest = std::max(highest, sum);
  }
  EXPECT_GT(highest - lowest, 120) << image.path << " looks blank";
  if (image.tile == Tile::Sideways || image.tile == Tile::Both) ExpectSeamless(picture, true, image.path);
  if (image.tile == Tile::Upward || image.tile == Tile::Both) ExpectSeamless(picture, false, image.path);
}

// Test names from the file names: letters and digits only.
std::string NameOf(const char* path) {
  std::string name = fs::path(path).stem().string(), out;
  for (char c : name) {
    if (std::isalnum(static_cast<unsigned char>(c))) out += c;
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Every, ImageTest, ::testing::ValuesIn(Images),
                         [](const auto& info) { return NameOf(info.param.path); });

TEST(ImageFiles, SplashIsAJpeg) {
  std::ifstream file(GameDir / "Art/UI/Start_Up_Team_Logo_Brindle_Copyright.jpg", std::ios::binary);
  unsigned char magic[3] = {};
  file.read(reinterpret_cast<char*>(magic), 3);
  EXPECT_EQ(magic[0], 0xFF);
  EXPECT_EQ(magic[1], 0xD8);
  EXPECT_EQ(magic[2], 0xFF);
}

TEST(ImageFiles, BrowserFoldersHoldOnlyImages) {
  // The editor lists every file below these folders as a choosable image.
  for (const char* folder : {"Art/Environments/Backgrounds/Forest/Blocks", "Art/Environments/Backgrounds/Forest/Layers",
                             "Art/Environments/Props/Universal", "Art/Environments/Props/Forest", "Art/ArtTest"}) {
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(GameDir / folder)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
      Picture picture;
      EXPECT_TRUE(Decode(entry.path(), picture)) << entry.path();
      ++count;
    }
    EXPECT_GE(count, 5) << folder;
  }
}

// [SECTION] Sounds

struct SoundCase {
  const char* path;
  int sampleRate;
  bool loops;
  double minimumSeconds;
};

const SoundCase Sounds[] = {
    {"SFX/Music/Ambience1Looped.wav", 22050, true, 60},
    {"SFX/Music/Ambience2Looped.wav", 22050, true, 60},
    {"SFX/Music/Ambience3Looped.wav", 22050, true, 60},
    {"SFX/Music/Ambience4Looped.wav", 22050, true, 60},
    {"SFX/Effects/XF_SynBass003.wav", 44100, true, 5},
    {"SFX/Effects/Click.wav", 44100, false, 0.02},
    {"SFX/Effects/Victory.wav", 44100, false, 2},
    {"SFX/Effects/SavePoint.wav", 44100, false, 1},
    {"SFX/Effects/Walk.wav", 44100, true, 0.3},
    {"SFX/Effects/Jump.wav", 44100, false, 0.1},
    {"SFX/Effects/Climb.wav", 44100, true, 0.3},
    {"SFX/Effects/Push.wav", 44100, true, 0.5},
    {"SFX/Effects/Death.wav", 44100, false, 1},
    {"SFX/Effects/HealthLoss.wav", 44100, false, 0.1},
    {"SFX/Effects/HealthRestore.wav", 44100, false, 0.3},
    {"SFX/Effects/FallingLong.wav", 44100, false, 1},
    {"SFX/Ambi/NightForest.wav", 22050, true, 10},
    {"SFX/Ambi/Wind.wav", 22050, true, 10},
    {"SFX/Ambi/Brook.wav", 22050, true, 10},
    {"SFX/Ambi/CaveDrips.wav", 22050, true, 10},
};

void PrintTo(const SoundCase& sound, std::ostream* out) { *out << sound.path; }

struct Wave {
  int channels = 0, sampleRate = 0, bits = 0, format = 0;
  std::vector<double> samples;  // first channel, -1 to 1
};

std::uint32_t U32(const std::vector<unsigned char>& d, std::size_t at) {
  return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (static_cast<std::uint32_t>(d[at + 3]) << 24);
}

// A plain RIFF walk: fmt and data chunks, others skipped.
bool ParseWave(const fs::path& path, Wave& wave) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<unsigned char> d((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (d.size() < 12 || std::string(d.begin(), d.begin() + 4) != "RIFF" || std::string(d.begin() + 8, d.begin() + 12) != "WAVE") {
    return false;
  }
  bool haveFormat = false;
  for (std::size_t at = 12; at + 8 <= d.size();) {
    const std::string id(d.begin() + at, d.begin() + at + 4);
    const std::uint32_t size = U32(d, at + 4);
    const std::size_t body = at + 8;
    if (body + size > d.size()) return false;
    if (id == "fmt " && size >= 16) {
      wave.format = d[body] | (d[body + 1] << 8);
      wave.channels = d[body + 2] | (d[body + 3] << 8);
      wave.sampleRate = static_cast<int>(U32(d, body + 4));
      wave.bits = d[body + 14] | (d[body + 15] << 8);
      haveFormat = true;
    } else if (id == "data" && haveFormat && wave.bits == 16 && wave.channels > 0) {
      const std::size_t frame = 2 * static_cast<std::size_t>(wave.channels);
      for (std::size_t i = body; i + frame <= body + size; i += frame) {
        wave.samples.push_back(static_cast<std::int16_t>(d[i] | (d[i + 1] << 8)) / 32768.0);
      }
      return true;
    }
    at = body + size + (size & 1);
  }
  return false;
}

double RootMeanSquare(const std::vector<double>& values) {
  double sum = 0;
  for (double v : values) sum += v * v;
  return std::sqrt(sum / std::max<std::size_t>(1, values.size()));
}

class SoundTest : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundTest, ParsesAndJoinsCleanly) {
  const SoundCase& sound = GetParam();
  Wave wave;
  ASSERT_TRUE(ParseWave(GameDir / sound.path, wave)) << sound.path;
  EXPECT_EQ(wave.format, 1) << sound.path << " should be PCM";
  EXPECT_EQ(wave.bits, 16) << sound.path;
  EXPECT_EQ(wave.channels, 1) << sound.path;
  EXPECT_EQ(wave.sampleRate, sound.sampleRate) << sound.path;
  const std::vector<double>& s = wave.samples;
  ASSERT_GT(s.size(), 100u) << sound.path;
  EXPECT_GE(static_cast<double>(s.size()) / wave.sampleRate, sound.minimumSeconds) << sound.path;
  double peak = 0;
  for (double v : s) peak = std::max(peak, std::abs(v));
  EXPECT_GT(peak, 0.2) << sound.path << " is nearly silent";
  EXPECT_LT(peak, 0.99) << sound.path << " clips";
  if (sound.loops) {
    // Played back to back, the last sample runs into the first: that step and
    // the change of slope there must be ordinary for this sound.
    std::vector<double> first, second;
    for (std::size_t i = 1; i < s.size(); ++i) first.push_back(s[i] - s[i - 1]);
    for (std::size_t i = 1; i < first.size(); ++i) second.push_back(first[i] - first[i - 1]);
    const double step = s.front() - s.back();
    const double bend = (s[1] - s[0]) - step;
    EXPECT_LE(std::abs(step), 6 * RootMeanSquare(first) + 1e-3) << sound.path << " jumps at its seam";
    EXPECT_LE(std::abs(bend), 6 * RootMeanSquare(second) + 1e-3) << sound.path << " kinks at its seam";
  } else {
    EXPECT_LE(std::abs(s.front()), 0.01) << sound.path << " starts with a click";
    EXPECT_LE(std::abs(s.back()), 0.01) << sound.path << " ends with a click";
  }
}

INSTANTIATE_TEST_SUITE_P(Every, SoundTest, ::testing::ValuesIn(Sounds),
                         [](const auto& info) { return NameOf(info.param.path); });

// [SECTION] Reproduction

std::vector<char> ReadAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class Reproduction : public ::testing::Test {
protected:
  void SetUp() override {
    scratch = fs::temp_directory_path() / ("thornveil-content-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
  }
  void TearDown() override { fs::remove_all(scratch); }

  // Every file the tool wrote under `subtree` matches the committed copy.
  void ExpectCommittedCopies(const char* subtree, std::size_t atLeast) {
    std::size_t count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(scratch / subtree)) {
      if (!entry.is_regular_file()) continue;
      const fs::path relative = fs::relative(entry.path(), scratch);
      EXPECT_TRUE(ReadAll(entry.path()) == ReadAll(GameDir / relative)) << relative << " differs from the committed file";
      ++count;
    }
    EXPECT_GE(count, atLeast);
  }

  fs::path scratch;
};

TEST_F(Reproduction, ArtToolRewritesTheSameBytes) {
  const fs::path sheet = scratch / "contact_sheet.png";
  const std::string command = std::string("\"") + ARTGEN_PATH + "\" \"" + scratch.string() + "\" \"" + sheet.string() + "\" > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ExpectCommittedCopies("Art", std::size(Images));
  EXPECT_TRUE(ReadAll(sheet) == ReadAll(CONTENT_SHEET)) << "the contact sheet differs";
}

TEST_F(Reproduction, SoundToolRewritesTheSameBytes) {
  const std::string command = std::string("\"") + SFXGEN_PATH + "\" \"" + scratch.string() + "\" > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ExpectCommittedCopies("SFX", std::size(Sounds));
}

}  // namespace
