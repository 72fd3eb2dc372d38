/*
 * Writes one line to a file for each host call it observes, flushing as it goes. watch installs a
 * callback that holds this object's address, and the destructor removes it before the file closes,
 * so the watched HostCalls must outlive the log.
 */
#include "host_log.h"

#include <cerrno>
#include <cstring>

#include "base/log.h"

namespace host {

std::unique_ptr<HostLog> HostLog::open(const std::string& path, std::function<double()> now) {
    std::FILE* file = std::fopen(path.c_str(), "we");
    if (!file) {
        engine::log::error("cannot write the host log %s: %s", path.c_str(), std::strerror(errno));
        return nullptr;
    }
    return std::unique_ptr<HostLog>(new HostLog(path, file, std::move(now)));
}

HostLog::~HostLog() {
    if (watched_) watched_->setObserver(nullptr);
    if (std::fclose(file_) != 0) reportFailure(errno);
}

void HostLog::reportFailure(int error) {
    // Later failures stay quiet: a full disk would otherwise log an error for each further call.
    if (failed_) return;
    failed_ = true;
    engine::log::error("cannot write the host log %s: %s", path_.c_str(), std::strerror(error));
}

std::string HostLog::formatLine(double seconds, std::string_view classPath, std::string_view method) {
    // The views need not end in a NUL, so their lengths are passed with them.
    return engine::log::format("%.3f %.*s %.*s", seconds, int(classPath.size()), classPath.data(),
                               int(method.size()), method.data());
}

void HostLog::watch(engine::HostCalls& calls) {
    watched_ = &calls;
    calls.setObserver([this](const engine::HostCallRecord& call) { record(call); });
}

void HostLog::record(const engine::HostCallRecord& call) {
    const std::string line = formatLine(now_ ? now_() : 0.0, call.classPath, call.method);
    if (std::fprintf(file_, "%s\n", line.c_str()) < 0 || std::fflush(file_) != 0) reportFailure(errno);
}

}  // namespace host
