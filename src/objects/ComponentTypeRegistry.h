#pragma once
// Type texts as files spell them ("Tag", "Sprite", ...) to type numbers.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

void RegisterComponentTypes();
const std::map<std::string, int32_t>& ComponentTypeRegistry();
std::optional<int32_t> ComponentTypeFromText(const std::string& text);
