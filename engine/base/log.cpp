/*
 * Formats printf-style messages and passes them through write(), which drops those below the
 * minimum level and gives the rest to the installed sink or to stderr. The sink and the level are
 * shared by the whole process.
 */
#include "base/log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace engine::log {
namespace {

// A local static is built on first use, so logging works even while other globals are being
// initialised.
Sink& sink() {
    static Sink s;
    return s;
}
Level& minLevel() {
    static Level l = Level::Info;
    return l;
}

// Measures first, then prints. The measuring pass uses up its argument list, so it gets a copy.
std::string vformat(const char* fmt, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    // A formatting error and an empty result both give an empty string.
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n), '\0');
    std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    return out;
}

const char* prefix(Level level) {
    switch (level) {
        case Level::Debug: return "debug: ";
        case Level::Info: return "";
        case Level::Warn: return "warning: ";
        case Level::Error: return "error: ";
    }
    return "";
}

}  // namespace

void setSink(Sink s) { sink() = std::move(s); }
void setMinLevel(Level level) { minLevel() = level; }

void write(Level level, const std::string& line) {
    if (level < minLevel()) return;
    if (sink()) {
        sink()(level, line);
        return;
    }
    writeToStderr(level, line);
}

void writeToStderr(Level level, const std::string& line) { std::fprintf(stderr, "%s%s\n", prefix(level), line.c_str()); }

// A macro, because va_start must stand in the variadic function itself. The line is formatted
// before write() checks its level, so dropped messages still cost that work.
#define ENGINE_LOG_BODY(level)          \
    va_list args;                       \
    va_start(args, fmt);                \
    std::string line = vformat(fmt, args); \
    va_end(args);                       \
    write(level, line);

void debug(const char* fmt, ...) { ENGINE_LOG_BODY(Level::Debug) }
void info(const char* fmt, ...) { ENGINE_LOG_BODY(Level::Info) }
void warn(const char* fmt, ...) { ENGINE_LOG_BODY(Level::Warn) }
void error(const char* fmt, ...) { ENGINE_LOG_BODY(Level::Error) }

std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string out = vformat(fmt, args);
    va_end(args);
    return out;
}

}  // namespace engine::log
