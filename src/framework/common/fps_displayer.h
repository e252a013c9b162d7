// FPSDisplayer: a development overlay with the smoothed frame time and frame rate and the
// process's memory use. It draws only while the debug overlay has a backend.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"

class FPSDisplayer : public engine::Component {
 public:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // The smoothed frame time in seconds.
  float deltaTime() const { return deltaTime_; }

  // "16.7 ms (60 fps)" for a frame time in seconds; a frame time of 0 or less reads 0 fps.
  static std::string FrameText(float deltaTime);
  // "总内存：12.34M": the label followed by the byte count in MiB with two decimals.
  static std::string MemoryText(const char* label, uint64_t byteCount);
  static double ByteToM(uint64_t byteCount) { return static_cast<double>(byteCount) / 1048576.0; }

  // Bytes the allocator holds from the system, and the bytes of it in use.
  static uint64_t TotalAllocatedMemory();
  static uint64_t HeapInUse();

 private:
  void DrawPanel() const;

  float deltaTime_ = 0;
  int32_t panelId_ = 0;
};
