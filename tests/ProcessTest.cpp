// The engine as a whole process: what it leaves in its working directory.

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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
