#pragma once
// A transform for objects that rarely change: the whole matrix is rebuilt,
// sine and cosine included, whenever it is asked for after a change.

#include "physics/Transform.h"

class StationaryTransform final : public Transform
{
public:
  StationaryTransform(const Vector3& scale = {}, float degrees = 0.0f, const Vector3& translation = {})
      : Transform(scale, degrees, translation)
  {
  }

  std::unique_ptr<Component> Clone() override;
  void SetScale(const Vector3& newScale) override;
  void SetRotation(float degrees) override;
  void SetTranslation(const Vector3& newTranslation) override;
  const Matrix3& GetMatrix() override;
  bool IsStationary() const override { return true; }
};
