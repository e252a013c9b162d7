// Assets: the template registry by asset key (builders registered from app), synchronous and
// asynchronous loads, instantiation, and the text resources of the resources folder.
// A loaded template stays cached while a handle or a live instance references it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/assets/asset_template.h"
#include "engine/assets/resource_folder.h"

namespace engine {

class Assets {
 public:
  using LoadDone = std::function<void(std::shared_ptr<const AssetTemplate>)>;

  // `resourcesDir`: the folder of text resources and configuration assets (data/resources).
  explicit Assets(std::string resourcesDir);
  ~Assets();
  Assets(const Assets&) = delete;

  // Registers the builder of `key`; registering a key again replaces it (with a warning): the
  // next Load prepares a new template, while handles and instances of the old one keep it.
  void Register(const std::string& key, TemplateBuilder builder);
  bool Has(const std::string& key) const;

  // The template of `key`, loaded now, or the cached one; null (one warning per key) when the
  // key is not registered. Nothing is built until it is instantiated.
  std::shared_ptr<const AssetTemplate> Load(const std::string& key);
  // Completes in the Poll of a later frame, never inside this call. Requests for one key that
  // are in flight together share one load; their callbacks run in request order.
  void LoadAsync(const std::string& key, LoadDone done);

  // Builds an instance under `parent` (null: at the scene root) and returns its root; null when
  // the template is null, the builder fails (logged) or no scene exists.
  SceneObject* Instantiate(const std::shared_ptr<const AssetTemplate>& source, Transform* parent = nullptr);
  SceneObject* Instantiate(const std::string& key, Transform* parent = nullptr);

  // Bookkeeping for tests and the debug overlay.
  bool isLoaded(const std::string& key) const;
  int32_t loadCount(const std::string& key) const;
  int32_t liveInstances(const std::string& key) const;

  // Text resources: `name` (sub-folders allowed) tried as is, then with .txt, .json and .xml.
  std::optional<std::string> LoadText(const std::string& name) { return resources_.LoadText(name); }
  // The names in `folder` (empty: the top), sorted, each readable with LoadText(folder + "/" + name).
  std::vector<std::string> ListResources(const std::string& folder) { return resources_.List(folder); }
  const std::string& resourcesDir() const { return resources_.dir(); }

  // Completes the asynchronous loads requested before this frame. Called once per frame.
  void Poll();

 private:
  // Every request still pending when Poll runs was made in an earlier frame: Poll takes them
  // all, and requests made from its callbacks wait for the next frame.
  struct PendingLoad {
    std::string key;
    std::vector<LoadDone> callbacks;  // in request order
  };

  void WarnMissing(const std::string& key);

  ResourceFolder resources_;
  std::unordered_map<std::string, TemplateBuilder> builders_;
  std::unordered_map<std::string, std::weak_ptr<const AssetTemplate>> loaded_;
  std::unordered_map<std::string, int32_t> loadCounts_;
  std::unordered_set<std::string> warnedMissing_;
  std::vector<PendingLoad> pending_;
  bool polling_ = false;
};

}  // namespace engine
