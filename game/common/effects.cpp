/*
 * Sets up each node completely before moving it into its parent, which then owns it, and returns a
 * plain pointer for use while the parent keeps the child; nothing is remembered between calls.
 */
#include "common/effects.h"

#include "action/action.h"
#include "audio/audio.h"

namespace {
constexpr float kPulseDepth = 0.1f;
constexpr double kPulseHalf = 0.3;
constexpr const char* kTapSound = "FruteTap.mp3";
}  // namespace

// The resting scale is read once, here, so start a pulse on a node at rest: from 1.0 it shrinks to
// 0.9 and returns in 0.6 seconds, while a call made at 0.9 would settle there.
void Scale_In_out(engine::Node* node, float delay, std::int32_t count) {
    using namespace engine;
    const float sx = node->scaleX();
    const float sy = node->scaleY();
    runAction(node, sequence(engine::delay(delay),
                             repeat(sequence(scaleTo(kPulseHalf, sx - kPulseDepth, sy - kPulseDepth),
                                             scaleTo(kPulseHalf, sx, sy)),
                                    static_cast<std::uint32_t>(count))));
}

void TapSound() { engine::audio().playEffect(kTapSound); }

engine::Sprite* createSprite(engine::Node* parent, const std::string& imageName, engine::Vec2 position,
                             float scaleX, float scaleY, int zOrder) {
    auto sprite = engine::Sprite::create(imageName);
    sprite->setPosition(position);
    sprite->setScale(scaleX, scaleY);
    return parent->addChild(std::move(sprite), zOrder);
}

engine::Sprite* addSprite(engine::Node* parent, const std::string& imageName, engine::Vec2 position, int zOrder) {
    return createSprite(parent, imageName, position, 1, 1, zOrder);
}

engine::ParticleSystem* addParticles(engine::Node* parent, const std::string& plist, engine::Vec2 position, bool started,
                                     int zOrder) {
    auto effect = engine::ParticleSystem::create(plist);
    effect->setPosition(position);
    // It joins the parent already stopped; resetSystem, as in Hand_Indication::Particle, sets it
    // going.
    if (!started) effect->stopSystem();
    return parent->addChild(std::move(effect), zOrder);
}
