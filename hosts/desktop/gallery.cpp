/*
 * Puts a copy of a PNG the game has saved into the user's pictures folder. The name the game
 * passes becomes a path only if it stays directly inside the given folder, and the destination
 * comes from the desktop's own setting or falls back to a folder under home. The copy reads and
 * checks the source before it touches the destination, then looks for a name not yet taken. The
 * functions share no state, so nothing has to be set up first.
 */
#include "gallery.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "base/log.h"
#include "platform/files.h"

extern char** environ;

namespace host::gallery {
namespace {

constexpr std::size_t kMaxFileName = 255;
// Far above any picture the game saves; a bigger file is not one of ours.
constexpr std::size_t kMaxPictureBytes = 64u << 20;
constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr int kMaxNameAttempts = 1000;

// HOME counts only when it is an absolute path; otherwise the password database answers, and an
// empty string means that neither knows a home.
std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

// Runs "xdg-user-dir PICTURES" without a shell; "" when it is missing or says nothing.
std::string askXdgUserDir() {
#ifdef __EMSCRIPTEN__
    return {};  // a browser page runs no programs
#endif
    int pipeFds[2];
    // Close-on-exec keeps both pipe ends out of the program being started; only the duplicate made
    // on its standard output stays open there.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char program[] = "xdg-user-dir";
    char folderKind[] = "PICTURES";
    char* argv[] = {program, folderKind, nullptr};
    pid_t pid = 0;
    const bool started = posix_spawnp(&pid, program, &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end before reading: while it stays open the pipe never
    // reports end of file and the loop below would hang.
    close(pipeFds[1]);
    std::string out;
    char chunk[512];
    for (ssize_t n; started && (n = read(pipeFds[0], chunk, sizeof chunk)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || out.size() > 4096) break;
        out.append(chunk, static_cast<std::size_t>(n));
    }
    // Closing the read end before the wait matters when the loop stopped early: a child still
    // writing then gets a broken pipe instead of blocking on a full one, which would leave waitpid
    // stuck.
    close(pipeFds[0]);
    int status = 0;
    if (started) waitpid(pid, &status, 0);
    if (!started || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    while (!out.empty() && (out.back() == '\n' || out.back() == '/')) out.pop_back();
    return out;
}

// Works from the outermost folder inwards: "/a/b/c" makes /a, /a/b and then /a/b/c. EEXIST is
// accepted at each step, though it may come from a plain file, so the closing stat confirms that a
// folder is really there.
bool makeFolders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        if (mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return false;
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The regular file's bytes; a link in its place is not followed, and a named pipe does not
// hold the open (non-blocking) before its type is refused.
std::optional<std::vector<std::uint8_t>> readPlainFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::vector<std::uint8_t>> bytes;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && std::size_t(st.st_size) <= kMaxPictureBytes) {
        bytes.emplace(std::size_t(st.st_size));
        std::size_t done = 0;
        while (done < bytes->size()) {
            const ssize_t n = read(fd, bytes->data() + done, bytes->size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += std::size_t(n);
        }
        bytes->resize(done);
    }
    close(fd);
    return bytes;
}

bool isPng(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() > sizeof kPngSignature &&
           std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0;
}

// lstat makes a dangling link count as taken, where stat would call the name free.
bool exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

std::string timeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d-%H%M%S", &local);
    return text;
}

}  // namespace

// In the folder "/w", "/a.png" gives "/w/a.png", while "//a.png" still holds a slash after one is
// removed and is refused.
std::optional<std::string> pictureInFolder(std::string_view folder, std::string_view argument) {
    std::string_view name = argument;
    if (name.starts_with('/')) name.remove_prefix(1);
    // The length of 3 is spelled out so that the NUL belongs to the forbidden set; a NUL in the
    // name would cut the path short when it is used as a C string.
    if (name.empty() || name.size() > kMaxFileName || name == "." || name == ".." ||
        name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
        return std::nullopt;
    }
    std::string path(folder);
    if (!path.empty() && path.back() != '/') path += '/';
    return path + std::string(name);
}

std::string picturesFolder() {
    const std::string home = homeFolder();
    std::string folder = askXdgUserDir();
    // xdg-user-dir answers the home folder itself when no pictures folder is set up.
    if (!folder.empty() && folder.front() == '/' && folder != home) return folder;
    return (home.empty() ? std::string(".") : home) + "/Pictures";
}

std::optional<std::string> copyPicture(const std::string& source, const std::string& folder) {
    const auto bytes = readPlainFile(source);
    if (!bytes || !isPng(*bytes)) {
        engine::log::warn("cannot copy %s to the pictures folder: not a readable PNG picture", source.c_str());
        return std::nullopt;
    }
    // Only a source that passed the check gets this far, so a refused picture leaves no empty
    // folder behind.
    if (!makeFolders(folder)) {
        engine::log::warn("cannot create the pictures folder %s: %s", folder.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    const std::string stem = folder + (folder.ends_with('/') ? "" : "/") + "Gloamveil-" + timeStamp();
    for (int attempt = 1; attempt <= kMaxNameAttempts; ++attempt) {
        const std::string path = stem + (attempt == 1 ? "" : "-" + std::to_string(attempt)) + ".png";
        if (exists(path)) continue;
        if (!engine::Files::writeFileAtomic(path, *bytes)) return std::nullopt;
        return path;
    }
    engine::log::warn("cannot copy %s: no free name in %s", source.c_str(), folder.c_str());
    return std::nullopt;
}

}  // namespace host::gallery
