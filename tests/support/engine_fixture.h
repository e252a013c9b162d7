// A headless engine per test: virtual clock at 60 frames a second, in-memory preferences.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/platform/log.h"

namespace skyhull_test {

inline engine::EngineOptions HeadlessOptions() {
  engine::EngineOptions o;
  o.headless = true;
  o.prefsPath = ":memory:";
  o.dataDir = SKYHULL_DATA_DIR;
  return o;
}

class EngineTest : public ::testing::Test {
 protected:
  engine::Engine engine{HeadlessOptions()};
  engine::Scene& scene() { return engine.scene(); }
};

// Collects log lines of a level or above while it lives.
class LogCapture {
 public:
  explicit LogCapture(engine::LogLevel min = engine::LogLevel::Warning) {
    id_ = engine::Log::AddListener([this, min](engine::LogLevel level, std::string_view message, std::string_view) {
      if (level >= min) lines.emplace_back(message);
    });
  }
  ~LogCapture() { engine::Log::RemoveListener(id_); }
  LogCapture(const LogCapture&) = delete;

  bool Contains(std::string_view text) const {
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;

 private:
  int32_t id_;
};

}  // namespace skyhull_test
