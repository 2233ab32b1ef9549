#include "physics/Physics.h"

#include "objects/GameObject.h"
#include "physics/Transform.h"

void Physics::Read(Json::Value value)
{
  velocity = {value["Velocity"]["X"].asFloat(), value["Velocity"]["Y"].asFloat(), 0.0f};
  rotationalVelocity = value["RotationalVelocity"].asFloat();
  acceleration = {value["Acceleration"]["X"].asFloat(), value["Acceleration"]["Y"].asFloat(), 0.0f};
}

void Physics::Write(Json::Value& value)
{
  value["Velocity"]["X"] = static_cast<double>(velocity.x);
  value["Velocity"]["Y"] = static_cast<double>(velocity.y);
  value["RotationalVelocity"] = static_cast<double>(rotationalVelocity);
  value["Acceleration"]["X"] = static_cast<double>(acceleration.x);
  value["Acceleration"]["Y"] = static_cast<double>(acceleration.y);
  value["Type"] = "Physics";
}

std::unique_ptr<Component> Physics::Clone()
{
  auto copy = std::make_unique<Physics>();
  copy->velocity = velocity;
  copy->acceleration = acceleration;
  copy->previousTranslation = previousTranslation;
  copy->rotationalVelocity = rotationalVelocity;
  return copy;
}

void Physics::Update(float dt)
{
  Transform* transform = owner ? TransformOf(*owner) : nullptr;
  if (!transform)
  {
    return;
  }
  Vector3 position = transform->GetTranslation();
  previousTranslation = position;
  velocity.x += acceleration.x * dt;
  velocity.y += acceleration.y * dt;
  position.x += velocity.x * dt;
  position.y += velocity.y * dt;
  transform->SetTranslation(position);
}
