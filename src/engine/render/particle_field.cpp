// Particle simulation and quad building.
#include "engine/render/particle_field.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {
// Keeps one particle list per enrolled system, keyed by object id, and each frame spawns, ages and
// draws it as two triangles per particle. Systems only raise counters for clear, enable and play;
// a counter that differs from the copy in the field triggers the action once, however often it
// rose between frames. The frame number marks the fields visited, and the rest are dropped at the
// end.
Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
// A burst or a path never lays more than this in one frame, whatever the settings say.
constexpr int32_t kMaxSpawnPerFrame = 64;
}  // namespace

Vector3 ParticleField::RandomDirection() {
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  // Points outside the unit sphere are rejected so that directions do not crowd towards the cube's
  // corners, and tiny ones because dividing by their length is unreliable. Eight misses give up.
  for (int tries = 0; tries < 8; ++tries) {
    Vector3 v(u(rng_), u(rng_), u(rng_));
    float m = v.magnitude();
    if (m > 0.05f && m <= 1.0f) return v / m;
  }
  return Vector3::up();
}

void ParticleField::Spawn(Field& field, const ParticleSystem& system, Vector3 at, int32_t count) {
  std::uniform_real_distribution<float> jitter(0.6f, 1.0f);
  count = std::min(count, kMaxSpawnPerFrame);
  for (int32_t i = 0; i < count; ++i) {
    // New particles go to the back, so at the cap the front one, the oldest, makes room.
    if (field.particles.size() >= kMaxPerSystem) field.particles.erase(field.particles.begin());
    field.particles.push_back({at, RandomDirection() * (system.speed * jitter(rng_)), 0.0f,
                               std::max(0.01f, system.lifetime * jitter(rng_))});
  }
}

void ParticleField::Update(float dt, const ViewAxes& view, std::vector<ColoredVertex>& out) {
  ++frame_;
  alive_ = 0;
  dt = std::isfinite(dt) ? std::clamp(dt, 0.0f, 0.25f) : 0.0f;
  for (Renderer* r : Renderer::Enrolled(RendererKind::Particles)) {
    auto* ps = static_cast<ParticleSystem*>(r);
    ps->Sync();
    Field& field = fields_[ps->id()];
    const Vector3 at = ps->transform().position();
    // An effect spawned bigger (explosions scale with what blew up) has bigger particles.
    const Vector3 ls = ps->transform().lossyScale();
    const float scale = std::max({std::fabs(ls.x), std::fabs(ls.y), std::fabs(ls.z)});
    // Clearing comes before the bursts, so a clear and a play in the same frame leave the new
    // burst alive.
    if (field.clearCount != ps->clearCount()) {
      field.particles.clear();
      field.clearCount = ps->clearCount();
    }
    if (field.enableCount != ps->enableCount()) {
      // Back from the pool: the path starts here, not where the last life ended.
      field.enableCount = ps->enableCount();
      field.placed = false;
      field.carry = 0.0f;
      if (ps->playOnEnable) Spawn(field, *ps, at, ps->burstCount);
    }
    if (field.playCount != ps->playCount()) {
      field.playCount = ps->playCount();
      Spawn(field, *ps, at, ps->burstCount);
    }
    // The last position is updated even while not emitting, so switching emission on again does
    // not fill the gap travelled meanwhile.
    if (ps->emitting && ps->emitPerUnit > 0.0f && field.placed) {
      field.carry += Vector3::Distance(at, field.lastPosition);
      const float step = 1.0f / ps->emitPerUnit;
      int32_t n = static_cast<int32_t>(std::min(field.carry / step, static_cast<float>(kMaxSpawnPerFrame)));
      if (n > 0) {
        Spawn(field, *ps, at, n);
        // Keeps the part of a step not yet laid: at 4 per unit the step is 0.25, so a carry of 0.6
        // lays 2 particles and leaves 0.1.
        field.carry = std::fmod(field.carry, step);
      }
    }
    field.lastPosition = at;
    field.placed = true;
    field.seenFrame = frame_;

    const Color tint = ps->material() ? ps->material()->color() : Color::white();
    auto& list = field.particles;
    list.erase(std::remove_if(list.begin(), list.end(), [&](Particle& p) {
                 p.age += dt;
                 p.velocity.y -= ps->gravity * dt;
                 p.position += p.velocity * dt;
                 return p.age >= p.life;
               }),
               list.end());
    for (const Particle& p : list) {
      // Past the total cap particles are still simulated, just neither counted nor drawn.
      if (alive_ >= kMaxTotal) break;
      ++alive_;
      const float t = p.age / p.life;
      const float half = 0.5f * scale * (ps->size + (ps->endSize - ps->size) * t);
      if (half <= 0.0f) continue;
      const Color c = Times(Color::LerpUnclamped(ps->startColor, ps->endColor, t), tint);
      const Vector3 rx = view.right * half, uy = view.up * half;
      const Vector3 a = p.position - rx - uy, b = p.position + rx - uy, cc = p.position + rx + uy, d = p.position - rx + uy;
      out.insert(out.end(), {{a, c}, {b, c}, {cc, c}, {a, c}, {cc, c}, {d, c}});
    }
  }
  for (auto it = fields_.begin(); it != fields_.end();)
    it = it->second.seenFrame == frame_ ? std::next(it) : fields_.erase(it);
}

}  // namespace engine
