#pragma once
// Saving pictures (screenshots, render textures, the dress-up photo) as PNG files.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Writes `w` x `h` premultiplied a8r8g8b8 pixels (rows top to bottom) as an 8-bit RGBA PNG with straight
// alpha. The file is written next to `path` under a temporary name and renamed over it, so readers never
// see half a picture and a failed write leaves any old file as it was. False (with a log line) on failure.
bool writePng(const std::string& path, int w, int h, const uint32_t* premultipliedArgb);

// Reads a PNG (or JPEG) file from `path` as given, into premultiplied a8r8g8b8.
bool readPngFile(const std::string& path, int& w, int& h, std::vector<uint32_t>& pixels);

}  // namespace engine
