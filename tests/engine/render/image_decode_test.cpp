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

// Found by the promotion-image fuzzer: a 5x3 PNG whose pixel data does not inflate made stb_image
// fail with an empty reason, so the refusal said nothing.
TEST(ImageDecode, BrokenPixelDataIsRefusedWithAReason) {
  const uint8_t png[] = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
      0x00, 0x05, 0x00, 0x00, 0x00, 0x03, 0x08, 0x06, 0x00, 0x00, 0x00, 0x5b, 0x36, 0xc5, 0xf8, 0x00, 0x00, 0x00,
      0x1a, 0x49, 0x44, 0x41, 0x54, 0xd7, 0x78, 0x5e, 0x63, 0x64, 0xf8, 0xaf, 0xc1, 0x20, 0xf8, 0x9d, 0x41, 0x00,
      0x19, 0xb3, 0x84, 0x5e, 0x66, 0x08, 0x20, 0x4a, 0x10, 0x00, 0x26, 0xd9, 0x11, 0x41, 0x4e, 0x4f, 0xfa, 0xc0,
      0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  std::string why;
  EXPECT_EQ(engine::DecodeImage(png, {}, &why), nullptr);
  EXPECT_FALSE(why.empty());
}

}  // namespace
