// The engine as a whole process: what it leaves in its working directory.

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace
{
class ProcessTest : public ::testing::Test
{
protected:
  int RunDriver()
  {
    const std::string command = "cd '" + directory.string() + "' && '" ENGINE_DRIVER "' > driver.out 2>&1";
    return std::system(command.c_str());
  }

  std::string TraceLog()
  {
    std::ifstream in(directory / "trace.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  TemporaryFolder folder{"process"};
  const fs::path& directory = folder.Path();
};
}

TEST_F(ProcessTest, TraceLogRecordsStartAndShutdownAndIsTruncatedPerRun)
{
  ASSERT_EQ(RunDriver(), 0);
  const std::string first = TraceLog();
  EXPECT_EQ(first.rfind("ELAPSED TIME:[", 0), 0u) << first;
  EXPECT_NE(first.find("]\n[INFO]Engine Init Complete\n\n"), std::string::npos) << first;
  const std::string ending = "[DEBUG]Engine Shutdown Complete\n\n";
  EXPECT_EQ(first.substr(first.size() - ending.size()), ending);

  ASSERT_EQ(RunDriver(), 0);
  const std::string second = TraceLog();
  EXPECT_EQ(second.find("Engine Init Complete"), second.rfind("Engine Init Complete"));
}

TEST_F(ProcessTest, RunsWithoutATraceLogWhenTheFileCannotBeCreated)
{
  // A directory in the file's place: root may write anywhere, but not this.
  fs::create_directory(directory / "trace.log");
  EXPECT_EQ(RunDriver(), 0);
  EXPECT_TRUE(fs::is_directory(directory / "trace.log"));
}

// A window test on a machine whose display is gone: the test fails and says
// why; the fixtures built on the engine's never go on without it.
TEST_F(ProcessTest, ATestWhoseEngineDoesNotStartFailsWithoutACrash)
{
  const fs::path self = fs::read_symlink("/proc/self/exe");
  const std::string command = "cd '" + directory.string() + "' && DISPLAY= SDL_VIDEODRIVER= '" + self.string() +
                              "' --gtest_filter=RigSpriteTest.SetupPoseDrawsBeforeAnyUpdate > tests.out 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(directory / "tests.out");
  std::stringstream output;
  output << in.rdbuf();
  ASSERT_TRUE(WIFEXITED(status)) << output.str();
  EXPECT_EQ(WEXITSTATUS(status), 1) << output.str();
  EXPECT_NE(output.str().find("the engine did not start"), std::string::npos) << output.str();
}
