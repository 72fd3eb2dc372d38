#pragma once
// Timed call-backs owned by nodes: once after a delay, repeating at an interval, or
// every frame. They tick only while their node is in the running scene and are
// cancelled with it. Intervals keep the remainder of each frame, so a 0.6 s timer
// fires exactly every 36 frames at 60 frames a second.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "scene/node.h"

namespace engine {

inline constexpr std::uint32_t kRepeatForever = std::numeric_limits<std::uint32_t>::max();

class Scheduler {
public:
    using Callback = std::function<void(float dt)>;

    static Scheduler& shared();

    // First call after `delay` (or after `interval` when delay is 0), then every
    // `interval`; `repeats` further calls after the first (kRepeatForever: no end).
    // Scheduling a key the owner already uses replaces that timer.
    void schedule(Node* owner, const std::string& key, Callback f, double interval,
                  std::uint32_t repeats = kRepeatForever, double delay = 0);
    void scheduleOnce(Node* owner, const std::string& key, Callback f, double delay);
    // Every frame, before the interval timers.
    void scheduleUpdate(Node* owner, Callback f);

    void unschedule(Node* owner, const std::string& key);
    void unscheduleUpdate(Node* owner) { unschedule(owner, kUpdateKey); }
    void unscheduleAll(Node* owner);
    bool isScheduled(const Node* owner, const std::string& key) const;

    void update(double dt);
    std::size_t size() const;

    static inline const std::string kUpdateKey = "\x01update";

private:
    struct Timer {
        Node* owner = nullptr;
        std::string key;
        Callback f;
        double interval = 0, firstDue = 0, elapsed = 0, nextDue = 0;
        std::uint64_t callsLeft = 0;  // including the first
        bool everyFrame = false;
        bool alive = true;
    };
    void add(std::unique_ptr<Timer> t);
    void kill(Timer& t);
    void compact();

    std::vector<std::unique_ptr<Timer>> timers_;
    int depth_ = 0;
};

}  // namespace engine
