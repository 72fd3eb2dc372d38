#pragma once
// A particle system from a particle-designer property list (".plist"): gravity and
// radius emitters, every standard key, the texture named by "textureFileName" or
// embedded as gzip-compressed, base64-encoded image data ("textureImageData").
// A missing or malformed description gives an empty effect that emits nothing.
//
// Particles live in world space when the position type is free (the default), in the
// emitter's parent's space when it is relative (they follow the parent, not the emitter),
// and in the emitter's own space when it is grouped. Randomness comes from the engine's
// shared generator, so a seeded test sees the same particles every time.
//
// Angles are degrees counter-clockwise from +x; particle spins are clockwise like node
// rotations. A radius emitter places each particle `radius` away at its angle and turns
// it counter-clockwise at "rotatePerSecond" while the radius goes from the max to the min.
#include <memory>
#include <string>
#include <vector>
#include "gfx/blend.h"
#include "gfx/texture.h"
#include "scene/node.h"

namespace engine {

struct ParticleConfig;  // the parsed description

// What a living particle looks like now, in the emitter's node space.
struct ParticleState {
    Vec2 position;
    float size = 0;
    float rotation = 0;  // degrees, clockwise
    Color4F color;       // straight alpha
    float timeToLive = 0;
};

enum class PositionType { Free, Relative, Grouped };

class ParticleSystem : public Node {
public:
    ParticleSystem();
    ~ParticleSystem() override;
    static std::unique_ptr<ParticleSystem> create(const std::string& plistName);

    void stopSystem();    // stops emitting; living particles finish their lives
    void resetSystem();   // removes every particle and starts emitting again
    bool isActive() const;
    int particleCount() const;
    // Removes the node when the effect has ended and its last particle died.
    void setAutoRemoveOnFinish(bool on);
    void setPositionType(PositionType type);
    PositionType positionType() const;
    void setDuration(float seconds);   // -1 emits forever
    void setEmissionRate(float perSecond);
    void setTotalParticles(int count);
    void setBlendFunc(BlendFunc blend);
    bool isEmpty() const;              // no usable description was loaded
    float duration() const;
    float emissionRate() const;
    int totalParticles() const;
    BlendFunc blendFunc() const;
    const TexturePtr& texture() const;
    // The living particles (tests and tools).
    std::vector<ParticleState> particles() const;

    // Advances the simulation; runs every frame while the node is in the running scene.
    void update(float dt);
    // Steps every effect in the running scene; the director calls it once a frame.
    static void updateRunning(float dt);
    // Descriptions are parsed once per name; tests that change the assets forget them.
    static void clearCache();

    void onEnter() override;
    void onExit() override;
    void draw(RenderContext& ctx, const Affine& world, Color4B premultiplied) override;

private:
    Affine localFromBirthSpace() const;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
