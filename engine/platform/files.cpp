/*
 * Finds and reads assets under an ordered list of root folders, picks and creates the per-user
 * data folder, and replaces files atomically. Asset lookups go through findAsset, which checks the
 * name and tries the roots in turn; names that are not found are remembered so that each is logged
 * once. Writing goes to a temporary file beside the target, which is synced, renamed over it and
 * followed by a sync of the folder, so a reader sees either the old content or the new.
 */
#include "platform/files.h"

#include "base/log.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

namespace engine {
namespace {

// Temporary files of an atomic write are named ".TARGET.tmp-PID-N", hidden and
// beside their target, so the rename never crosses a file system.
constexpr std::string_view kTempInfix = ".tmp-";

// An empty path stays empty rather than becoming "/", so an empty root means the current folder
// and an empty override still counts as unset.
std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// Until the host names the folder after its application, the program's own name.
std::string programName() {
    const std::string_view name = program_invocation_short_name;
    return name.empty() || name == "." || name == ".." ? "app" : std::string(name);
}

// Tries XDG_DATA_HOME, then HOME, then the password database, then the current folder. With
// HOME=/home/u and the folder "app" the result is /home/u/.local/share/app/.
std::string defaultWritableDir(const std::string& folder) {
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        return withTrailingSlash(xdg) + folder + "/";
    }
    std::string home;
    if (const char* env = std::getenv("HOME"); env && env[0] == '/') {
        home = env;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    }
    if (home.empty()) return withTrailingSlash("./" + folder);
    return withTrailingSlash(home) + ".local/share/" + folder + "/";
}

// mkdir -p; true when the folder exists afterwards.
bool makeFolders(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // Starts at index 1 to pass over the root slash: for /a/b/c the loop makes /a and /a/b, and
    // the call after it makes /a/b/c. Folders that already exist are fine, and new ones are open
    // to their owner only.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    // EEXIST is also what mkdir reports when a plain file has that name, so the type is checked at
    // the end.
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// write may accept fewer bytes than it was given, so the span shrinks by what was taken until none
// is left; a call interrupted by a signal is repeated.
bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

// A rename changes the folder, not the file, so the folder needs its own sync before the new name
// is sure to survive a power loss.
bool syncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // Some file systems cannot sync a folder at all; that is no failure of ours.
    const bool ok = fsync(fd) == 0 || errno == EINVAL;
    close(fd);
    return ok;
}

// A killed writer leaves its temporary file behind. Remove those of this target whose
// writer process is gone; a live writer's file (ours included) is left alone.
void removeOrphanedTemps(const std::string& folder, std::string_view base) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    const std::string prefix = "." + std::string(base) + std::string(kTempInfix);
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(prefix)) continue;
        char* end = nullptr;
        // For the target save.dat, the entry .save.dat.tmp-812-3 yields pid 812 and stops at the
        // dash. A name that does not fit this pattern is left alone.
        const long pid = std::strtol(name.data() + prefix.size(), &end, 10);
        if (pid <= 0 || *end != '-' || pid == getpid()) continue;
        // Signal 0 delivers nothing and only asks whether the process exists. ESRCH alone means it
        // is gone; EPERM would mean a live process of another user.
        if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            unlink((folder + "/" + std::string(name)).c_str());
        }
    }
    closedir(dir);
}

// Said in the log, or into *why for a caller off the main thread (the log is the main
// thread's).
bool fail(const std::string& path, const char* step, int error, std::string* why) {
    const std::string said = log::format("cannot write %s (%s): %s", path.c_str(), step, std::strerror(error));
    if (why)
        *why = said;
    else
        log::warn("%s", said.c_str());
    return false;
}

}  // namespace

Files& Files::shared() {
    static Files files;
    return files;
}

void Files::setAssetRoots(std::vector<std::string> roots) {
    for (std::string& root : roots) root = withTrailingSlash(std::move(root));
    assetRoots_ = std::move(roots);
}

// Accepts names that stay below a root as written: not empty, not absolute, and without a
// backslash, a NUL or a ".." component. Only whole components count, so "a/../b" is refused while
// "a..b" passes.
bool Files::isSafeRelativeName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    // A NUL would cut the name short at the system call, so the file opened would differ from the
    // name checked.
    if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) {
        return false;
    }
    for (std::size_t start = 0; start <= name.size();) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string Files::findAsset(std::string_view name) const {
    if (!isSafeRelativeName(name)) return {};
    // The first root that has the file wins, so earlier roots override later ones.
    for (const std::string& root : assetRoots_) {
        std::string path = root + std::string(name);
        if (isRegularFile(path)) return path;
    }
    return {};
}

void Files::reportMissing(std::string_view name) {
    // Each name is logged once until clearMissingAssets empties the set.
    if (missing_.contains(name)) return;
    missing_.emplace(name);
    log::warn("missing asset %.*s", static_cast<int>(name.size()), name.data());
}

// A name that cannot be found joins the missing list; a file that is found but cannot be read is
// only logged.
std::optional<std::vector<std::uint8_t>> Files::readAsset(std::string_view name, std::size_t maxBytes) {
    const std::string path = findAsset(name);
    if (path.empty()) {
        reportMissing(name);
        return std::nullopt;
    }
    std::string why;
    auto bytes = readFile(path, maxBytes, &why);
    if (!bytes) log::warn("cannot read asset %.*s: %s", static_cast<int>(name.size()), name.data(), why.c_str());
    return bytes;
}

std::string Files::assetPath(std::string_view name) {
    std::string path = findAsset(name);
    if (path.empty()) reportMissing(name);
    return path;
}

bool Files::assetExists(std::string_view name) const { return !findAsset(name).empty(); }

std::vector<std::string> Files::missingAssets() const { return {missing_.begin(), missing_.end()}; }

void Files::clearMissingAssets() { missing_.clear(); }

void Files::setWritableDir(std::string path) { writableDirOverride_ = withTrailingSlash(std::move(path)); }

bool Files::setDataFolderName(std::string name) {
    // The name becomes a single path component, so slashes are refused along with ".", which would
    // put the data straight into the parent folder.
    if (!isSafeRelativeName(name) || name.find('/') != std::string::npos || name == ".") {
        log::warn("\"%s\" is not a plain folder name; the data folder keeps its name", name.c_str());
        return false;
    }
    dataFolderName_ = std::move(name);
    return true;
}

// Worked out and created anew on every call, so a later override or folder name takes effect at
// once. The path is returned even if creating it failed, and the caller's own file access then
// fails.
std::string Files::writableDir() {
    const std::string dir = !writableDirOverride_.empty() ? writableDirOverride_
                            : dataFolderName_.empty()      ? defaultWritableDir(programName())
                                                           : defaultWritableDir(dataFolderName_);
    if (!makeFolders(dir)) {
        log::warn("cannot create the writable folder %s: %s", dir.c_str(), std::strerror(errno));
    }
    return dir;
}

std::optional<std::vector<std::uint8_t>> Files::readFile(const std::string& path, std::size_t maxBytes,
                                                         std::string* why) {
    const auto failed = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    // Non-blocking, so that a named pipe in the file's place cannot hold the open; its type
    // is then refused before any read.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return failed(std::strerror(errno));
    struct stat st {};
    // Asks about the open descriptor rather than the path, so the file checked is the very one
    // read.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = errno;
        close(fd);
        return failed(S_ISREG(st.st_mode) ? std::strerror(error) : "not a regular file");
    }
    // Refuses an oversized file before reading any of it; the loop below applies the limit again
    // to what actually arrives.
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        close(fd);
        return failed(log::format("larger than %zu bytes", maxBytes));
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[64 * 1024];
    int error = 0;
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            break;
        }
        if (n == 0) break;
        // The file may grow while it is read.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            close(fd);
            return failed(log::format("larger than %zu bytes", maxBytes));
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    close(fd);
    if (error != 0) return failed(std::strerror(error));
    return bytes;
}

bool Files::writeFileAtomic(const std::string& path, std::string_view text) {
    return writeFileAtomic(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Any failure before the rename leaves the old target untouched and removes the temporary file.
bool Files::writeFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes, std::string* why) {
    // The pid keeps processes apart and the counter keeps threads and repeated writes apart, so
    // two writers never share a temporary name.
    static std::atomic<unsigned> counter{0};
    const std::size_t slash = path.rfind('/');
    // "x" gives the folder ".", "/x" gives "/" and "/d/x" gives "/d". A path ending in a slash has
    // no base name and is refused below.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base.empty()) return fail(path, "no file name", EISDIR, why);
    const std::string temp = folder + "/." + base + std::string(kTempInfix) + std::to_string(getpid()) +
                             "-" + std::to_string(counter++);

    // O_EXCL makes the open fail if the name is already there, instead of writing into someone
    // else's file.
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return fail(path, "create temporary file", errno, why);
    // The data must reach the disk before the rename does; otherwise a crash could leave the
    // target's name on an incomplete file.
    bool ok = writeAll(fd, bytes) && fsync(fd) == 0;
    // Saved now because close can overwrite errno; it is used only if a step failed.
    int error = errno;
    // A failing close can be the first sign of a lost write, so it counts, but it does not replace
    // an earlier error.
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        unlink(temp.c_str());
        return fail(path, "write and replace", error, why);
    }
    // By this point the new content is already in place; false means only that it may not survive
    // a crash.
    if (!syncFolder(folder)) return fail(path, "sync folder", errno, why);
    removeOrphanedTemps(folder, base);
    return true;
}

}  // namespace engine
