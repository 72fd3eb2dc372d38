#pragma once
// A record of every host call the game makes, found or not, one line each:
//   <virtual seconds> <class> <method>
// with the seconds to the millisecond. The file is written as the calls happen (and
// flushed line by line), so a run that dies still leaves the calls up to its end. A write
// that fails is reported once, as an error, and remembered: the run then ends as failed.

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/host_calls.h"

namespace host {

class HostLog {
public:
    // Null, with the reason logged, when the file cannot be created.
    static std::unique_ptr<HostLog> open(const std::string& path, std::function<double()> now);
    ~HostLog();
    HostLog(const HostLog&) = delete;
    HostLog& operator=(const HostLog&) = delete;

    static std::string formatLine(double seconds, std::string_view classPath, std::string_view method);

    // Becomes the calls' observer for as long as this log lives.
    void watch(engine::HostCalls& calls);
    void record(const engine::HostCallRecord& call);
    // True once a line could not be written.
    bool failed() const { return failed_; }

private:
    HostLog(std::string path, std::FILE* file, std::function<double()> now)
        : path_(std::move(path)), file_(file), now_(std::move(now)) {}
    void reportFailure(int error);

    std::string path_;

    std::FILE* file_;
    std::function<double()> now_;
    engine::HostCalls* watched_ = nullptr;
    bool failed_ = false;
};

}  // namespace host
