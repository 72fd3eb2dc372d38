#pragma once
// Left-handed play for one test: switched on while the guard lives, the earlier choice
// given back when it goes, so that no later test plays mirrored by accident.
#include "app/player_options.h"

namespace gvtest {

class LeftHandedPlay {
public:
    LeftHandedPlay() : saved_(playerOptions.leftHanded) { playerOptions.leftHanded = true; }
    ~LeftHandedPlay() { playerOptions.leftHanded = saved_; }
    LeftHandedPlay(const LeftHandedPlay&) = delete;
    LeftHandedPlay& operator=(const LeftHandedPlay&) = delete;

private:
    bool saved_;
};

}  // namespace gvtest
