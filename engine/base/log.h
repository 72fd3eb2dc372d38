#pragma once
// One log for the engine and the game. Lines go to stderr unless a sink is
// installed (tests capture them; the desktop host may mirror them to a file).

#include <functional>
#include <string>

namespace engine::log {

enum class Level { Debug, Info, Warn, Error };

using Sink = std::function<void(Level, const std::string&)>;

// Replaces the sink; an empty sink restores the default (stderr).
void setSink(Sink sink);
void setMinLevel(Level level);

void write(Level level, const std::string& line);
// What happens to a line when no sink is installed: on stderr, after its level
// ("warning: ", "error: "; nothing for info). A sink may hand lines on to it.
void writeToStderr(Level level, const std::string& line);

#if defined(__GNUC__)
#define ENGINE_PRINTF(a, b) __attribute__((format(printf, a, b)))
#else
#define ENGINE_PRINTF(a, b)
#endif

void debug(const char* fmt, ...) ENGINE_PRINTF(1, 2);
void info(const char* fmt, ...) ENGINE_PRINTF(1, 2);
void warn(const char* fmt, ...) ENGINE_PRINTF(1, 2);
void error(const char* fmt, ...) ENGINE_PRINTF(1, 2);

// printf-style formatting into a std::string; the game builds file names and keys with it.
std::string format(const char* fmt, ...) ENGINE_PRINTF(1, 2);

}  // namespace engine::log
