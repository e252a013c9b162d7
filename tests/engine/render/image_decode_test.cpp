// Image decoding: PNG bytes in, bottom-up RGBA texture out; anything else, or too large, refused.
#include "engine/render/image_decode.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <string>
#include <vector>

namespace {

// Encodes a small PNG in memory with stb and feeds it, whole or damaged, to the decoder under
// changing limits. The intact decode must give a texture of the same size with its rows flipped,
// and each refusal must come back as null.
std::string Png(int width, int height) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  rgba[0] = 255;  // the top-left pixel is red
  rgba[3] = 255;
  std::string out;
  stbi_write_png_to_func([](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), static_cast<size_t>(size)); },
                         &out, width, height, 4, rgba.data(), width * 4);
  return out;
}

TEST(ImageDecode, RejectsWhatIsNotAnImageOrTooLarge) {
  const std::string png = Png(3, 2);
  const auto bytes = [](const std::string& s) { return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size()); };
  std::string why;
  auto texture = engine::DecodeImage(bytes(png), {}, &why);
  ASSERT_NE(texture, nullptr) << why;
  EXPECT_EQ(texture->width(), 3);
  EXPECT_EQ(texture->height(), 2);
  // The red pixel was written in the upper of the two rows, so it is found at y = 1.
  EXPECT_EQ(texture->GetPixel(0, 1), engine::Color(1, 0, 0, 1));  // rows from the bottom
  EXPECT_EQ(engine::DecodeImage(bytes(png.substr(0, 20)), {}, &why), nullptr);  // truncated
  EXPECT_EQ(engine::DecodeImage(bytes("GIF89a......"), {}, &why), nullptr);
  EXPECT_EQ(why, "not a PNG or JPEG image");
  // The first limit is one byte less than the file's length, so the size of the input alone
  // refuses it.
  EXPECT_EQ(engine::DecodeImage(bytes(png), {png.size() - 1, 4096, 1 << 24}, &why), nullptr);
  // Here the second limit decides: the image is 3 pixels wide and 2 are allowed.
  EXPECT_EQ(engine::DecodeImage(bytes(png), {1 << 20, 2, 1 << 24}, &why), nullptr);
  EXPECT_EQ(engine::DecodeImage({}, {}, &why), nullptr);
}

}  // namespace
