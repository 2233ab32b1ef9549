#include "graphics/CameraComponent.h"

#include "objects/GameObject.h"
#include "physics/Transform.h"

#include <cmath>

CameraComponent::CameraComponent() : Component(ComponentCamera)
{
  if (const Camera* active = GetActiveCamera())
  {
    camera = *active;
  }
}

CameraComponent::~CameraComponent()
{
  ForgetCamera(&camera);
}

void CameraComponent::Write(Json::Value& value)
{
  value["Type"] = "CameraComponent";
}

std::unique_ptr<Component> CameraComponent::Clone()
{
  auto copy = std::make_unique<CameraComponent>();
  copy->camera = camera;
  return copy;
}

void CameraComponent::Update(float)
{
  Transform* transform = owner ? TransformOf(*owner) : nullptr;
  if (!transform)
  {
    return;
  }
  const Vector3& target = transform->GetTranslation();
  const float dy = target.y - camera.position.y;
  camera.position.x += camera.up.x * dy;
  camera.position.y += camera.up.y * dy;
  const float dx = target.x - camera.position.x;
  camera.position.x += camera.right.x * dx;
  camera.position.y += camera.right.y * dx;

  const Camera* active = GetActiveCamera();
  if (active == &camera)
  {
    SetViewDirty();
  }
  // A camera whose aspect fell out of step with the window is re-synchronised;
  // a different zoom at the same aspect stays.
  if (active && active != &camera && (camera.width != active->width || camera.height != active->height) &&
      std::fabs(active->width / active->height - camera.width / camera.height) >= CameraTolerance)
  {
    camera = *active;
  }
}
