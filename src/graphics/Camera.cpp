#include "graphics/Camera.h"

#include "engine/Engine.h"

#include <GL/glew.h>

void ResizeViewport(int width, int height)
{
  SetWindowSize(width, height);
  glViewport(0, 0, width, height);
}
