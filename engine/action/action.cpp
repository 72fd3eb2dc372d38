/*
 * Implements timed actions as small classes behind the builder functions at the end. A run begins
 * with start, which captures the node's state, and advances by step, which returns unused frame
 * time once finished or a negative number before that. Interval classes supply only update(t),
 * which IntervalAction::step calls with normalised time, while instants fire once and composites
 * drive the steps they own. Composites hand their own target and RunToken to each step and look at
 * the token after stepping, because a call-back may have ended the run.
 */
#include "action/action.h"

#include <algorithm>
#include <cmath>

#include "action/easing.h"

namespace engine {
namespace {

// Float sums of frame times land a hair short of a duration; count that as done.
constexpr double kTimeEpsilon = 1e-9;
// Infinity carries through the composites' arithmetic: a sequence with an endless repeat in it
// sums to infinity, and a spawn's maximum becomes infinity.
constexpr double kForever = std::numeric_limits<double>::infinity();

// t is not clamped, so an easing that overshoots extrapolates past a or b.
float lerp(float a, float b, double t) { return static_cast<float>(a + (b - a) * t); }

// --- intervals ----------------------------------------------------------------

class Delay final : public IntervalAction {
public:
    using IntervalAction::IntervalAction;
    // Like the other clones here, this is built from the constructor arguments alone: progress,
    // captured start state and the tag are not carried over.
    ActionPtr clone() const override { return std::make_unique<Delay>(duration()); }
    void update(double) override {}
};

// Both "to" and "by" moves are reduced to one offset at start, so update needs no case for them.
class Move final : public IntervalAction {
public:
    Move(double d, Vec2 v, bool relative) : IntervalAction(d), v_(v), relative_(relative) {}
    ActionPtr clone() const override { return std::make_unique<Move>(duration(), v_, relative_); }
    void start(Node* t, RunToken* k) override {
        IntervalAction::start(t, k);
        from_ = t->position();
        // From x = 100, an absolute 40 gives an offset of -60 and a relative 40 gives 40; halfway
        // through, x is 70 or 120.
        delta_ = relative_ ? v_ : v_ - from_;
    }
    void update(double t) override {
        // Computed from the start position each time, not added to the current one, so rounding
        // does not build up. Two moves running on one node therefore do not add together: the
        // later one to step overwrites the other.
        target_->setPosition(from_.x + static_cast<float>(delta_.x * t), from_.y + static_cast<float>(delta_.y * t));
    }

private:
    Vec2 v_, from_, delta_;
    bool relative_;
};

class Scale final : public IntervalAction {
public:
    Scale(double d, float x, float y, bool relative) : IntervalAction(d), x_(x), y_(y), relative_(relative) {}
    ActionPtr clone() const override { return std::make_unique<Scale>(duration(), x_, y_, relative_); }
    void start(Node* t, RunToken* k) override {
        IntervalAction::start(t, k);
        fromX_ = t->scaleX();
        fromY_ = t->scaleY();
        // A relative scale multiplies: from 2, a factor of 1.5 ends at 3, whereas an absolute 1.5
        // ends at 1.5.
        toX_ = relative_ ? fromX_ * x_ : x_;
        toY_ = relative_ ? fromY_ * y_ : y_;
    }
    void update(double t) override { target_->setScale(lerp(fromX_, toX_, t), lerp(fromY_, toY_, t)); }

private:
    float x_, y_, fromX_ = 1, fromY_ = 1, toX_ = 1, toY_ = 1;
    bool relative_;
};

class Rotate final : public IntervalAction {
public:
    Rotate(double d, float x, float y, bool relative) : IntervalAction(d), x_(x), y_(y), relative_(relative) {}
    ActionPtr clone() const override { return std::make_unique<Rotate>(duration(), x_, y_, relative_); }
    void start(Node* t, RunToken* k) override {
        IntervalAction::start(t, k);
        fromX_ = t->rotationSkewX();
        fromY_ = t->rotationSkewY();
        // A relative turn is kept whole, so 720 degrees makes two full turns; an absolute one is
        // cut to half a turn at most.
        dx_ = relative_ ? x_ : shortestTurn(fromX_, x_);
        dy_ = relative_ ? y_ : shortestTurn(fromY_, y_);
    }
    void update(double t) override {
        // The end angle is start plus turn and is not wrapped: going from 350 to 10 finishes at
        // 370.
        target_->setRotationSkewX(lerp(fromX_, fromX_ + dx_, t));
        target_->setRotationSkewY(lerp(fromY_, fromY_ + dy_, t));
    }

private:
    // Returns a turn from -180 to 180. fmod keeps the sign of the difference, hence a correction
    // on either side: 350 to 10 gives -340, then 20; 10 to 350 gives 340, then -20.
    static float shortestTurn(float from, float to) {
        float d = std::fmod(to - from, 360.0f);
        if (d > 180) d -= 360;
        if (d < -180) d += 360;
        return d;
    }
    float x_, y_, fromX_ = 0, fromY_ = 0, dx_ = 0, dy_ = 0;
    bool relative_;
};

class Fade final : public IntervalAction {
public:
    Fade(double d, int to) : IntervalAction(d), to_(std::clamp(to, 0, 255)) {}
    ActionPtr clone() const override { return std::make_unique<Fade>(duration(), to_); }
    void start(Node* t, RunToken* k) override {
        IntervalAction::start(t, k);
        from_ = t->opacity();
    }
    // Rounds to nearest instead of truncating: fading 255 to 0 is at 191.25 after a quarter of the
    // time and sets 191.
    void update(double t) override { target_->setOpacity(static_cast<int>(std::lround(from_ + (to_ - from_) * t))); }

private:
    int to_, from_ = 255;
};

class Tint final : public IntervalAction {
public:
    Tint(double d, int r, int g, int b, bool relative) : IntervalAction(d), r_(r), g_(g), b_(b), relative_(relative) {}
    ActionPtr clone() const override { return std::make_unique<Tint>(duration(), r_, g_, b_, relative_); }
    void start(Node* t, RunToken* k) override {
        IntervalAction::start(t, k);
        from_ = t->color();
        // Relative targets are left unclamped, so the rate of change stays as asked: 200 plus 100
        // aims at 300, passes 250 halfway, and is held at 255 by update from there on.
        to_[0] = relative_ ? from_.r + r_ : r_;
        to_[1] = relative_ ? from_.g + g_ : g_;
        to_[2] = relative_ ? from_.b + b_ : b_;
    }
    void update(double t) override {
        // The clamp must come before the narrowing, or 300 would wrap round to 44 in eight bits.
        auto ch = [&](int a, int b) {
            return static_cast<std::uint8_t>(std::clamp(static_cast<int>(std::lround(a + (b - a) * t)), 0, 255));
        };
        target_->setColor({ch(from_.r, to_[0]), ch(from_.g, to_[1]), ch(from_.b, to_[2])});
    }

private:
    int r_, g_, b_;
    bool relative_;
    Color3B from_;
    int to_[3] = {255, 255, 255};
};

class Jump final : public IntervalAction {
public:
    // A negative jump count becomes 0, which leaves plain straight travel.
    Jump(double d, Vec2 v, float height, int jumps, bool relative)
        : IntervalAction(d), v_(v), height_(height), jumps_(std::max(jumps, 0)), relative_(relative) {}
    ActionPtr clone() const override { return std::make_unique<Jump>(duration(), v_, height_, jumps_, relative_); }
    void start(Node* t, RunToken* k) override {
        IntervalAction::start(t, k);
        from_ = t->position();
        delta_ = relative_ ? v_ : v_ - from_;
    }
    void update(double t) override {
        // frac is the position within the current arc, and 4 * frac * (1 - frac) is a parabola
        // that is 0 at both ends and 1 in the middle. With two jumps, t = 0.25 gives frac 0.5:
        // full height, plus a quarter of the travel.
        double frac = std::fmod(t * jumps_, 1.0);
        if (t >= 1) frac = 0;  // every arc lands
        const double y = height_ * 4 * frac * (1 - frac) + delta_.y * t;
        target_->setPosition(from_.x + static_cast<float>(delta_.x * t), from_.y + static_cast<float>(y));
    }

private:
    Vec2 v_, from_, delta_;
    float height_;
    int jumps_;
    bool relative_;
};

class Custom final : public IntervalAction {
public:
    Custom(double d, std::function<void(Node*, double)> f) : IntervalAction(d), f_(std::move(f)) {}
    // The function object is copied, so anything it captured by pointer or reference is shared
    // between the clones.
    ActionPtr clone() const override { return std::make_unique<Custom>(duration(), f_); }
    void update(double t) override {
        if (f_) f_(target_, t);
    }

private:
    std::function<void(Node*, double)> f_;
};

using Curve = double (*)(double, double);

// Reshapes the time of another interval. Only the inner action's start and update are used, never
// its step, so this object's clock is the one that counts.
class Ease final : public IntervalAction {
public:
    // The base is initialised before the members, so the duration is read while inner still holds
    // the action. inner must not be null.
    Ease(IntervalPtr inner, Curve curve, double param)
        : IntervalAction(inner->duration()), inner_(std::move(inner)), curve_(curve), param_(param) {}
    ActionPtr clone() const override {
        // clone returns the base pointer type; the cast back is valid because an interval's clone
        // is of its own class. The released pointer goes straight into a new owner.
        return std::make_unique<Ease>(IntervalPtr(static_cast<IntervalAction*>(inner_->clone().release())), curve_, param_);
    }
    void start(Node* t, RunToken* k) override {
        IntervalAction::start(t, k);
        // The inner action needs its own start to capture the target and the start state its
        // update reads.
        inner_->start(t, k);
    }
    // The curves map 1 to 1, so the closing update(1.0) still brings the inner action to its end
    // state.
    void update(double t) override { inner_->update(curve_(t, param_)); }

private:
    IntervalPtr inner_;
    Curve curve_;
    double param_;
};

// --- instants --------------------------------------------------------------------

class Visibility final : public InstantAction {
public:
    explicit Visibility(bool v) : v_(v) {}
    ActionPtr clone() const override { return std::make_unique<Visibility>(v_); }
    void fire() override { target_->setVisible(v_); }

private:
    bool v_;
};

class Place final : public InstantAction {
public:
    explicit Place(Vec2 p) : p_(p) {}
    ActionPtr clone() const override { return std::make_unique<Place>(p_); }
    void fire() override { target_->setPosition(p_); }

private:
    Vec2 p_;
};

class RemoveSelf final : public InstantAction {
public:
    ActionPtr clone() const override { return std::make_unique<RemoveSelf>(); }
    // Removing the node may end its runs, this one included, so a composite must look at alive()
    // before it goes on.
    void fire() override { target_->removeFromParent(); }
};

class CallFunc final : public InstantAction {
public:
    explicit CallFunc(std::function<void()> f) : f_(std::move(f)) {}
    ActionPtr clone() const override { return std::make_unique<CallFunc>(f_); }
    // The call-back may stop its own run. During an update the manager only marks the entry dead,
    // so this object still exists when the call returns.
    void fire() override {
        if (f_) f_();
    }

private:
    std::function<void()> f_;
};

// --- composition -------------------------------------------------------------------

std::vector<ActionPtr> cloneAll(const std::vector<ActionPtr>& v) {
    std::vector<ActionPtr> out;
    out.reserve(v.size());
    // Expects no null entries; Sequence and Spawn erase them in their constructors.
    for (const auto& a : v) out.push_back(a->clone());
    return out;
}

// Runs its steps one after another, passing each finished step's unused time to the next within
// the same frame.
class Sequence final : public Action {
public:
    explicit Sequence(std::vector<ActionPtr> steps) : steps_(std::move(steps)) {
        // Nulls go first, since the loop below reads every step's duration.
        std::erase(steps_, nullptr);
        for (const auto& s : steps_) duration_ += s->duration();
    }
    ActionPtr clone() const override { return std::make_unique<Sequence>(cloneAll(steps_)); }
    double duration() const override { return duration_; }
    void start(Node* t, RunToken* k) override {
        Action::start(t, k);
        index_ = 0;
        // Later steps are started only when reached, so each captures the node as the previous one
        // left it.
        if (!steps_.empty()) steps_[0]->start(t, k);
    }
    double step(double dt) override {
        while (index_ < steps_.size()) {
            // With steps of 0.1 s and 0.3 s and dt = 0.25, the first returns 0.15 and the second
            // gets that 0.15 and is still running. A leftover of 0 also moves on, so an instant
            // fires in the frame in which the step before it ends.
            const double left = steps_[index_]->step(dt);
            if (left < 0) return -1;
            // The finished step may have stopped the run; the next one must then not start.
            if (!alive()) return -1;
            dt = left;
            if (++index_ < steps_.size()) steps_[index_]->start(target_, token_);
        }
        // An empty sequence gets here at once and hands back the whole frame.
        return dt;
    }

private:
    std::vector<ActionPtr> steps_;
    std::size_t index_ = 0;
    double duration_ = 0;
};

// Runs its steps side by side, giving each the full dt, and finishes when the slowest has.
class Spawn final : public Action {
public:
    explicit Spawn(std::vector<ActionPtr> steps) : steps_(std::move(steps)), done_(steps_.size()) {
        std::erase(steps_, nullptr);
        // Sized again because dropping nulls may have shortened steps_; the two must match index
        // for index.
        done_.assign(steps_.size(), 0);
        for (const auto& s : steps_) duration_ = std::max(duration_, s->duration());
    }
    ActionPtr clone() const override { return std::make_unique<Spawn>(cloneAll(steps_)); }
    double duration() const override { return duration_; }
    void start(Node* t, RunToken* k) override {
        Action::start(t, k);
        // Clears the marks of an earlier pass, so that an enclosing repeat can start the spawn
        // again.
        std::fill(done_.begin(), done_.end(), 0);
        for (auto& s : steps_) s->start(t, k);
    }
    double step(double dt) override {
        // With no steps this stays at dt, so an empty spawn finishes at once without using any
        // time.
        double leftover = dt;
        bool all = true;
        for (std::size_t i = 0; i < steps_.size(); ++i) {
            if (done_[i]) continue;
            const double left = steps_[i]->step(dt);
            // One step's call-back can end the run for the others too, so the remaining steps are
            // not advanced.
            if (!alive()) return -1;
            if (left < 0) {
                all = false;
            } else {
                done_[i] = 1;
                // If two steps end in this frame with 0.01 and 0.03 left, 0.01 is handed on. Steps
                // that ended in earlier frames are skipped and have no say.
                leftover = std::min(leftover, left);
            }
        }
        // The last step to finish decides what is left of the frame.
        return all ? leftover : -1;
    }

private:
    std::vector<ActionPtr> steps_;
    std::vector<char> done_;
    double duration_ = 0;
};

// Runs one inner action again and again, restarting the same object instead of cloning it for each
// pass.
class Repeat final : public Action {
public:
    // A null inner action forces the count to 0, and the guards on the count then keep start and
    // step from touching it. inner_ is declared before times_, so it is already set when tested
    // here.
    Repeat(ActionPtr inner, std::uint64_t times) : inner_(std::move(inner)), times_(inner_ ? times : 0) {}
    ActionPtr clone() const override { return std::make_unique<Repeat>(inner_ ? inner_->clone() : nullptr, times_); }
    double duration() const override {
        if (times_ == kEndless) return kForever;
        return inner_ ? inner_->duration() * static_cast<double>(times_) : 0;
    }
    void start(Node* t, RunToken* k) override {
        Action::start(t, k);
        count_ = 0;
        if (times_ > 0) inner_->start(t, k);
    }
    // Several passes may fit in one frame: with a 0.1 s inner action and dt = 0.25, two passes
    // finish and the third starts with the remaining 0.05.
    double step(double dt) override {
        if (count_ >= times_) return dt;
        for (;;) {
            const double left = inner_->step(dt);
            if (left < 0 || !alive()) return -1;
            if (++count_ >= times_) return left;
            // Each restart captures the node's state afresh, so a repeated "by" action continues
            // from where the last pass ended.
            inner_->start(target_, token_);
            // Zero-length passes run one per frame, so a huge count of them cannot
            // stall the frame.
            if (inner_->duration() <= kTimeEpsilon) return -1;
            dt = left;
        }
    }

    // Lies beyond the 32-bit count that repeat() accepts, so no finite count can be mistaken for
    // endless.
    static constexpr std::uint64_t kEndless = std::numeric_limits<std::uint64_t>::max();

private:
    ActionPtr inner_;
    std::uint64_t times_;
    std::uint64_t count_ = 0;
};

}  // namespace

// --- IntervalAction ----------------------------------------------------------------

void IntervalAction::start(Node* target, RunToken* token) {
    Action::start(target, token);
    elapsed_ = 0;
}

// Ends with update(1.0) exactly, so the end state does not depend on frame times. With duration
// 0.5 and 0.4 elapsed, dt = 0.25 finishes the action and returns 0.15.
double IntervalAction::step(double dt) {
    elapsed_ += dt;
    if (elapsed_ + kTimeEpsilon >= duration_) {
        if (alive()) update(1.0);
        // Finishing within the epsilon can make the difference slightly negative, which callers
        // would read as still running.
        return std::max(0.0, elapsed_ - duration_);
    }
    // A zero duration has been dealt with above, so this does not divide by zero.
    update(elapsed_ / duration_);
    return -1;
}

// --- builders --------------------------------------------------------------------

IntervalPtr delay(double s) { return std::make_unique<Delay>(s); }
// In the builders below, the trailing false or true selects an absolute or a relative action.
IntervalPtr moveTo(double s, Vec2 p) { return std::make_unique<Move>(s, p, false); }
IntervalPtr moveBy(double s, Vec2 d) { return std::make_unique<Move>(s, d, true); }
IntervalPtr scaleTo(double s, float k) { return std::make_unique<Scale>(s, k, k, false); }
IntervalPtr scaleTo(double s, float x, float y) { return std::make_unique<Scale>(s, x, y, false); }
IntervalPtr scaleBy(double s, float k) { return std::make_unique<Scale>(s, k, k, true); }
IntervalPtr scaleBy(double s, float x, float y) { return std::make_unique<Scale>(s, x, y, true); }
IntervalPtr rotateTo(double s, float d) { return std::make_unique<Rotate>(s, d, d, false); }
IntervalPtr rotateTo(double s, float x, float y) { return std::make_unique<Rotate>(s, x, y, false); }
IntervalPtr rotateBy(double s, float d) { return std::make_unique<Rotate>(s, d, d, true); }
IntervalPtr rotateBy(double s, float x, float y) { return std::make_unique<Rotate>(s, x, y, true); }
IntervalPtr fadeTo(double s, int o) { return std::make_unique<Fade>(s, o); }
IntervalPtr fadeIn(double s) { return fadeTo(s, 255); }
IntervalPtr fadeOut(double s) { return fadeTo(s, 0); }
IntervalPtr tintTo(double s, Color3B c) { return std::make_unique<Tint>(s, c.r, c.g, c.b, false); }
IntervalPtr tintBy(double s, int r, int g, int b) { return std::make_unique<Tint>(s, r, g, b, true); }
IntervalPtr jumpBy(double s, Vec2 d, float h, int n) { return std::make_unique<Jump>(s, d, h, n, true); }
IntervalPtr jumpTo(double s, Vec2 p, float h, int n) { return std::make_unique<Jump>(s, p, h, n, false); }
IntervalPtr customInterval(double s, std::function<void(Node*, double)> f) {
    return std::make_unique<Custom>(s, std::move(f));
}

IntervalPtr easeBackIn(IntervalPtr a) {
    // The lambda gives a one-argument curve the two-argument shape of Curve; it captures nothing,
    // so it converts to a plain function pointer. The 0 is ignored.
    return std::make_unique<Ease>(std::move(a), [](double t, double) { return easing::backIn(t); }, 0);
}
IntervalPtr easeBackOut(IntervalPtr a) {
    return std::make_unique<Ease>(std::move(a), [](double t, double) { return easing::backOut(t); }, 0);
}
IntervalPtr easeBackInOut(IntervalPtr a) {
    return std::make_unique<Ease>(std::move(a), [](double t, double) { return easing::backInOut(t); }, 0);
}
IntervalPtr easeElasticInOut(IntervalPtr a, double period) {
    return std::make_unique<Ease>(std::move(a), &easing::elasticInOut, period);
}

ActionPtr show() { return std::make_unique<Visibility>(true); }
ActionPtr hide() { return std::make_unique<Visibility>(false); }
ActionPtr place(Vec2 p) { return std::make_unique<Place>(p); }
ActionPtr removeSelf() { return std::make_unique<RemoveSelf>(); }
ActionPtr callFunc(std::function<void()> f) { return std::make_unique<CallFunc>(std::move(f)); }

ActionPtr sequence(std::vector<ActionPtr> steps) { return std::make_unique<Sequence>(std::move(steps)); }
ActionPtr spawn(std::vector<ActionPtr> steps) { return std::make_unique<Spawn>(std::move(steps)); }
ActionPtr repeat(ActionPtr inner, std::uint32_t times) { return std::make_unique<Repeat>(std::move(inner), times); }
ActionPtr repeatForever(ActionPtr inner) { return std::make_unique<Repeat>(std::move(inner), Repeat::kEndless); }

}  // namespace engine
