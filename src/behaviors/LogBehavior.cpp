#include "behaviors/LogBehavior.h"

LogBehavior::LogBehavior(const Json::Value& params) : lives(params["lives"].asInt())
{
  name = "LogBehavior";
}

void LogBehavior::Write(Json::Value& value)
{
  WriteBehaviorType(value, "Log");
  value["BehaviorParams"]["lives"] = lives;
}

std::unique_ptr<Component> LogBehavior::Clone()
{
  auto copy = std::make_unique<LogBehavior>();
  copy->lives = lives;
  return copy;
}

void LogBehavior::Update(float)
{
  if (started == 0)
  {
    started = 1;
  }
  updated = true;
}
