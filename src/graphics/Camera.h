#pragma once
// Cameras and the viewport.

// Applies a new drawable size: the engine's window size and the OpenGL viewport.
void ResizeViewport(int width, int height);
