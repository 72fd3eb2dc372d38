#include "common/voices.h"

#include <string>

#include "app/player_options.h"
#include "audio/audio.h"
#include "sched/director.h"
#include "sched/scheduler.h"

namespace voices {
namespace {

const std::string kAfterNameKey = "WordAfterName";
double wordUntil = 0;  // a word (praise or a name) is being said until then
double nameUntil = 0;  // of which a name until then

double now() { return engine::Director::shared().time(); }

void say(const char* sound) {
    engine::audio().playEffect(sound);
    wordUntil = now() + kWordSeconds;
}

}  // namespace

void speakPraise(engine::Node* owner, const char* sound) {
    if (playerOptions.praiseVoices) speakAfterName(owner, sound);
}

void speakAfterName(engine::Node* owner, const char* sound) {
    if (!sound) return;
    const double wait = nameUntil - now();
    if (wait <= 0 || !owner) {
        say(sound);
        return;
    }
    // Held until the name is done; nothing else may start meanwhile.
    wordUntil = nameUntil + kWordSeconds;
    engine::Scheduler::shared().scheduleOnce(
        owner, kAfterNameKey, [sound](float) { say(sound); }, wait);
}

bool speakToolName(const char* sound) {
    if (!playerOptions.toolNames || !sound) return false;
    if (now() < wordUntil) return false;
    say(sound);
    nameUntil = wordUntil;
    return true;
}

void reset() { wordUntil = nameUntil = 0; }

}  // namespace voices
