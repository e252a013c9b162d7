// Loading and unloading of the cache items through the engine's asset loader.
#include "services/config/cache_items.h"

#include "engine/assets/assets.h"

namespace OrvBasic::Common {

namespace {
constexpr const char* kNoAsset = "no asset";
}

void CacheAsset::OnLoad() {
  if (assets_) {
    if (Type() == CacheType::Text) {
      text_ = assets_->LoadText(path_);
    } else {
      asset_ = assets_->Load(path_);
    }
  }
  if (!asset_ && !text_) Error(kNoAsset);
}

void CacheAsset::OnUnload() {
  asset_.reset();
  text_.reset();
}

void CacheAssetAsync::OnLoad() {
  pending_ = std::make_shared<Pending>();
  state_ = 1;
  if (!assets_) {
    pending_->finished = true;
    return;
  }
  if (Type() == CacheType::Text) {
    // Text resources are small files read at once; the item still reports on its next update.
    pending_->text = assets_->LoadText(path_);
    pending_->finished = true;
    return;
  }
  std::weak_ptr<Pending> weak = pending_;
  assets_->LoadAsync(path_, [weak](std::shared_ptr<const engine::AssetTemplate> loaded) {
    if (std::shared_ptr<Pending> p = weak.lock()) {
      p->asset = std::move(loaded);
      p->finished = true;
    }
  });
}

bool CacheAssetAsync::IsDone() {
  if (state_ == 2) return true;
  if (state_ != 1 || !pending_ || !pending_->finished) return false;
  asset_ = std::move(pending_->asset);
  text_ = std::move(pending_->text);
  pending_.reset();
  state_ = 2;
  if (!asset_ && !text_) Error(kNoAsset);
  return true;
}

void CacheAssetAsync::OnUnload() {
  pending_.reset();
  asset_.reset();
  text_.reset();
  state_ = 0;
}

}  // namespace OrvBasic::Common
