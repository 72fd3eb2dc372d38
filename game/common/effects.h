#pragma once
// The small effects every screen shares: the press pulse, the tap sound and a sprite
// built, placed and added in one call.
#include <cstdint>
#include <string>

#include "base/geometry.h"
#include "scene/node.h"
#include "scene/particle_system.h"
#include "scene/sprite.h"

// Pulses the node 0.1 below its current scale and back, `count` times after `delay`
// seconds; the count is taken as unsigned, so -2 runs until the node is stopped.
void Scale_In_out(engine::Node* node, float delay, std::int32_t count);

// The tap sound of every button.
void TapSound();

// A sprite of `imageName` at `position` (in the parent's space), scaled and added to
// `parent` at `zOrder`.
engine::Sprite* createSprite(engine::Node* parent, const std::string& imageName, engine::Vec2 position,
                             float scaleX, float scaleY, int zOrder);

// A sprite of `imageName` at scale 1, added at `zOrder`: how the activities place most nodes.
engine::Sprite* addSprite(engine::Node* parent, const std::string& imageName, engine::Vec2 position, int zOrder = 0);

// A particle effect at `position`, added at `zOrder`; stopped until restarted unless `started`.
engine::ParticleSystem* addParticles(engine::Node* parent, const std::string& plist, engine::Vec2 position, bool started,
                                     int zOrder = 0);
