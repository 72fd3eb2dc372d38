/*
 * Drives the game frame by frame: nextFrame first settles the current level run, then, if the plan
 * is empty and no transition is under way, decide queues input for the running screen. A level's
 * player gets run_, which refers to the shared plan_, fills that plan and ends by marking the
 * ending or a failure, which a later nextFrame picks up. Leaving goes through the picture, the
 * exit button and a check of the screen that follows; left_ then lets the level count as
 * completed. A failure inside a run is only stored there, and finish is what ends the autoplay.
 */
#include "autoplay/autoplay.h"

#include <cstdio>

#include "app/game_state.h"
#include "app/levels.h"
#include "base/log.h"
#include "common/activity.h"
#include "screens/character_selection.h"
#include "screens/level_select.h"
#include "screens/loading_screen.h"
#include "screens/main_menu.h"
#include "screens/splash.h"

namespace autoplay {

using engine::Director;
using engine::Vec2;

namespace {

constexpr int kFramesPerSecond = 60;
constexpr int kCharacterChosen = 1;
// A screen that did not answer a tap within this time is tapped again.
constexpr int kAnswerFrames = 3 * kFramesPerSecond;
// The loading screen opens its level after 4.5 s; a level that is not built leaves it up.
constexpr double kLoadingStuckSeconds = 8;
// The screen that follows a level's way out is up within this time: the next-level
// button leads on after 1 s, the prompt's Yes at once; then there is a transition.
constexpr int kLeaveFrames = 5 * kFramesPerSecond;
// A menu tap may land in an input lock: it is tried this many times before giving up.
constexpr int kMenuTries = 3;
// The same for the camera at a level's ending.
constexpr int kCameraTries = 3;

// The middle is taken in the node's own space and then converted, so a 100 by 40 node gives local
// (50, 20) wherever its parents stand. The node must exist; centreOnScreen is the variant that
// checks.
Vec2 centreOf(const engine::Node* node) {
    const engine::Size size = node->contentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

void printLine(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

std::optional<Vec2> centreOnScreen(const engine::Node* node) {
    if (!node || !node->isVisible()) return std::nullopt;
    return centreOf(node);
}

// Null both for a level missing from the table and for a row without a player; playLevel turns
// either into a failure.
LevelPlayer playerFor(int level) {
    const LevelEntry* entry = findLevel(level);
    return entry ? entry->play : nullptr;
}

Autoplay::Autoplay(Report report) : report_(report ? std::move(report) : Report(printLine)) {
    for (const LevelEntry& entry : levels()) built_.insert(entry.level);
}

void Autoplay::finish(bool ok, const std::string& line) {
    finished_ = true;
    failed_ = !ok;
    plan_.clear();
    report_(line);
}

// The set is ordered, so this is the lowest built level still to do: with 1, 2 and 4 built and 1
// completed it gives 2. A 0 means none is left, a state nextFrame has already ended on.
int Autoplay::nextLevelToChoose() const {
    for (int level : built_) {
        if (!completed_.contains(level)) return level;
    }
    return 0;
}

void Autoplay::nextFrame(std::vector<Event>& out) {
    if (finished_) return;
    if (built_.empty()) {
        finish(false, "autoplay: no level is built");
        return;
    }
    if (run_) {
        if (!run_->failure.empty()) {
            finish(false, engine::log::format("autoplay: level %d failed: %s", run_->level, run_->failure.c_str()));
            return;
        }
        if (left_) {
            completed_.insert(run_->level);
            report_(engine::log::format("completed level %d", run_->level));
            // Queued steps may hold references to the run, so the plan is emptied along with it
            // before another step can be taken.
            run_.reset();
            leaving_ = left_ = false;
            plan_.clear();
            if (completed_ == built_) {
                finish(true, engine::log::format("autoplay: all %zu built levels completed", built_.size()));
                return;
            }
        } else if (run_->endingReached && !leaving_) {
            // This has to come before decide is reached: the player's plan may be empty by now,
            // and decide takes an empty plan during a run as a player that stopped early.
            leaving_ = true;
            plan_.clear();
            leaveLevel();
        } else if (Director::shared().time() - levelStarted_ > kLevelSecondsLimit) {
            // The limit covers the leaving too, since levelStarted_ is set once, when the player
            // starts.
            finish(false, engine::log::format("autoplay: level %d did not end within %.0f s", run_->level,
                                              kLevelSecondsLimit));
            return;
        }
    }
    if (plan_.empty() && !Director::shared().isInTransition()) decide();
    plan_.nextFrame(out);
}

void Autoplay::decide() {
    if (run_) {
        run_->fail("its player stopped before the level ended");
        return;
    }
    const double now = Director::shared().time();
    // -1 stands for no loading screen, so the next one is timed from its own first sighting.
    if (!runningLayer<LoadingScreen>()) loadingSince_ = -1;

    if (!Director::shared().runningScene() || runningLayer<First_Screen>()) {
        plan_.wait(kFramesPerSecond / 2);
    } else if (auto* menu = runningLayer<MainScreen>()) {
        plan_.tap(centreOf(menu->playButton()));
        plan_.wait(kAnswerFrames);
    } else if (auto* characters = runningLayer<CharacterSelection>()) {
        plan_.tap(centreOf(characters->character(kCharacterChosen)));
        plan_.wait(kAnswerFrames);
    } else if (auto* levels = runningLayer<Level_Screen>()) {
        const int level = nextLevelToChoose();
        // Pages count from 0 and levels from 1, so level 3 is on page 2. From page 0 that takes
        // two taps on the next button, one per decide and a second apart, before the thumbnail is
        // tapped.
        const int page = Level_Screen::pageAt(levels->pager()->position().x);
        if (page < level - 1) plan_.tap(centreOf(levels->nextButton()));
        else if (page > level - 1) plan_.tap(centreOf(levels->previousButton()));
        else plan_.tap(centreOf(levels->thumbnail(level)));
        plan_.wait(kFramesPerSecond);
    } else if (runningLayer<LoadingScreen>()) {
        if (loadingSince_ < 0) loadingSince_ = now;
        if (now - loadingSince_ > kLoadingStuckSeconds) {
            finish(false, engine::log::format("autoplay: level %d is not built, so level %d cannot be reached",
                                              whichLevel, nextLevelToChoose()));
            return;
        }
        plan_.wait(kFramesPerSecond / 4);
    } else {
        playLevel(whichLevel);
    }
}

void Autoplay::playLevel(int level) {
    LevelPlayer play = playerFor(level);
    if (!play) {
        finish(false, engine::log::format("autoplay: level %d has no autoplay", level));
        return;
    }
    levelStarted_ = Director::shared().time();
    // The run is stored before the player is called, because the steps the player queues go on
    // using it after this function has returned.
    run_ = std::make_unique<LevelRun>(LevelRun{level, plan_});
    play(*run_);
}

void Autoplay::leaveLevel() {
    takePicture(0, [this] { leaveByItsWay(); });
}

// A level with a camera beside its next-level button is photographed before it is left,
// as a child keeping the look would; whether the picture could be saved is the game's to
// say on screen, not a reason to stop.
void Autoplay::takePicture(int tries, std::function<void()> then) {
    const Activity* view = runningLayer<Activity>();
    if (!view || !view->cameraButton()) return then();
    // The count from before the tap is what shows that this tap was answered. The test below also
    // wants the camera ready again, so the level is not left in the middle of a picture.
    const int before = view->camera().picturesTried();
    const LevelExits::Finder camera = []() -> std::optional<Vec2> {
        const Activity* running = runningLayer<Activity>();
        return running && running->camera().isReady() ? centreOnScreen(running->cameraButton()) : std::nullopt;
    };
    tapWhenThere(camera, "the camera button", [this, before, tries, then] {
        const auto taken = [before] {
            const Activity* running = runningLayer<Activity>();
            return running && running->camera().picturesTried() > before && running->camera().isReady();
        };
        // Running out of time is no failure yet: the step after it tests again and chooses between
        // going on, another try and giving up.
        plan_.waitUntil(taken, kAnswerFrames, nullptr);
        plan_.decide([this, taken, tries, then] {
            if (taken()) then();
            else if (tries + 1 < kCameraTries) takePicture(tries + 1, then);
            else run_->fail("its camera button took no picture");
        });
    });
}

void Autoplay::leaveByItsWay() {
    const int level = run_->level;
    // With levels 1, 2 and 4 built, level 1 leaves by its next-level button, but level 2 by the
    // exit prompt, as 3 is not built; level 4 is then chosen on the level select.
    if (level == kLastLevel) {
        tapWhenThere(run_->exits.nextLevel, "the way back", [this] { arriveAtLevelSelect(); });
    } else if (built_.contains(level + 1)) {
        tapWhenThere(run_->exits.nextLevel, "the next-level button", [this, level] {
            arriveAt([level] { return runningLayer<LoadingScreen>() != nullptr && whichLevel == level + 1; },
                     "the next level's loading screen");
        });
    } else {
        openPrompt(0);
    }
}

// Tries count from 0, so with kMenuTries at 3 the menu button is tapped on tries 0, 1 and 2 before
// the run fails.
void Autoplay::openPrompt(int tries) {
    tapWhenThere(run_->exits.menu, "the menu button", [this, tries] {
        const auto open = [this] { return run_->exits.promptYes && run_->exits.promptYes().has_value(); };
        plan_.waitUntil(open, kAnswerFrames, nullptr);
        plan_.decide([this, open, tries] {
            if (open()) tapWhenThere(run_->exits.promptYes, "the exit prompt's Yes", [this] { arriveAtLevelSelect(); });
            else if (tries + 1 < kMenuTries) openPrompt(tries + 1);
            else run_->fail("its menu button opened no exit prompt");
        });
    });
}

void Autoplay::arriveAtLevelSelect() {
    arriveAt([] { return runningLayer<Level_Screen>() != nullptr; }, "the level select");
}

void Autoplay::arriveAt(std::function<bool()> arrived, const char* where) {
    // On a timeout fail clears the plan, which drops the step below, so left_ is set only after
    // the arrival.
    plan_.waitUntil(std::move(arrived), kLeaveFrames,
                    [this, where] { run_->fail(std::string("leaving it did not lead to ") + where); });
    plan_.decide([this] { left_ = true; });
}

void Autoplay::tapWhenThere(const LevelExits::Finder& button, const std::string& what, std::function<void()> then) {
    plan_.waitUntil([button] { return button && button().has_value(); }, kAnswerFrames,
                    [this, what] { run_->fail(what + " was not there to tap"); });
    plan_.decide([this, button, what, then = std::move(then)] {
        // The position is asked for again at the moment of the tap, since the button may have
        // moved or gone since the wait ended.
        const std::optional<Vec2> at = button();
        if (!at) return run_->fail(what + " went away before it was tapped");
        plan_.tap(*at);
        then();
    });
}

}  // namespace autoplay
