// Slab: fixed-size blocks carved from large chunks, for objects that hot loops walk by the
// thousand (transforms). Blocks made one after another lie side by side, so a walk over them
// stays on few pages and the hardware prefetcher can follow it; freed blocks are reused, the
// most recently freed first. Thread-safe.
#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

namespace engine {

class Slab {
 public:
  // Blocks of `blockSize` bytes (rounded up to 16), `blocksPerChunk` to a chunk (a chunk of a
  // megabyte or more goes on 2 MiB huge pages where the system offers them). Blocks start
  // `lineOffset` bytes (a multiple of 16 below 64) past a 64-byte cache line, so a class can
  // put the fields its hot loops touch on one line.
  Slab(size_t blockSize, size_t blocksPerChunk, size_t lineOffset = 0);
  // Gives the chunks back: every block must be free by then. The engine's slabs are never
  // destroyed (objects freed during exit still return to them).
  ~Slab();
  Slab(const Slab&) = delete;
  Slab& operator=(const Slab&) = delete;

  void* Allocate();
  void Free(void* block);
  size_t blockSize() const { return blockSize_; }

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  void AddChunk();
  size_t ChunkAlignment() const;

  const size_t blockSize_;
  const size_t blocksPerChunk_;
  const size_t lineOffset_;
  std::mutex mutex_;
  std::vector<char*> chunks_;
  FreeBlock* free_ = nullptr;
  char* bump_ = nullptr;  // the unused tail of the newest chunk
  char* bumpEnd_ = nullptr;
};

}  // namespace engine
