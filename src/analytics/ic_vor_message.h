// The in-house collection service's message: its record (`IcVorStruct`, whose field names are
// the JSON keys), the login keys, and `IcVorMessage`, which builds, scrambles and posts one.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace IC::IcVor {

struct IcVorConst {
  static constexpr const char* PhoneModel = "PhoneModel";
  static constexpr const char* SystemBuild = "SystemBuild";
  static constexpr const char* TeleOperators = "TeleOperators";
  static constexpr const char* GameLogin = "GameLogin";
};

struct IcVorBaseInfo {
  std::string PackageName;
  int32_t TypeID = 0;
  // MD5 of the device's unique identifier, 32 lower-case hex digits.
  std::string Machine;
};

struct IcVorStruct : IcVorBaseInfo {
  std::string MainKey;
  std::string SubKey;
  std::map<std::string, std::string> Dic;
};

// The post settings of one collection back-end. (They are per back-end rather than class-wide
// so that each engine run, and each test, starts from its own.)
class IcVorMessage {
 public:
  // The collection service answers nobody waits for: a post is given this long, then dropped.
  static constexpr float kTimeoutSeconds = 30.0f;
  static constexpr const char* kContentType = "application/octet-stream";

  // Stores the settings, then sends the login message ("GameLogin" with the phone brand, the
  // operating system and the operator).
  void Init(int32_t typeID, std::string url, std::string packageName);

  // Builds the message, scrambles it and posts it to `url`.
  void Send(const std::string& mainKey, const std::string& subKey, const std::map<std::string, std::string>& dict);
  // Starts an untracked POST of `data` (no retry; the answer and any error are ignored).
  // Nothing happens for an empty url or when no engine runs.
  static void Send(const std::string& url, std::string data);

  // The message as it would be sent now; `Machine` is worked out afresh for each.
  IcVorStruct Build(const std::string& mainKey, const std::string& subKey,
                    const std::map<std::string, std::string>& dict) const;

  int32_t typeID = 0;
  std::string url;
  std::string packageName;
};

}  // namespace IC::IcVor
