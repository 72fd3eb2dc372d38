#pragma once
// A worker thread that reads PNG files and decodes them into pixels, so that a screen
// about to open finds its images ready and only uploads them.
//
// The worker touches nothing but the files it is given and its own queue: no GL, no
// logging, no other engine state. Files are given by full path (the asset roots are
// looked up on the caller's thread) and each result is keyed by a name of the caller's
// choosing. A file that is missing, unreadable or not a usable PNG decodes to "no
// image" with the reason, for the caller to report.
//
// Every request belongs to a batch; cancelling the batch drops its queued files and its
// results, and a file of it being decoded at that moment is dropped when it is done.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "gfx/image.h"

namespace engine {

struct DecodedImage {
    std::optional<Image> image;  // nothing for a file that could not be used
    std::string why;             // then, what was wrong
};

class ImageDecoder {
public:
    struct Request {
        std::string name;  // the key of its result
        std::string path;
    };

    ImageDecoder() = default;
    ~ImageDecoder();  // stops the worker; what it held is freed
    ImageDecoder(const ImageDecoder&) = delete;
    ImageDecoder& operator=(const ImageDecoder&) = delete;

    // Queues the files behind those already queued; the batch's number, for cancel().
    // A name already queued or decoded is not queued again. The worker starts on the
    // first request.
    std::uint64_t request(std::vector<Request> files);
    // The result for name, taken out of the decoder: waits if the worker is decoding it
    // now; nothing if it was never asked for or is still queued (it is then dropped from
    // the queue, so that the caller, who needs it now, decodes it itself).
    std::optional<DecodedImage> take(const std::string& name);
    // Drops the batch's queued files and unclaimed results.
    void cancel(std::uint64_t batch);
    // The names of the batch's files decoded into images by now, for the caller to take()
    // without waiting; files that could not be used are left for whoever asks for them.
    std::vector<std::string> decodedNames(std::uint64_t batch) const;

    // Decoded pixels waiting to be taken, in bytes; files still queued.
    std::size_t heldBytes() const;
    std::size_t queued() const;
    // Files queued or being decoded now: 0 once the worker has caught up.
    std::size_t pending() const;

private:
    struct Job {
        Request file;
        std::uint64_t batch;
    };
    struct Result {
        DecodedImage decoded;
        std::uint64_t batch;
    };
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // work queued, or stopping
    std::condition_variable done_;  // a file finished
    std::deque<Job> queue_;
    std::map<std::string, Result, std::less<>> results_;
    std::optional<Job> current_;  // being decoded, outside the lock
    bool currentCancelled_ = false;
    std::uint64_t lastBatch_ = 0;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace engine
