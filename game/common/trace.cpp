/*
 * Turns milestones into text lines and passes each to one shared sink, doing nothing when it is
 * empty.
 */
#include "common/trace.h"

#include "base/log.h"

namespace trace {
namespace {
Sink& sink() {
    // Built on first use, so a sink can be set even during static initialisation.
    static Sink instance;
    return instance;
}
void write(const std::string& line) {
    // Calling an empty std::function would throw.
    if (sink()) sink()(line);
}
}  // namespace

void setSink(Sink newSink) { sink() = std::move(newSink); }
bool enabled() { return static_cast<bool>(sink()); }

void stepCompleted(int level, int step) { write(engine::log::format("step level %d step %d", level, step)); }
void levelEnded(int level) { write(engine::log::format("ending level %d", level)); }
void gateOpened() { write("gate open"); }
void gatePassed() { write("gate passed"); }
void cornerOpened() { write("corner open"); }
void sceneChanged(const std::string& screen, int level) {
    write(engine::log::format("scene %s level %d", screen.c_str(), level));
}

}  // namespace trace
