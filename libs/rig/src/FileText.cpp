#include "FileText.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace rig::detail
{

std::optional<std::string> ReadFileText(const std::string& path)
{
  // Only regular files: a FIFO or a device would hang the open or never end.
  std::error_code error;
  if (std::filesystem::status(path, error).type() != std::filesystem::file_type::regular)
    return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file)
    return std::nullopt;
  std::ostringstream contents;
  contents << file.rdbuf();
  if (file.bad())
    return std::nullopt;
  return contents.str();
}

} // namespace rig::detail
