#pragma once
// The draw pass as it was before the renderer kept its geometry and state:
// every draw generates, fills and deletes its buffers, gives both programs the
// matrix and sets every uniform. Kept to prove the faster pass draws the same
// pixels, and to measure against.

#include "graphics/Renderer.h"

class SpriteSource;

void ReferenceDrawMesh(const Mesh& mesh, const Rgb& color, float alpha, const Matrix3& objectMatrix, bool outline,
                       const Rgb& outlineColor, const Rgb& overlayColor, float overlayAlpha);
void ReferenceDrawTexturedMesh(const TexturedMesh& mesh, const SpriteSource& source, float alpha,
                               const Matrix3& objectMatrix, bool outline, const Rgb& outlineColor,
                               const Rgb& overlayColor, float overlayAlpha);

// Every object in list order: sprites through the reference draws, other
// components through their own Draw. Leaves the renderer told that its
// context was touched.
void ReferenceDrawPass();
