// Device facts from the identifier in the preference store, uname(), /etc/os-release and the
// firmware's DMI strings.
#include "engine/platform/device_info.h"

#include <SDL.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <random>
#include <string_view>

#include "engine/platform/log.h"
#include "engine/prefs/prefs_store.h"

namespace engine {

namespace {

// Builds short strings that describe the machine, and keeps a random identifier for it in the
// preference store. Apart from that identifier nothing is cached: each call reads its sources
// again. The system and model strings pass through one cleaning step, and an unreadable source
// ends up as an empty string, which moves the caller on to its next source or a fixed fallback.
// The region comes from the browser or from SDL, depending on the build, and stays empty when
// neither names one.
constexpr size_t kIdentifierLength = 32;

// Upper-case digits fail too, so a stored value passes only in the exact form NewIdentifier
// writes.
bool IsIdentifier(const std::string& text) {
  return text.size() == kIdentifierLength && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// Tries three sources in turn. One that fails partway may leave some words filled, which does no
// harm because the next source overwrites all four.
std::array<uint32_t, 4> RandomWords() {
  std::array<uint32_t, 4> words{};
  try {
    std::random_device device;
    for (uint32_t& word : words) word = device();
    return words;
  } catch (const std::exception&) {
    // No entropy source was usable; fall through.
  }
  if (std::ifstream urandom("/dev/urandom", std::ios::binary);
      urandom.read(reinterpret_cast<char*>(words.data()), sizeof(words))) {
    return words;
  }
  // Last resort, still different per machine and run: the clock, the process and an address.
  std::seed_seq seed{
      static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()),
      static_cast<uint64_t>(getpid()), static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&words))};
  // seed_seq keeps only the low 32 bits of each value, so the seed rests on the fast-changing part
  // of the clock count.
  std::mt19937 generator(seed);
  for (uint32_t& word : words) word = generator();
  return words;
}

std::string NewIdentifier() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string identifier;
  for (uint32_t word : RandomWords()) {
    // Takes the highest four bits first and keeps leading zeros: 0x0000002a gives "0000002a". Four
    // words of eight digits make exactly kIdentifierLength characters.
    for (int shift = 28; shift >= 0; shift -= 4) identifier += kHex[(word >> shift) & 0xf];
  }
  return identifier;
}

// Control characters (a stray newline in a firmware string) would break the one-line promise.
std::string Clean(std::string text) {
  // The unsigned char parameter matters: with a signed char, UTF-8 bytes from 0x80 up would be
  // negative, compare below 0x20 and be blanked.
  std::replace_if(
      text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }, ' ');
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A missing file leaves the line empty, which IsPlaceholder counts as no answer. Device-tree
// strings end in a NUL byte, which getline keeps and Clean turns into a space and trims.
std::string ReadFirstLine(const char* path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  return Clean(line);
}

// PRETTY_NAME from an os-release file: shell-style, optionally quoted, backslash escapes.
std::string PrettyName(const char* path) {
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    if (!line.starts_with("PRETTY_NAME=")) continue;
    // 12 is the length of "PRETTY_NAME=".
    std::string raw = line.substr(12);
    std::string value;
    const char quote = !raw.empty() && (raw[0] == '"' || raw[0] == '\'') ? raw[0] : '\0';
    for (size_t i = quote != '\0' ? 1 : 0; i < raw.size(); ++i) {
      if (quote != '\0' && raw[i] == quote) break;
      // Skips the backslash and takes the next character literally, so \" inside double quotes
      // does not end the value. Within single quotes a backslash is ordinary text.
      if (raw[i] == '\\' && quote != '\'' && i + 1 < raw.size()) ++i;
      value += raw[i];
    }
    return Clean(value);
  }
  return "";
}

bool IsPlaceholder(const std::string& text) {
  static const char* const kPlaceholders[] = {"",
                                              "To Be Filled By O.E.M.",
                                              "System Product Name",
                                              "System manufacturer",
                                              "Default string",
                                              "Not Specified",
                                              "None",
                                              "Unknown",
                                              "O.E.M."};
  // The match is exact and case-sensitive, so callers pass text already trimmed by Clean.
  return std::find(std::begin(kPlaceholders), std::end(kPlaceholders), text) != std::end(kPlaceholders);
}

}  // namespace

std::string DeviceInfo::UniqueIdentifier(PrefsStore& prefs) {
  // Tells a malformed value from an absent one, so that a first run creates its identifier without
  // a warning.
  const bool stored = prefs.HasKey(kUniqueIdentifierKey);
  const std::string current = prefs.GetString(kUniqueIdentifierKey);
  if (IsIdentifier(current)) return current;
  if (stored) {
    Log::Warning(std::string("the stored device identifier (") + kUniqueIdentifierKey +
                 ") is not 32 lower-case hex characters; a new one replaces it");
  }
  const std::string identifier = NewIdentifier();
  prefs.SetString(kUniqueIdentifierKey, identifier);
  return identifier;
}

std::string DeviceInfo::OperatingSystem() {
  std::string kernel;
  if (utsname names{}; uname(&names) == 0) {
    kernel = Clean(std::string(names.sysname) + " " + names.release + " " + names.machine);
  }
  std::string distribution = PrettyName("/etc/os-release");
  if (distribution.empty()) distribution = PrettyName("/usr/lib/os-release");

  if (distribution.empty()) return kernel.empty() ? "Unknown operating system" : kernel;
  return kernel.empty() ? distribution : distribution + ", " + kernel;
}

std::string DeviceInfo::DeviceModel() {
  // Single-board computers name themselves in the device tree; PCs in the DMI tables.
  if (std::string model = ReadFirstLine("/proc/device-tree/model"); !IsPlaceholder(model)) return model;
  const std::string product = ReadFirstLine("/sys/devices/virtual/dmi/id/product_name");
  if (IsPlaceholder(product)) return "PC";
  const std::string vendor = ReadFirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
  // Avoids naming the vendor twice: "Acme" with "Acme Book 5" gives "Acme Book 5", while "Book 5"
  // becomes "Acme Book 5".
  if (IsPlaceholder(vendor) || product.starts_with(vendor)) return product;
  return vendor + " " + product;
}

namespace {

// "DE" from a two-letter region code in either case; empty for anything else.
std::string TwoLetterRegion(std::string_view code) {
  if (code.size() != 2) return "";
  std::string region(code);
  for (char& c : region) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return "";
    // Clearing bit 0x20 makes an ASCII letter upper-case ('d' 0x64 becomes 'D' 0x44). It holds for
    // letters only, hence the check before it.
    c = static_cast<char>(c & ~0x20);
  }
  return region;
}

}  // namespace

std::string DeviceInfo::Region() {
#if defined(__EMSCRIPTEN__)
  // The browser's preferred language tag ("de-DE", "zh-Hans-CN"): the region is the first
  // two-letter subtag after the language.
  const std::string tag = emscripten_run_script_string("navigator.language || ''");
  // For "zh-Hans-CN" start is 2, then 7: "Hans" is rejected for its length and "CN" is returned.
  // After the last subtag end is npos, which ends the loop.
  for (size_t start = tag.find('-'); start != std::string::npos;) {
    const size_t end = tag.find('-', start + 1);
    const std::string_view part = std::string_view(tag).substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    if (std::string region = TwoLetterRegion(part); !region.empty()) return region;
    start = end;
  }
  return "";
#else
  // SDL reads the platform's preferred languages (LANGUAGE, LC_ALL, LC_MESSAGES, LANG here).
  SDL_Locale* locales = SDL_GetPreferredLocales();
  std::string region;
  // Only the most preferred locale is consulted. SDL leaves country null when a locale names a
  // language alone, and the region is copied out before the list is freed.
  if (locales != nullptr && locales[0].language != nullptr && locales[0].country != nullptr)
    region = TwoLetterRegion(locales[0].country);
  SDL_free(locales);
  return region;
#endif
}

}  // namespace engine
