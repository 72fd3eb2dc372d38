/*
 * Exercises the Settings store and its text format, in which key=value lines stand between a
 * version header and an end line with the entry count and a checksum. Values that are set stay in
 * memory until flush() replaces the file, and a second Settings object on the same path plays the
 * part of the next process. The format tests feed parseSettings() texts that are cut, altered or
 * nearly right and expect no result. The store tests then check the consequences: a bad file reads
 * as empty, and a failed flush leaves the old state.
 */
#include "platform/settings.h"

#include "platform/files.h"
#include "support/deadline.h"
#include "test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SettingsTest : public ::testing::Test {
protected:
    TempFolder temp;
    // Declared after temp, from which it is built. No file stands there until a test writes one.
    const std::string path = temp / "settings.txt";
};

TEST_F(SettingsTest, FlushedValuesAreReadBackByTheNextProcess) {
    Settings first(path);
    EXPECT_FALSE(first.getBool("isFirst"));  // no file yet
    first.setBool("isFirst", true);
    first.setBool("isLevelOpen1", false);
    first.setBool("isLevelOpen2", true);
    // Setting a key again replaces its value, so the store must hold false in the end.
    first.setBool("isLevelOpen2", false);
    ASSERT_TRUE(first.flush());

    Settings next(path);
    EXPECT_TRUE(next.getBool("isFirst"));
    EXPECT_FALSE(next.getBool("isLevelOpen1", true));  // stored false beats the default
    EXPECT_FALSE(next.getBool("isLevelOpen2"));
    EXPECT_FALSE(next.getBool("isLevelOpen3"));        // never stored
    // For a key that was not stored the caller's default decides, whichever it is.
    EXPECT_TRUE(next.getBool("isLevelOpen3", true));
}

TEST_F(SettingsTest, ValuesSetButNotFlushedAreNotStored) {
    Settings first(path);
    first.setBool("kept", true);
    ASSERT_TRUE(first.flush());
    first.setBool("lost", true);
    // The same store sees its own change at once; the fresh store below sees the file, which was
    // flushed before "lost" was set.
    EXPECT_TRUE(first.getBool("lost"));
    EXPECT_FALSE(Settings(path).getBool("lost"));
}

TEST_F(SettingsTest, TheFileIsReadOnFirstUseNotWhenTheStoreIsMade) {
    // Made before the file exists. It still finds the value written afterwards, because its first
    // getBool() is what reads the file.
    Settings late(path);
    Settings writer(path);
    writer.setBool("isFirst", true);
    ASSERT_TRUE(writer.flush());
    EXPECT_TRUE(late.getBool("isFirst"));
}

TEST(SettingsFormat, RoundTripsAnyValidKey) {
    // Several keys imitate the format itself. "a=b" is stored as "a=b=1", so a line has to be
    // split at its last "=", and "end 0 00000000" must not be taken for the end line. The key of
    // 256 characters is the longest allowed.
    const SettingsMap entries = {{"isFirst", true},  {"isLevelOpen3", false}, {"a=b", true}, {"x=1", false},
                                 {"end 0 00000000", true}, {" spaced ", false}, {"~", true},
                                 {std::string(256, 'k'), true}};
    const std::string stored = formatSettings(entries);
    EXPECT_EQ(parseSettings(stored), entries);
    // An empty map is a valid state and has to stay distinct from a text that cannot be parsed.
    EXPECT_EQ(parseSettings(formatSettings({})), SettingsMap{});
}

TEST(SettingsFormat, RejectsEveryTruncationAndEveryChangedByte) {
    const std::string stored = formatSettings({{"isFirst", true}, {"isLevelOpen1", false}});
    // Stops one short of the full length, so the last cut removes just the final newline, and that
    // is refused too.
    for (std::size_t length = 0; length < stored.size(); ++length) {
        EXPECT_FALSE(parseSettings(stored.substr(0, length))) << "cut at " << length;
    }
    for (std::size_t i = 0; i < stored.size(); ++i) {
        std::string damaged = stored;
        // Flipping the lowest bit turns "1" into "0" and the other way round, so a damaged value
        // still looks well formed and the checksum has to reveal it.
        damaged[i] ^= 0x01;
        EXPECT_FALSE(parseSettings(damaged)) << "changed byte " << i;
    }
}

TEST(SettingsFormat, RejectsTextThatIsNotExactlyAStoredForm) {
    const std::string stored = formatSettings({{"isFirst", true}});
    std::string crlf;
    // Doubles as a check of line endings: each newline becomes CR LF while the entries stay the
    // same.
    for (const char c : stored) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::string texts[] = {
        "",
        stored + "isFirst=0\n",                   // data after the end line
        stored + "\n",
        crlf,
        std::string(stored.size(), '\0'),         // a file of zeros, as after a crash on some disks
        "\xff\xfe garbage \x01\x02\n",
        stored.substr(0, stored.find('\n') + 1),  // a header and nothing else
    };
    for (const std::string& text : texts) {
        EXPECT_FALSE(parseSettings(text)) << ::testing::PrintToString(text);
    }
}

// A file written before integers were stored, byte for byte.
constexpr std::string_view kBooleanOnlyFile =
    "settings 1\n"
    "isFirst=1\n"
    "isLevelOpen1=1\n"
    "isLevelOpen2=0\n"
    "isLevelOpen3=1\n"
    "end 4 bd731a9e\n";

TEST_F(SettingsTest, AFileOfBooleansOnlyLoadsUnchangedAndIsWrittenBackTheSame) {
    writeText(path, std::string(kBooleanOnlyFile));
    Settings settings(path);
    EXPECT_TRUE(settings.getBool("isFirst"));
    EXPECT_TRUE(settings.getBool("isLevelOpen1"));
    // The stored false must win over the default true, which shows that the key was really read.
    EXPECT_FALSE(settings.getBool("isLevelOpen2", true));
    EXPECT_TRUE(settings.getBool("isLevelOpen3"));
    EXPECT_EQ(settings.getInt("musicVolume", 100), 100);  // a key it never held
    ASSERT_TRUE(settings.flush());
    // Loading and flushing must reproduce the same bytes, so support for integers may change
    // neither the header nor the way Booleans are written.
    EXPECT_EQ(readText(path), kBooleanOnlyFile);
}

TEST_F(SettingsTest, IntegersAreStoredBesideBooleans) {
    Settings first(path);
    first.setBool("isFirst", true);
    first.setInt("musicVolume", 40);
    first.setInt("offset", -7);
    first.setInt("big", 2147483647);
    ASSERT_TRUE(first.flush());
    // The newline in front makes the match cover a whole line rather than the tail of a longer
    // key.
    EXPECT_THAT(readText(path), ::testing::HasSubstr("\nmusicVolume=40\n"));

    Settings next(path);
    EXPECT_TRUE(next.getBool("isFirst"));
    // Booleans are stored as 1 and 0, so a stored true also reads as the integer 1.
    EXPECT_EQ(next.getInt("isFirst"), 1);
    EXPECT_EQ(next.getInt("musicVolume"), 40);
    EXPECT_EQ(next.getInt("offset"), -7);
    EXPECT_EQ(next.getInt("big"), 2147483647);
    // A number is not a Boolean: it reads as the default, whichever that is.
    EXPECT_FALSE(next.getBool("musicVolume"));
    EXPECT_TRUE(next.getBool("musicVolume", true));
}

// The end line a body of one entry needs: FNV-1a (32 bits) of the bytes before it.
std::string endLineOfOne(std::string_view body) {
    std::uint32_t hash = 2166136261u;
    // The cast keeps bytes above 127 from being sign-extended: 0xC3 would otherwise enter as
    // 0xFFFFFFC3 where char is signed. The product wraps at 32 bits, as this hash requires.
    for (const char c : body) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    char line[32];
    // The hash is padded to eight digits. The line needs 16 bytes with its terminator, so it fits
    // the buffer.
    std::snprintf(line, sizeof line, "end 1 %08x\n", static_cast<unsigned>(hash));
    return line;
}

TEST(SettingsFormat, RefusesValuesThatAreNotCanonicalIntegers) {
    const std::string good = "settings 1\nkey=5\n";
    // Shows first that the helper's end line is accepted. The refusals below are then due to the
    // value and not to a wrong count or checksum.
    ASSERT_EQ(parseSettings(good + endLineOfOne(good)), (SettingsMap{{"key", 5}}));
    // There is one accepted spelling for each number, so leading zeros, a plus sign and "-0" are
    // refused; 2147483648 is one above the largest int.
    for (const char* value : {"05", "+5", "-0", "", "4x", " 4", "2147483648", "1.5", "0x10"}) {
        const std::string body = std::string("settings 1\nkey=") + value + "\n";
        EXPECT_FALSE(parseSettings(body + endLineOfOne(body))) << value;
    }
    // The smallest int is written as a difference because 2147483648 does not fit an int, and the
    // minus sign would be applied after it.
    const SettingsMap entries = {{"v", -2147483647 - 1}, {"w", 0}, {"x=5", 12}};
    EXPECT_EQ(parseSettings(formatSettings(entries)), entries);
}

TEST(SettingsFormat, AcceptsOnlyPrintableKeys) {
    for (const char* key : {"isFirst", "isLevelOpen%d", " ", "~!@#"}) {
        EXPECT_TRUE(isValidSettingsKey(key)) << key;
    }
    // The key of 257 characters is one over the limit. The last key needs its explicit length of
    // 4: without it the string would end before the NUL and be the valid key "nul".
    const std::string invalid[] = {"", "two\nlines", "tab\there", "caf\xc3\xa9", std::string(257, 'k'),
                                   std::string("nul\0", 4)};
    for (const std::string& key : invalid) {
        EXPECT_FALSE(isValidSettingsKey(key)) << ::testing::PrintToString(key);
    }
}

TEST_F(SettingsTest, AnInvalidKeyIsNotStored) {
    LogCapture log;
    Settings settings(path);
    // Written as it stands, this key would split into two lines, and the second, "lines=1=1",
    // would read as an entry of its own.
    settings.setBool("two\nlines=1", true);
    settings.setBool("", true);
    EXPECT_FALSE(settings.getBool("two\nlines=1"));
    ASSERT_TRUE(settings.flush());
    EXPECT_EQ(parseSettings(readText(path)), SettingsMap{});
    // One line for each refused setBool(); asking for an invalid key and flushing add none.
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(SettingsTest, ADamagedFileReadsAsEmptyAndIsReplacedByTheNextFlush) {
    const std::string stored = formatSettings({{"isFirst", true}});
    // Cutting three bytes removes the final newline and two checksum digits, so the entry itself
    // is still legible but must not be used.
    for (const std::string& damaged : {stored.substr(0, stored.size() - 3), std::string("garbage"),
                                       std::string()}) {
        writeText(path, damaged);
        LogCapture log;
        Settings settings(path);
        EXPECT_FALSE(settings.getBool("isFirst"));
        settings.setBool("isLevelOpen1", true);
        ASSERT_TRUE(settings.flush());
        // Nothing is salvaged from the damaged file: isFirst is gone and the new key stands alone.
        EXPECT_EQ(parseSettings(readText(path)), (SettingsMap{{"isLevelOpen1", true}}));
    }
}

// Whatever stands in the file's place and cannot be read is warned about and kept beside
// the new file, never destroyed, and never makes the game wait.
TEST_F(SettingsTest, WhatCannotBeReadIsWarnedAboutAndKeptBesideTheNewFile) {
    const std::string stored = formatSettings({{"isFirst", true}, {"extra", true}});
    using Check = bool (*)(const std::string& kept);
    // make() puts the obstacle in the file's place, why is the reason expected in the warning, and
    // kept() examines what was moved aside. They are plain function pointers, so the lambdas
    // cannot capture and receive the stored text as a parameter.
    struct Case {
        const char* name;
        void (*make)(const std::string& path, const std::string& stored);
        const char* why;
        Check kept;
    };
    // The checks on kept objects avoid opening what would block or fail: a pipe is recognised by
    // its type, a link is examined without being followed, and the file without permissions is
    // judged by its size.
    const Case cases[] = {
        {"damaged", [](const std::string& p, const std::string& s) { writeText(p, s.substr(0, s.size() - 3)); },
         "damaged", [](const std::string& k) { return readText(k).starts_with("settings 1\n"); }},
        {"over 1 MB", [](const std::string& p, const std::string& s) { writeText(p, s + std::string(1 << 20, '#')); },
         "larger than 1048576 bytes", [](const std::string& k) { return std::filesystem::file_size(k) > (1u << 20); }},
        {"folder", [](const std::string& p, const std::string&) { std::filesystem::create_directory(p); },
         "not a regular file", [](const std::string& k) { return std::filesystem::is_directory(k); }},
        {"named pipe", [](const std::string& p, const std::string&) { mkfifo(p.c_str(), 0600); },
         "not a regular file", [](const std::string& k) { return std::filesystem::is_fifo(k); }},
        {"link to a device", [](const std::string& p, const std::string&) { symlink("/dev/zero", p.c_str()); },
         "not a regular file",
         [](const std::string& k) { return std::filesystem::read_symlink(k) == "/dev/zero"; }},
        {"link loop", [](const std::string& p, const std::string&) { symlink(p.c_str(), p.c_str()); },
         "Too many levels of symbolic links", [](const std::string& k) { return std::filesystem::is_symlink(k); }},
        {"unreadable", [](const std::string& p, const std::string& s) { writeText(p, s); chmod(p.c_str(), 0); },
         "Permission denied", [](const std::string& k) { return std::filesystem::file_size(k) > 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string_view(c.name) == "unreadable" && geteuid() == 0) continue;  // root reads it anyway
        // A new folder for each case, so the kept file gets the plain ".unreadable" name without a
        // number.
        TempFolder folder;
        const std::string file = folder / "settings.txt";
        c.make(file, stored);
        // Opening the pipe or reading the device could go on forever, hence the deadline around
        // loading and flushing.
        EXPECT_TRUE(gvtest::finishesWithin(5, [&] {
            LogCapture log;
            Settings settings(file);
            // A true here would mean that an unreadable file had supplied a value; returning false
            // fails the expectation.
            if (settings.getBool("isFirst")) return false;
            settings.setBool("isLevelOpen1", true);
            return settings.flush() &&
                   log.contains("settings file " + file + " cannot be read (" + c.why + ")") &&
                   log.contains("kept as " + file + ".unreadable");
        }));
        EXPECT_EQ(parseSettings(readText(file)), (SettingsMap{{"isLevelOpen1", true}}));
        EXPECT_TRUE(c.kept(file + ".unreadable"));
    }
}

TEST_F(SettingsTest, AnEarlierKeptFileIsNotReplacedByALaterOne) {
    writeText(path, "first damage");
    // Occupies the first name for kept files, so the two damaged files below have to move on to
    // "-2" and "-3".
    writeText(path + ".unreadable", "kept before");
    for (const char* damage : {"second damage", "third damage"}) {
        writeText(path, damage);
        LogCapture log;
        Settings settings(path);
        // No value is read or set before this: flush() by itself must move the damaged file aside
        // before it writes an empty state.
        ASSERT_TRUE(settings.flush());
    }
    EXPECT_EQ(readText(path + ".unreadable"), "kept before");
    EXPECT_EQ(readText(path + ".unreadable-2"), "second damage");
    EXPECT_EQ(readText(path + ".unreadable-3"), "third damage");
    EXPECT_EQ(parseSettings(readText(path)), SettingsMap{});
}

TEST_F(SettingsTest, AMissingFileIsAFirstRunNotAWarning) {
    LogCapture log;
    Settings settings(path);
    EXPECT_FALSE(settings.getBool("isFirst"));
    ASSERT_TRUE(settings.flush());
    EXPECT_THAT(log.lines, IsEmpty());
    // With no earlier file there is nothing to move aside, so no ".unreadable" may appear.
    EXPECT_THAT(folderNames(temp.path()), ElementsAre("settings.txt"));
}

TEST_F(SettingsTest, AFailedFlushLeavesTheOldStateWhole) {
    Settings settings(path);
    settings.setBool("isFirst", true);
    ASSERT_TRUE(settings.flush());
    const std::string before = readText(path);

    // Forty more keys make the new state far longer than the old one, so that it cannot fit the
    // limit below.
    for (int n = 1; n <= 40; ++n) settings.setBool("isLevelOpen" + std::to_string(n), true);
    LogCapture log;
    {
        FileSizeLimit limit(before.size() + 10);  // room for a part of the new state only
        EXPECT_FALSE(settings.flush());
    }
    EXPECT_EQ(readText(path), before);
    EXPECT_THAT(folderNames(temp.path()), ElementsAre("settings.txt"));
    // Fresh stores are used because the first one still holds the new values in memory.
    EXPECT_TRUE(Settings(path).getBool("isFirst"));
    EXPECT_FALSE(Settings(path).getBool("isLevelOpen1"));
}

TEST_F(SettingsTest, ATemporaryFileOfAnInterruptedFlushIsIgnored) {
    // The number in the name is above the highest process number Linux hands out, so it cannot
    // belong to a running writer.
    const std::string leftover = temp / ".settings.txt.tmp-999999999-0";
    // Interrupted before the first flush ever finished: there is no state yet.
    writeText(leftover, formatSettings({{"isFirst", true}}));
    // The leftover holds a complete and valid state, yet it must not be picked up: what counts is
    // the file under its final name.
    EXPECT_FALSE(Settings(path).getBool("isFirst"));

    Settings settings(path);
    settings.setBool("isLevelOpen1", true);
    ASSERT_TRUE(settings.flush());
    // This time the leftover is cut off after 20 bytes and lies beside a finished file, which must
    // be read as if the leftover were not there.
    writeText(leftover, formatSettings({{"isLevelOpen1", false}}).substr(0, 20));
    EXPECT_TRUE(Settings(path).getBool("isLevelOpen1"));
}

TEST_F(SettingsTest, TheSharedStoreLivesInTheWritableFolder) {
    // The folder is set before the shared store is first used here, so that its file lands in the
    // temporary folder.
    Files::shared().setWritableDir(temp / "data");
    EXPECT_EQ(Settings::shared().path(), temp / "data/settings.txt");
    Settings::shared().setBool("isFirst", true);
    ASSERT_TRUE(Settings::shared().flush());
    // A separate store on the expected path confirms that the value reached the disk and not just
    // the shared object.
    EXPECT_TRUE(Settings(temp / "data/settings.txt").getBool("isFirst"));
}

}  // namespace
}  // namespace engine
