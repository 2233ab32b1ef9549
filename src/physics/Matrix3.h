#pragma once
// Matrix3: nine floats, row-major (element (r, c) at index 3r + c), applied to
// column vectors. OpenGL receives it with the transpose flag set.

#include "physics/Vector3.h"

struct Matrix3
{
  float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

  float& operator()(int row, int column) { return m[3 * row + column]; }
  float operator()(int row, int column) const { return m[3 * row + column]; }
};

// Float sine, cosine and square root: evaluated in double on the float
// argument and rounded back, so every platform gets the same bits.
float Sin(float radians);
float Cos(float radians);
float Sqrt(float value);
float Abs(float value);

float DegreesToRadians(float degrees);

Matrix3 MatrixFromColumns(const Vector3& c0, const Vector3& c1, const Vector3& c2);
Matrix3 MatrixMultiply(const Matrix3& a, const Matrix3& b);
Vector3 MatrixApply(const Matrix3& matrix, const Vector3& vector);
Matrix3 ScaleMatrix(float sx, float sy);
Matrix3 RotationMatrix(float degrees);
Matrix3 TranslationMatrix(float tx, float ty);
// Inverse of [a b c; d e f; 0 0 1]. A singular 2x2 part gives non-finite
// values; the only callers invert view matrices, which never are.
Matrix3 InverseAffine(const Matrix3& matrix);
