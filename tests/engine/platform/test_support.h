#pragma once
// Helpers of the platform service tests: the shared scratch folder, file and log helpers,
// and a limit on file sizes.

#include <sys/resource.h>

#include <csignal>

#include "support/log_capture.h"
#include "support/temp_folder.h"

using namespace gvtest;  // this folder's tests use the shared helpers unqualified

// While it lives, no file of this process may grow past maxBytes: writes beyond fail
// (EFBIG) even for root, the one sure way to make a write fail part way on any disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t maxBytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = maxBytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = SIG_DFL;
};
