#pragma once
// "BehaviorType" texts to factories that build a behaviour from its
// "BehaviorParams". Ten entries, fixed before the engine starts.

#include "behaviors/Behavior.h"

#include <map>
#include <memory>
#include <string>

using BehaviorFactory = std::unique_ptr<Behavior> (*)(Json::Value params);

const std::map<std::string, BehaviorFactory>& BehaviorRegistry();
// None when no entry matches; every entry compared prints the type asked for.
std::unique_ptr<Behavior> CreateBehavior(const Json::Value& entry);
