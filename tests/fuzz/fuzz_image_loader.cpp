// Image file bytes through the loader's steps as the engine takes them: the
// decode with its size rules, then the power-of-two and largest-texture steps
// (resample, blocks) for a small largest texture, with and without the
// non-power-of-two extension. A refusal is fine; a crash, an overrun, undefined
// behaviour or a texture that does not fit is not.

#include "graphics/ImageFile.h"
#include "graphics/Texture.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  constexpr int MaxTextureSide = 64;
  DecodedImage image;
  if (!DecodeImage({data, size}, TextureImageLimits(MaxTextureSide), image).empty())
  {
    return 0;
  }
  if (image.width < 1 || image.height < 1 || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
  {
    __builtin_trap();
  }
  for (bool nonPowerOfTwo : {false, true})
  {
    TextureImage texture{image.rgba, image.width, image.height};
    FitToTexture(texture, 4, MaxTextureSide, nonPowerOfTwo);
    if (texture.width > MaxTextureSide || texture.height > MaxTextureSide ||
        texture.pixels.size() != static_cast<size_t>(texture.width) * texture.height * 4)
    {
      __builtin_trap();
    }
  }
  return 0;
}
