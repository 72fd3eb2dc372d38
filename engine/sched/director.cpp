#include "sched/director.h"

#include <algorithm>
#include <cmath>

#include "action/action.h"
#include "audio/audio.h"
#include "gfx/counters.h"
#include "gfx/render_context.h"
#include "gfx/render_target.h"
#include "gfx/texture_cache.h"
#include "input/events.h"
#include "scene/particle_system.h"
#include "sched/scheduler.h"

namespace engine {

namespace {
// What the image cache may keep of scenes that have gone, beside the running scene's
// own images (a phone's share of memory): about one screen's worth, so that going back
// a screen is instant, while a level's loading screen, which decodes the next level's
// images, does not also carry most of the last level's.
constexpr std::int64_t kUnusedTextureBudgetBytes = 16ll * 1024 * 1024;
// The same for decoded sound effects: a screen's taps, praise words and tool sounds.
constexpr std::size_t kUnusedSoundBudgetBytes = 4u * 1024 * 1024;
}  // namespace

Director& Director::shared() {
    static Director d;
    return d;
}

void Director::runWithScene(std::unique_ptr<Scene> scene) {
    if (running_) {
        replaceScene(std::move(scene));
        return;
    }
    running_ = std::move(scene);
    if (!running_) return;
    running_->onEnter();
    EventDispatcher::shared().setRoot(running_.get());
    ++sceneChanges_;
}

void Director::replaceScene(std::unique_ptr<Scene> scene, Transition transition) {
    if (!scene) return;
    pending_ = std::move(scene);
    pendingTransition_ = transition;
    hasPending_ = true;
}

double Director::transitionProgress() const {
    if (!outgoing_ || transition_.duration <= 0) return 1;
    return std::clamp(transitionElapsed_ / transition_.duration, 0.0, 1.0);
}

void Director::setFrameSize(Size pixels) {
    frame_ = pixels;
    updateDensity();
}

void Director::setDesignResolution(Size design) {
    design_ = design;
    setDesignSize(design);
    updateDensity();
}

void Director::updateDensity() {
    if (frame_.width <= 0 || frame_.height <= 0 || design_.width <= 0 || design_.height <= 0) return;
    TextureCache::shared().setDensity(std::max(frame_.width / design_.width, frame_.height / design_.height));
}

Vec2 Director::windowToDesign(Vec2 p) const {
    if (frame_.width <= 0 || frame_.height <= 0) return p;
    return {p.x * design_.width / frame_.width, (frame_.height - p.y) * design_.height / frame_.height};
}

Vec2 Director::designToWindow(Vec2 d) const {
    if (design_.width <= 0 || design_.height <= 0) return d;
    return {d.x * frame_.width / design_.width, frame_.height - d.y * frame_.height / design_.height};
}

void Director::finishTransition() {
    if (!outgoing_) return;
    outgoing_->onExit();
    outgoing_.reset();
    sceneDropped_ = true;
    transition_ = {};
    transitionElapsed_ = 0;
    EventDispatcher::shared().setBlocked(false);
}

void Director::applyPending() {
    if (!hasPending_) return;
    hasPending_ = false;
    finishTransition();  // a change asked for during a transition cuts it short
    std::unique_ptr<Scene> old = std::move(running_);
    running_ = std::move(pending_);
    running_->onEnter();
    EventDispatcher::shared().setRoot(running_.get());
    ++sceneChanges_;
    // Before the transition draws two scenes at once, what older scenes left goes down
    // to the budget (the outgoing scene still holds its own).
    TextureCache::shared().trimUnused(kUnusedTextureBudgetBytes);
    if (old && pendingTransition_.kind != Transition::Kind::None && pendingTransition_.duration > 0) {
        outgoing_ = std::move(old);
        transition_ = pendingTransition_;
        transitionElapsed_ = 0;
        EventDispatcher::shared().setBlocked(true);
    } else if (old) {
        old->onExit();
        sceneDropped_ = true;
    }
}

void Director::step(double dt) {
    if (!animating_) return;
    time_ += dt;
    ++frames_;
    updateActions(dt);
    Scheduler::shared().update(dt);
    ParticleSystem::updateRunning(static_cast<float>(dt));
    if (outgoing_) {
        transitionElapsed_ += dt;
        if (transitionElapsed_ + 1e-9 >= transition_.duration) finishTransition();
    }
    applyPending();
    Node::collectGarbage();
    // Images only the cache still holds, and sounds not playing, belonged to scenes that
    // have gone. Keeping them makes going back to a screen instant; past the budgets the
    // oldest are freed, so memory stays bounded however many screens are visited.
    if (sceneDropped_) {
        sceneDropped_ = false;
        TextureCache::shared().trimUnused(kUnusedTextureBudgetBytes);
        audio().trimUnusedEffects(kUnusedSoundBudgetBytes);
    }
}

namespace {

constexpr Color4F kClearColor{0, 0, 0, 1};

// The tiled fade: the outgoing scene cut into a grid of tiles over the incoming one. Each
// tile fades out as a wave from the top-right corner reaches it, uncovering the new scene
// (never black); kTileFadeWindow is the share of the transition one tile takes to fade,
// so neighbours overlap in time.
constexpr int kTileColumns = 12;
constexpr int kTileRows = 16;
constexpr float kTileFadeWindow = 0.35f;

void visitScene(Scene& scene, RenderContext& ctx) { scene.visit(ctx, Affine::identity(), 255, kWhite); }

std::uint8_t toByte(double fraction) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(fraction, 0.0, 1.0) * 255));
}

void drawBlack(RenderContext& ctx, Size design, double alpha) {
    const std::uint8_t a = toByte(alpha);
    ctx.drawRect(Affine::identity(), {0, 0, design.width, design.height}, {0, 0, 0, a});
}

// How far the wave from the top-right corner has turned the tile at (column, row), 0 to 1,
// as `progress` goes from 0 to 1: nearest first.
double tileWave(int column, int row, double progress) {
    constexpr float kFarthest = (kTileColumns - 1) + (kTileRows - 1);
    const float distance = static_cast<float>((kTileColumns - 1 - column) + (kTileRows - 1 - row)) / kFarthest;
    const double start = distance * (1 - kTileFadeWindow);
    return std::clamp((progress - start) / kTileFadeWindow, 0.0, 1.0);
}

// Black tiles, for a context without an offscreen target: covering over the first half of
// the wave, uncovering over the second.
void drawBlackTiles(RenderContext& ctx, Size design, double progress, bool covering) {
    const float w = design.width / kTileColumns, h = design.height / kTileRows;
    for (int row = 0; row < kTileRows; ++row) {
        for (int column = 0; column < kTileColumns; ++column) {
            const double wave = tileWave(column, row, progress);
            const double alpha = covering ? wave : 1 - wave;
            if (alpha <= 0) continue;
            ctx.drawRect(Affine::identity(), {column * w, row * h, w, h}, {0, 0, 0, toByte(alpha)});
        }
    }
}

// The outgoing picture's tiles over the incoming scene, each fading as the wave passes.
void drawPictureTiles(RenderContext& ctx, const Texture& picture, Size design, double progress) {
    const float w = design.width / kTileColumns, h = design.height / kTileRows;
    const UvRect& uv = picture.uv();
    for (int row = 0; row < kTileRows; ++row) {
        for (int column = 0; column < kTileColumns; ++column) {
            const std::uint8_t a = toByte(1 - tileWave(column, row, progress));
            if (a == 0) continue;
            const float x0 = column * w, y0 = row * h;
            // The picture's top is v = uv.top and its bottom v = uv.bottom; y runs upward.
            const UvRect tile{uv.left + (uv.right - uv.left) * x0 / design.width,
                              uv.bottom + (uv.top - uv.bottom) * (y0 + h) / design.height,
                              uv.left + (uv.right - uv.left) * (x0 + w) / design.width,
                              uv.bottom + (uv.top - uv.bottom) * y0 / design.height};
            ctx.drawQuad(picture, Affine::identity(), {x0, y0, w, h}, tile, {a, a, a, a}, kBlendNormal);
        }
    }
}

}  // namespace

void Director::draw(RenderContext& ctx) {
    ctx.beginFrame(static_cast<int>(frame_.width), static_cast<int>(frame_.height), design_);
    ctx.clear(kClearColor);
    const double p = transitionProgress();
    if (!outgoing_ || !running_) {
        if (running_) visitScene(*running_, ctx);
    } else if (transition_.kind == Transition::Kind::CrossFade) {
        visitScene(*outgoing_, ctx);
        // The incoming scene is drawn whole into a target and then faded in as one
        // picture, so its own overlapping parts do not show through each other.
        RenderTarget* target = ctx.offscreen(0);
        if (target) {
            ctx.pushTarget(*target, ctx.worldToPixels());
            ctx.clear({0, 0, 0, 0});
            visitScene(*running_, ctx);
            ctx.popTarget();
            const Texture& picture = *target->texture();
            const std::uint8_t a = toByte(p);
            ctx.drawQuad(picture, Affine::identity(), {0, 0, design_.width, design_.height}, picture.uv(),
                         {a, a, a, a}, kBlendNormal);
        } else if (p >= 0.5) {
            visitScene(*running_, ctx);
        }
    } else if (transition_.kind == Transition::Kind::TiledFadeFromTopRight) {
        RenderTarget* target = ctx.offscreen(0);
        if (target) {
            ctx.pushTarget(*target, ctx.worldToPixels());
            ctx.clear({0, 0, 0, 1});
            visitScene(*outgoing_, ctx);
            ctx.popTarget();
            visitScene(*running_, ctx);
            drawPictureTiles(ctx, *target->texture(), design_, p);
        } else if (p < 0.5) {
            visitScene(*outgoing_, ctx);
            drawBlackTiles(ctx, design_, p * 2, true);
        } else {
            visitScene(*running_, ctx);
            drawBlackTiles(ctx, design_, (p - 0.5) * 2, false);
        }
    } else {
        // Through black: the outgoing scene darkens over the first half, the incoming
        // one brightens over the second.
        if (p < 0.5) {
            visitScene(*outgoing_, ctx);
            drawBlack(ctx, design_, p * 2);
        } else {
            visitScene(*running_, ctx);
            drawBlack(ctx, design_, (1 - p) * 2);
        }
    }
    ctx.endFrame();
}

void Director::reset() {
    hasPending_ = false;
    pending_.reset();
    if (outgoing_) outgoing_->onExit();
    outgoing_.reset();
    if (running_) running_->onExit();
    running_.reset();
    transition_ = {};
    EventDispatcher::shared().setRoot(nullptr);
    EventDispatcher::shared().setBlocked(false);
    EventDispatcher::shared().setEnabled(true);
    EventDispatcher::shared().forgetTouches();
    Node::collectGarbage();
    animating_ = true;
    ended_ = false;
    view_.reset();
    time_ = 0;
    frames_ = 0;
    sceneChanges_ = 0;
}

}  // namespace engine
