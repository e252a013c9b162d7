// MD5 through OpenSSL's EVP interface.
#include "engine/platform/md5.h"

#include <openssl/evp.h>

namespace engine {

// Hashes the bytes in one library call and copies the result into `digest` only once both the
// status and the 16-byte length are right.
bool Md5(std::string_view bytes, std::array<uint8_t, 16>& digest) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), out, &length, EVP_md5(), nullptr) != 1 || length != digest.size()) {
    return false;
  }
  for (size_t i = 0; i < digest.size(); ++i) digest[i] = out[i];
  return true;
}

}  // namespace engine
