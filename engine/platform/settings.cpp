/*
 * Keeps integer settings in a sorted map, read from a checksummed text file once and written back
 * whole on flush(). The getters, the setters and flush() all call load() first, and loaded_ makes
 * the later calls do nothing. load() takes over the parsed entries, or sets unreadableInPlace_
 * when something at the path cannot be used. flush() looks at that flag and has the old file
 * renamed before a new one may take its place.
 */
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
    // lstat does not follow links, so a symbolic link whose target is gone still counts as
    // something there and is not mistaken for a first run or a free name.
    return lstat(path.c_str(), &st) == 0;
}

std::uint32_t fnv1a(std::string_view bytes) {
    std::uint32_t hash = 2166136261u;
    for (const char c : bytes) {
        // Without the cast, a byte above 127 would be sign-extended where char is signed, and the
        // checksum would differ between platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

std::string endLine(std::size_t count, std::string_view body) {
    return log::format("end %zu %08x\n", count, static_cast<unsigned>(fnv1a(body)));
}

// Only the form std::to_string writes ("0", "-5", "80"; not "+5", "05" or "-0"), so that
// every stored form is the one formatSettings makes of its entries.
std::optional<int> parseCanonicalInt(std::string_view digits) {
    int value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || error != std::errc{} || stop != end) return std::nullopt;
    // from_chars accepts "05" as 5 and "-0" as 0; writing the value back gives "5" and "0", which
    // differ from the text and are refused. A number too large for int has already failed above.
    if (std::to_string(value) != digits) return std::nullopt;
    return value;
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
        body += '=';
        body += std::to_string(value);
        body += '\n';
    }
    return body + endLine(entries.size(), body);
}

std::optional<SettingsMap> parseSettings(std::string_view text) {
    if (!text.starts_with(kHeaderLine)) return std::nullopt;
    SettingsMap entries;
    std::size_t pos = kHeaderLine.size();
    for (;;) {
        // Each line needs its newline, the end line too. "a=b=1" splits into key "a=b" and value
        // 1.
        const std::size_t newline = text.find('\n', pos);
        if (newline == std::string_view::npos) return std::nullopt;  // cut off
        const std::string_view line = text.substr(pos, newline - pos);
        // KEY=VALUE: the value holds no '=', so the last one splits and a key may hold '='
        // (or start with "end"); the end line holds no '=' and so is never read as an entry.
        const std::size_t equals = line.rfind('=');
        const std::optional<int> value =
            equals == std::string_view::npos ? std::nullopt : parseCanonicalInt(line.substr(equals + 1));
        // A broken entry such as "x=05" also lands here and fails, not being the end line. As the
        // whole rest is compared, bytes after the end line make the file damaged as well.
        if (!value) {
            // The rest must be exactly the end line formatSettings writes.
            if (text.substr(pos) != endLine(entries.size(), text.substr(0, pos))) return std::nullopt;
            return entries;
        }
        const std::string_view key = line.substr(0, equals);
        // emplace reports false for a key already present, so a repeated key makes the whole text
        // invalid instead of one value winning.
        if (!isValidSettingsKey(key) || !entries.emplace(key, *value).second) return std::nullopt;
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
    // Set before reading, so a failed read is not tried again and cannot later overwrite values
    // set in memory.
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
    // path() above has filled path_, so it can be used directly from here on.
    if (!somethingAt(path_)) return;  // the first run
    unreadableInPlace_ = true;
    log::warn("settings file %s cannot be read (%s); starting with no settings", path_.c_str(), why.c_str());
}

// Under the first free name: a file kept from an earlier launch stays as it is.
bool Settings::moveUnreadableAside() {
    const std::string base = path_ + std::string(kUnreadableSuffix);
    // This value is reported only when the loop runs out of names; a failed rename puts its own
    // error here.
    int error = EEXIST;  // every name taken
    for (int n = 1; n <= kMaxUnreadableCopies; ++n) {
        const std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
        // rename would silently replace a file already there, so a taken name is skipped first.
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
    if (it == entries_.end() || (it->second != 0 && it->second != 1)) return defaultValue;
    return it->second == 1;
}

void Settings::setBool(std::string_view key, bool value) { setInt(key, value ? 1 : 0); }

int Settings::getInt(std::string_view key, int defaultValue) {
    load();
    const auto it = entries_.find(key);
    return it == entries_.end() ? defaultValue : it->second;
}

void Settings::setInt(std::string_view key, int value) {
    // Loading has to come before the change: a later load would replace entries_ and lose the new
    // value.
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
    // The atomic write renames over its target and would destroy the unreadable file, so that one
    // must be out of the way first. If it cannot be moved, the flag and the entries stay, and the
    // next flush tries again.
    if (unreadableInPlace_ && !moveUnreadableAside()) return false;
    return Files::writeFileAtomic(path(), formatSettings(entries_));
}

}  // namespace engine
