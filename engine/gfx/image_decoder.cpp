/*
 * Decodes files on one worker thread and keeps the results until they are claimed. A job moves
 * from queue_ to current_ to results_, each step under mutex_, while the reading and decoding run
 * unlocked so that callers can go on queuing and cancelling. wake_ tells the worker of new work or
 * shutdown; done_ tells a waiting take that a file has finished.
 */
#include "gfx/image_decoder.h"

#include <algorithm>

#include "gfx/asset_io.h"

namespace engine {

// The flag is set under the lock so that the worker cannot miss it between testing its condition
// and falling asleep. A decode in progress is waited for; queued files are not started.
ImageDecoder::~ImageDecoder() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

std::uint64_t ImageDecoder::request(std::vector<Request> files) {
    std::uint64_t batch = 0;
#ifdef __EMSCRIPTEN__
    // The browser build has no threads: its images are decoded when they are asked for.
    files.clear();
#endif
    {
        std::lock_guard lock(mutex_);
        batch = ++lastBatch_;
        for (Request& file : files) {
            // A skipped duplicate keeps its earlier batch, so cancelling the new batch does not
            // drop it.
            const auto sameName = [&](const Job& job) { return job.file.name == file.name; };
            if (results_.contains(file.name) || std::any_of(queue_.begin(), queue_.end(), sameName) ||
                (current_ && current_->file.name == file.name))
                continue;
            queue_.push_back({std::move(file), batch});
        }
        if (!queue_.empty() && !worker_.joinable()) worker_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
    return batch;
}

std::optional<DecodedImage> ImageDecoder::take(const std::string& name) {
    std::unique_lock lock(mutex_);
    // Must come before the wait, which releases the lock: the worker could otherwise start on this
    // very file.
    std::erase_if(queue_, [&](const Job& job) { return job.file.name == name; });
    done_.wait(lock, [&] { return !current_ || current_->file.name != name; });
    const auto it = results_.find(name);
    if (it == results_.end()) return std::nullopt;
    DecodedImage decoded = std::move(it->second.decoded);
    results_.erase(it);
    return decoded;
}

void ImageDecoder::cancel(std::uint64_t batch) {
    std::lock_guard lock(mutex_);
    std::erase_if(queue_, [&](const Job& job) { return job.batch == batch; });
    std::erase_if(results_, [&](const auto& kv) { return kv.second.batch == batch; });
    // The worker still needs current_, so the job is only marked here and run discards its result.
    if (current_ && current_->batch == batch) currentCancelled_ = true;
}

std::vector<std::string> ImageDecoder::decodedNames(std::uint64_t batch) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const auto& [name, result] : results_)
        if (result.batch == batch && result.decoded.image) names.push_back(name);
    return names;
}

std::size_t ImageDecoder::heldBytes() const {
    std::lock_guard lock(mutex_);
    std::size_t bytes = 0;
    for (const auto& [name, result] : results_)
        if (result.decoded.image) bytes += result.decoded.image->pixels.size();
    return bytes;
}

std::size_t ImageDecoder::queued() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

std::size_t ImageDecoder::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + (current_ ? 1 : 0);
}

void ImageDecoder::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        current_ = std::move(queue_.front());
        queue_.pop_front();
        currentCancelled_ = false;
        const std::string path = current_->file.path;
        lock.unlock();

        DecodedImage decoded;
        if (const auto bytes = gfxio::readFile(path, kMaxImageFileBytes, &decoded.why))
            decoded.image = decodePng(*bytes, &decoded.why);

        lock.lock();
        // The flag is read after relocking, so a cancel made during the decode counts. Storing the
        // result and clearing current_ under one lock means take never finds the file in neither
        // place.
        if (!currentCancelled_) results_.insert_or_assign(current_->file.name, Result{std::move(decoded), current_->batch});
        current_.reset();
        done_.notify_all();
    }
}

}  // namespace engine
