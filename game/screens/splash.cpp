/*
 * Runs the first screen: a timer counts progress up, a bar and a label show it, and at the last
 * step the main menu fades in. After a short delay Enter_Effect starts two repeating timers, one
 * stepping the progress slowly and one asking whether an advertisement is loaded. On a yes, AdLoad
 * puts a faster timer under the same progress key, so stopProgress can cancel either. Each step
 * must first pass consentGateOpen.
 */
#include "screens/splash.h"

#include "action/action.h"
#include "app/bridge.h"
#include "app/game_state.h"
#include "audio/audio.h"
#include "base/log.h"
#include "common/effects.h"
#include "common/screen_kit.h"
#include "sched/director.h"
#include "sched/scheduler.h"
#include "screens/main_menu.h"
#include "screens/splash_layout.h"

using namespace engine;
namespace L = splash_layout;

namespace {
const std::string kEnterKey = "Enter_Effect";
const std::string kProgressKey = "progress_done";
const std::string kAdLoadKey = "AdLoad";
}  // namespace

std::unique_ptr<Scene> First_Screen::createScene() {
    auto scene = Scene::create();
    scene->addChild(std::make_unique<First_Screen>());
    return scene;
}

First_Screen::First_Screen() {
    audio().stopAllEffects();

    addChild(Layer::create());
    background_ = createSprite(this, L::kBackground.image, L::kBackground.position, 1, 1, 0);
    pumpkin_ = createSprite(this, L::kPumpkin.image, L::kPumpkin.position, 1, 1, 0);
    runAction(pumpkin_, animateForever(L::kPumpkinFrames, L::kPumpkinFrameCount, L::kPumpkinFrameSeconds));
    barFrame_ = createSprite(this, L::kBarFrame.image, L::kBarFrame.position, 1, 1, 0);

    auto bar = ProgressBar::create(L::kBar.image);
    bar->setMidpoint(L::kBar.midpoint);
    bar->setBarChangeRate(L::kBar.changeRate);
    const Size frame = barFrame_->contentSize();
    bar->setPosition(frame.width / 2, frame.height / 2);
    bar->setPercentage(0);
    bar_ = barFrame_->addChild(std::move(bar));

    auto label = Label::create("0%", L::kPercentLabel.font, L::kPercentLabel.size);
    label->setPosition(L::kPercentLabel.position);
    label->setTextColor({255, 255, 255, 255});
    label->enableOutline({255, 255, 255, 255}, L::kPercentLabel.outlineWidth);
    // Hidden until a first step passes the consent gate, so no 0% stands still while the player is
    // being asked.
    label->setVisible(false);
    percentLabel_ = addChild(std::move(label));

    Scheduler::shared().scheduleOnce(this, kEnterKey, [this](float) { Enter_Effect(); }, L::kEnterDelay);
    // The bar fills for a few seconds: time to have the menu's images ready.
    menuAhead_.start(this, {"main menu"});
}

void First_Screen::Enter_Effect() {
    Scheduler& scheduler = Scheduler::shared();
    scheduler.schedule(this, kProgressKey, [this](float) { progress_done(); }, L::kSlowStepSeconds);
    scheduler.schedule(this, kAdLoadKey, [this](float) { AdLoad(); }, L::kAdPollSeconds);
}

void First_Screen::AdLoad() {
    if (!BridgeClass::is_LoadAdCall()) return;
    // Cancels the slow steps and this poll itself. The count is kept, so the bar goes on from
    // where it was: after 10 slow steps, 91 fast ones remain, about 4.6 s.
    stopProgress();
    Scheduler::shared().schedule(this, kProgressKey, [this](float) { progress_done(); }, L::kFastStepSeconds);
}

void First_Screen::stopProgress() {
    Scheduler::shared().unschedule(this, kProgressKey);
    Scheduler::shared().unschedule(this, kAdLoadKey);
}

// Without consent the host is still asking the player; online, it may yet show an
// advertisement or the consent form, so progress waits for the answer. While it waits the
// host is asked about once a second, not at every step, and the log line is written when
// the connectivity changes, not at every question.
bool First_Screen::consentGateOpen() {
    const double now = Director::shared().time();
    // Only the online wait sets this time. Blocked at 12.0, the gate answers false without asking
    // until 13.0; with consent or offline, each step asks afresh.
    if (now < nextGateQuestion_) return false;
    if (BridgeClass::Get_Consent()) return true;
    const bool online = BridgeClass::IsConnected(false);
    // An empty optional differs from both true and false, so the first answer is logged too.
    if (loggedOnline_ != online) {
        BridgeClass::LogConnected(online);
        loggedOnline_ = online;
    }
    if (online) nextGateQuestion_ = now + L::kConsentGateQuestionSeconds;
    return !online;
}

void First_Screen::progress_done() {
    if (!consentGateOpen()) return;

    percentLabel_->setVisible(true);
    ++progressCount_;
    bar_->setPercentage(static_cast<float>(progressCount_));
    percentLabel_->setString(log::format(L::kPercentFormat, progressCount_));

    if (progressCount_ >= L::kLastStep) {
        // The timers stop before the fade starts; at 0.05 s a step, they could otherwise fire
        // again during it and leave twice.
        stopProgress();
        // The text was just set to 101%; hiding it in the same call leaves 100% as the last one
        // seen.
        percentLabel_->setVisible(false);
        if (AppOpen_Show == 0) BridgeClass::AppOpenMethod();
        leaveScreen(this, &MainScreen::createScene, Transition::fade(L::kToMenuFadeSeconds));
    }
}
