// The data server's base address, built from a host setting. Nothing is built in: without a
// host the address is empty, and a NetMgr made with it stays silent (the game plays offline).
#pragma once

#include <optional>
#include <string>

namespace OrvBasic::Common {

class DataServerConfig {
 public:
  // The fixed part of the address; message numbers are appended to it.
  static constexpr const char* kPath = "/GameStatic.asmx/GameStaticData";
  // The host ("name" or "name:port"), looked for first in the preference store under this key,
  // then as the "host" of the configuration asset below.
  static constexpr const char* kHostPrefKey = "DataServerHost";
  static constexpr const char* kConfigAsset = "DataServer";

  // "http://" + host + kPath, or "" when no host is set. A host that is not a plain host name
  // (it holds a scheme, path, query, credentials, spaces or control characters) is logged as a
  // warning and treated as unset.
  static std::string BaseUrl();
  // The host setting as found (trimmed), before it is checked.
  static std::string Host();
  // The host of an address given as "http://host[:port]" (a trailing "/" or kPath allowed) or a
  // plain "host[:port]"; none for any other address (another scheme, path, query or
  // credentials).
  static std::optional<std::string> HostOfUrl(const std::string& url);
};

}  // namespace OrvBasic::Common
