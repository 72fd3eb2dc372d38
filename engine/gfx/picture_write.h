#pragma once
// Keeping a picture the child made costs the game no frame: the pixels are read on the
// main thread (they come from GL), then compressed and written atomically on a thread of
// their own while the game goes on.
//
// The result is taken at a moment the caller chooses in game time, waiting for the
// write only if it is not done by then, so that a run replays the same whatever the
// machine's speed. The browser build has no threads: there the write is done at once.
#include <future>
#include <optional>
#include <string>

#include "gfx/image.h"

namespace engine {

class PictureWrite {
public:
    PictureWrite() = default;  // nothing being written
    // Starts writing `image` as a PNG at `path`. An empty image writes nothing and
    // finishes as not saved.
    static PictureWrite start(Image image, std::string path);

    PictureWrite(PictureWrite&&) = default;
    PictureWrite& operator=(PictureWrite&& other);
    ~PictureWrite();  // waits for the write: a picture is never left half written

    bool isPending() const { return result_.valid(); }
    // Whether the picture was written, waiting for the write if it is still going (a
    // failure is logged here, on the caller's thread); nothing when no write is
    // pending. Taken once: the write is then no longer pending.
    std::optional<bool> take();

private:
    struct Outcome {
        bool saved = false;
        std::string why;  // when not saved
    };
    static Outcome write(const Image& image, const std::string& path);

    std::future<Outcome> result_;
};

}  // namespace engine
