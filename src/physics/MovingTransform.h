#pragma once
// A transform for objects that move every frame: the three factors are kept,
// so a new translation rebuilds only T, and sine and cosine are paid only
// when the rotation changes.

#include "physics/Transform.h"

class MovingTransform final : public Transform
{
public:
  MovingTransform(const Vector3& scale = {}, float degrees = 0.0f, const Vector3& translation = {});

  std::unique_ptr<Component> Clone() override;
  void SetScale(const Vector3& newScale) override;
  void SetRotation(float degrees) override;
  void SetTranslation(const Vector3& newTranslation) override;
  const Matrix3& GetMatrix() override;
  bool IsStationary() const override { return false; }

private:
  Matrix3 scaleMatrix;       // S from scale x and y
  Matrix3 rotationMatrix;    // R from rotation
  Matrix3 translationMatrix; // T from translation x and y
};
