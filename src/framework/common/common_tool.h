// CommonTool: device identity (addresses, operator, brand, OS, machine id), hashing, byte
// decoding, texture scaling and the random selections the services share.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/vector.h"
#include "engine/render/texture.h"

namespace OrvBasic::Common {

class CommonTool {
 public:
  // The first IPv4 address of this host name's address list: its four bytes read as a
  // little-endian number (192.168.1.2 is 0x0201A8C0), or as dotted text; 0 or "" when none.
  static uint32_t LocalIPUInt();
  static std::string LocalIPStr();

  static std::string GetOperators();
  static std::string GetPhoneBrand();
  static std::string GetOsVersion();

  // The MD5 of the device's unique identifier, computed once per process and kept.
  static std::string GetMachineID();
  // Forgets the kept machine id, so the next call reads the current preference store again
  // (tests that open several stores in one process).
  static void ForgetMachineID();

  // 32 lower-case hex digits of the MD5 of the ASCII bytes of `strText` (each non-ASCII
  // character counts as one '?').
  static std::string GetMD5String(std::string_view strText);

  // `bytes` as ASCII (a byte above 127 reads '?'); with `istrim`, the characters that are
  // invalid in file paths are trimmed from both ends.
  static std::string ByteToString(std::span<const uint8_t> bytes, bool istrim);

  // `source` itself when it already has that size; otherwise a new texture of the size and
  // format, no mipmaps, bilinearly sampled from `source`. A missing source or an empty target
  // size gives `source` back, with a warning.
  static engine::TexturePtr ScaleTexure(const engine::TexturePtr& source, int32_t targetW, int32_t targetH);

  // `count` distinct random integers from [startv, endv), in the order drawn. A count beyond
  // the range gives the whole range (shuffled), with a warning; a count below 1 gives none.
  static std::vector<int32_t> RandomNums(int32_t value, int32_t count);
  static std::vector<int32_t> RandomNums(int32_t startv, int32_t endv, int32_t count);

  // An index drawn with the weights of `arr`. Negative or non-finite weights count as 0; when
  // every weight is 0 each index is equally likely (with a warning); -1 for no weights.
  static int32_t RandomNumArr(std::span<const int32_t> arr);
  static int32_t RandomNumArr(std::span<const float> arr);

  // Where the line through `point` along `direct` meets the plane. A line parallel to the
  // plane (or without a direction) meets it nowhere: `point` comes back, with a warning.
  static engine::Vector3 PointOfLineAndPlane(engine::Vector3 point, engine::Vector3 direct, engine::Vector3 planeNormal,
                                             engine::Vector3 planePoint);
};

}  // namespace OrvBasic::Common
