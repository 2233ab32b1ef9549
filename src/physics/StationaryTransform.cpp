#include "physics/StationaryTransform.h"

std::unique_ptr<Component> StationaryTransform::Clone()
{
  return std::make_unique<StationaryTransform>(scale, rotation, translation);
}

void StationaryTransform::SetScale(const Vector3& newScale)
{
  scale = newScale;
  dirty = true;
}

void StationaryTransform::SetRotation(float degrees)
{
  rotation = degrees;
  dirty = true;
}

void StationaryTransform::SetTranslation(const Vector3& newTranslation)
{
  translation = newTranslation;
  dirty = true;
}

const Matrix3& StationaryTransform::GetMatrix()
{
  if (dirty)
  {
    const Matrix3 translationRotation = MatrixMultiply(TranslationMatrix(translation.x, translation.y), RotationMatrix(rotation));
    worldMatrix = MatrixMultiply(translationRotation, ScaleMatrix(scale.x, scale.y));
    dirty = false;
  }
  return worldMatrix;
}
