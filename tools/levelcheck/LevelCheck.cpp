// levelcheck [--resave OUT] FILE...
// Reads level or prefab files with the game's own reader and says, per file,
// what is wrong and what was read. Exits non-zero when a file would not load.
// With --resave OUT (and one FILE) it writes what was read back to OUT with
// the game's own writer.

#include "objects/ComponentTypeRegistry.h"
#include "level/LevelFiles.h"

#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
int Usage()
{
  std::cerr << "usage: levelcheck [--resave OUT] FILE...\n";
  return 2;
}

const char* TypeName(int32_t type)
{
  for (const auto& [text, number] : ComponentTypeRegistry())
  {
    if (number == type)
    {
      return text.c_str();
    }
  }
  return "unknown";
}

// Problems the reader passes over, said per object so a designer can find them.
void ListSkippedEntries(const std::string& file, const Json::Value& entry, Json::ArrayIndex index, int& problems)
{
  if (!entry.isObject() || !entry["Components"].isArray())
  {
    return;
  }
  const std::string where = file + ": object " + std::to_string(index) + " \"" +
                            (entry["Name"].isString() ? entry["Name"].asString() : std::string()) + "\": ";
  for (const Json::Value& component : entry["Components"])
  {
    if (!component.isObject())
    {
      continue;
    }
    const std::string type = component["Type"].isString() ? component["Type"].asString() : std::string();
    if (type.empty())
    {
      std::cout << where << "a component without \"Type\" is skipped\n";
      ++problems;
    }
    else if (!ComponentTypeFromText(type))
    {
      std::cout << where << "unknown component type \"" << type << "\" is skipped\n";
      ++problems;
    }
    else if (type == "Collider" && component["ColliderType"].asString() != "AABB")
    {
      std::cout << where << "a collider whose \"ColliderType\" is not \"AABB\" is skipped\n";
      ++problems;
    }
  }
}

bool Check(const std::string& file, std::vector<GameObjectPtr>& objects, bool& isLevel)
{
  Json::Value root;
  try
  {
    root = ParseJsonFile(file);
  }
  catch (const std::exception& error)
  {
    std::cout << file << ": " << error.what() << "\n";
    return false;
  }
  int problems = 0;
  isLevel = root.isObject() && root.isMember("Objects");
  try
  {
    // The reader's own console lines (behaviour names) are not the report.
    std::ostringstream readerOutput;
    auto* original = std::cout.rdbuf(readerOutput.rdbuf());
    try
    {
      objects = isLevel ? ReadLevelObjects(root) : std::vector<GameObjectPtr>{ReadGameObject(root)};
    }
    catch (...)
    {
      std::cout.rdbuf(original);
      throw;
    }
    std::cout.rdbuf(original);
  }
  catch (const std::exception& error)
  {
    std::cout << file << ": " << error.what() << "\n";
    return false;
  }
  if (isLevel)
  {
    for (Json::ArrayIndex i = 0; i < root["Objects"].size(); ++i)
    {
      ListSkippedEntries(file, root["Objects"][i], i, problems);
    }
  }
  else
  {
    ListSkippedEntries(file, root, 0, problems);
  }
  std::map<std::string, int> kinds;
  for (const GameObjectPtr& object : objects)
  {
    for (const auto& component : object->Components())
    {
      ++kinds[TypeName(component->type)];
    }
  }
  std::cout << file << ": " << (isLevel ? "level" : "prefab") << ", " << objects.size() << " objects";
  for (const auto& [kind, count] : kinds)
  {
    std::cout << ", " << count << " " << kind;
  }
  std::cout << (problems ? ", " + std::to_string(problems) + " skipped entries" : std::string()) << "\n";
  return true;
}
}

int main(int argc, char** argv)
{
  std::string resave;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i)
  {
    const std::string argument = argv[i];
    if (argument == "--resave")
    {
      if (++i >= argc)
      {
        return Usage();
      }
      resave = argv[i];
    }
    else
    {
      files.push_back(argument);
    }
  }
  if (files.empty() || (!resave.empty() && files.size() != 1))
  {
    return Usage();
  }
  RegisterComponentTypes();
  bool allLoad = true;
  for (const std::string& file : files)
  {
    std::vector<GameObjectPtr> objects;
    bool isLevel = false;
    if (!Check(file, objects, isLevel))
    {
      allLoad = false;
      continue;
    }
    if (!resave.empty())
    {
      Json::Value root(Json::objectValue);
      if (isLevel)
      {
        root = LevelRoot(objects);
      }
      else
      {
        WriteGameObject(root, *objects.front());
      }
      try
      {
        WriteJsonFile(resave, root);
      }
      catch (const std::exception& error)
      {
        std::cout << resave << ": " << error.what() << "\n";
        return 1;
      }
    }
  }
  return allLoad ? 0 : 1;
}
