// Image decoding through stb_image (its code is compiled into libstb).
#include "engine/render/image_decode.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// Checks encoded bytes in order of rising cost, then decodes them into an RGBA texture.
// DecodeImage tests size and signature, then the dimensions in the header, and only then decodes
// the pixels and copies them with the rows flipped. Each rejection returns through Fail, which
// gives null and writes the reason only if the caller passed a string for it.
TexturePtr Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return nullptr;
}

// stb_image's reason for a failure; it may be empty or missing (a broken deflate stream in a
// PNG gives none), and a failure must still say something.
std::string StbFailure(const char* stage) {
  const char* reason = stbi_failure_reason();
  if (reason != nullptr && reason[0] != '\0') return reason;
  return std::string("broken image data (") + stage + ")";
}

// Each length test comes before the bytes are read, so a span shorter than the signature is simply
// no match.
bool IsPngOrJpeg(std::span<const uint8_t> b) {
  static constexpr uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  const bool png = b.size() >= sizeof kPng && std::equal(std::begin(kPng), std::end(kPng), b.begin());
  const bool jpeg = b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
  return png || jpeg;
}

}  // namespace

TexturePtr DecodeImage(std::span<const uint8_t> bytes, const ImageLimits& limits, std::string* error) {
  if (bytes.empty()) return Fail(error, "no bytes");
  if (bytes.size() > limits.maxBytes)
    return Fail(error, std::to_string(bytes.size()) + " bytes, more than " + std::to_string(limits.maxBytes));
  // stb_image reads many more formats; only the two we serve are accepted.
  if (!IsPngOrJpeg(bytes)) return Fail(error, "not a PNG or JPEG image");
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, length, &w, &h, &channels)) return Fail(error, StbFailure("header"));
  if (w <= 0 || h <= 0 || w > limits.maxSide || h > limits.maxSide ||
      static_cast<int64_t>(w) * h > limits.maxPixels)
    return Fail(error, std::to_string(w) + "x" + std::to_string(h) + " pixels, over the limit");
  stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
  if (!pixels) return Fail(error, StbFailure("pixels"));
  std::vector<Color32> rows(static_cast<size_t>(w) * static_cast<size_t>(h));
  // Files store rows from the top; textures from the bottom.
  for (int y = 0; y < h; ++y) {
    const stbi_uc* src = pixels + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4;
    for (int x = 0; x < w; ++x) {
      const stbi_uc* p = src + static_cast<size_t>(x) * 4;
      rows[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = Color32(p[0], p[1], p[2], p[3]);
    }
  }
  stbi_image_free(pixels);
  auto texture = std::make_shared<Texture2D>(w, h, TextureFormat::RGBA32);
  texture->SetPixels(std::move(rows));
  return texture;
}

}  // namespace engine
