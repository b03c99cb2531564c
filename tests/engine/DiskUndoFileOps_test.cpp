#include "engine/DiskUndoFileOps.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/TempFolder.h"

namespace sorvane {
namespace {

using testing::FileTree;
using testing::ReadTree;
using testing::TempFolder;
using testing::WriteFile;

// A folder below the output folder that became a link between undo's look and its change
// (another user swapped it): every operation that would reach a file through it refuses, so
// the files at its far end stay as they are, even the one a removal expects by its identity.
TEST(DiskUndoFileOps, NoOperationBelowTheOutputFolderGoesThroughALink) {
    TempFolder temp;
    const std::string in = temp / "in", out = temp / "out", elsewhere = temp / "elsewhere";
    WriteFile(elsewhere + "/06/a.jpg", "photo a");
    WriteFile(in + "/a.jpg", "photo a");
    std::filesystem::create_directories(elsewhere + "/06/empty");
    std::filesystem::create_directories(out + "/2017");
    std::filesystem::create_directory_symlink(elsewhere + "/06", out + "/2017/06");
    const std::string placed = out + "/2017/06/a.jpg";
    struct stat far;
    ASSERT_EQ(stat(placed.c_str(), &far), 0);
    const FileTree before = ReadTree(elsewhere);

    DiskUndoFileOps files;
    files.EnterRun(in, out);
    struct stat looked;
    ASSERT_TRUE(files.Look(placed, looked));
    EXPECT_FALSE(S_ISREG(looked.st_mode));
    EXPECT_EQ(files.Compare(in + "/a.jpg", placed), ContentMatch::Unreadable);
    EXPECT_FALSE(files.Hash(placed).has_value());
    EXPECT_FALSE(files.RemoveFile(placed, far));
    EXPECT_FALSE(files.RemoveEmptyFolder(out + "/2017/06/empty"));
    std::filesystem::remove(in + "/a.jpg");
    EXPECT_FALSE(files.MoveBack(placed, in + "/a.jpg").Done());
    EXPECT_FALSE(files.CopyBack(placed, in + "/a.jpg", 0, 0644).Done());

    EXPECT_EQ(ReadTree(elsewhere), before);
    EXPECT_TRUE(std::filesystem::exists(elsewhere + "/06/empty"));
    EXPECT_FALSE(std::filesystem::exists(in + "/a.jpg"));
}

// The same operations through real folders do what they say, the file taken back out of its
// folder held open.
TEST(DiskUndoFileOps, FilesBelowTheOutputFolderAreReachedThroughItsFolders) {
    TempFolder temp;
    const std::string in = temp / "in", out = temp / "out";
    WriteFile(out + "/2017/06/a.jpg", "photo a");
    WriteFile(out + "/2017/06/b.jpg", "photo b");
    std::filesystem::create_directories(in);
    const std::string a = out + "/2017/06/a.jpg", b = out + "/2017/06/b.jpg";

    DiskUndoFileOps files;
    files.EnterRun(in, out);
    struct stat status;
    ASSERT_TRUE(files.Look(a, status));
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_TRUE(files.Hash(a).has_value());
    EXPECT_EQ(files.MoveBack(a, in + "/a.jpg").outcome, TransferOutcome::Placed);
    EXPECT_EQ(testing::ReadFile(in + "/a.jpg"), "photo a");
    EXPECT_EQ(files.Compare(in + "/a.jpg", b), ContentMatch::Different);
    ASSERT_TRUE(files.Look(b, status));
    EXPECT_TRUE(files.RemoveFile(b, status));
    EXPECT_TRUE(files.RemoveEmptyFolder(out + "/2017/06"));
    EXPECT_FALSE(std::filesystem::exists(out + "/2017/06"));
}

}  // namespace
}  // namespace sorvane
