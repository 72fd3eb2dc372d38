#include "screens/loading_screen.h"

#include "action/action.h"
#include "action/sprite_actions.h"
#include "app/bridge.h"
#include "app/game_state.h"
#include "common/effects.h"
#include "common/screen_kit.h"
#include "input/events.h"
#include "sched/director.h"
#include "sched/scheduler.h"
#include "app/levels.h"
#include "screens/loading_screen_layout.h"
#include "screens/main_menu.h"

#include <algorithm>
#include <string_view>

#include "platform/files.h"

using namespace engine;
namespace L = loading_screen_layout;

namespace {
const std::string kOpenLevelsKey = "OpenLevels";
const std::string kGoToMainKey = "GoToMain";
}  // namespace

std::unique_ptr<Scene> LoadingScreen::createScene() {
    auto scene = Scene::create();
    scene->addChild(std::make_unique<LoadingScreen>());
    return scene;
}

LoadingScreen::LoadingScreen() {
    createSprite(this, L::kBackground.image, L::kBackground.position, 1, 1, 0);
    Sprite* pumpkin = createSprite(this, L::kPumpkin.image, L::kPumpkin.position, 1, 1, 0);
    runAction(pumpkin, animateForever(L::kPumpkinFrames.frames, L::kPumpkinFrames.count,
                                      L::kPumpkinFrames.secondsPerFrame));
    Sprite* barFrame = createSprite(this, L::kBarFrame.image, L::kBarFrame.position, 1, 1, 0);
    auto bar = ProgressBar::create(L::kBarImage);
    bar->setMidpoint(L::kBarMidpoint);
    bar->setBarChangeRate(L::kBarChangeRate);
    const Size frame = barFrame->contentSize();
    bar->setPosition(frame.width / 2, frame.height / 2);
    bar->setPercentage(0);
    bar_ = barFrame->addChild(std::move(bar));
    runAction(bar_, progressTo(L::kLoadingSeconds, 100));
    Sprite* picture = createSprite(this, L::kLoadingPicture.image, L::kLoadingPicture.position, 1, 1, 0);
    runAction(picture, animateForever(L::kLoadingFrames.frames, L::kLoadingFrames.count,
                                      L::kLoadingFrames.secondsPerFrame));

    // Only the normal flow, through the main menu, has set up the advertisements this
    // screen swaps; anything else goes home first.
    if (isMainScreen) {
        BridgeClass::Hide_Banner_Ad();
        BridgeClass::Show_Box_Ad();
        Scheduler::shared().scheduleOnce(this, kOpenLevelsKey, [this](float) { OpenLevels(); }, L::kLoadingSeconds);
        if (findLevel(whichLevel)) {
            prefetch_ = TextureCache::shared().prefetch(levelImages(whichLevel));
            // Not while the screen before is still fading out: its frames are the heavy ones.
            Scheduler::shared().scheduleUpdate(this, [this](float) {
                if (!Director::shared().isInTransition())
                    TextureCache::shared().uploadPrefetched(prefetch_, L::kUploadBytesPerFrame);
            });
        }
    } else {
        Scheduler::shared().scheduleOnce(this, kGoToMainKey, [this](float) { GoToMain(); }, L::kLoadingSeconds);
    }

    TouchHandlers handlers;
    handlers.began = [](const Touch&) { return true; };
    addTouchListener(this, std::move(handlers));
    addBackKeyListener(this, [] {});
    // The level select switched input off when the level was chosen.
    setInputEnabled(true);
}

std::vector<std::string> LoadingScreen::levelImages(int level) {
    std::vector<std::string_view> folders(std::begin(L::kSharedImageFolders), std::end(L::kSharedImageFolders));
    const auto own = std::find_if(std::begin(L::kLevelImageFolders), std::end(L::kLevelImageFolders),
                                  [level](const L::LevelImages& entry) { return entry.level == level; });
    if (own == std::end(L::kLevelImageFolders)) return {};
    folders.push_back(own->folder);
    // An optimisation only: without the index the level loads its images as it is built.
    if (!Files::shared().assetExists(L::kImageFolderIndex)) return {};
    const auto index = Files::shared().readAsset(L::kImageFolderIndex);
    if (!index) return {};
    std::vector<std::string> names;
    const std::string_view text(reinterpret_cast<const char*>(index->data()), index->size());
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view entry = text.substr(start, end - start);
        start = end + 1;
        const std::size_t tab = entry.find('\t');
        if (tab == std::string_view::npos || tab + 1 == entry.size()) continue;
        if (std::find(folders.begin(), folders.end(), entry.substr(0, tab)) != folders.end())
            names.emplace_back(entry.substr(tab + 1));
    }
    for (const L::BorrowedImages& borrowed : L::kBorrowedImages) {
        if (borrowed.level != level) continue;
        if (borrowed.count == 0) names.emplace_back(borrowed.image);
        for (std::string& name : numberedImages(borrowed.image, borrowed.count)) names.push_back(std::move(name));
    }
    return names;
}

void LoadingScreen::OpenLevels() {
    BridgeClass::Show_Top_Banner_Ad();
    BridgeClass::Hide_Box_Ad();
    if (const LevelEntry* level = findLevel(whichLevel)) {
        leaveScreen(this, level->createScene, Transition::crossFade(L::kTransitionSeconds));
    }
}

void LoadingScreen::GoToMain() {
    leaveScreen(this, &MainScreen::createScene, Transition::crossFade(L::kTransitionSeconds));
}
