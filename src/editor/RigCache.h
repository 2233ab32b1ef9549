#pragma once
// The rigs the sprite panel's "Choose Animation" offers: an atlas, a skeleton
// file and a page image sharing one stem below one of the two rig folders.
// Found by walking the folders, which is slow; kept until it is refreshed.

#include <string>
#include <vector>

struct RigFilePair
{
  std::string atlasPath;
  std::string skeletonPath;
  std::string stem; // the atlas file's name without its last extension
};

// Built on first use after start or after MarkRigCacheStale.
const std::vector<RigFilePair>& GetRigCache();
// "Refresh (Slow)": empty now, rebuilt when next asked for.
void MarkRigCacheStale();

// The rigs below the folders, in folder order.
std::vector<RigFilePair> FindRigs(const std::vector<std::string>& folders);
