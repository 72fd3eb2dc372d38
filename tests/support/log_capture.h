#pragma once
// The engine's log lines, caught for a test to read.

#include <string>
#include <vector>

#include "base/log.h"

namespace gvtest {

// Collects the log lines written while it lives.
class LogCapture {
public:
    LogCapture() {
        engine::log::setSink([this](engine::log::Level, const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { engine::log::setSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool contains(const std::string& part) const {
        for (const std::string& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

}  // namespace gvtest
