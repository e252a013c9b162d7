// Texture2D: the engine's image type, CPU-side pixels in rows from the bottom, with bilinear
// sampling. The renderer uploads it; image files decode into it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/color.h"

namespace engine {

enum class TextureFormat { RGBA32, RGB24, Alpha8 };

class Texture2D {
 public:
  Texture2D(int32_t width, int32_t height, TextureFormat format = TextureFormat::RGBA32, bool mipmaps = false);

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  TextureFormat format() const { return format_; }
  bool mipmaps() const { return mipmaps_; }

  // Out-of-range coordinates are clamped to the edge.
  Color GetPixel(int32_t x, int32_t y) const;
  void SetPixel(int32_t x, int32_t y, Color c);
  // u, v in [0, 1] across the image (clamped), sampled between pixel centres.
  Color GetPixelBilinear(float u, float v) const;
  const std::vector<Color32>& pixels() const { return pixels_; }
  void SetPixels(std::vector<Color32> pixels);

 private:
  int32_t width_;
  int32_t height_;
  TextureFormat format_;
  bool mipmaps_;
  std::vector<Color32> pixels_;
};

using TexturePtr = std::shared_ptr<Texture2D>;

}  // namespace engine
