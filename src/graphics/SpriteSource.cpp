#include "graphics/SpriteSource.h"

#include "graphics/Texture.h"

#include <GL/glew.h>

uint32_t LoadTextureOrErrorImage(const std::string& path)
{
  const uint32_t texture = LoadTexture(path);
  return texture != 0 ? texture : LoadTexture(ErrorImagePath);
}

SpriteSource::SpriteSource(int32_t gridColumns, int32_t gridRows, std::string imagePath)
    : rows(gridRows), columns(gridColumns), path(std::move(imagePath))
{
  texture = LoadTextureOrErrorImage(path);
}

SpriteSource::~SpriteSource()
{
  if (texture != 0)
  {
    glDeleteTextures(1, &texture);
  }
}

void SpriteSource::ReplaceImage(const std::string& imagePath)
{
  if (texture != 0)
  {
    glDeleteTextures(1, &texture);
  }
  path = imagePath;
  texture = LoadTextureOrErrorImage(path);
}
