#pragma once
// Plays a test's screen for a left hand while it lives, and gives the grown-up's choice
// back after, whatever the test did.
#include "app/player_options.h"

namespace gvtest {

class LeftHandForTheTest {
public:
    LeftHandForTheTest() { playerOptions.leftHanded = true; }
    ~LeftHandForTheTest() { playerOptions.leftHanded = saved_; }
    LeftHandForTheTest(const LeftHandForTheTest&) = delete;
    LeftHandForTheTest& operator=(const LeftHandForTheTest&) = delete;

private:
    bool saved_ = playerOptions.leftHanded;
};

}  // namespace gvtest
