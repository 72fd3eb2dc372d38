#include "platform/settings.h"

#include "base/log.h"
#include "platform/files.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

constexpr std::string_view kHeaderLine = "settings 1\n";
constexpr std::size_t kMaxKeyLength = 256;
// Far more than the game will ever store; anything larger is not ours.
constexpr std::size_t kMaxFileBytes = 1 << 20;
constexpr std::string_view kUnreadableSuffix = ".unreadable";
constexpr int kMaxUnreadableCopies = 100;

bool somethingAt(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

std::uint32_t fnv1a(std::string_view bytes) {
    std::uint32_t hash = 2166136261u;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

std::string endLine(std::size_t count, std::string_view body) {
    return log::format("end %zu %08x\n", count, static_cast<unsigned>(fnv1a(body)));
}

}  // namespace

bool isValidSettingsKey(std::string_view key) {
    if (key.empty() || key.size() > kMaxKeyLength) return false;
    for (const char c : key) {
        if (c < ' ' || c > '~') return false;
    }
    return true;
}

std::string formatSettings(const SettingsMap& entries) {
    std::string body(kHeaderLine);
    for (const auto& [key, value] : entries) {
        body += key;
        body += value ? "=1\n" : "=0\n";
    }
    return body + endLine(entries.size(), body);
}

std::optional<SettingsMap> parseSettings(std::string_view text) {
    if (!text.starts_with(kHeaderLine)) return std::nullopt;
    SettingsMap entries;
    std::size_t pos = kHeaderLine.size();
    for (;;) {
        const std::size_t newline = text.find('\n', pos);
        if (newline == std::string_view::npos) return std::nullopt;  // cut off
        const std::string_view line = text.substr(pos, newline - pos);
        // KEY=0 or KEY=1: the value is the last character, so a key may hold '=' (or
        // start with "end"); the end line holds no '=' and so is never read as an entry.
        const bool isEntry = line.size() >= 3 && line[line.size() - 2] == '=' &&
                             (line.back() == '0' || line.back() == '1');
        if (!isEntry) {
            // The rest must be exactly the end line formatSettings writes.
            if (text.substr(pos) != endLine(entries.size(), text.substr(0, pos))) return std::nullopt;
            return entries;
        }
        const std::string_view key = line.substr(0, line.size() - 2);
        if (!isValidSettingsKey(key) || !entries.emplace(key, line.back() == '1').second) return std::nullopt;
        pos = newline + 1;
    }
}

Settings& Settings::shared() {
    static Settings settings;
    return settings;
}

Settings::Settings(std::string path) : path_(std::move(path)) {}

const std::string& Settings::path() {
    if (path_.empty()) path_ = Files::shared().writableDir() + kFileName;
    return path_;
}

void Settings::load() {
    if (loaded_) return;
    loaded_ = true;
    std::string why;
    const auto bytes = Files::readFile(path(), kMaxFileBytes, &why);
    std::optional<SettingsMap> parsed;
    if (bytes) {
        parsed = parseSettings(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        if (!parsed) why = "damaged";
    }
    if (parsed) {
        entries_ = std::move(*parsed);
        return;
    }
    if (!somethingAt(path_)) return;  // the first run
    unreadableInPlace_ = true;
    log::warn("settings file %s cannot be read (%s); starting with no settings", path_.c_str(), why.c_str());
}

// Under the first free name: a file kept from an earlier launch stays as it is.
bool Settings::moveUnreadableAside() {
    const std::string base = path_ + std::string(kUnreadableSuffix);
    int error = EEXIST;  // every name taken
    for (int n = 1; n <= kMaxUnreadableCopies; ++n) {
        const std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
        if (somethingAt(aside)) continue;
        if (std::rename(path_.c_str(), aside.c_str()) != 0) {
            error = errno;
            break;
        }
        log::warn("the settings file that could not be read is kept as %s", aside.c_str());
        unreadableInPlace_ = false;
        return true;
    }
    log::warn("cannot keep the unreadable settings file %s aside (%s); not replacing it", path_.c_str(),
              std::strerror(error));
    return false;
}

bool Settings::getBool(std::string_view key, bool defaultValue) {
    load();
    const auto it = entries_.find(key);
    return it == entries_.end() ? defaultValue : it->second;
}

void Settings::setBool(std::string_view key, bool value) {
    load();
    if (!isValidSettingsKey(key)) {
        log::warn("settings key \"%.*s\" is not printable text; not stored", static_cast<int>(key.size()),
                  key.data());
        return;
    }
    entries_.insert_or_assign(std::string(key), value);
}

bool Settings::flush() {
    load();
    if (unreadableInPlace_ && !moveUnreadableAside()) return false;
    return Files::writeFileAtomic(path(), formatSettings(entries_));
}

}  // namespace engine
