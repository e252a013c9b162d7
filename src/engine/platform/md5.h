// MD5 of a byte string (device identifiers and hashed texts, never security). The desktop build
// asks OpenSSL; the browser build has its own small implementation (Web Crypto has no MD5).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

// False (digest untouched) only when the library refuses.
bool Md5(std::string_view bytes, std::array<uint8_t, 16>& digest);

}  // namespace engine
