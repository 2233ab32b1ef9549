#pragma once
// Image files to OpenGL textures. stb_image decodes; the row flip, the
// power-of-two and maximum-size handling and the texture parameters are ours.

#include <cstdint>
#include <string>

// Paths in data files use both separators; this opens the file they mean.
std::string NormalisePath(const std::string& path);

// 0 when the file cannot be opened or decoded.
uint32_t LoadTexture(const std::string& path);
// Always called with 4 channels by the loader; 0 when OpenGL gave no name.
uint32_t CreateTexture(const unsigned char* pixels, int width, int height, int channels);

// Pure image operations; false (target untouched) on sizes they refuse.
bool ResampleBilinear(const unsigned char* source, int width, int height, int channels, unsigned char* target,
                      int newWidth, int newHeight);
bool ReduceByBlocks(const unsigned char* source, int width, int height, int channels, unsigned char* target,
                    int blockWidth, int blockHeight);

// The context's answer to "GL_ARB_texture_non_power_of_two": -1 not yet asked,
// 0 unsupported, 1 supported. Tests set it to take the other road.
int NonPowerOfTwoCapability();
void SetNonPowerOfTwoCapability(int capability);
