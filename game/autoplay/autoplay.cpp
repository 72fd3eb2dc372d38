#include "autoplay/autoplay.h"

#include <cstdio>

#include "app/game_state.h"
#include "common/activity.h"
#include "common/hand_indication_layout.h"
#include "base/log.h"
#include "screens/character_selection.h"
#include "app/levels.h"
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

Vec2 centreOf(const engine::Node* node) {
    const engine::Size size = node->contentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

void printLine(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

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
        if (run_->completed) {
            completed_.insert(run_->level);
            report_(engine::log::format("completed level %d", run_->level));
            run_.reset();
            plan_.clear();
            if (completed_ == built_) {
                finish(true, engine::log::format("autoplay: all %zu built levels completed", built_.size()));
                return;
            }
        } else if (Director::shared().time() - levelStarted_ > kLevelSecondsLimit) {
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
    run_ = std::make_unique<LevelRun>(LevelRun{level, plan_});
    play(*run_);
}

void finishActivity(LevelRun& run, std::function<Activity*()> activity) {
    constexpr int kWaitFrames = 15 * 60;
    auto worldCentre = [](const engine::Node* node) {
        return node->parent()->convertToWorldSpace(node->boundingBox().center());
    };
    run.plan.waitUntil(
        [activity] {
            const Activity* a = activity();
            return a && a->nextButton() && a->nextButton()->isVisible() && a->nextButton()->opacity() == Activity::kEnabled;
        },
        kWaitFrames, [&run] { run.fail("the next-level button did not appear"); });
    run.plan.decide([&run, activity, worldCentre] {
        Activity* a = activity();
        if (findLevel(whichLevel + 1)) {
            run.plan.tap(worldCentre(a->nextButton()));
            run.plan.waitUntil([] { return runningLayer<LoadingScreen>() != nullptr; }, kWaitFrames,
                               [&run] { run.fail("the next-level button did not lead on"); });
        } else {
            run.plan.tap(worldCentre(a->menuButton()));
            run.plan.waitUntil([activity] { return activity() && activity()->hint()->exitPromptOpen(); }, kWaitFrames,
                               [&run] { run.fail("the exit prompt did not open"); });
            run.plan.decide([&run, activity] {
                const engine::Layer* prompt = activity()->hint()->exitPrompt();
                run.plan.tap(prompt->convertToWorldSpace(hand_indication_layout::kExitPrompt.yes.position));
            });
            run.plan.waitUntil([] { return runningLayer<Level_Screen>() != nullptr; }, kWaitFrames,
                               [&run] { run.fail("Yes in the exit prompt did not lead to the level select"); });
        }
        run.plan.decide([&run] { run.completed = true; });
    });
}

}  // namespace autoplay
