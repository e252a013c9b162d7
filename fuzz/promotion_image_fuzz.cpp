// Fuzzes the image decoding behind cross-promotion pictures, with its size limits: a picture
// decodes within them or is refused with a reason.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "ads/promotion/orv_ad.h"
#include "engine/render/image_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr const engine::ImageLimits& limits = OrvBasic::AD::OrvAD::OrvAD::kImageLimits;
  std::string error;
  engine::TexturePtr texture = engine::DecodeImage(std::span<const uint8_t>(data, size), limits, &error);
  if (!texture) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  const int64_t pixels = int64_t{texture->width()} * texture->height();
  if (size > limits.maxBytes || texture->width() > limits.maxSide || texture->height() > limits.maxSide ||
      pixels > limits.maxPixels) {
    __builtin_trap();
  }
  return 0;
}
