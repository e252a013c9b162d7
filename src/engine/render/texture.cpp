// Texture pixels and sampling.
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/log.h"

namespace engine {

namespace {
// Stores an image as one flat array, pixel (x, y) at y * width + x, and samples it. The
// constructor holds both sides within 1..kMaxSide and SetPixels refuses a vector of another size,
// so the array stays at width * height and a clamped or checked coordinate lands inside it.
// GetPixelBilinear leans on GetPixel's clamping at the edges.
constexpr int32_t kMaxSide = 16384;
}

Texture2D::Texture2D(int32_t width, int32_t height, TextureFormat format, bool mipmaps)
    : width_(std::clamp(width, 1, kMaxSide)), height_(std::clamp(height, 1, kMaxSide)), format_(format), mipmaps_(mipmaps) {
  if (width != width_ || height != height_)
    Log::Warning("texture size " + std::to_string(width) + "x" + std::to_string(height) + " clamped to 1.." +
                 std::to_string(kMaxSide));
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color32(0, 0, 0, 0));
}

Color Texture2D::GetPixel(int32_t x, int32_t y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return Color::FromColor32(pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)]);
}

void Texture2D::SetPixel(int32_t x, int32_t y, Color c) {
  // A write outside the image is dropped, where a read is moved to the edge.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = c.ToColor32();
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
  // Pixel i has its centre at i + 0.5, hence the half-pixel shift. At width 4, u = 0.5 gives x =
  // 1.5, an even blend of pixels 1 and 2; u = 0 gives -0.5, whose neighbours -1 and 0 both clamp
  // to pixel 0.
  float x = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(width_) - 0.5f;
  float y = std::clamp(v, 0.0f, 1.0f) * static_cast<float>(height_) - 0.5f;
  int32_t x0 = static_cast<int32_t>(std::floor(x));
  int32_t y0 = static_cast<int32_t>(std::floor(y));
  float fx = x - static_cast<float>(x0);
  float fy = y - static_cast<float>(y0);
  Color bottom = Color::LerpUnclamped(GetPixel(x0, y0), GetPixel(x0 + 1, y0), fx);
  Color top = Color::LerpUnclamped(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), fx);
  return Color::LerpUnclamped(bottom, top, fy);
}

void Texture2D::SetPixels(std::vector<Color32> pixels) {
  if (pixels.size() != pixels_.size()) {
    Log::Warning("texture pixels ignored: " + std::to_string(pixels.size()) + " given for " +
                 std::to_string(pixels_.size()));
    return;
  }
  pixels_ = std::move(pixels);
}

}  // namespace engine
