#include "editor/DirectoryFiles.h"

#include <filesystem>

namespace fs = std::filesystem;

std::vector<DirectoryFile> ListDirectoryFiles(const std::string& directory)
{
  std::vector<DirectoryFile> files;
  std::error_code error;
  fs::recursive_directory_iterator it(directory, fs::directory_options::skip_permission_denied, error);
  for (const fs::recursive_directory_iterator end; !error && it != end; it.increment(error))
  {
    std::error_code ignored;
    if (!it->is_directory(ignored))
    {
      files.push_back({it->path().filename().string(), it->path().string()});
    }
  }
  return files;
}
