#pragma once
// Plays the game from launch through every level that is built, with synthetic touches
// only: it looks at the screen (which one runs, where its nodes stand) to know where to
// tap and drag, and never reaches into a screen to make progress.
//
// The navigation screens are played here; each level has its own player in its row of
// the level table (app/levels.cpp), which plays the level to its ending and says where
// its ways out are. Where the level has a camera beside its next-level button, the
// autoplay takes a picture of the finished look first. It then leaves the level: by the
// next-level button when the next level is built (the loading screen of that level
// follows; the last level's leads back to the level select), else by the menu button and
// the exit prompt's Yes (the level select follows). Once the screen that follows is up it reports "completed level N". It
// succeeds once every built level is completed, and fails when a level has no player,
// cannot be reached, cannot be left or gets stuck.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "autoplay/gesture_plan.h"
#include "sched/director.h"
#include "scene/scene.h"

namespace autoplay {

// Where a level's ways out stand, read from the screen when they are needed: each gives
// its button's centre in world points, or nothing while it cannot be tapped.
struct LevelExits {
    using Finder = std::function<std::optional<engine::Vec2>()>;
    Finder nextLevel;  // the next-level button (on the last level, its way back)
    Finder menu;       // the button that opens the exit prompt
    Finder promptYes;  // the open exit prompt's Yes
};

// What a level's player is handed: the plan to fill, and where to say how it went.
struct LevelRun {
    int level = 0;
    GesturePlan& plan;
    bool endingReached = false;
    LevelExits exits;
    std::string failure;  // set when the player gives up

    // The player's part is done: the level shows its ending and can be left by `ways`.
    void reachEnding(LevelExits ways) { exits = std::move(ways); endingReached = true; }
    void fail(std::string why) { failure = std::move(why); plan.clear(); }
};
using LevelPlayer = void (*)(LevelRun&);

// The centre of a visible node in world points; nothing for no node or a hidden one.
std::optional<engine::Vec2> centreOnScreen(const engine::Node* node);

LevelPlayer playerFor(int level);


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
    void leaveLevel();
    void takePicture(int tries, std::function<void()> then);
    void leaveByItsWay();
    void openPrompt(int tries);
    void arriveAtLevelSelect();
    void arriveAt(std::function<bool()> arrived, const char* where);
    void tapWhenThere(const LevelExits::Finder& button, const std::string& what, std::function<void()> then);
    void finish(bool ok, const std::string& line);
    int nextLevelToChoose() const;

    Report report_;
    GesturePlan plan_;
    std::unique_ptr<LevelRun> run_;
    bool leaving_ = false;  // the run's level is being left
    bool left_ = false;     // and the screen that follows it is up
    std::set<int> built_;
    std::set<int> completed_;
    double levelStarted_ = 0;
    double loadingSince_ = -1;
    bool finished_ = false;
    bool failed_ = false;
};

}  // namespace autoplay
