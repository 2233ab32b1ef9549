#pragma once
// Meshes: what a draw uploads. Vertices are (x, y, 1) so a Matrix3 can move
// them; texture coordinates are (u, v, 1) of which the shader reads u and v;
// triangles and edges are unsigned 32-bit indices.

#include "physics/Vector3.h"

#include <cstdint>
#include <memory>

class Mesh
{
public:
  virtual ~Mesh() = default;
  virtual std::unique_ptr<Mesh> clone() const = 0;
  virtual uint32_t vertexCount() const = 0;
  virtual const Vector3* vertices() const = 0;
  virtual Vector3 size() const = 0;   // (width, height, 0) in the mesh's own units
  virtual Vector3 center() const = 0; // (x, y, 1): the point that lands on the object's origin
  virtual uint32_t triangleCount() const = 0;
  virtual const uint32_t* triangles() const = 0;
  virtual uint32_t edgeCount() const = 0;
  virtual const uint32_t* edges() const = 0;
};

class TexturedMesh : public Mesh
{
public:
  virtual const Vector3* texCoords() const = 0; // one per vertex
};

// The square from -1 to 1, in both forms; they hold nothing but static tables.
const Vector3* SquareVertices();
const uint32_t* SquareTriangles();
const uint32_t* SquareEdges();
const Vector3* SquareTexCoords();
// A mesh drawn from the square's tables (positions and indices; a textured
// mesh's coordinates are checked apart), whose buffers the renderer keeps.
bool IsSquare(const Mesh& mesh);

template <class Base>
class SquareOf : public Base
{
public:
  uint32_t vertexCount() const override { return 4; }
  const Vector3* vertices() const override { return SquareVertices(); }
  Vector3 size() const override { return {2, 2, 0}; }
  Vector3 center() const override { return {0, 0, 1}; }
  uint32_t triangleCount() const override { return 2; }
  const uint32_t* triangles() const override { return SquareTriangles(); }
  uint32_t edgeCount() const override { return 4; }
  const uint32_t* edges() const override { return SquareEdges(); }
};

class SquareMesh final : public SquareOf<Mesh>
{
public:
  std::unique_ptr<Mesh> clone() const override { return std::make_unique<SquareMesh>(); }
};

class SquareTexturedMesh final : public SquareOf<TexturedMesh>
{
public:
  std::unique_ptr<Mesh> clone() const override { return std::make_unique<SquareTexturedMesh>(); }
  const Vector3* texCoords() const override;
};
