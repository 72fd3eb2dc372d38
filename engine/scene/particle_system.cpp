/*
 * Simulates and draws particle effects. An effect takes its description from a cache keyed by
 * name, copies the settings it may change for itself, and is then advanced by update, which emits
 * particles, moves the living ones and drops the dead. Entering the scene puts it in a registry
 * that updateRunning walks; leaving the scene or being destroyed takes it out. A particle keeps
 * its birth point apart from its offset, and draw maps the birth point back into node space, so
 * the position type decides what old particles follow.
 */
#include "scene/particle_system.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "base/log.h"
#include "base/random.h"
#include "gfx/render_context.h"
#include "gfx/texture_cache.h"
#include "platform/files.h"
#include "scene/particle_config.h"

namespace engine {
namespace {

// The delta fields are rates per second, fixed at birth by emit; move multiplies them by dt, so
// the end values are reached as timeToLive runs out.
struct Particle {
    Vec2 pos;       // offset from where it was born
    Vec2 startPos;  // where it was born: world (free), parent (relative) or node space (grouped)
    Color4F color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;  // degrees, clockwise
    float timeToLive = 0;
    // Gravity emitters.
    Vec2 dir;
    float radialAccel = 0, tangentialAccel = 0;
    // Radius emitters.
    float angle = 0, radiansPerSecond = 0, radius = 0, deltaRadius = 0;
};

// A description and its texture, parsed once per name and shared by every effect made
// from it (the game makes a new burst for each step and never removes the old ones).
struct Loaded {
    ParticleConfig config;
    TexturePtr embedded;
};

std::unordered_map<std::string, std::shared_ptr<Loaded>>& loadedCache() {
    static std::unordered_map<std::string, std::shared_ptr<Loaded>> cache;
    return cache;
}

std::shared_ptr<Loaded> load(const std::string& name) {
    auto& cache = loadedCache();
    if (auto it = cache.find(name); it != cache.end()) {
        auto& loaded = it->second;
        // Made before a GL context existed: upload it now that one may.
        if (loaded && loaded->config.embeddedTexture && (!loaded->embedded || !loaded->embedded->hasGL()))
            loaded->embedded = Texture::fromImage(*loaded->config.embeddedTexture);
        return loaded;
    }
    std::shared_ptr<Loaded> loaded;
    if (const auto bytes = Files::shared().readAsset(name, kMaxParticleFileBytes)) {
        if (auto config = parseParticleConfig(*bytes)) {
            // The limits are applied before the description is shared, so every effect made from
            // it starts with a count and sizes already cut.
            if (const std::string cut = boundParticleCost(*config); !cut.empty())
                log::warn("particle effect %s is too costly: %s", name.c_str(), cut.c_str());
            loaded = std::make_shared<Loaded>();
            loaded->config = std::move(*config);
            if (loaded->config.embeddedTexture) loaded->embedded = Texture::fromImage(*loaded->config.embeddedTexture);
        } else {
            log::warn("malformed particle description %s", name.c_str());
        }
    }
    // A failure is stored as null too, so a missing or malformed file is read and reported once,
    // and later effects of that name come out empty until clearCache.
    cache[name] = loaded;
    return loaded;
}

// Registry of the effects in the running scene, which the director steps every frame.
// Entries leaving while the registry is being walked are blanked and swept afterwards.
struct RunningSystems {
    // Not owning: the destructor and onExit both take the pointer out, so none outlives its
    // effect.
    std::vector<ParticleSystem*> systems;
    int walking = 0;
};
RunningSystems& running() {
    static RunningSystems r;
    return r;
}

void removeRunning(ParticleSystem* system) {
    auto& r = running();
    auto it = std::find(r.systems.begin(), r.systems.end(), system);
    if (it == r.systems.end()) return;
    // Erasing during a walk would shift the later entries down by one: with entry 2 gone, the old
    // entry 3 would sit at index 2 and miss its step this frame.
    if (r.walking) *it = nullptr;
    else r.systems.erase(it);
}

float spread() { return Random::shared().minusOneToOne(); }

Color4F clampColor(Color4F c) {
    return {std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f), std::clamp(c.b, 0.f, 1.f), std::clamp(c.a, 0.f, 1.f)};
}

// Each channel draws its own random number, in the order r, g, b, a, which the braces guarantee.
// The clamp matters at the edges: base 0.8 with variance 0.5 and a draw of 1 gives 1.3, kept as 1.
Color4F withVariance(Color4F base, Color4F variance) {
    return clampColor({base.r + variance.r * spread(), base.g + variance.g * spread(), base.b + variance.b * spread(),
                       base.a + variance.a * spread()});
}

std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

}  // namespace

struct ParticleSystem::Impl {
    std::shared_ptr<Loaded> loaded;  // null: an empty effect
    TexturePtr texture;
    std::vector<Particle> particles;
    // This and the settings below are the effect's own copies, so a setter changes one effect and
    // leaves the shared description alone.
    int totalParticles = 0;
    float emissionRate = 0;
    float duration = -1;
    float elapsed = 0;
    float emitCounter = 0;
    bool active = false;
    bool autoRemove = false;
    PositionType positionType = PositionType::Free;
    BlendFunc blend = kBlendNormal;

    // Must not be called on an empty effect, where loaded is null; create, update and
    // setTotalParticles test for that first.
    const ParticleConfig& config() const { return loaded->config; }

    // Adds one particle born at startPos, given in the space of the current position type. It does
    // not check the count, which update does. The order of the random draws is part of the result:
    // moving one changes every later particle of a seeded run.
    void emit(Vec2 startPos) {
        const ParticleConfig& c = config();
        Particle p;
        p.timeToLive = std::max(0.f, c.life + c.lifeVariance * spread());
        p.pos = {c.sourcePositionVariance.x * spread(), c.sourcePositionVariance.y * spread()};
        p.startPos = startPos;

        // A life of 0 would divide by zero; with a factor of 0 all rates are 0, and the particle
        // is dropped in the same update that made it.
        const float inverseLife = p.timeToLive > 0 ? 1.f / p.timeToLive : 0.f;
        p.color = withVariance(c.startColor, c.startColorVariance);
        const Color4F end = withVariance(c.finishColor, c.finishColorVariance);
        // The whole change spread over the life: alpha going from 1 to 0 in 2 seconds gives -0.5
        // per second.
        p.deltaColor = {(end.r - p.color.r) * inverseLife, (end.g - p.color.g) * inverseLife,
                        (end.b - p.color.b) * inverseLife, (end.a - p.color.a) * inverseLife};

        p.size = std::max(0.f, c.startSize + c.startSizeVariance * spread());
        // With kSameSize the rate stays 0 and the size picked at birth is kept, variance included.
        if (c.finishSize != ParticleConfig::kSameSize) {
            const float endSize = std::max(0.f, c.finishSize + c.finishSizeVariance * spread());
            p.deltaSize = (endSize - p.size) * inverseLife;
        }
        p.rotation = c.rotationStart + c.rotationStartVariance * spread();
        const float endRotation = c.rotationEnd + c.rotationEndVariance * spread();
        p.deltaRotation = (endRotation - p.rotation) * inverseLife;

        const float angle = degToRad(c.angle + c.angleVariance * spread());
        if (c.emitterType == EmitterType::Gravity) {
            const float speed = c.speed + c.speedVariance * spread();
            p.dir = Vec2{std::cos(angle), std::sin(angle)} * speed;
            p.radialAccel = c.radialAcceleration + c.radialAccelVariance * spread();
            p.tangentialAccel = c.tangentialAcceleration + c.tangentialAccelVariance * spread();
            // Negated because atan2 counts counter-clockwise and rotation clockwise: flying
            // straight up gives 90 degrees, stored as -90. It is taken at birth only and does not
            // follow later turns of dir.
            if (c.rotationIsDir) p.rotation = -std::atan2(p.dir.y, p.dir.x) * 180.f / kPi;
        } else {
            p.radius = c.maxRadius + c.maxRadiusVariance * spread();
            const float endRadius = c.minRadius + c.minRadiusVariance * spread();
            p.deltaRadius = (endRadius - p.radius) * inverseLife;
            p.angle = angle;
            p.radiansPerSecond = degToRad(c.rotatePerSecond + c.rotatePerSecondVariance * spread());
            // Replaces the random offset set above: a radius emitter places its particles by angle
            // and radius alone.
            p.pos = Vec2{std::cos(angle), std::sin(angle)} * p.radius;
        }
        particles.push_back(p);
    }

    void move(Particle& p, float dt) const {
        const ParticleConfig& c = config();
        if (c.emitterType == EmitterType::Gravity) {
            const float length = p.pos.length();
            // A particle still exactly at its birth point has no outward direction; the zero
            // vector avoids a division by zero and leaves gravity as the only pull.
            Vec2 radial = length > 0 ? p.pos / length : Vec2{};
            // Needs radial while it is still a unit vector, so it comes before the scaling below.
            // Turned a quarter counter-clockwise, (1, 0) becomes (0, 1).
            const Vec2 tangential = Vec2{-radial.y, radial.x} * p.tangentialAccel;
            radial = radial * p.radialAccel;
            // Velocity changes first and the new velocity moves the particle: from rest, with
            // gravity -100 and dt 0.1, dir.y becomes -10 and pos.y -1 in the same step.
            p.dir += (radial + tangential + c.gravity) * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.radiansPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = Vec2{std::cos(p.angle), std::sin(p.angle)} * p.radius;
        }
        p.color = clampColor({p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                              p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt});
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
    }
};

ParticleSystem::ParticleSystem() : impl_(std::make_unique<Impl>()) {}

// Covers an effect destroyed while still registered, which would leave a dangling pointer for
// updateRunning.
ParticleSystem::~ParticleSystem() { removeRunning(this); }

// Never returns null: without a usable description the node has no particles, stays inactive and
// ignores update.
std::unique_ptr<ParticleSystem> ParticleSystem::create(const std::string& plistName) {
    auto system = std::make_unique<ParticleSystem>();
    Impl& s = *system->impl_;
    s.loaded = load(plistName);
    if (!s.loaded) return system;
    const ParticleConfig& c = s.config();
    s.totalParticles = c.maxParticles;
    s.particles.reserve(static_cast<std::size_t>(s.totalParticles));
    s.emissionRate = c.emissionRate;
    s.duration = c.duration;
    // Relies on PositionType listing its values in the order of the description's numbers: 0 free,
    // 1 relative, 2 grouped.
    s.positionType = static_cast<PositionType>(c.positionType);
    s.blend = BlendFunc::fromStraightAlphaGL(c.blendSource, c.blendDestination);
    // The embedded image is the description's own; a named file is only looked up without one.
    if (s.loaded->embedded) s.texture = s.loaded->embedded;
    else if (!c.textureFileName.empty()) s.texture = TextureCache::shared().get(c.textureFileName);
    s.active = true;
    return system;
}

// Effects already made hold their own reference to the description, so they go on unchanged.
void ParticleSystem::clearCache() { loadedCache().clear(); }

bool ParticleSystem::isEmpty() const { return !impl_->loaded; }
bool ParticleSystem::isActive() const { return impl_->active; }
int ParticleSystem::particleCount() const { return static_cast<int>(impl_->particles.size()); }
void ParticleSystem::setAutoRemoveOnFinish(bool on) { impl_->autoRemove = on; }
void ParticleSystem::setPositionType(PositionType type) { impl_->positionType = type; }
PositionType ParticleSystem::positionType() const { return impl_->positionType; }
void ParticleSystem::setDuration(float seconds) { impl_->duration = seconds; }
// Negative, infinite and NaN rates become 0, which update takes as no emission; it also keeps 1 /
// rate from being taken of such values.
void ParticleSystem::setEmissionRate(float perSecond) { impl_->emissionRate = std::isfinite(perSecond) ? std::max(0.f, perSecond) : 0.f; }
void ParticleSystem::setBlendFunc(BlendFunc blend) { impl_->blend = blend; }
float ParticleSystem::duration() const { return impl_->duration; }
float ParticleSystem::emissionRate() const { return impl_->emissionRate; }
int ParticleSystem::totalParticles() const { return impl_->totalParticles; }
BlendFunc ParticleSystem::blendFunc() const { return impl_->blend; }
const TexturePtr& ParticleSystem::texture() const { return impl_->texture; }

// Limits the count to what the description's particle size can afford, and a negative count to 0.
// Lowering it drops surplus living particles at once, from the end of the array; the reserve lets
// later emission run without reallocating.
void ParticleSystem::setTotalParticles(int count) {
    if (!impl_->loaded) return;
    impl_->totalParticles = std::clamp(count, 0, affordableParticles(impl_->config()));
    auto& particles = impl_->particles;
    if (particles.size() > static_cast<std::size_t>(impl_->totalParticles)) particles.resize(static_cast<std::size_t>(impl_->totalParticles));
    particles.reserve(static_cast<std::size_t>(impl_->totalParticles));
}

void ParticleSystem::stopSystem() {
    impl_->active = false;
    impl_->emitCounter = 0;
}

// Restarts with the current settings: rate, duration and count changed by setters are kept, not
// read again from the description.
void ParticleSystem::resetSystem() {
    if (!impl_->loaded) return;
    impl_->particles.clear();
    impl_->active = true;
    impl_->elapsed = 0;
    impl_->emitCounter = 0;
}

void ParticleSystem::update(float dt) {
    Impl& s = *impl_;
    // Written as !(dt > 0) so that NaN is refused along with zero and negative steps.
    if (!s.loaded || !(dt > 0)) return;

    if (s.active && s.emissionRate > 0) {
        const float interval = 1.f / s.emissionRate;
        const auto total = static_cast<std::size_t>(s.totalParticles);
        // Time is not saved up while the effect is full, or a burst would follow as soon as
        // particles died.
        if (s.particles.size() < total) s.emitCounter += dt;
        if (s.emitCounter > interval && s.particles.size() < total) {
            // One origin serves all particles of this step; for grouped effects it stays at zero,
            // the node's own origin.
            Vec2 origin;
            if (s.positionType == PositionType::Free) origin = nodeToWorldTransform().apply({0, 0});
            else if (s.positionType == PositionType::Relative) origin = nodeToParentTransform().apply({0, 0});
            // Emits as many as the saved time pays for and keeps the rest. At 100 per second the
            // interval is 0.01: a step of 0.016 emits one and leaves 0.006, and the next reaches
            // 0.022 and emits two.
            while (s.particles.size() < total && s.emitCounter > interval) {
                s.emit(origin);
                s.emitCounter -= interval;
            }
        }
        s.elapsed += dt;
        // Tested after emission, so a duration of 0 still gets one step in which to emit; a
        // negative duration never ends.
        if (s.duration >= 0 && s.elapsed > s.duration) stopSystem();
    }

    for (std::size_t i = 0; i < s.particles.size();) {
        Particle& p = s.particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive > 0) {
            s.move(p, dt);
            ++i;
        } else {
            // The index stays put here, because the particle moved into this slot has not been
            // aged yet.
            p = s.particles.back();  // order does not matter; keep the array dense
            s.particles.pop_back();
        }
    }

    // Kept as the last step, so nothing here touches the effect after it has left its parent.
    if (s.autoRemove && !s.active && s.particles.empty()) removeFromParent();
}

void ParticleSystem::updateRunning(float dt) {
    auto& r = running();
    ++r.walking;
    // Index loop: an effect's update may add others (they start next frame).
    const std::size_t count = r.systems.size();
    for (std::size_t i = 0; i < count; ++i)
        if (ParticleSystem* system = r.systems[i]) system->update(dt);
    // Blank entries are swept only when the outermost walk ends, since a nested one would
    // otherwise shift entries under the outer loop.
    if (--r.walking == 0) std::erase(r.systems, nullptr);
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    auto& systems = running().systems;
    // A second entry for the same effect would step it twice per frame.
    if (std::find(systems.begin(), systems.end(), this) == systems.end()) systems.push_back(this);
}

void ParticleSystem::onExit() {
    removeRunning(this);
    Node::onExit();
}

std::vector<ParticleState> ParticleSystem::particles() const {
    std::vector<ParticleState> out;
    out.reserve(impl_->particles.size());
    const Affine toNode = localFromBirthSpace();
    for (const Particle& p : impl_->particles)
        out.push_back({toNode.apply(p.startPos) + p.pos, p.size, p.rotation, p.color, p.timeToLive});
    return out;
}

// Maps the space particles were born in onto node space, so that free particles stay
// where they were born in the world and relative ones where they were born in the parent.
Affine ParticleSystem::localFromBirthSpace() const {
    // For a free effect born at world x = 100 whose unrotated, unscaled node has moved to 130, the
    // birth point becomes -30 in node space, and the world transform in draw brings it back to
    // 100.
    switch (impl_->positionType) {
        case PositionType::Free: return worldToNodeTransform();
        case PositionType::Relative: return parentToNodeTransform();
        case PositionType::Grouped: break;
    }
    return Affine::identity();
}

void ParticleSystem::draw(RenderContext& ctx, const Affine& world, Color4B premultiplied) {
    const Impl& s = *impl_;
    if (s.particles.empty() || !s.texture || !s.texture->hasGL()) return;
    const Affine toNode = localFromBirthSpace();
    const UvRect& uv = s.texture->uv();
    for (const Particle& p : s.particles) {
        if (p.size <= 0 || p.color.a <= 0) continue;
        const Vec2 center = toNode.apply(p.startPos) + p.pos;
        // Clockwise rotation in a y-up space, as nodes turn.
        const float r = degToRad(p.rotation), half = p.size * 0.5f;
        // Half the square's sides, turned. For size 10, rotation 0 gives ax (5, 0) and ay (0, 5);
        // rotation 90 gives ax (0, -5), the right side now pointing down, which is clockwise.
        const Vec2 ax = Vec2{std::cos(r), -std::sin(r)} * half;
        const Vec2 ay = Vec2{std::sin(r), std::cos(r)} * half;
        const Vec2 corners[4] = {world.apply(center - ax - ay), world.apply(center + ax - ay),
                                 world.apply(center + ax + ay), world.apply(center - ax + ay)};
        // Particle colours are straight alpha while the node's colour is premultiplied, so the
        // particle's alpha goes into each channel: red 1 at alpha 0.5 under full white gives 128
        // for both red and alpha.
        const float a = p.color.a;
        const Color4B color{toByte(p.color.r * a * premultiplied.r / 255.f), toByte(p.color.g * a * premultiplied.g / 255.f),
                            toByte(p.color.b * a * premultiplied.b / 255.f), toByte(a * premultiplied.a / 255.f)};
        ctx.drawQuad(*s.texture, corners, uv, color, s.blend);
    }
}

}  // namespace engine
