#pragma once
// The key-value store of Booleans and small integers the game keeps between launches.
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
//   KEY=VALUE    (a decimal integer in canonical form: 0 and 1 for Booleans, -5, 80)
//   end COUNT CHECKSUM
// COUNT is the number of entries and CHECKSUM the FNV-1a hash (8 hex digits) of every
// byte before the end line, so a truncated or altered file is recognised as damaged.
// A file that holds only Booleans is written exactly as before integers were stored, so
// every earlier file reads unchanged.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using SettingsMap = std::map<std::string, int, std::less<>>;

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

    // A stored value other than 0 or 1 is not a Boolean: it reads as the default.
    bool getBool(std::string_view key, bool defaultValue = false);
    // An invalid key is ignored, with a warning.
    void setBool(std::string_view key, bool value);
    int getInt(std::string_view key, int defaultValue = 0);
    void setInt(std::string_view key, int value);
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
