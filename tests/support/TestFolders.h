#pragma once
// Folders for tests that touch real files: a fresh temporary folder named for
// the running test, the working directory moved into one, and the shipped
// game's assets seen from one.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

// Made empty at construction, removed with the object.
class TemporaryFolder
{
public:
  explicit TemporaryFolder(const std::string& purpose)
  {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    path = std::filesystem::temp_directory_path() /
           ("thornveil-" + purpose + "-" + std::to_string(::getpid()) + "-" + (test ? test->name() : "none"));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TemporaryFolder()
  {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& Path() const { return path; }

private:
  std::filesystem::path path;
};

// The working directory, for the object's lifetime.
class WorkingDirectory
{
public:
  explicit WorkingDirectory(const std::filesystem::path& folder) : previous(std::filesystem::current_path())
  {
    std::filesystem::current_path(folder);
  }
  ~WorkingDirectory() { std::filesystem::current_path(previous); }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

  // Where the test binary was working before.
  const std::filesystem::path& Previous() const { return previous; }

private:
  std::filesystem::path previous;
};

#ifdef GAME_DIRECTORY
// The game's Art, SFX and Assets, linked into a folder the game runs in.
inline void LinkGameAssets(const std::filesystem::path& folder)
{
  for (const char* assets : {"Art", "SFX", "Assets"})
  {
    std::filesystem::create_directory_symlink(std::filesystem::path(GAME_DIRECTORY) / assets, folder / assets);
  }
}
#endif
