#include "load/file_reading.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/app_error.h"
#include "tests/support/test_files.h"

namespace ctiq {
namespace {

TEST(ReadWholeFile, ReadsEveryByte) {
    test::TempFolder folder;
    const std::vector<std::uint8_t> bytes = {0, 1, 2, 255, 0};
    test::writeBytes(folder.file("a b.raw"), bytes);
    ImageBytes into = {9, 9};
    readWholeFile(folder.file("a b.raw"), into);
    EXPECT_EQ(into, bytes);
    test::writeBytes(folder.file("empty"), {});
    readWholeFile(folder.file("empty"), into);
    EXPECT_TRUE(into.empty());
}

TEST(ReadWholeFile, MissingFileOrFolderCannotBeOpened) {
    test::TempFolder folder;
    ImageBytes into = {1};
    for (auto [path, why] : {std::pair{folder.file("missing.raw"), "ファイルがありません"},
                             std::pair{folder.path(), "フォルダです"},
                             std::pair{std::string("/dev/null"), "通常のファイルではありません"}}) {
        try {
            readWholeFile(path, into);
            ADD_FAILURE() << path;
        } catch (const AppError& e) {
            EXPECT_EQ(std::string(e.what()), "ファイル " + path + " は開けません (" + why + ")");
        }
        EXPECT_TRUE(into.empty());
    }
}

// A file read again is shared while it stays as it was (the frames of one file), and read anew
// once it changed: another size, or the same size with another modification time.
TEST(ReadFileShared, SharesAFileUntilItChanges) {
    test::TempFolder folder;
    const std::string path = folder.file("frames.dcm");
    test::writeBytes(path, {1, 2, 3, 4});
    const auto first = readFileShared(path);
    EXPECT_EQ(readFileShared(path), first);  // the same bytes, not a copy
    test::writeBytes(path, {5, 6, 7, 8, 9});
    EXPECT_EQ(*readFileShared(path), (ImageBytes{5, 6, 7, 8, 9}));
    const auto modified = std::filesystem::last_write_time(path);
    test::writeBytes(path, {0, 6, 7, 8, 9});
    std::filesystem::last_write_time(path, modified + std::chrono::seconds(1));
    EXPECT_EQ(*readFileShared(path), (ImageBytes{0, 6, 7, 8, 9}));
    EXPECT_EQ(*first, (ImageBytes{1, 2, 3, 4}));  // a holder keeps what it was given
    EXPECT_THROW(readFileShared(folder.file("missing.dcm")), AppError);
}

}  // namespace
}  // namespace ctiq
