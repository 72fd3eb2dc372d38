/*
 * Exercises Files on real temporary folders: the search for assets across ordered roots, the
 * refusal of unsuitable names and file kinds, the choice of the writable folder, and the atomic
 * replacement of a file. FilesTest builds two asset roots with an overlapping name plus one file
 * outside both, and its tests look assets up through them. AtomicWriteTest judges a write by its
 * result, by the target's content and by the names left in the folder. Tests of the default
 * writable folder change environment variables of the whole process and restore them on their last
 * lines.
 */
#include "platform/files.h"

#include "support/deadline.h"
#include "test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Maps a missing result to a marker, so one comparison checks both presence and content. An empty
// file gives "" and stays distinct from "<missing>".
std::string text(const std::optional<std::vector<std::uint8_t>>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<missing>";
}

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(temp / "first/sub");
        std::filesystem::create_directories(temp / "second");
        writeText(temp / "first/shared.png", "first");
        // The same name stands in both roots with different content, so the text that is read
        // tells which root won.
        writeText(temp / "second/shared.png", "second");
        writeText(temp / "second/only.png", "only");
        writeText(temp / "first/sub/deep.png", "deep");
        // Lies beside the roots, where "../outside.png" would lead from either of them.
        writeText(temp / "outside.png", "outside");
        // The order is the search order. One root is given with a trailing slash and one without,
        // to cover both spellings.
        files.setAssetRoots({temp / "first", temp / "second/"});
    }

    TempFolder temp;
    Files files;
};

TEST_F(FilesTest, FindsAnAssetInTheFirstRootThatHasIt) {
    EXPECT_EQ(text(files.readAsset("shared.png")), "first");
    EXPECT_EQ(text(files.readAsset("only.png")), "only");
    EXPECT_EQ(text(files.readAsset("sub/deep.png")), "deep");
    EXPECT_EQ(files.assetPath("only.png"), temp / "second/only.png");
    EXPECT_TRUE(files.assetExists("sub/deep.png"));
    EXPECT_THAT(files.missingAssets(), IsEmpty());
}

TEST_F(FilesTest, ReportsEachMissingAssetOnceAndKeepsTheirNamesSorted) {
    LogCapture log;
    EXPECT_FALSE(files.readAsset("zebra.png"));
    EXPECT_EQ(files.assetPath("zebra.png"), "");
    // The second request for zebra.png fails like the first but adds no log line, and neither did
    // assetPath() above.
    EXPECT_FALSE(files.readAsset("zebra.png"));
    EXPECT_EQ(files.assetPath("apple.plist"), "");
    EXPECT_FALSE(files.readAsset("sub"));            // a folder is no asset
    EXPECT_FALSE(files.assetExists("quiet.png"));    // asking whether it exists reports nothing

    // The log keeps the order of the requests, while missingAssets() below is sorted: zebra,
    // apple, sub becomes apple, sub, zebra.
    EXPECT_THAT(log.lines, ElementsAre("missing asset zebra.png", "missing asset apple.plist",
                                       "missing asset sub"));
    EXPECT_THAT(files.missingAssets(), ElementsAre("apple.plist", "sub", "zebra.png"));

    files.clearMissingAssets();
    EXPECT_THAT(files.missingAssets(), IsEmpty());
    // After clearing, the same name counts as new and is listed again.
    EXPECT_FALSE(files.readAsset("zebra.png"));
    EXPECT_THAT(files.missingAssets(), ElementsAre("zebra.png"));
}

TEST_F(FilesTest, RefusesNamesThatWouldLeaveTheRoots) {
    // Each of these names a file that exists, or would if the name were followed.
    const std::string names[] = {
        "../outside.png", "sub/../../outside.png", "sub/../shared.png", "..", temp / "outside.png",
        "/etc/passwd",    "sub\\deep.png",         "",                  std::string("only.png\0x", 10),
    };
    LogCapture log;
    // The last name is "only.png", a NUL and an "x", 10 characters in all. Without the explicit
    // length the string would end at the NUL and name a valid asset, and code that cut it there
    // would find second/only.png.
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Files::isSafeRelativeName(name));
        EXPECT_FALSE(files.assetExists(name));
        EXPECT_FALSE(files.readAsset(name));
        EXPECT_EQ(files.assetPath(name), "");
    }
    // Refused names are recorded as missing too, each under its own spelling, even the empty one.
    EXPECT_EQ(files.missingAssets().size(), std::size(names));
    EXPECT_TRUE(Files::isSafeRelativeName("sub/deep.png"));
    // Two dots are refused as a whole path component; inside a longer name they are ordinary
    // characters.
    EXPECT_TRUE(Files::isSafeRelativeName("a..b/..c.png"));
}

TEST_F(FilesTest, ReadsOnlyRegularFilesAndNeverWaitsOnAPipe) {
    ASSERT_EQ(mkfifo((temp / "pipe").c_str(), 0600), 0);
    ASSERT_EQ(symlink((temp / "pipe").c_str(), (temp / "link-to-pipe").c_str()), 0);
    ASSERT_EQ(symlink("/dev/zero", (temp / "link-to-device").c_str()), 0);
    for (const char* name : {"pipe", "link-to-pipe", "link-to-device"}) {
        const std::string path = temp / name;
        // A plain open of a pipe for reading waits for a writer, and /dev/zero has no end, so a
        // wrong implementation would hang here; the deadline turns that into a failure. SIZE_MAX
        // rules out the size limit as the reason for the refusal.
        EXPECT_TRUE(finishesWithin(5, [&] {
            std::string why;
            return !Files::readFile(path, SIZE_MAX, &why) && why == "not a regular file";
        })) << name;
    }
}

TEST_F(FilesTest, AFileOverItsLimitIsRefusedBeforeItIsRead) {
    // Sparse: a gigabyte on paper, nothing on disk; reading it would take a gigabyte.
    const std::string huge = temp / "first/huge.png";
    writeText(huge, "x");
    // The file grows to 1073741824 bytes, far above the limit of 1048576 used below.
    std::filesystem::resize_file(huge, std::uintmax_t{1} << 30);
    std::string why;
    EXPECT_FALSE(Files::readFile(huge, 1 << 20, &why));
    EXPECT_EQ(why, "larger than 1048576 bytes");
    // The limit is inclusive: "only" has 4 bytes and is read with a limit of 4.
    EXPECT_EQ(text(Files::readFile(temp / "second/only.png", 4)), "only");  // exactly at the limit

    LogCapture log;
    EXPECT_FALSE(files.readAsset("huge.png", 1 << 20));
    EXPECT_THAT(log.lines, ElementsAre("cannot read asset huge.png: larger than 1048576 bytes"));
    EXPECT_THAT(files.missingAssets(), IsEmpty()) << "it is there, only too large";
}

TEST_F(FilesTest, WritableFolderIsCreatedOnDemandWithATrailingSlash) {
    // Neither "data" nor "deeper" exists yet, so the parent has to be created as well.
    files.setWritableDir(temp / "data/deeper");
    EXPECT_EQ(files.writableDir(), temp / "data/deeper/");
    EXPECT_TRUE(std::filesystem::is_directory(temp / "data/deeper"));
}

TEST_F(FilesTest, DefaultWritableFolderFollowsTheUsersDataFolder) {
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    // Copies are taken because setenv() may invalidate the text that getenv() returned. The
    // pointers serve afterwards just to tell an unset variable from an empty one.
    const std::string xdg = savedXdg ? savedXdg : "", home = savedHome ? savedHome : "";

    setenv("XDG_DATA_HOME", (temp / "xdg").c_str(), 1);
    // Until the application names it, the folder is named after the program.
    EXPECT_EQ(files.writableDir(), temp / ("xdg/" + std::string(program_invocation_short_name) + "/"));

    ASSERT_TRUE(files.setDataFolderName("someapp"));
    EXPECT_EQ(files.writableDir(), temp / "xdg/someapp/");
    EXPECT_TRUE(std::filesystem::is_directory(temp / "xdg/someapp"));

    // A relative XDG_DATA_HOME does not count, so the default falls back to .local/share under
    // HOME.
    setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
    setenv("HOME", (temp / "home").c_str(), 1);
    EXPECT_EQ(files.writableDir(), temp / "home/.local/share/someapp/");

    files.setWritableDir(temp / "chosen");
    EXPECT_EQ(files.writableDir(), temp / "chosen/");
    // An empty folder withdraws the explicit choice and brings the default back.
    files.setWritableDir("");
    EXPECT_EQ(files.writableDir(), temp / "home/.local/share/someapp/");

    savedXdg ? setenv("XDG_DATA_HOME", xdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    savedHome ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
}

TEST_F(FilesTest, DataFolderNameMustBeOnePlainFolder) {
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    const std::string xdg = savedXdg ? savedXdg : "";
    setenv("XDG_DATA_HOME", (temp / "xdg").c_str(), 1);
    ASSERT_TRUE(files.setDataFolderName("kept"));
    for (const char* bad : {"", ".", "..", "a/b", "/abs", "back\\slash"}) {
        SCOPED_TRACE(bad);
        // A refused name changes nothing: the folder stays "kept", even for the empty name, which
        // does not reset it.
        EXPECT_FALSE(files.setDataFolderName(bad));
        EXPECT_EQ(files.writableDir(), temp / "xdg/kept/");
    }
    savedXdg ? setenv("XDG_DATA_HOME", xdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
}

class AtomicWriteTest : public ::testing::Test {
protected:
    TempFolder temp;
    // Built from temp, so temp has to be declared first: members are initialised in the order of
    // their declaration.
    const std::string target = temp / "picture.png";
};

TEST_F(AtomicWriteTest, CreatesAndReplacesTheFileLeavingNothingElse) {
    EXPECT_TRUE(Files::writeFileAtomic(target, "old content"));
    EXPECT_EQ(readText(target), "old content");
    EXPECT_TRUE(Files::writeFileAtomic(target, "new"));
    EXPECT_EQ(readText(target), "new");
    // Empty content is a valid write and must leave an empty file, not the previous bytes.
    EXPECT_TRUE(Files::writeFileAtomic(target, ""));
    EXPECT_EQ(readText(target), "");
    EXPECT_THAT(folderNames(temp.path()), ElementsAre("picture.png"));
}

TEST_F(AtomicWriteTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    ASSERT_TRUE(Files::writeFileAtomic(target, "old content"));
    LogCapture log;
    {
        // The old content was written before the limit applies, since its 11 bytes would not fit
        // into 4 either.
        FileSizeLimit limit(4);  // the new bytes cannot all be written
        EXPECT_FALSE(Files::writeFileAtomic(target, "new content that does not fit"));
    }
    EXPECT_EQ(readText(target), "old content");
    EXPECT_THAT(folderNames(temp.path()), ElementsAre("picture.png"));
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(AtomicWriteTest, FailsWhereTheTargetCannotBeWritten) {
    std::filesystem::create_directories(temp / "folder");
    writeText(temp / "file", "a file");
    const std::string targets[] = {
        temp / "folder",          // a folder in the target's place
        temp / "folder/",         // no file name at all
        temp / "absent/x.png",    // the folder is missing
        temp / "file/x.png",      // the "folder" is a file
    };
    LogCapture log;
    for (const std::string& path : targets) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(Files::writeFileAtomic(path, "bytes"));
    }
    EXPECT_THAT(folderNames(temp.path()), ElementsAre("file", "folder"));
    // A failed write must not leave a temporary file inside the folder that stood in the target's
    // place, nor beside it.
    EXPECT_THAT(folderNames(temp / "folder"), IsEmpty());
    EXPECT_EQ(readText(temp / "file"), "a file");
}

TEST_F(AtomicWriteTest, FailsInAReadOnlyFolder) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    ASSERT_TRUE(Files::writeFileAtomic(target, "old content"));
    // Mode 0500 forbids new entries in the folder, although the target itself could still be
    // written in place. The failure below therefore shows that the bytes go through a new file.
    chmod(temp.path().c_str(), 0500);
    LogCapture log;
    EXPECT_FALSE(Files::writeFileAtomic(target, "new"));
    // Write permission returns before the checks, so that the folder can be emptied again.
    chmod(temp.path().c_str(), 0700);
    EXPECT_EQ(readText(target), "old content");
    EXPECT_THAT(folderNames(temp.path()), ElementsAre("picture.png"));
}

TEST_F(AtomicWriteTest, RemovesTemporaryFilesOfKilledWritersOnly) {
    // A process that has ended: its leftover can go.
    const pid_t child = fork();
    // _exit() ends the child without running the exit handlers and stream flushes it inherited
    // from the test process.
    if (child == 0) _exit(0);
    // Until it is waited for, an ended child remains as a zombie and its process number still
    // counts as in use.
    waitpid(child, nullptr, 0);
    const std::string dead = ".picture.png.tmp-" + std::to_string(child) + "-0";
    // The parent of the test process is still running, so a file that carries its number may be in
    // use and has to stay.
    const std::string live = ".picture.png.tmp-" + std::to_string(getppid()) + "-0";
    // Carries the dead process's number but belongs to another target, so writing picture.png must
    // not touch it.
    const std::string other = ".other.png.tmp-" + std::to_string(child) + "-0";
    for (const std::string& name : {dead, live, other}) writeText(temp / name, "half");

    ASSERT_TRUE(Files::writeFileAtomic(target, "new"));
    EXPECT_EQ(readText(target), "new");
    EXPECT_THAT(folderNames(temp.path()), ElementsAre(other, live, "picture.png"));
}

}  // namespace
}  // namespace engine
