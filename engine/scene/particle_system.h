#pragma once
// A particle system from a particle-designer property list (".plist"): gravity and
// radius emitters, every standard key, the texture named by "textureFileName" or
// embedded as gzip-compressed, base64-encoded image data ("textureImageData").
// A missing or malformed description gives an empty effect that emits nothing.
//
// Particles live in world space when the position type is free (the default) and move
// with the emitter when it is relative or grouped. Randomness comes from the engine's
// shared generator, so a seeded test sees the same particles every time.
#include <memory>
#include <string>
#include "gfx/blend.h"
#include "scene/node.h"

namespace engine {

struct ParticleConfig;  // the parsed description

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

    // Advances the simulation; runs every frame while the node is in the running scene.
    void update(float dt);

    void onEnter() override;
    void onExit() override;
    void draw(RenderContext& ctx, const Affine& world, Color4B premultiplied) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
