#include "graphics/SpriteSource.h"

SpriteSource::SpriteSource(int32_t gridColumns, int32_t gridRows, std::string imagePath)
    : rows(gridRows), columns(gridColumns), path(std::move(imagePath))
{
  image = AcquireTextureOrErrorImage(path);
  texture = image ? image->name : 0;
}

void SpriteSource::ReplaceImage(const std::string& imagePath)
{
  path = imagePath;
  image = AcquireTextureOrErrorImage(path);
  texture = image ? image->name : 0;
}
