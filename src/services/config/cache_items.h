// Cache items: what a CacheCenter loads, one after another. CacheBase is the item interface;
// CacheAsset loads at once, CacheAssetAsync over later frames, CacheWait only waits frames.
// An item is either an object template (the default) or a text resource.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Assets;
class AssetTemplate;
}  // namespace engine

namespace OrvBasic::Common {

// The kind of object an item asks for.
enum class CacheType { Object, Text };

class CacheBase {
 public:
  explicit CacheBase(std::string key, CacheType type = CacheType::Object) : key_(std::move(key)), type_(type) {}
  virtual ~CacheBase() = default;
  CacheBase(const CacheBase&) = delete;
  CacheBase& operator=(const CacheBase&) = delete;

  // Set when loading failed ("no asset"); empty otherwise.
  virtual const std::string& Error() const { return error_; }
  virtual void Error(std::string value) { error_ = std::move(value); }
  // Asked once per frame while the item is the one loading; base: done at once.
  virtual bool IsDone() { return true; }
  virtual void OnLoad() {}
  virtual void OnUnload() {}
  // Frames its unloading wants to take; base: none.
  virtual int32_t UnloadWait() { return 0; }

  const std::string& Key() const { return key_; }
  CacheType Type() const { return type_; }
  // The loaded template (Object items), or null.
  const std::shared_ptr<const engine::AssetTemplate>& asset() const { return asset_; }
  // The loaded text (Text items), or null.
  const std::string* text() const { return text_ ? &*text_ : nullptr; }

 protected:
  std::shared_ptr<const engine::AssetTemplate> asset_;
  std::optional<std::string> text_;

 private:
  std::string key_;
  CacheType type_;
  std::string error_;
};

// Loads `path` when it starts; done on the centre's next update.
class CacheAsset : public CacheBase {
 public:
  CacheAsset(std::string key, std::string path, engine::Assets* assets)
      : CacheAsset(std::move(key), std::move(path), CacheType::Object, assets) {}
  // `assets` must outlive the item (it is the engine's loader).
  CacheAsset(std::string key, std::string path, CacheType type, engine::Assets* assets)
      : CacheBase(std::move(key), type), path_(std::move(path)), assets_(assets) {}

  void OnLoad() override;
  void OnUnload() override;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  engine::Assets* assets_;
};

// Starts an asynchronous load of `path`; done once it completed (a later frame). Unloading
// while the load is under way drops its late result.
class CacheAssetAsync : public CacheBase {
 public:
  CacheAssetAsync(std::string key, std::string path, engine::Assets* assets)
      : CacheAssetAsync(std::move(key), std::move(path), CacheType::Object, assets) {}
  CacheAssetAsync(std::string key, std::string path, CacheType type, engine::Assets* assets)
      : CacheBase(std::move(key), type), path_(std::move(path)), assets_(assets) {}

  void OnLoad() override;
  bool IsDone() override;
  void OnUnload() override;

  const std::string& Path() const { return path_; }
  // 0 not started, 1 loading, 2 done.
  int32_t state() const { return state_; }

 private:
  // Filled by the load's completion; the item holds it, the callback only a weak handle.
  struct Pending {
    bool finished = false;
    std::shared_ptr<const engine::AssetTemplate> asset;
    std::optional<std::string> text;
  };

  std::string path_;
  engine::Assets* assets_;
  int32_t state_ = 0;
  std::shared_ptr<Pending> pending_;
};

// Loads nothing: done from the `frame`-th update on, and asks for as many frames to unload.
class CacheWait : public CacheBase {
 public:
  CacheWait(std::string key, int32_t frame) : CacheBase(std::move(key)), _frame(frame) {}

  bool IsDone() override { return ++curframe >= _frame; }
  int32_t UnloadWait() override { return _frame; }

 private:
  int32_t _frame;
  int32_t curframe = 0;
};

}  // namespace OrvBasic::Common
