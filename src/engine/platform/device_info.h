// What the game may tell its services about the machine: a stable anonymous identifier, the
// operating system and the device model.
#pragma once

#include <string>

namespace engine {

class PrefsStore;

class DeviceInfo {
 public:
  // 32 lower-case hex characters, drawn once at random and kept in `prefs`, so later calls and
  // later runs answer the same. A stored value of another shape is replaced with a warning.
  static std::string UniqueIdentifier(PrefsStore& prefs);
  // One line, e.g. "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64 x86_64".
  static std::string OperatingSystem();
  // The maker and model where the firmware names them, else "PC".
  static std::string DeviceModel();
  // The region of the user's first preferred locale as an upper-case two-letter code ("DE" for
  // de_DE), or "" when the locale names none.
  static std::string Region();

  static constexpr const char* kUniqueIdentifierKey = "engine.deviceUniqueIdentifier";
};

}  // namespace engine
