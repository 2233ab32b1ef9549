// The real game binary, started as a player starts it, under a display of
// its own: it must reach its menu, show its art, and leave through the exit
// button clicked with the window system's own pointer; and a designer must be
// able to draw a box in the level's editor and save it under a typed name.

#include "support/EditorLayout.h"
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
// The game as a process in a folder, under a display of its own, ended
// whatever happens to the test.
class GameProcess
{
public:
  explicit GameProcess(const fs::path& directory)
  {
    if (display.Name().empty())
    {
      return;
    }
    setenv("DISPLAY", display.Name().c_str(), 1);
    pid = fork();
    if (pid == 0)
    {
      if (chdir(directory.c_str()) == 0)
      {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        freopen("game.out", "w", stdout);
        execl(GAME_BINARY, GAME_BINARY, static_cast<char*>(nullptr));
      }
      _exit(127);
    }
    for (int i = 0; i < 100 && window.empty(); ++i)
    {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      window = Output("xdotool search --name 'Thornveil \\(Working Title\\)' 2>/dev/null | head -n 1");
    }
  }

  ~GameProcess()
  {
    if (pid > 0 && !reaped)
    {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    previousDisplay.empty() ? unsetenv("DISPLAY") : setenv("DISPLAY", previousDisplay.c_str(), 1);
  }

  // Waits up to timeout for the game to end; true when it did.
  bool Ended(std::chrono::milliseconds timeout)
  {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (!reaped && std::chrono::steady_clock::now() < until)
    {
      reaped = waitpid(pid, &status, WNOHANG) == pid;
      if (!reaped)
      {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    }
    return reaped;
  }

  // An xdotool command.
  bool Send(const std::string& command) const { return Shell("xdotool " + command + " 2>/dev/null"); }

  std::string previousDisplay = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  PrivateDisplay display;
  pid_t pid = -1;
  std::string window;
  bool reaped = false;
  int status = 0;
};
}


TEST(SmokeTest, TheGameReachesItsMenuAndTheExitButtonEndsIt)
{
  const TemporaryFolder folder("smoke");
  const fs::path& directory = folder.Path();
  LinkGameAssets(directory);
  GameProcess game(directory);
  ASSERT_FALSE(game.display.Name().empty()) << "no X server of its own";
  // The window, then the five-second splash, then the menu.
  ASSERT_FALSE(game.window.empty()) << "no game window";
  const std::string& window = game.window;
  // The splash lasts five seconds of game time, which on a busy machine is
  // longer; so: look, and press where the exit button will be, until the game
  // leaves. Each look is kept, so the last one shows the menu it left from.
  const fs::path picture = directory / "menu.ppm";
  const fs::path lastLook = directory / "last.ppm";
  bool finished = false;
  for (int attempt = 0; attempt < 120 && !finished; ++attempt)
  {
    if (Shell("xwd -silent -id " + window + " 2>/dev/null | xwdtopnm > '" + lastLook.string() + "' 2>/dev/null"))
    {
      fs::copy_file(lastLook, picture, fs::copy_options::overwrite_existing);
    }
    // The exit button sits at (0, -0.6) of the view: pixel (875, 800).
    Shell("xdotool mousemove --window " + window + " 875 800 mousedown 1 sleep 0.3 mouseup 1 2>/dev/null");
    finished = game.Ended(std::chrono::milliseconds(500));
  }
  ASSERT_TRUE(finished) << "the game did not leave through its exit button";
  const int status = game.status;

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

TEST(SmokeTest, ADesignerDrawsABoxInTheEditorAndSavesItUnderATypedName)
{
  const TemporaryFolder folder("smoke-editor");
  const fs::path& directory = folder.Path();
  // The level files are copied, so that the saved level lands in the test's
  // folder and not in the game's.
  for (const char* assets : {"Art", "SFX"})
  {
    fs::create_directory_symlink(fs::path(GAME_DIRECTORY) / assets, directory / assets);
  }
  fs::copy(fs::path(GAME_DIRECTORY) / "Assets", directory / "Assets", fs::copy_options::recursive);
  const fs::path traceLog = directory / "trace.log";
  const auto traceHolds = [&](const std::string& text) {
    return Output("cat '" + traceLog.string() + "' 2>/dev/null").find(text) != std::string::npos;
  };

  GameProcess game(directory);
  ASSERT_FALSE(game.display.Name().empty()) << "no X server of its own";
  ASSERT_FALSE(game.window.empty()) << "no game window";
  // Past the splash (five seconds of game time), START until the level runs.
  for (int attempt = 0; attempt < 120 && !traceHolds("GSLevel Init Complete"); ++attempt)
  {
    game.Send("mousemove --window " + game.window + " 875 500 mousedown 1 sleep 0.3 mouseup 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  ASSERT_TRUE(traceHolds("GSLevel Init Complete")) << "the level did not start";

  // The level writes a trace record every frame: steps wait for frames, not
  // for time, so that a busy machine's slow frames see every key and press.
  const auto framesSoFar = [&] {
    const std::string text = Output("grep -c 'GSLevel Update' '" + traceLog.string() + "'");
    return text.empty() ? 0 : std::stoi(text);
  };
  const auto waitFrames = [&](int count) {
    const int until = framesSoFar() + count;
    for (int i = 0; i < 600 && framesSoFar() < until; ++i)
    {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  };
  const auto pointer = [&](const std::string& action, EditorDriver::Point at) {
    game.Send("mousemove --window " + game.window + " " + std::to_string(at.x) + " " + std::to_string(at.y));
    waitFrames(2);
    if (!action.empty())
    {
      game.Send(action);
      waitFrames(2);
    }
  };
  const auto click = [&](EditorDriver::Point at) {
    pointer("mousedown 1", at);
    game.Send("mouseup 1");
    waitFrames(2);
  };
  const auto key = [&](const std::string& name) {
    game.Send("keydown " + name);
    waitFrames(3);
    game.Send("keyup " + name);
    waitFrames(2);
  };

  // Ctrl+A, then the glide to the editor's view.
  game.Send("keydown ctrl keydown a");
  waitFrames(3);
  game.Send("keyup a keyup ctrl");
  waitFrames(40);
  click(DrawToolOnFirstUse);
  pointer("mousedown 1", {1000, 600});
  pointer("", {1100, 650});
  pointer("mouseup 1", {1200, 700});
  click(SaveAsOnFirstUse);
  // The chooser's field has the keyboard: the name typed, Enter saves.
  game.Send("type --delay 60 smokelevel");
  waitFrames(3);
  key("Return");
  key("Escape");
  ASSERT_TRUE(game.Ended(std::chrono::seconds(20))) << "Escape did not end the game";
  EXPECT_TRUE(WIFEXITED(game.status) && WEXITSTATUS(game.status) == 0);

  const fs::path saved = directory / "Assets/Levels/smokelevel.json";
  ASSERT_TRUE(fs::exists(saved)) << Output("tail -n 20 '" + (directory / "game.out").string() + "'");
  EXPECT_NE(Output("cat '" + saved.string() + "'").find("\"Draw Tool Object\""), std::string::npos);
  EXPECT_TRUE(Shell(std::string(LEVELCHECK_TOOL) + " '" + saved.string() + "' > /dev/null"));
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
