#include "objects/Tag.h"

void Tag::Read(Json::Value value)
{
  name = value["Tag"].asString();
}

void Tag::Write(Json::Value& value)
{
  value["Type"] = "Tag";
  value["Tag"] = name;
}

std::unique_ptr<Component> Tag::Clone()
{
  return std::make_unique<Tag>(name);
}
