// Particle descriptions as the engine reads them: any bytes give a config that keeps the
// parser's promises (counts in range, finite numbers, an embedded texture within its
// bounds and whole) or no config at all, and a config that the cost bound brings within
// what an effect may cover a frame. The embedded-texture decoders get the raw bytes
// too, since a description's texture data reaches them unparsed.
#include "scene/particle_config.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <span>
#include <string_view>

namespace {

constexpr std::size_t kDecodeBound = 1u << 16;

void check(bool promise) {
    if (!promise) std::abort();
}

void checkFinite(std::initializer_list<float> values) {
    for (float v : values) check(std::isfinite(v));
}

void checkConfig(const engine::ParticleConfig& c) {
    check(c.maxParticles >= 0 && c.maxParticles <= engine::kMaxParticles);
    check(c.emitterType == engine::EmitterType::Gravity || c.emitterType == engine::EmitterType::Radius);
    checkFinite({c.emissionRate, c.duration, c.life, c.lifeVariance, c.angle, c.angleVariance, c.gravity.x,
                 c.gravity.y, c.speed, c.speedVariance, c.radialAcceleration, c.radialAccelVariance,
                 c.tangentialAcceleration, c.tangentialAccelVariance, c.maxRadius, c.maxRadiusVariance, c.minRadius,
                 c.minRadiusVariance, c.rotatePerSecond, c.rotatePerSecondVariance, c.startSize,
                 c.startSizeVariance, c.finishSize, c.finishSizeVariance, c.rotationStart, c.rotationStartVariance,
                 c.rotationEnd, c.rotationEndVariance, c.sourcePosition.x, c.sourcePosition.y,
                 c.sourcePositionVariance.x, c.sourcePositionVariance.y});
    for (const engine::Color4F& color : {c.startColor, c.startColorVariance, c.finishColor, c.finishColorVariance})
        checkFinite({color.r, color.g, color.b, color.a});
    if (const auto& image = c.embeddedTexture) {
        check(image->width > 0 && image->height > 0);
        check(image->width <= engine::kMaxEmbeddedTextureSide && image->height <= engine::kMaxEmbeddedTextureSide);
        check(image->pixels.size() == static_cast<std::size_t>(image->width) * image->height * 4);
    }
}

// Once bounded, the description keeps within the cost an effect may have a frame, and
// bounding it again cuts nothing more.
void checkBounded(engine::ParticleConfig c) {
    engine::boundParticleCost(c);
    checkConfig(c);
    const double side = engine::largestParticleSize(c);
    check(side <= engine::kMaxParticleSize);
    check(c.maxParticles >= 1 && (c.maxParticles == 1 || c.maxParticles * side * side <= engine::kMaxParticleArea));
    check(engine::affordableParticles(c) >= c.maxParticles);
    check(engine::boundParticleCost(c).empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    if (const auto config = engine::parseParticleConfig(bytes)) {
        checkConfig(*config);
        checkBounded(*config);
    }

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto decoded = engine::decodeBase64(text, kDecodeBound)) check(decoded->size() <= kDecodeBound);
    if (const auto inflated = engine::inflateGzipOrZlib(bytes, kDecodeBound)) check(inflated->size() <= kDecodeBound);
    return 0;
}
