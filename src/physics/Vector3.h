#pragma once
// Vector3: the engine's one vector type. 2-D values live in x and y; z is 0
// for positions, sizes and velocities and 1 for mesh vertices and camera
// positions, so that a Matrix3 can apply a translation to them.

struct Vector3
{
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

inline bool operator==(const Vector3& a, const Vector3& b)
{
  return a.x == b.x && a.y == b.y && a.z == b.z;
}
