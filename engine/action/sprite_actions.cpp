/*
 * Provides actions for particular node types: flips and frame animation for sprites, percentage
 * changes for progress bars. Each finds its node type with a dynamic_cast, so on another node the
 * action has no effect but an interval still takes its full time. The intervals cast and capture
 * their starting state in start, and update works from that state and t.
 */
#include "action/sprite_actions.h"

#include <algorithm>
#include <cmath>

#include "scene/progress_bar.h"
#include "scene/sprite.h"

namespace engine {
namespace {

// Frame boundaries are sums of 1/60 s steps; this keeps a boundary that the clock
// reaches up to rounding from showing the previous frame for one more frame.
constexpr double kFrameEpsilon = 1e-9;

class Flip final : public InstantAction {
public:
    enum class Axis { X, Y };
    Flip(Axis axis, bool flipped) : axis_(axis), flipped_(flipped) {}
    ActionPtr clone() const override { return std::make_unique<Flip>(axis_, flipped_); }
    void fire() override {
        auto* sprite = dynamic_cast<Sprite*>(target_);
        if (!sprite) return;
        if (axis_ == Axis::X) sprite->setFlippedX(flipped_);
        else sprite->setFlippedY(flipped_);
    }

private:
    Axis axis_;
    bool flipped_;
};

class Animate final : public IntervalAction {
public:
    // The base is initialised first, so frames.size() is read before the vector is moved into
    // frames_.
    Animate(std::vector<std::string> frames, double secondsPerFrame, bool restoreOriginal)
        : IntervalAction(secondsPerFrame * static_cast<double>(frames.size())),
          frames_(std::move(frames)), secondsPerFrame_(secondsPerFrame), restore_(restoreOriginal) {}
    ActionPtr clone() const override { return std::make_unique<Animate>(frames_, secondsPerFrame_, restore_); }

    void start(Node* target, RunToken* token) override {
        IntervalAction::start(target, token);
        sprite_ = dynamic_cast<Sprite*>(target);
        // No frame shown yet, so the first update sets an image even when a restarted animation
        // begins on the index it ended with.
        shown_ = -1;
        if (sprite_) {
            originalName_ = sprite_->imageName();
            originalTexture_ = sprite_->texture();
            originalRect_ = sprite_->textureRect();
        }
    }

    void update(double t) override {
        if (!sprite_ || frames_.empty()) return;
        if (t >= 1 && restore_) {
            restoreOriginal();
            return;
        }
        const int last = static_cast<int>(frames_.size()) - 1;
        // With four frames, t = 0.5 gives index 2, and t = 1 gives 4, clamped to 3. The lower
        // clamp covers an easing that dips below 0.
        const int index = std::clamp(static_cast<int>(std::floor(t * (last + 1) + kFrameEpsilon)), 0, last);
        if (index == shown_) return;  // a new image each frame would reload it needlessly
        shown_ = index;
        sprite_->setImage(frames_[static_cast<std::size_t>(index)]);
    }

private:
    void restoreOriginal() {
        // If an easing brings t back below 1 after this, the frame for that moment is set again.
        shown_ = -1;
        // By name when it had one, so the sprite still tells which asset it shows; an
        // image made in code comes back as its texture.
        if (!originalName_.empty()) sprite_->setImage(originalName_);
        else sprite_->setTexture(originalTexture_);
        // Applied last, on top of the image just put back, and skipped when there is no texture.
        if (sprite_->texture()) sprite_->setTextureRect(originalRect_);
    }

    std::vector<std::string> frames_;
    double secondsPerFrame_;
    bool restore_;
    Sprite* sprite_ = nullptr;
    std::string originalName_;
    TexturePtr originalTexture_;
    Rect originalRect_;
    int shown_ = -1;
};

class Progress final : public IntervalAction {
public:
    Progress(double seconds, bool fromCurrent, float from, float to)
        : IntervalAction(seconds), fromCurrent_(fromCurrent), from_(from), to_(to) {}
    ActionPtr clone() const override { return std::make_unique<Progress>(duration(), fromCurrent_, from_, to_); }

    void start(Node* target, RunToken* token) override {
        IntervalAction::start(target, token);
        bar_ = dynamic_cast<ProgressBar*>(target);
        // Without a bar the current percentage cannot be read, so from_ stands in and update does
        // nothing.
        start_ = fromCurrent_ && bar_ ? bar_->percentage() : from_;
    }
    void update(double t) override {
        // From 20 to 80, a quarter of the time gives 35.
        if (bar_) bar_->setPercentage(static_cast<float>(start_ + (to_ - start_) * t));
    }

private:
    bool fromCurrent_;
    float from_, to_;
    float start_ = 0;
    ProgressBar* bar_ = nullptr;
};

}  // namespace

ActionPtr flipX(bool flipped) { return std::make_unique<Flip>(Flip::Axis::X, flipped); }
ActionPtr flipY(bool flipped) { return std::make_unique<Flip>(Flip::Axis::Y, flipped); }

IntervalPtr animate(std::vector<std::string> frames, double secondsPerFrame, bool restoreOriginal) {
    // A negative frame time becomes 0. The animation then gets only update(1.0), which shows the
    // last frame or restores the original.
    return std::make_unique<Animate>(std::move(frames), std::max(0.0, secondsPerFrame), restoreOriginal);
}

IntervalPtr progressTo(double seconds, float percent) {
    // The 0 is not used on a bar, because the start value is read from it.
    return std::make_unique<Progress>(seconds, true, 0.0f, percent);
}

IntervalPtr progressFromTo(double seconds, float fromPercent, float toPercent) {
    return std::make_unique<Progress>(seconds, false, fromPercent, toPercent);
}

}  // namespace engine
