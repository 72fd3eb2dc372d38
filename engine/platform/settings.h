#pragma once
// The key-value store of Booleans the game keeps between launches.
//
// Values change in memory and reach the disk only on flush(), which replaces the file
// atomically: after a crash or kill the file holds the whole old or the whole new state.
// The file is read on first use; a missing file reads as empty. Anything else in its
// place that cannot be read as settings (damaged, too large, unreadable, not a regular
// file) also reads as empty, with a warning, and the next flush first moves it aside to
// "settings.txt.unreadable" (or ".unreadable-2" and on, never over an earlier one), so
// that nothing is destroyed; if it cannot be moved, nothing is written.
//
// File format, one entry per line, keys sorted:
//   settings 1
//   KEY=0 or KEY=1
//   end COUNT CHECKSUM
// COUNT is the number of entries and CHECKSUM the FNV-1a hash (8 hex digits) of every
// byte before the end line, so a truncated or altered file is recognised as damaged.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using SettingsMap = std::map<std::string, bool, std::less<>>;

// A key is 1 to 256 printable ASCII characters (space to '~').
bool isValidSettingsKey(std::string_view key);

// The stored form of the entries (keys must be valid).
std::string formatSettings(const SettingsMap& entries);
// The entries of a stored form, or nothing when the text is not exactly such a form.
std::optional<SettingsMap> parseSettings(std::string_view text);

class Settings {
public:
    static constexpr const char* kFileName = "settings.txt";

    // The process's store, in the writable folder (resolved on first use, so the host
    // can choose the folder first).
    static Settings& shared();

    // A store kept in the file at path.
    explicit Settings(std::string path);

    bool getBool(std::string_view key, bool defaultValue = false);
    // An invalid key is ignored, with a warning.
    void setBool(std::string_view key, bool value);
    // Writes every entry; false when the file could not be replaced.
    bool flush();

    const std::string& path();

private:
    Settings() = default;
    void load();
    bool moveUnreadableAside();

    std::string path_;
    bool loaded_ = false;
    bool unreadableInPlace_ = false;
    SettingsMap entries_;
};

}  // namespace engine
