#pragma once
// A particle description as particle designers write it: an XML property list of one
// dictionary, numbers as <real> or <integer>, names as <string>.
//
// Parsing is strict, because a description that is half understood would show a wrong
// effect rather than none: the whole list must be well-formed, every known key must
// hold a value of its type, numbers must be finite, counts within kMaxParticles, and an
// embedded texture ("textureImageData": base64 of a gzip or zlib stream of a PNG) must
// decode. Anything else gives no config at all. Unknown keys are ignored.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "gfx/image.h"

namespace engine {

// More particles than any effect needs; a larger count is taken as a corrupt file.
inline constexpr int kMaxParticles = 10000;
// Embedded textures are small soft dots; a larger one is refused before it is decoded.
inline constexpr int kMaxEmbeddedTextureSide = 1024;
inline constexpr std::size_t kMaxEmbeddedTextureBytes = 4u << 20;

enum class EmitterType { Gravity = 0, Radius = 1 };

struct ParticleConfig {
    EmitterType emitterType = EmitterType::Gravity;
    int maxParticles = 0;
    float emissionRate = 0;  // per second; maxParticles / life when the list has none
    float duration = -1;     // seconds; -1 emits forever
    float life = 0, lifeVariance = 0;
    float angle = 0, angleVariance = 0;  // degrees, counter-clockwise from +x

    // Gravity emitters.
    Vec2 gravity;
    float speed = 0, speedVariance = 0;
    float radialAcceleration = 0, radialAccelVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelVariance = 0;
    bool rotationIsDir = false;

    // Radius emitters: particles circle the emitter while their radius goes from the
    // max radius to the min one.
    float maxRadius = 0, maxRadiusVariance = 0;
    float minRadius = 0, minRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;  // degrees

    float startSize = 0, startSizeVariance = 0;
    float finishSize = 0, finishSizeVariance = 0;  // kSameSize keeps the start size
    float rotationStart = 0, rotationStartVariance = 0;
    float rotationEnd = 0, rotationEndVariance = 0;

    Color4F startColor{0, 0, 0, 0}, startColorVariance{0, 0, 0, 0};
    Color4F finishColor{0, 0, 0, 0}, finishColorVariance{0, 0, 0, 0};

    Vec2 sourcePosition;
    Vec2 sourcePositionVariance;
    int positionType = 0;  // 0 free, 1 relative, 2 grouped
    bool yCoordFlipped = false;

    int blendSource = 770, blendDestination = 771;  // GL enum numbers as written
    std::string textureFileName;
    std::optional<Image> embeddedTexture;  // decoded "textureImageData"

    static constexpr float kSameSize = -1;
};

std::optional<ParticleConfig> parseParticleConfig(std::span<const std::uint8_t> bytes);

// Every number within its range can still add up to an effect no frame can draw (10,000
// particles the size of three screens). What one effect may cost: no particle larger than
// kMaxParticleSize points, and its particles' squares, each at its largest, covering at
// most kMaxParticleArea, 16 screens of the 768 x 1024 design space (the game's largest
// effect, 46 puffs of up to 460 points, covers about 12).
inline constexpr float kMaxParticleSize = 2048;
inline constexpr double kMaxParticleArea = 16.0 * 768 * 1024;
// Far more than any description needs (the game's largest is 7 KB; an embedded texture
// is at most kMaxEmbeddedTextureBytes, a third more as base64).
inline constexpr std::size_t kMaxParticleFileBytes = 8u << 20;

// The largest size, in points, a particle of the description can reach.
float largestParticleSize(const ParticleConfig& config);
// The most particles of the description that stay within kMaxParticleArea.
int affordableParticles(const ParticleConfig& config);
// Brings the description within the bounds above by cutting sizes, then the count; says
// what was cut ("" when nothing was).
std::string boundParticleCost(ParticleConfig& config);

// The pieces of an embedded texture, exposed for tests and fuzzing. Each returns
// nothing for malformed input and never allocates more than its bound.
std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text, std::size_t maxBytes);
std::optional<std::vector<std::uint8_t>> inflateGzipOrZlib(std::span<const std::uint8_t> bytes, std::size_t maxBytes);

}  // namespace engine
