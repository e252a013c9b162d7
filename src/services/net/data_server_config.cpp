// Reading the data server's host from the preference store or the resources folder.
#include "services/net/data_server_config.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "engine/prefs/prefs_store.h"

namespace OrvBasic::Common {

namespace {

// Builds the data server's address from one host setting. BaseUrl takes the trimmed text from
// Host, which tries the preference store before the configuration asset. An empty string means "no
// host" at each step, so an absent or refused setting ends as an empty address. Nothing is cached
// here, so each call looks the setting up again.
std::string Trim(const std::string& text) {
  const char* blanks = " \t\r\n";
  size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

// A colon passes, so "name:8080" is accepted and "name/path" is not. Where char is signed, bytes
// from 0x80 up would be negative without the cast and fail the first test.
bool IsPlainHost(const std::string& host) {
  return std::none_of(host.begin(), host.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7F || c == '/' || c == '\\' || c == '?' || c == '#' || c == '@';
  });
}

// The "host" of the configuration asset; the asset is optional, so its absence is not logged.
std::string HostFromAsset(engine::Engine& e) {
  std::vector<std::string> names = e.assets().ListResources("");
  if (std::find(names.begin(), names.end(), DataServerConfig::kConfigAsset) == names.end()) return {};
  std::optional<std::string> text = e.assets().LoadText(DataServerConfig::kConfigAsset);
  if (!text) return {};
  nlohmann::json json = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  auto host = json.is_object() ? json.find("host") : json.end();
  // The order matters: text that did not parse or is no object stops here before host is
  // dereferenced.
  if (json.is_discarded() || !json.is_object() || host == json.end() || !host->is_string()) {
    engine::Log::Warning(std::string("DataServerConfig: the resource \"") + DataServerConfig::kConfigAsset +
                         "\" is not a JSON object with a \"host\" text; no data server");
    return {};
  }
  return host->get<std::string>();
}

}  // namespace

std::string DataServerConfig::Host() {
  engine::Engine* e = engine::Engine::TryGet();
  if (e == nullptr) return {};
  std::string host = Trim(e->prefs().GetString(kHostPrefKey));
  // A preference of blanks alone trims to empty and falls through to the asset.
  if (host.empty()) host = Trim(HostFromAsset(*e));
  return host;
}

std::string DataServerConfig::BaseUrl() {
  std::string host = Host();
  if (host.empty()) return {};
  if (!IsPlainHost(host)) {
    engine::Log::Warning("DataServerConfig: data server host \"" + host +
                         "\" is not a plain host name or host:port; no data server");
    return {};
  }
  return "http://" + host + kPath;
}

std::optional<std::string> DataServerConfig::HostOfUrl(const std::string& url) {
  std::string host = Trim(url);
  const std::string scheme = "http://";
  if (host.compare(0, scheme.size(), scheme) == 0) host = host.substr(scheme.size());
  const std::string path = kPath;
  if (host.size() > path.size() && host.compare(host.size() - path.size(), path.size(), path) == 0) {
    host.resize(host.size() - path.size());
  }
  if (!host.empty() && host.back() == '/') host.pop_back();
  if (host.empty() || !IsPlainHost(host) || host.find(':') != host.rfind(':')) return std::nullopt;
  return host;
}

}  // namespace OrvBasic::Common
