#include "riggen/RigParts.h"

std::vector<RigDef> GameRigs() {
  std::vector<RigDef> rigs;
  rigs.push_back(PembaRig());
  return rigs;
}
