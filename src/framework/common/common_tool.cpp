// CommonTool: device identity, hashing, decoding, texture scaling, random selections.
#include "framework/common/common_tool.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/platform/device_info.h"
#include "engine/platform/log.h"
#include "engine/platform/md5.h"
#include "framework/common/orv_sdk.h"
#include "framework/common/random_source.h"

namespace OrvBasic::Common {

namespace {

// The first IPv4 address the host name resolves to, in network byte order.
bool FirstIPv4(in_addr& out) {
  char host[256] = {};
  // One byte less than the zeroed buffer, so the name ends in NUL even if it is cut short.
  if (gethostname(host, sizeof host - 1) != 0) return false;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* list = nullptr;
  if (getaddrinfo(host, nullptr, &hints, &list) != 0 || list == nullptr) return false;
  bool found = false;
  for (addrinfo* a = list; a != nullptr; a = a->ai_next) {
    if (a->ai_family == AF_INET && a->ai_addr != nullptr) {
      out = reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr;
      found = true;
      break;
    }
  }
  // The address was copied into `out` by value, so it outlives the list.
  freeaddrinfo(list);
  return found;
}

// An unbiased integer in [0, n) for n up to 2^32, from the shared generator.
uint64_t Below(uint64_t n) {
  // `n` must be at least 1; RandomNums draws only while values remain. On the wide path, a 32-bit
  // draw of 2^31 with n = 3,000,000,000 gives 1,500,000,000.
  engine::Random& rng = common_detail::RandomSource();
  if (n <= static_cast<uint64_t>(INT32_MAX)) return static_cast<uint64_t>(rng.Range(0, static_cast<int32_t>(n)));
  // Only a range wider than int32 gets here; the multiply-shift bias is below 2^-31.
  return (static_cast<uint64_t>(rng.NextUInt()) * n) >> 32;
}

// The characters a file path may not hold (the set shipping runtimes reject): the quote,
// angle brackets, the bar, NUL and the control characters 1 to 31.
bool InvalidPathChar(char c) {
  // Plain char may be signed; without the cast a byte of 0x80 or more could be negative and pass
  // as a control character.
  auto u = static_cast<unsigned char>(c);
  return u < 32 || c == '"' || c == '<' || c == '>' || c == '|';
}

std::mutex& MachineIdMutex() {
  static std::mutex m;
  return m;
}
// The kept machine id; the game calls it __MachineID, a name C++ reserves.
std::string machineId;

}  // namespace

uint32_t CommonTool::LocalIPUInt() {
  in_addr addr{};
  if (!FirstIPv4(addr)) return 0;
  const auto* b = reinterpret_cast<const uint8_t*>(&addr.s_addr);
  return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
         static_cast<uint32_t>(b[3]) << 24;
}

std::string CommonTool::LocalIPStr() {
  in_addr addr{};
  if (!FirstIPv4(addr)) return {};
  char text[INET_ADDRSTRLEN] = {};
  if (inet_ntop(AF_INET, &addr, text, sizeof text) == nullptr) return {};
  return text;
}

std::string CommonTool::GetOperators() { return OrvSDK::GetOperators(); }
std::string CommonTool::GetPhoneBrand() { return OrvSDK::GetPhoneBrand(); }
std::string CommonTool::GetOsVersion() { return engine::DeviceInfo::OperatingSystem(); }

// The MD5 of the device identifier, computed once and kept until ForgetMachineID. A missing engine
// or a failed hash leaves machineId empty, so the next call tries again. The lock is held
// throughout and is not recursive, so nothing called from here may ask for the machine id.
std::string CommonTool::GetMachineID() {
  std::lock_guard lock(MachineIdMutex());
  if (machineId.empty()) {
    engine::Engine* e = engine::Engine::TryGet();
    if (e == nullptr) {
      engine::Log::Warning("CommonTool::GetMachineID: no engine, so no device identifier yet");
      return {};
    }
    machineId = GetMD5String(engine::DeviceInfo::UniqueIdentifier(e->prefs()));
  }
  return machineId;
}

void CommonTool::ForgetMachineID() {
  std::lock_guard lock(MachineIdMutex());
  machineId.clear();
}

std::string CommonTool::GetMD5String(std::string_view strText) {
  // ASCII encoding of UTF-8 text: one '?' per non-ASCII character, continuation bytes dropped.
  std::string ascii;
  ascii.reserve(strText.size());
  // "aé" is the bytes 61 C3 A9: C3 adds the '?', A9 is skipped, and "a?" is hashed. Texts that
  // differ only in which non-ASCII characters they hold therefore share a hash.
  for (char c : strText) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x80) ascii += c;
    else if ((u & 0xC0) != 0x80) ascii += '?';
  }
  std::array<uint8_t, 16> digest;
  if (!engine::Md5(ascii, digest)) {
    engine::Log::Error("CommonTool::GetMD5String: MD5 is not available");
    return {};
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(digest.size() * 2);
  for (size_t i = 0; i < digest.size(); ++i) {
    // High nibble first, with leading zeros kept: byte 0x0F gives "0f", so the result has 32
    // characters.
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 0xF];
  }
  return out;
}

// Works byte by byte, so a two-byte UTF-8 character gives two '?', unlike in GetMD5String.
// Trimming touches only the ends: a quote in the middle stays, and so do spaces.
std::string CommonTool::ByteToString(std::span<const uint8_t> bytes, bool istrim) {
  std::string text;
  text.reserve(bytes.size());
  for (uint8_t b : bytes) text += b < 0x80 ? static_cast<char>(b) : '?';
  if (!istrim) return text;
  size_t begin = 0, end = text.size();
  while (begin < end && InvalidPathChar(text[begin])) ++begin;
  while (end > begin && InvalidPathChar(text[end - 1])) --end;
  // If every character was trimmed, begin equals end and the result is empty.
  return text.substr(begin, end - begin);
}

// Returns the source itself, not a copy, when the size already matches or the target size is
// empty, so a caller that writes to the result may be changing the source.
engine::TexturePtr CommonTool::ScaleTexure(const engine::TexturePtr& source, int32_t targetW, int32_t targetH) {
  if (!source) {
    engine::Log::Warning("CommonTool::ScaleTexure: no source texture");
    return source;
  }
  if (targetW <= 0 || targetH <= 0) {
    engine::Log::Warning("CommonTool::ScaleTexure: target size " + std::to_string(targetW) + "x" +
                         std::to_string(targetH) + " is empty; the source is kept");
    return source;
  }
  if (source->width() == targetW && source->height() == targetH) return source;
  auto result = std::make_shared<engine::Texture2D>(targetW, targetH, source->format(), false);
  // Samples at j / targetW, so a width of 4 reads at 0, 0.25, 0.5 and 0.75 and does not reach 1.
  for (int32_t i = 0; i < targetH; ++i) {
    for (int32_t j = 0; j < targetW; ++j) {
      result->SetPixel(j, i,
                       source->GetPixelBilinear(static_cast<float>(j) / static_cast<float>(targetW),
                                                static_cast<float>(i) / static_cast<float>(targetH)));
    }
  }
  return result;
}

std::vector<int32_t> CommonTool::RandomNums(int32_t value, int32_t count) { return RandomNums(0, value, count); }

std::vector<int32_t> CommonTool::RandomNums(int32_t startv, int32_t endv, int32_t count) {
  // Widened before subtracting, since -2,000,000,000 to 2,000,000,000 overflows int32. A reversed
  // range counts as empty.
  const int64_t range = std::max<int64_t>(0, static_cast<int64_t>(endv) - startv);
  if (count <= 0) return {};
  if (count > range) {
    engine::Log::Warning("CommonTool::RandomNums: " + std::to_string(count) + " distinct numbers asked from [" +
                         std::to_string(startv) + ", " + std::to_string(endv) + "); giving " + std::to_string(range));
    // Fits, because range is below count here. The cap also keeps `remaining` above 0 at each
    // draw.
    count = static_cast<int32_t>(range);
  }
  // A partial Fisher-Yates shuffle over a virtual array startv..endv-1: only the slots that
  // were overwritten are stored, so a wide range costs no more memory than the count.
  std::unordered_map<int64_t, int64_t> moved;
  // The value a slot holds now; an untouched slot holds its own index.
  auto at = [&](int64_t slot) {
    auto it = moved.find(slot);
    return it == moved.end() ? slot : it->second;
  };
  std::vector<int32_t> picks;
  picks.reserve(static_cast<size_t>(count));
  int64_t remaining = range;
  for (int32_t k = 0; k < count; ++k) {
    auto slot = static_cast<int64_t>(Below(static_cast<uint64_t>(remaining)));
    picks.push_back(static_cast<int32_t>(startv + at(slot)));
    // Fills the hole with the last live value, so no number comes twice. From [10, 14), drawing
    // slot 1 gives 11 and puts 3 there; drawing slot 1 again gives 13. It reads through `at`
    // because the last slot may itself have been refilled.
    moved[slot] = at(remaining - 1);
    --remaining;
  }
  return picks;
}

namespace {

// Picks an index with a chance proportional to its weight by walking the running total past a
// random r. Weights 2, 0, 3 sum to 5: r of 0 or 1 gives index 0, and 2 to 4 gives index 2. Returns
// -1 for an empty list.
template <class T>
int32_t WeightedIndex(std::span<const T> arr) {
  if (arr.empty()) {
    engine::Log::Warning("CommonTool::RandomNumArr: no weights");
    return -1;
  }
  auto weight = [](T w) -> double {
    // Negative, NaN and infinite weights count as 0; a single infinity or NaN would otherwise
    // spoil the sum.
    double d = static_cast<double>(w);
    return std::isfinite(d) && d > 0 ? d : 0.0;
  };
  double sum = 0;
  for (T w : arr) sum += weight(w);
  engine::Random& rng = common_detail::RandomSource();
  if (!(sum > 0)) {
    engine::Log::Warning("CommonTool::RandomNumArr: every weight is 0; picking evenly");
    return rng.Range(0, static_cast<int32_t>(arr.size()));
  }
  double r;
  if constexpr (std::is_integral_v<T>) {
    // Integer weights draw an integer, as the designers' tables expect: weight w is w chances.
    r = sum <= INT32_MAX ? static_cast<double>(rng.Range(0, static_cast<int32_t>(sum))) : rng.value() * sum;
  } else {
    r = rng.value() * sum;
  }
  double running = 0;
  for (size_t i = 0; i < arr.size(); ++i) {
    running += weight(arr[i]);
    // Strictly greater, so a leading weight of 0 is not picked when r is 0.
    if (running > r) return static_cast<int32_t>(i);
  }
  // Reached only if r is not below the sum; keeps the index in range.
  return static_cast<int32_t>(arr.size() - 1);
}

}  // namespace

int32_t CommonTool::RandomNumArr(std::span<const int32_t> arr) { return WeightedIndex(arr); }
int32_t CommonTool::RandomNumArr(std::span<const float> arr) { return WeightedIndex(arr); }

// Meets the plane in either direction along the line, so the point may lie behind `point`. From
// (0, 10, 0) along (0, -2, 0) to the plane y = 0, `along` is -1 and the distance is -10 / -1 = 10,
// giving the origin. The length of planeNormal cancels in that division.
engine::Vector3 CommonTool::PointOfLineAndPlane(engine::Vector3 point, engine::Vector3 direct,
                                                engine::Vector3 planeNormal, engine::Vector3 planePoint) {
  // Unit length keeps the parallel test below independent of how long `direct` is.
  engine::Vector3 d = direct.normalized();
  float along = engine::Vector3::Dot(d, planeNormal);
  if (std::fabs(along) < 1e-6f) {
    engine::Log::Warning("CommonTool::PointOfLineAndPlane: the line " + direct.ToString() +
                         " runs parallel to the plane; no meeting point");
    // The caller gets its own start point back, which looks the same as a real meeting there; only
    // the log tells them apart.
    return point;
  }
  return point + d * (engine::Vector3::Dot(planePoint - point, planeNormal) / along);
}

}  // namespace OrvBasic::Common
