/*
 * Keeps the timed calls of nodes in one list that update() steps once per pass. Every-frame
 * entries are placed ahead of interval ones, and each live entry is counted on its owner, so a
 * node without timers is cleaned up without a search. Cancelling just marks an entry dead;
 * compact() erases it once no update is running, which lets a callback schedule or cancel freely.
 */
#include "sched/scheduler.h"

#include <algorithm>

namespace engine {
namespace {

// Summed frame times can land a hair under the due time; without this slack such a call would come
// one frame late.
constexpr double kTimeEpsilon = 1e-9;
// A stalled frame does not fire a fast timer hundreds of times.
constexpr int kMaxCatchUp = 16;

void releaseNode(Node* node) {
    if (node->attachments().timers > 0) Scheduler::shared().unscheduleAll(node);
}

}  // namespace

Scheduler& Scheduler::shared() {
    static Scheduler s;
    static bool hooked = (addNodeCleanupHook(&releaseNode), true);
    (void)hooked;
    return s;
}

// The replaced timer is marked dead rather than erased, because its own callback may be the one
// scheduling the new one.
void Scheduler::add(std::unique_ptr<Timer> t) {
    for (auto& old : timers_)
        if (old->alive && old->owner == t->owner && old->key == t->key) kill(*old);
    t->owner->attachments().timers++;
    // Every-frame timers run first, in the order they were added.
    if (t->everyFrame) {
        auto firstInterval = std::find_if(timers_.begin(), timers_.end(), [](const auto& x) { return !x->everyFrame; });
        // An insert during an update would shift the entries under its index and run one of them
        // twice, so the timer is appended instead.
        if (depth_ == 0) {
            timers_.insert(firstInterval, std::move(t));
            return;
        }
    }
    timers_.push_back(std::move(t));
}

void Scheduler::schedule(Node* owner, const std::string& key, Callback f, double interval, std::uint32_t repeats,
                         double delay) {
    if (!owner || !f) return;
    auto t = std::make_unique<Timer>();
    t->owner = owner;
    t->key = key;
    t->f = std::move(f);
    t->interval = std::max(0.0, interval);
    t->nextDue = delay > 0 ? delay : t->interval;
    // The sum is made in 64 bits so that it cannot wrap; repeats of 0 give one call.
    t->callsLeft = repeats == kRepeatForever ? std::numeric_limits<std::uint64_t>::max() : std::uint64_t(repeats) + 1;
    add(std::move(t));
}

void Scheduler::scheduleOnce(Node* owner, const std::string& key, Callback f, double delay) {
    schedule(owner, key, std::move(f), 0, 0, delay);
}

void Scheduler::scheduleUpdate(Node* owner, Callback f) {
    if (!owner || !f) return;
    auto t = std::make_unique<Timer>();
    t->owner = owner;
    t->key = kUpdateKey;
    t->f = std::move(f);
    t->everyFrame = true;
    t->callsLeft = std::numeric_limits<std::uint64_t>::max();
    add(std::move(t));
}

// Reads the owner, so a timer must be killed before its node is gone.
void Scheduler::kill(Timer& t) {
    if (!t.alive) return;
    t.alive = false;
    t.owner->attachments().timers--;
}

void Scheduler::compact() {
    if (depth_ == 0) std::erase_if(timers_, [](const auto& t) { return !t->alive; });
}

void Scheduler::unschedule(Node* owner, const std::string& key) {
    for (auto& t : timers_)
        if (t->alive && t->owner == owner && t->key == key) kill(*t);
    compact();
}

void Scheduler::unscheduleAll(Node* owner) {
    for (auto& t : timers_)
        if (t->alive && t->owner == owner) kill(*t);
    compact();
}

bool Scheduler::isScheduled(const Node* owner, const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const auto& t) { return t->alive && t->owner == owner && t->key == key; });
}

std::size_t Scheduler::size() const {
    return static_cast<std::size_t>(std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->alive; }));
}

void Scheduler::update(double dt) {
    ++depth_;
    // Timers added by callbacks wait for the next update.
    const std::size_t n = timers_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Timer* t = timers_[i].get();
        if (!t->alive || !t->owner->isRunning()) continue;
        if (t->everyFrame) {
            t->f(static_cast<float>(dt));
            continue;
        }
        t->elapsed += dt;
        for (int fired = 0; t->alive && t->elapsed + kTimeEpsilon >= t->nextDue && fired < kMaxCatchUp; ++fired) {
            const float step = static_cast<float>(t->interval > 0 ? t->interval : dt);
            if (--t->callsLeft == 0) {
                // Last call: the timer is gone before the call-back runs, so it may
                // schedule itself again under the same key.
                Callback f = std::move(t->f);
                kill(*t);
                f(step);
                break;
            }
            // Counted from the due time, not from now: with interval 0.1 and a frame of 0.25,
            // calls fall at 0.1 and 0.2 and the next at 0.3.
            t->nextDue += t->interval > 0 ? t->interval : dt;
            t->f(step);
        }
        if (t->alive && t->elapsed + kTimeEpsilon >= t->nextDue) t->nextDue = t->elapsed + t->interval;  // drop the backlog
    }
    --depth_;
    compact();
}

}  // namespace engine
