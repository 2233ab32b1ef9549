// Writes the image fuzzer's seeds: small PNG and JPEG pictures of the shapes
// the texture steps treat apart (odd sides, a one-pixel strip, a square).

#include <stb_image_write.h>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
  if (argc != 2)
  {
    std::cerr << "usage: make_image_seeds DIRECTORY\n";
    return 1;
  }
  const std::filesystem::path directory = argv[1];
  std::filesystem::create_directories(directory);
  struct Shape
  {
    int width;
    int height;
  };
  int written = 0;
  for (const Shape shape : {Shape{3, 5}, Shape{100, 1}, Shape{1, 70}, Shape{16, 16}, Shape{90, 33}})
  {
    std::vector<uint8_t> rgba(static_cast<size_t>(shape.width) * shape.height * 4);
    for (size_t i = 0; i < rgba.size(); ++i)
    {
      rgba[i] = static_cast<uint8_t>(i * 37 + i / 4);
    }
    const std::string stem = (directory / ("seed" + std::to_string(written++))).string();
    stbi_write_png((stem + ".png").c_str(), shape.width, shape.height, 4, rgba.data(), shape.width * 4);
    stbi_write_jpg((stem + ".jpg").c_str(), shape.width, shape.height, 4, rgba.data(), 80);
  }
  return 0;
}
