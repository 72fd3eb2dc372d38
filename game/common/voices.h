#pragma once
// The game's one speaking voice: the spoken praise and the tools' names. They never talk
// over each other. A name belongs to the moment a tool is picked, so while another word
// is being said it is dropped (and said at a later pick instead); praise that falls due
// while a name is being said waits until the name is done. The grown-up's switches turn
// either off. Main thread only.
#include "scene/node.h"

namespace voices {

// Long enough for the longest word the voice says, with its tail.
inline constexpr double kWordSeconds = 1.3;

// Plays the praise word now, or once a name being said is done (on `owner`'s clock: a
// screen that is left takes its waiting praise with it).
void speakPraise(engine::Node* owner, const char* sound);
// The same wait for a voiced sound that is no praise word (a cheer): the praise switch
// leaves it alone.
void speakAfterName(engine::Node* owner, const char* sound);
// Says a tool's name unless a word is being said or names are off; true when it is said.
bool speakToolName(const char* sound);
// A new screen: nothing is being said (leaving a screen stops its sounds).
void reset();

}  // namespace voices
