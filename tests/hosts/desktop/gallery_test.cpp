/*
 * Tests the two steps of saving a picture: turning the game's argument into a path directly inside
 * one folder, and copying a PNG from there under a fresh name. Refusals come back as an empty
 * optional, and for copies the tests also look at the target folder and the log. The files are
 * real ones in temporary folders, so links, folders and pipes are met as the file system presents
 * them.
 */
#include "gallery.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/deadline.h"
#include "test_support.h"

namespace host::gallery {
namespace {

TEST(Gallery, ArgumentMustNameOneFileInTheFolder) {
    static const std::string tooLong = "/" + std::string(256, 'a');
    struct Case {
        std::string_view argument;
        std::optional<std::string> path;
    };
    // One leading slash may be there or not; a second one, a further separator, a backslash or a
    // dot name is refused. The length 7 is given for "/x\0.png" because a view made from the bare
    // literal would end at the zero byte and test "/x" instead. `tooLong` is a slash and a name of
    // 256 characters.
    const Case cases[] = {
        {"/PhotoShoot_Photo.png", "/data/PhotoShoot_Photo.png"},
        {"PhotoShoot_Photo.png", "/data/PhotoShoot_Photo.png"},
        {"/.hidden.png", "/data/.hidden.png"},
        {"", std::nullopt},
        {"/", std::nullopt},
        {"//x.png", std::nullopt},
        {"/..", std::nullopt},
        {"/.", std::nullopt},
        {"/../x.png", std::nullopt},
        {"/sub/x.png", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"/a\\..\\x.png", std::nullopt},
        {std::string_view("/x\0.png", 7), std::nullopt},
        {tooLong, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(pictureInFolder("/data/", c.argument), c.path) << c.argument;
    // The folder may come with or without its closing slash, and the path has a single one either
    // way.
    EXPECT_EQ(pictureInFolder("/data", "/x.png"), "/data/x.png");
}

TEST(Gallery, PicturesFolderIsAnAbsolutePath) {
    const std::string folder = picturesFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_NE(folder.back(), '/');
}

TEST(Gallery, CopiesAPngUnderFreshNamesIntoAFolderItMakes) {
    TempFolder data;
    writeText(data / "p.png", tinyPng());
    // Neither "new" nor "Pictures" exists yet, so both levels have to be made.
    const std::string target = data / "new/Pictures";
    const auto first = copyPicture(data / "p.png", target);
    const auto second = copyPicture(data / "p.png", target);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(readText(*second), tinyPng());
    const auto names = folderNames(target);
    ASSERT_EQ(names.size(), 2u);  // no temporary file left behind
    for (const std::string& name : names) EXPECT_EQ(name.rfind("Gloamveil-", 0), 0u) << name;
}

TEST(Gallery, RefusesWhatIsNotAPlainPngFile) {
    TempFolder data;
    writeText(data / "settings.txt", "settings 1\n");
    writeText(data / "empty.png", "");
    writeText(data / "real.png", tinyPng());
    // The link leads to a good PNG, so a refusal can only be for its being a link.
    ASSERT_EQ(symlink((data / "real.png").c_str(), (data / "link.png").c_str()), 0);
    std::filesystem::create_directory(data / "folder.png");
    LogCapture log;
    for (const char* name : {"settings.txt", "empty.png", "link.png", "folder.png", "missing.png"})
        EXPECT_EQ(copyPicture(data / name, data / "out"), std::nullopt) << name;
    EXPECT_TRUE(folderNames(data / "out").empty());
    EXPECT_TRUE(log.contains("not a readable PNG picture"));
}

TEST(Gallery, APipeUnderThePicturesNameIsRefusedWithoutWaiting) {
    TempFolder data;
    // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody
    // does here; the deadline of five seconds turns such a hang into a failure.
    ASSERT_EQ(mkfifo((data / "PhotoShoot_Photo.png").c_str(), 0600), 0);
    EXPECT_TRUE(finishesWithin(5, [&] {
        LogCapture log;
        return copyPicture(data / "PhotoShoot_Photo.png", data / "out") == std::nullopt &&
               log.contains("not a readable PNG picture");
    }));
    EXPECT_TRUE(folderNames(data / "out").empty());
}

}  // namespace
}  // namespace host::gallery
