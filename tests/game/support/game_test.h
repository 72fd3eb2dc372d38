/*
 * Gives each test its own surroundings and records what the game does to them. The constructor
 * writes placeholder images into a temporary folder, resets the global game state and installs an
 * audio device, a host observer and a log sink that append to the fixture's lists; the destructor
 * takes them out again. A test then runs a scene, sends input through the driver or feed, finds
 * the current layer with screen and compares the lists or their counts.
 */
#pragma once
// The stage every game test plays on: a headless driver, a fresh game state, a private
// writable folder, placeholder images of known sizes, a recording audio device, a host
// that records every call made to it (minimal: no methods at all, or full: every
// method, with answers the test chooses) and the log lines written.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "autoplay/gesture_plan.h"
#include "audio/audio.h"
#include "base/log.h"
#include "base/random.h"
#include "gfx/image.h"
#include "input/events.h"
#include "platform/files.h"
#include "platform/host_calls.h"
#include "sched/director.h"
#include "support/temp_folder.h"
#include "testing/driver.h"

namespace gvtest {

// Sizes of the images the tests touch or measure; every other image is 100 x 100.
struct PlaceholderSize {
    // Has to match a name in kPlaceholderImages exactly.
    const char* image;
    int width, height;
};
// An entry here creates no file by itself: the constructor goes through kPlaceholderImages and
// merely looks up the size here.
inline constexpr PlaceholderSize kPlaceholderSizes[] = {
    {"ex_popup_bg_shadow.png", 768, 1024},
    {"LevelScreen_Level1.png", 400, 500},
    {"Load_Progress_1.png", 500, 60},
    {"Load_Progress_2.png", 480, 40},
    {"Hand_Indication.png", 80, 120},
    {"CharSelect_Char_1_2.png", 320, 400},
    {"CharSelect_Char_3_2.png", 320, 400},
};

// The constructor writes one PNG for each name. A scene that needs further images needs them
// listed here, or asset roots of its own, as SpaFixture sets.
inline constexpr const char* kPlaceholderImages[] = {
    "Load_bg.png", "Load_Pumpkin_1.png", "Load_Pumpkin_2.png", "Load_Pumpkin_3.png", "Load_Pumpkin_4.png",
    "Load_Progress_1.png", "Load_Progress_2.png", "Loading_Img_1.png", "Loading_Img_2.png", "Loading_Img_3.png",
    "Loading_Img_4.png", "MainScreen_BG.png", "MS_Char.png", "MainScreen_PlayBtn.png",
    "MainScreen_PlayBtnLight_1.png", "MainScreen_PlayBtnLight_2.png", "MainScreen_SoundOn.png",
    "MainScreen_SoundOff.png", "MainScreen_RateGame.png", "MainScreen_Title.png", "MS_Spider.png",
    "ex_popup_bg_shadow.png", "ExitText.png", "ExitYesBtn.png", "ExitNoBtn.png", "LevelScreen_BG.png",
    "LevelScreen_Level1.png", "LevelScreen_Level2.png", "LevelScreen_Level3.png", "LevelScreen_Level4.png",
    "LevelScreen_Level5.png", "LevelScreen_Level6.png", "LevelScreen_Level7.png", "LevelScreen_Level8.png",
    "LevelScreen_Level9.png", "NextBtn.png", "home.png", "CharSelect_bg.png", "CharecterSelectionTitle.png",
    "CharSelect_Char_1_2.png", "CharSelect_Char_2_2.png", "CharSelect_Char_3_2.png", "CharSelect_Char_1_EB.png",
    "CharSelect_Char_2_EB.png", "CharSelect_Char_3_EB.png", "Hand_Indication.png", "Round_indication.png",
    "arrow.png",
};

// Everything the audio device was asked, one line each: "music BackgrounMusic.mp3 loop",
// "volume 0.10", "pause", "resume", "effect FruteTap.mp3", "effect Shower.mp3 loop",
// "stop effects"; and the looped effects still playing.
class RecordingAudio : public engine::Audio {
public:
    // Keeps references, so both containers must outlive the device; the fixture owns them and
    // removes the device in its destructor.
    RecordingAudio(std::vector<std::string>& lines, std::set<std::string>& looping) : lines_(lines), looping_(looping) {}
    void playMusic(const std::string& name, bool loop) override {
        lines_.push_back("music " + name + (loop ? " loop" : ""));
        // The flag follows the requests alone, as no sound is played: starting and resuming set
        // it, pausing and stopping clear it.
        playing_ = true;
    }
    void pauseMusic() override {
        lines_.push_back("pause");
        playing_ = false;
    }
    void resumeMusic() override {
        lines_.push_back("resume");
        playing_ = true;
    }
    void stopMusic() override {
        lines_.push_back("stop music");
        playing_ = false;
    }
    // Two decimals keep the line stable for comparison: 0.1f is written as "volume 0.10".
    void setMusicVolume(float volume) override { lines_.push_back(engine::log::format("volume %.2f", volume)); }
    bool isMusicPlaying() const override { return playing_; }
    unsigned playEffect(const std::string& name, bool loop) override {
        lines_.push_back("effect " + name + (loop ? " loop" : ""));
        // Ids count up from 1, for one-shot effects too, though only looped ones are remembered by
        // id.
        ++lastId_;
        if (loop) {
            names_[lastId_] = name;
            looping_.insert(name);
        }
        return lastId_;
    }
    void stopEffect(unsigned id) override {
        // One-shot effects and ids already stopped are not in the map and change nothing. Unlike
        // stopAllEffects this adds no line, so tests see it through the set of looping names.
        if (auto it = names_.find(id); it != names_.end()) {
            looping_.erase(it->second);
            names_.erase(it);
        }
    }
    void stopAllEffects() override {
        lines_.push_back("stop effects");
        // Forgetting the ids as well means that a later stopEffect with an old id has no effect.
        names_.clear();
        looping_.clear();
    }
    void setEffectsVolume(float) override {}
    void preloadEffect(const std::string&) override {}

private:
    std::vector<std::string>& lines_;
    std::set<std::string>& looping_;
    std::map<unsigned, std::string> names_;
    bool playing_ = false;
    unsigned lastId_ = 0;
};

// What a full host answers, and what it shows.
struct HostState {
    // The first three fields are answers, read anew at each call, so a test can change them after
    // installFullHost. The two visibility flags are written by the show and hide calls.
    bool adLoaded = false;
    std::string consent = "YES";
    bool online = false;
    bool bannerVisible = false;
    bool boxVisible = false;
};

// The recorders hold a pointer or references to this object, so they may be installed only for as
// long as it lives.
class GameTest : public ::testing::Test {
protected:
    GameTest() {
        // The folders must exist before the images are saved and before the paths are handed to
        // Files.
        std::filesystem::create_directories(folder_ / "assets");
        std::filesystem::create_directories(folder_ / "data");
        for (const char* image : kPlaceholderImages) {
            int width = 100, height = 100;
            for (const PlaceholderSize& size : kPlaceholderSizes) {
                // Names without an entry keep the 100 x 100 set above.
                if (std::string(size.image) == image) width = size.width, height = size.height;
            }
            engine::Image pixels(width, height);
            engine::savePng(pixels, folder_ / "assets" + "/" + image);
        }
        // A derived fixture's constructor runs after this one and can point the roots elsewhere,
        // as SpaFixture does with the real assets.
        engine::Files::shared().setAssetRoots({folder_ / "assets"});
        engine::Files::shared().setWritableDir(folder_ / "data");

        // Comes before the two assignments below, so that the reset cannot undo them.
        resetGameState();
        isIphone5 = true;
        i5Width = 130;
        // A fixed seed gives each test the same sequence of random numbers, whatever ran before
        // it.
        engine::Random::shared().seed(7);
        engine::setAudio(std::make_unique<RecordingAudio>(audioLines, loopingEffects));
        // Methods registered by an earlier test would otherwise still answer. The observer set
        // next notes method names only, without their arguments.
        engine::HostCalls::shared().clear();
        engine::HostCalls::shared().setObserver(
            [this](const engine::HostCallRecord& call) { hostCalls.push_back(call.method); });
        engine::log::setSink([this](engine::log::Level, const std::string& line) { logLines.push_back(line); });
    }

    ~GameTest() override {
        // The sink, the observer and the audio device all reach into this fixture's members, so
        // they are detached here, before those members are destroyed.
        engine::log::setSink(nullptr);
        engine::HostCalls::shared().clear();
        engine::setAudio(nullptr);
    }

    // Hands an autoplay's planned events to the game as finger 0 and the back key.
    void feed(const std::vector<autoplay::Event>& events) {
        auto& dispatch = engine::EventDispatcher::shared();
        // Events are dispatched in order with no frame between them; the caller plays the frame
        // afterwards, as playUntil does.
        for (const autoplay::Event& e : events) {
            switch (e.type) {
                case autoplay::Event::Type::TouchBegan: dispatch.touchBegan(0, e.location); break;
                case autoplay::Event::Type::TouchMoved: dispatch.touchMoved(0, e.location); break;
                case autoplay::Event::Type::TouchEnded: dispatch.touchEnded(0, e.location); break;
                case autoplay::Event::Type::BackKey: dispatch.backKey(); break;
            }
        }
    }

    // A host that offers every method the game calls, answering from `host`.
    void installFullHost() {
        auto& calls = engine::HostCalls::shared();
        const std::string activity = AppActivityClassName;
        // Registers a method without arguments or result. The effect is copied into the stored
        // handler, which runs after this method has returned; the references to locals are used
        // only while registering.
        auto onVoid = [&](const char* method, std::function<void()> effect) {
            calls.registerMethod(activity, method, "()V", [effect](const std::vector<std::string>&) {
                // An empty effect is allowed: the method then exists and answers, but changes
                // nothing.
                if (effect) effect();
                return engine::HostValue{};
            });
        };
        onVoid("CallShowBannerAd", [this] { host.bannerVisible = true; });
        onVoid("HideBanner_Ad", [this] { host.bannerVisible = false; });
        onVoid("BoxAD_Call", [this] { host.boxVisible = true; });
        onVoid("HideBox_Ad", [this] { host.boxVisible = false; });
        // These calls change no state in HostState; tests check them by name with countHost.
        for (const char* method : {"LoadAds", "CallAdmobAdsNative", "RewardAdLoad", "CallRewardAdsNative",
                                   "AppOpen_load", "AppOpen_load_1", "Review_Popup"}) {
            onVoid(method, nullptr);
        }
        // The signatures are in JNI notation: ()Z takes nothing and returns a boolean, ()V returns
        // nothing. The handler captures this, so the answer is the field's value at the time of
        // the call.
        calls.registerMethod(activity, "isAdLoader", "()Z",
                             [this](const std::vector<std::string>&) { return engine::HostValue{host.adLoaded}; });
        calls.registerMethod(activity, "CheckConsent", "()Ljava/lang/String;",
                             [this](const std::vector<std::string>&) { return engine::HostValue{host.consent}; });
        // Registered under the connectivity class, unlike the other methods, which belong to the
        // activity.
        calls.registerMethod(kConnectivityClassName, "isConnectedToInternet", "()Z",
                             [this](const std::vector<std::string>&) { return engine::HostValue{host.online}; });
        calls.registerMethod(activity, "SaveImageToGallery", "(Ljava/lang/String;)V",
                             [](const std::vector<std::string>&) { return engine::HostValue{}; });
    }

    // The layer of the running scene, if it is a T.
    template <class T>
    T* screen() const {
        engine::Scene* scene = engine::Director::shared().runningScene();
        if (!scene) return nullptr;
        // Looks at the scene's direct children only and takes the first match. Null means that
        // another screen is showing, which tests use to check where the game has gone.
        for (const auto& child : scene->children()) {
            if (auto* layer = dynamic_cast<T*>(child.get())) return layer;
        }
        return nullptr;
    }

    // Runs a scene as the first one.
    void run(std::unique_ptr<engine::Scene> scene) {
        engine::Director::shared().runWithScene(std::move(scene));
        // The clock has moved on by a frame when this returns, so tests that measure from the
        // building of a scene take the time before calling it.
        driver.frames(1);
    }

    int countAudio(const std::string& line) const {
        // Compares whole lines: "effect Shower.mp3" does not count "effect Shower.mp3 loop".
        return static_cast<int>(std::count(audioLines.begin(), audioLines.end(), line));
    }
    int countHost(const std::string& method) const {
        return static_cast<int>(std::count(hostCalls.begin(), hostCalls.end(), method));
    }
    int countLog(const std::string& line) const {
        return static_cast<int>(std::count(logLines.begin(), logLines.end(), line));
    }
    void clearRecords() {
        // Clears the histories only. loopingEffects and host describe what is going on at present
        // and stay as they are.
        audioLines.clear();
        hostCalls.clear();
        logLines.clear();
    }

    TempFolder folder_;
    engine::testkit::Driver driver;
    HostState host;
    std::vector<std::string> audioLines;
    std::set<std::string> loopingEffects;  // looped effects not yet stopped
    std::vector<std::string> hostCalls;
    std::vector<std::string> logLines;
};

}  // namespace gvtest
