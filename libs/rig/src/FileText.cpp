#include "FileText.h"

#include <fstream>
#include <sstream>

namespace rig::detail
{

std::optional<std::string> ReadFileText(const std::string& path)
{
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
