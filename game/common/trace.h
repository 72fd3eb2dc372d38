#pragma once
// A line per milestone of play, for whoever watches a run (the desktop host's --trace):
// each completed step of an activity, as the level numbers its steps, and each level's
// ending (its next-level button shown, or its last screen reached). Scene changes are
// seen by the host itself. Without a sink, nothing is written.
#include <functional>
#include <string>

namespace trace {

using Sink = std::function<void(const std::string& line)>;

// The host installs one sink for the whole run; an empty one turns tracing off.
void setSink(Sink sink);
bool enabled();

// "step level L step S"
void stepCompleted(int level, int step);
// "ending level L"
void levelEnded(int level);
// "gate open": the grown-ups' gate was opened.
void gateOpened();
// "gate passed": the grown-ups' gate was answered right.
void gatePassed();
// "corner open": the grown-up's settings card was opened.
void cornerOpened();
// "scene NAME level L", written by the host on each change of the running scene.
void sceneChanged(const std::string& screen, int level);

}  // namespace trace
