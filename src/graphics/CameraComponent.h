#pragma once
// A camera carried by an object (the player): it follows its owner and keeps
// the window's aspect ratio.

#include "graphics/Camera.h"
#include "objects/Component.h"

class CameraComponent final : public Component
{
public:
  // Starts as a copy of the active camera.
  CameraComponent();
  ~CameraComponent() override;

  void Read(Json::Value) override {}
  void Write(Json::Value& value) override;
  std::unique_ptr<Component> Clone() override;
  void Update(float dt) override;
  void Draw() override {}

  Camera camera; // may be the active camera while the object lives
};
