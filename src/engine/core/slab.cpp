// Slab: bump allocation through the newest chunk, then the free list.
#include "engine/core/slab.h"

#include <algorithm>
#include <new>
#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

namespace engine {

namespace {
constexpr size_t kHugePage = size_t{2} << 20;
}

Slab::Slab(size_t blockSize, size_t blocksPerChunk, size_t lineOffset)
    : blockSize_((std::max(blockSize, sizeof(FreeBlock)) + 15) & ~size_t{15}),
      blocksPerChunk_(blocksPerChunk > 0 ? blocksPerChunk : 1),
      lineOffset_(lineOffset & 48) {}

Slab::~Slab() {
  for (char* chunk : chunks_) ::operator delete(chunk, std::align_val_t{ChunkAlignment()});
}

size_t Slab::ChunkAlignment() const {
  return lineOffset_ + blockSize_ * blocksPerChunk_ >= kHugePage / 2 ? kHugePage : 64;
}

void Slab::AddChunk() {
  // 64-byte aligned, for cache lines. A chunk of a megabyte or more takes whole 2 MiB pages,
  // aligned to them and offered to the kernel as huge pages, so that a walk over thousands of
  // blocks does not miss the TLB every few blocks.
  const size_t bytes = lineOffset_ + blockSize_ * blocksPerChunk_;
  const bool huge = ChunkAlignment() == kHugePage;
  const size_t reserved = huge ? (bytes + kHugePage - 1) / kHugePage * kHugePage : bytes;
  char* chunk = static_cast<char*>(::operator new(reserved, std::align_val_t{ChunkAlignment()}));
#if defined(MADV_HUGEPAGE)
  if (huge) madvise(chunk, reserved, MADV_HUGEPAGE);
#endif
  chunks_.push_back(chunk);
  bump_ = chunk + lineOffset_;
  bumpEnd_ = chunk + bytes;
}

void* Slab::Allocate() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (free_ != nullptr) {
    FreeBlock* b = free_;
    free_ = b->next;
    return b;
  }
  if (bump_ == bumpEnd_) AddChunk();
  void* b = bump_;
  bump_ += blockSize_;
  return b;
}

void Slab::Free(void* block) {
  if (block == nullptr) return;
  std::lock_guard<std::mutex> lock(mutex_);
  auto* b = static_cast<FreeBlock*>(block);
  b->next = free_;
  free_ = b;
}

}  // namespace engine
