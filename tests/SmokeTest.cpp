// The real game binary, started as a player starts it, under the test
// display: it must reach its menu, show its art, and leave through the exit
// button clicked with the window system's own pointer.

#include "support/PrivateDisplay.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
bool Shell(const std::string& command)
{
  return std::system(command.c_str()) == 0;
}

std::string Output(const std::string& command)
{
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r"))
  {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe))
    {
      text += buffer;
    }
    pclose(pipe);
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
  {
    text.pop_back();
  }
  return text;
}
}

TEST(SmokeTest, TheGameReachesItsMenuAndTheExitButtonEndsIt)
{
  PrivateDisplay display;
  ASSERT_FALSE(display.Name().empty()) << "no X server of its own";
  struct DisplayChoice
  {
    std::string previous = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    ~DisplayChoice() { previous.empty() ? unsetenv("DISPLAY") : setenv("DISPLAY", previous.c_str(), 1); }
  } restore;
  setenv("DISPLAY", display.Name().c_str(), 1);
  const TemporaryFolder folder("smoke");
  const fs::path& directory = folder.Path();
  LinkGameAssets(directory);

  const pid_t game = fork();
  ASSERT_GE(game, 0);
  // Whatever fails below, the game does not outlive the test.
  struct Reaper
  {
    pid_t pid;
    bool reaped = false;
    ~Reaper()
    {
      if (!reaped)
      {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
    }
  } reaper{game};
  if (game == 0)
  {
    if (chdir(directory.c_str()) == 0)
    {
      setenv("SDL_AUDIODRIVER", "dummy", 0);
      freopen("game.out", "w", stdout);
      execl(GAME_BINARY, GAME_BINARY, static_cast<char*>(nullptr));
    }
    _exit(127);
  }

  // The window, then the five-second splash, then the menu.
  std::string window;
  for (int i = 0; i < 100 && window.empty(); ++i)
  {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    window = Output("xdotool search --name 'Thornveil \\(Working Title\\)' 2>/dev/null | head -n 1");
  }
  ASSERT_FALSE(window.empty()) << "no game window";
  // The splash lasts five seconds of game time, which on a busy machine is
  // longer; so: look, and press where the exit button will be, until the game
  // leaves. Each look is kept, so the last one shows the menu it left from.
  const fs::path picture = directory / "menu.ppm";
  const fs::path lastLook = directory / "last.ppm";
  int status = 0;
  pid_t finished = 0;
  for (int attempt = 0; attempt < 120 && finished == 0; ++attempt)
  {
    if (Shell("xwd -silent -id " + window + " 2>/dev/null | xwdtopnm > '" + lastLook.string() + "' 2>/dev/null"))
    {
      fs::copy_file(lastLook, picture, fs::copy_options::overwrite_existing);
    }
    // The exit button sits at (0, -0.6) of the view: pixel (875, 800).
    Shell("xdotool mousemove --window " + window + " 875 800 mousedown 1 sleep 0.3 mouseup 1 2>/dev/null");
    for (int i = 0; i < 5 && finished == 0; ++i)
    {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      finished = waitpid(game, &status, WNOHANG);
    }
  }
  ASSERT_NE(finished, 0) << "the game did not leave through its exit button";
  reaper.reaped = true;

  int width = 0;
  int height = 0;
  int channels = 0;
  unsigned char* pixels = stbi_load(picture.string().c_str(), &width, &height, &channels, 3);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(width, 1750);
  std::set<int> colours;
  for (int i = 0; i < width * height; i += 101)
  {
    colours.insert(pixels[i * 3] << 16 | pixels[i * 3 + 1] << 8 | pixels[i * 3 + 2]);
  }
  stbi_image_free(pixels);
  EXPECT_GT(colours.size(), 200u) << "the menu shows its art";
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(Output("cat '" + (directory / "trace.log").string() + "'").find("[DEBUG]Engine Shutdown Complete"),
            std::string::npos);
}

TEST(SmokeTest, WithoutADisplayTheGameSaysItHasNoWindow)
{
  const TemporaryFolder folder("no-display");
  const std::string command = "cd '" + folder.Path().string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy '" GAME_BINARY
                              "' > game.out 2> game.err";
  EXPECT_NE(std::system(command.c_str()), 0);
  const std::string printed = Output("cat '" + (folder.Path() / "game.out").string() + "'");
  EXPECT_EQ(printed.rfind("No window could be opened: ", 0), 0u) << printed;
}
