// Slab: blocks side by side, reuse of freed blocks, chunk growth and concurrent use; and the
// transform layout the slab lines up.
#include "engine/core/slab.h"

#include <memory>

#include "engine/core/address_sanitizer.h"
#include "engine/core/transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {

using engine::Slab;

TEST(Slab, BlocksMadeInTurnLieSideBySideAndAreAligned) {
  Slab slab(40, 8);
  EXPECT_EQ(slab.blockSize(), 48u);  // rounded up to 16
  std::vector<char*> blocks;
  for (int i = 0; i < 8; ++i) blocks.push_back(static_cast<char*>(slab.Allocate()));
  for (size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_EQ(reinterpret_cast<uintptr_t>(blocks[i]) % 16, 0u);
    if (i > 0) {
      EXPECT_EQ(blocks[i] - blocks[i - 1], 48);
    }
  }
  // A ninth block opens a new chunk; every block is still distinct and fully usable.
  blocks.push_back(static_cast<char*>(slab.Allocate()));
  for (char* b : blocks) std::memset(b, 0xab, slab.blockSize());
  EXPECT_EQ(std::set<char*>(blocks.begin(), blocks.end()).size(), blocks.size());
  for (char* b : blocks) slab.Free(b);
}

TEST(Slab, FreedBlocksAreReusedNewestFirst) {
  Slab slab(16, 4);
  void* a = slab.Allocate();
  void* b = slab.Allocate();
  slab.Free(a);
  slab.Free(b);
  slab.Free(nullptr);  // ignored
  EXPECT_EQ(slab.Allocate(), b);
  EXPECT_EQ(slab.Allocate(), a);
  void* c = slab.Allocate();
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
}

TEST(Slab, ThreadsNeverGetTheSameBlock) {
  Slab slab(32, 64);
  constexpr int kThreads = 4, kRounds = 2000;
  std::vector<std::vector<void*>> kept(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&slab, &kept, t] {
      for (int i = 0; i < kRounds; ++i) {
        void* b = slab.Allocate();
        std::memset(b, t, 32);
        // Keep every third block, hand the rest back at once.
        if (i % 3 == 0) {
          kept[t].push_back(b);
        } else {
          slab.Free(b);
        }
      }
    });
  }
  for (std::thread& t : threads) t.join();
  std::set<void*> all;
  size_t total = 0;
  for (int t = 0; t < kThreads; ++t) {
    for (void* b : kept[t]) EXPECT_EQ(*static_cast<unsigned char*>(b), t);
    all.insert(kept[t].begin(), kept[t].end());
    total += kept[t].size();
  }
  EXPECT_EQ(all.size(), total);
  for (void* b : all) slab.Free(b);
}

}  // namespace

namespace {

// The loops over thousands of planes count on a transform's local values and hierarchy fields
// sharing one cache line.
TEST(TransformLayout, HotFieldsStartOnACacheLine) {
#if defined(SKYHULL_ADDRESS_SANITIZER)
  GTEST_SKIP() << "sanitizer builds use the general heap";
#else
  std::vector<std::unique_ptr<engine::Transform>> made;
  for (int i = 0; i < 100; ++i) made.push_back(std::make_unique<engine::Transform>());
  for (const auto& t : made)
    EXPECT_EQ((reinterpret_cast<uintptr_t>(t.get()) + engine::Transform::HotOffset()) % 64, 0u);
  // Position, rotation, scale, version, parent and flags.
  EXPECT_LE(engine::Transform::HotBytes(), 64u);
#endif
}

}  // namespace
