// Assets: loads, the template cache, instantiation inside a build scope, and async completion.
#include "engine/assets/assets.h"

#include <exception>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/platform/log.h"

namespace engine {

namespace {

std::string Quoted(const std::string& key) { return "asset \"" + key + "\""; }

// The objects directly under `parent` (or the roots) made since serial `since`: what a failed
// builder left behind. Only walked on failure; a match has tens of thousands of roots.
std::vector<SceneObject*> MadeUnder(Scene& scene, SceneObject* parent, uint32_t since) {
  const uint32_t made = ObjectRegistry::nextSerial() - since;
  std::vector<SceneObject*> out;
  size_t n = parent ? parent->childCount() : scene.rootCount();
  for (size_t i = 0; i < n; ++i) {
    SceneObject* o = parent ? parent->child(i) : scene.root(i);
    if (o->id().serial - since < made) out.push_back(o);
  }
  return out;
}

}  // namespace

Assets::Assets(std::string resourcesDir) : resources_(std::move(resourcesDir)) {}

Assets::~Assets() = default;

void Assets::Register(const std::string& key, TemplateBuilder builder) {
  if (key.empty() || !builder) {
    Log::Warning("an asset needs a key and a builder; registration of \"" + key + "\" ignored");
    return;
  }
  if (builders_.count(key)) {
    Log::Warning(Quoted(key) + " registered again; the new builder replaces the old one");
    // Handles and instances of the old template keep it; the next Load prepares the new one.
    loaded_.erase(key);
  }
  builders_[key] = std::move(builder);
}

bool Assets::Has(const std::string& key) const { return builders_.count(key) != 0; }

std::shared_ptr<const AssetTemplate> Assets::Load(const std::string& key) {
  if (auto it = loaded_.find(key); it != loaded_.end())
    if (auto cached = it->second.lock()) return cached;
  auto builder = builders_.find(key);
  if (builder == builders_.end()) {
    WarnMissing(key);
    return nullptr;
  }
  auto loadedTemplate = std::make_shared<const AssetTemplate>(key, builder->second);
  loaded_[key] = loadedTemplate;
  ++loadCounts_[key];
  return loadedTemplate;
}

void Assets::LoadAsync(const std::string& key, LoadDone done) {
  for (auto& p : pending_) {
    if (p.key == key) {
      p.callbacks.push_back(std::move(done));
      return;
    }
  }
  pending_.push_back({key, {}});
  pending_.back().callbacks.push_back(std::move(done));
}

void Assets::Poll() {
  if (polling_) return;  // a callback calling Poll must not finish this frame's new requests
  polling_ = true;
  auto due = std::move(pending_);
  pending_.clear();
  for (auto& p : due) {
    // Held across every callback of the key, so they all share this one load.
    std::shared_ptr<const AssetTemplate> loadedTemplate = Load(p.key);
    for (auto& done : p.callbacks) {
      if (!done) continue;
      try {
        done(loadedTemplate);
      } catch (const std::exception& e) {
        Log::Error("a load callback of " + Quoted(p.key) + " failed: " + e.what());
      } catch (...) {
        Log::Error("a load callback of " + Quoted(p.key) + " failed");
      }
    }
  }
  polling_ = false;
}

SceneObject* Assets::Instantiate(const std::shared_ptr<const AssetTemplate>& source, Transform* parent) {
  if (!source) {
    Log::Warning("Instantiate was given no template");
    return nullptr;
  }
  Engine* engine = Engine::TryGet();
  Scene* scene = parent ? &parent->gameObject().scene() : engine ? &engine->scene() : nullptr;
  if (!scene) {
    Log::Error("cannot instantiate " + Quoted(source->key()) + ": no scene is running");
    return nullptr;
  }
  SceneObject* parentObject = parent ? &parent->gameObject() : nullptr;
  const uint32_t since = ObjectRegistry::nextSerial();

  SceneObject* root = nullptr;
  {
    Scene::BuildScope scope(*scene);
    std::string failure;
    try {
      root = source->builder_(*scene, parent);
      if (!root) failure = "its builder made no object";
    } catch (const std::exception& e) {
      failure = std::string("its builder failed: ") + e.what();
    } catch (...) {
      failure = "its builder failed";
    }
    if (root) {
      root->AddComponent<AssetInstance>(source);
    } else {
      Log::Error("cannot instantiate " + Quoted(source->key()) + ": " + failure);
      // A half-built tree must not stay in the scene: drop what appeared under the parent.
      for (SceneObject* o : MadeUnder(*scene, parentObject, since)) scene->Destroy(o);
    }
  }
  return root;
}

SceneObject* Assets::Instantiate(const std::string& key, Transform* parent) {
  auto source = Load(key);
  return source ? Instantiate(source, parent) : nullptr;
}

bool Assets::isLoaded(const std::string& key) const {
  auto it = loaded_.find(key);
  return it != loaded_.end() && !it->second.expired();
}

int32_t Assets::loadCount(const std::string& key) const {
  auto it = loadCounts_.find(key);
  return it == loadCounts_.end() ? 0 : it->second;
}

int32_t Assets::liveInstances(const std::string& key) const {
  auto it = loaded_.find(key);
  if (it == loaded_.end()) return 0;
  auto cached = it->second.lock();
  return cached ? cached->liveInstances() : 0;
}

void Assets::WarnMissing(const std::string& key) {
  if (warnedMissing_.insert(key).second) Log::Warning(Quoted(key) + " not found");
}

}  // namespace engine
