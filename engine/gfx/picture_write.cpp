/*
 * Saves a picture through a future owned by one PictureWrite: start launches the work, take
 * collects its outcome, and destruction or assignment waits for a write still held.
 */
#include "gfx/picture_write.h"

#include <utility>

#include "base/log.h"
#include "platform/files.h"

namespace engine {

PictureWrite::Outcome PictureWrite::write(const Image& image, const std::string& path) {
    if (image.empty()) return {false, "no pixels to save to " + path};
    const std::vector<std::uint8_t> bytes = encodePng(image);
    if (bytes.empty()) return {false, "cannot encode " + path};
    Outcome outcome;
    outcome.saved = Files::writeFileAtomic(path, bytes, &outcome.why);
    return outcome;
}

PictureWrite PictureWrite::start(Image image, std::string path) {
    PictureWrite started;
#ifdef __EMSCRIPTEN__
    // The promise is fulfilled before its future is handed over, so take works the same here
    // without waiting.
    std::promise<Outcome> done;
    done.set_value(write(image, path));
    started.result_ = done.get_future();
#else
    // The task owns its image and path, so it does not depend on the caller's objects.
    started.result_ = std::async(std::launch::async,
                                 [image = std::move(image), path = std::move(path)] { return write(image, path); });
#endif
    return started;
}

PictureWrite& PictureWrite::operator=(PictureWrite&& other) {
    if (this != &other) {
        // An empty future must not be waited on, hence the valid() test.
        if (result_.valid()) result_.wait();
        result_ = std::move(other.result_);
    }
    return *this;
}

PictureWrite::~PictureWrite() {
    if (result_.valid()) result_.wait();
}

std::optional<bool> PictureWrite::take() {
    if (!result_.valid()) return std::nullopt;
    // get() empties the future, which ends the pending state.
    const Outcome outcome = result_.get();
    if (!outcome.saved) log::warn("%s", outcome.why.c_str());
    return outcome.saved;
}

}  // namespace engine
