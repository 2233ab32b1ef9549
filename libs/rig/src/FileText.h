#pragma once
// Whole-file reading for the loaders.

#include <optional>
#include <string>

namespace rig::detail
{

// The file's bytes, or nothing when it cannot be opened or read.
std::optional<std::string> ReadFileText(const std::string& path);

} // namespace rig::detail
