// Screenshots: glReadPixels into rows from the bottom, flipped top-first for the PNG writer.
#include "engine/render/screenshot.h"

#include "engine/render/gl_api.h"
#include <stb/stb_image_write.h>

#include <filesystem>

#include "engine/platform/log.h"

namespace engine {

// Carries one frame from the GL to a PNG on disk. SaveScreenshot reads the pixels and hands them
// to WritePng, which checks them against the size, flips a copy and encodes it. The read needs a
// current GL context; WritePng makes no GL calls. A bad size yields an empty read, which WritePng
// then rejects and logs.
std::vector<Color32> ReadFramePixels(int widthPx, int heightPx) {
  if (widthPx <= 0 || heightPx <= 0) return {};
  std::vector<Color32> pixels(static_cast<size_t>(widthPx) * static_cast<size_t>(heightPx));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, widthPx, heightPx, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

bool WritePng(const std::string& path, const std::vector<Color32>& pixels, int widthPx, int heightPx) {
  // Negative sizes become 0 before the cast, which would otherwise wrap them to huge values.
  const size_t w = static_cast<size_t>(widthPx > 0 ? widthPx : 0), h = static_cast<size_t>(heightPx > 0 ? heightPx : 0);
  if (w == 0 || h == 0 || pixels.size() != w * h) {
    Log::Error("screenshot " + path + ": no pixels to write");
    return false;
  }
  // With an error code, a folder that can't be made doesn't throw; the write below then fails and
  // logs.
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  std::vector<Color32> topFirst(pixels.size());
  for (size_t row = 0; row < h; ++row) {
    // With h = 3, output row 0 comes from source row 2, starting at pixel 2 * w.
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>((h - 1 - row) * w), w,
                topFirst.begin() + static_cast<std::ptrdiff_t>(row * w));
  }
  // The frame's alpha is coverage bookkeeping, not transparency: a screenshot is opaque.
  for (Color32& c : topFirst) c.a = 255;
  if (stbi_write_png(path.c_str(), widthPx, heightPx, 4, topFirst.data(), widthPx * 4) == 0) {
    Log::Error("screenshot " + path + ": cannot write the file");
    return false;
  }
  return true;
}

bool SaveScreenshot(const std::string& path, int widthPx, int heightPx) {
  std::vector<Color32> pixels = ReadFramePixels(widthPx, heightPx);
  if (!WritePng(path, pixels, widthPx, heightPx)) return false;
  Log::Info("screenshot written: " + path);
  return true;
}

}  // namespace engine
