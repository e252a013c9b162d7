// Screenshots: reads the frame just drawn back from the GL and writes it as a PNG. Used by
// the windowed run's --screenshot and by render tests that check a pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/color.h"

namespace engine {

// The pixels of the current read buffer, widthPx x heightPx from the bottom-left, in rows from
// the bottom (as Texture2D keeps them), RGBA. Empty when the size is not positive.
std::vector<Color32> ReadFramePixels(int widthPx, int heightPx);

// Reads the frame and writes `path` as an 8-bit RGBA PNG (top row first, as image files are),
// creating missing parent folders. Call before swapping. False, with one logged error, when
// the file cannot be written.
bool SaveScreenshot(const std::string& path, int widthPx, int heightPx);

// Writes already-read pixels (rows from the bottom) as a PNG; what SaveScreenshot does after reading.
bool WritePng(const std::string& path, const std::vector<Color32>& pixels, int widthPx, int heightPx);

}  // namespace engine
