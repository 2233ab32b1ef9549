#pragma once
// Replacing a file whole or not at all: the text goes to a temporary file of
// its own in the target's folder, is flushed to disk, and is renamed over the
// target, so a reader (or a crash, or a second save racing this one) sees the
// old file or the new one, never a mix. A temporary left by a save that was
// killed part way is removed by the next save of the same file.

#include <string>

// False with the reason (the system's own words) when the file could not be
// replaced; the old file is then as it was.
bool ReplaceFileWhole(const std::string& path, const std::string& text, std::string* reason);
