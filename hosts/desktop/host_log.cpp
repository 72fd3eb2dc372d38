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
    return std::unique_ptr<HostLog>(new HostLog(file, std::move(now)));
}

HostLog::~HostLog() {
    if (watched_) watched_->setObserver(nullptr);
    std::fclose(file_);
}

std::string HostLog::formatLine(double seconds, std::string_view classPath, std::string_view method) {
    return engine::log::format("%.3f %.*s %.*s", seconds, int(classPath.size()), classPath.data(),
                               int(method.size()), method.data());
}

void HostLog::watch(engine::HostCalls& calls) {
    watched_ = &calls;
    calls.setObserver([this](const engine::HostCallRecord& call) { record(call); });
}

void HostLog::record(const engine::HostCallRecord& call) {
    const std::string line = formatLine(now_ ? now_() : 0.0, call.classPath, call.method);
    std::fprintf(file_, "%s\n", line.c_str());
    std::fflush(file_);
}

}  // namespace host
