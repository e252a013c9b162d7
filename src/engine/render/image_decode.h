// Image decoding: PNG and JPEG bytes (downloaded or read from disk) into a Texture2D, with size
// limits checked before any pixel is decoded, so a hostile or broken file costs nothing.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/render/texture.h"

namespace engine {

struct ImageLimits {
  size_t maxBytes = 8u << 20;       // encoded size
  int32_t maxSide = 4096;           // pixels, each side
  int64_t maxPixels = 4096 * 4096;  // width x height
};

// The image as RGBA pixels (rows from the bottom, as textures keep them), or null with `error`
// saying why: empty, too large, not PNG or JPEG, or broken.
TexturePtr DecodeImage(std::span<const uint8_t> bytes, const ImageLimits& limits = {}, std::string* error = nullptr);

}  // namespace engine
