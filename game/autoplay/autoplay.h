#pragma once
// Plays the game from launch through every level that is built, with synthetic touches
// only: it looks at the screen (which one runs, where its nodes stand) to know where to
// tap and drag, and never reaches into a screen to make progress.
//
// The navigation screens are played here; each level has its own player in the table of
// the level table (app/levels.cpp). As a level ends (its next-level button tapped and the loading
// screen up) the run reports "completed level N". It succeeds once every built level is
// completed, and fails when a level has no player, cannot be reached or gets stuck.
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "autoplay/gesture_plan.h"
#include "sched/director.h"
#include "scene/scene.h"

class Activity;

namespace autoplay {

// What a level's player is handed: the plan to fill, and where to say how it went.
struct LevelRun {
    int level = 0;
    GesturePlan& plan;
    bool completed = false;
    std::string failure;  // set when the player gives up

    void fail(std::string why) { failure = std::move(why); plan.clear(); }
};
using LevelPlayer = void (*)(LevelRun&);

LevelPlayer playerFor(int level);

// A level's last move, once its next-level button is up: the button when the next level
// is built; else out through the exit prompt (menu button, then Yes) to the level select,
// where the run goes on with the next built level. `activity` finds the running level.
void finishActivity(LevelRun& run, std::function<Activity*()> activity);

// The layer of the running scene, if it is a T.
template <class T>
T* runningLayer() {
    engine::Scene* scene = engine::Director::shared().runningScene();
    if (!scene) return nullptr;
    for (const auto& child : scene->children()) {
        if (auto* layer = dynamic_cast<T*>(child.get())) return layer;
    }
    return nullptr;
}

class Autoplay {
public:
    using Report = std::function<void(const std::string&)>;
    // A level that takes longer than this (virtual time) has got stuck.
    static constexpr double kLevelSecondsLimit = 600;

    // Lines go to `report` (standard output when empty).
    explicit Autoplay(Report report = {});

    // This frame's input; call once a frame, before the frame is stepped.
    void nextFrame(std::vector<Event>& out);
    bool finished() const { return finished_; }
    int exitStatus() const { return failed_ ? 1 : 0; }
    const std::set<int>& completedLevels() const { return completed_; }

private:
    void decide();
    void playLevel(int level);
    void finish(bool ok, const std::string& line);
    int nextLevelToChoose() const;

    Report report_;
    GesturePlan plan_;
    std::unique_ptr<LevelRun> run_;
    std::set<int> built_;
    std::set<int> completed_;
    double levelStarted_ = 0;
    double loadingSince_ = -1;
    bool finished_ = false;
    bool failed_ = false;
};

}  // namespace autoplay
