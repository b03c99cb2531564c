#include "engine/LibraryIndex.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <set>

#include "tests/support/TempFolder.h"

namespace sorvane {
namespace {

using testing::TempFolder;
using testing::WriteFile;

std::set<std::string> PathsOfSize(const LibraryIndex& index, int64_t size) {
    std::set<std::string> paths;
    for (const LibraryFile& file : index.WithSize(size)) paths.insert(index.RelativePath(file));
    return paths;
}

// Every kind of entry an output tree may hold, each of five bytes: only the user's files count.
TEST(LibraryIndexTest, ListsTheUsersFilesAndNothingElse) {
    TempFolder temp;
    const std::string out = temp / "out";
    WriteFile(out + "/2017/06/25/a.jpg", "aaaaa");
    WriteFile(out + "/b.jpg", "bbbbb");
    WriteFile(out + "/2017/.hidden.jpg", "hhhhh");            // a hidden file is the user's
    WriteFile(out + "/.thumbnails/t.jpg", "ttttt");            // a hidden folder is not
    WriteFile(out + "/2017/.sorvane-copying-0123456789abcdef-0123456789abcdef", "ppppp");
    WriteFile(out + "/in/source.jpg", "sssss");                // the input, inside the output
    WriteFile(temp / "elsewhere/x.jpg", "xxxxx");
    ASSERT_EQ(symlink((temp / "elsewhere/x.jpg").c_str(), (out + "/link.jpg").c_str()), 0);
    ASSERT_EQ(symlink((temp / "elsewhere").c_str(), (out + "/linked-folder").c_str()), 0);
    WriteFile(out + "/other-size.jpg", "123456");

    LibraryIndex index = LibraryIndex::Walk(out, out + "/in");

    EXPECT_EQ(PathsOfSize(index, 5),
              (std::set<std::string>{"2017/06/25/a.jpg", "b.jpg", "2017/.hidden.jpg"}));
    EXPECT_EQ(PathsOfSize(index, 6), std::set<std::string>{"other-size.jpg"});
    EXPECT_TRUE(index.WithSize(7).empty());
    EXPECT_EQ(index.FileCount(), 4u);
}

TEST(LibraryIndexTest, AMissingOutputFolderIsAnEmptyLibrary) {
    TempFolder temp;
    LibraryIndex index = LibraryIndex::Walk(temp / "not-yet", "");
    EXPECT_EQ(index.FileCount(), 0u);
}

// A file is opened again only as the walk saw it: a file put in its place, or a link put where
// one of its folders was, is not opened.
TEST(LibraryIndexTest, OpensAFileOnlyAsTheWalkSawIt) {
    TempFolder temp;
    const std::string out = temp / "out";
    WriteFile(out + "/day/a.jpg", "aaaaa");
    WriteFile(out + "/other/b.jpg", "bbbbb");
    WriteFile(temp / "private/a.jpg", "aaaaa");
    LibraryIndex index = LibraryIndex::Walk(out, "");
    ASSERT_EQ(index.WithSize(5).size(), 2u);
    auto fileNamed = [&](const std::string& name) {
        for (const LibraryFile& file : index.WithSize(5))
            if (file.name == name) return file;
        return LibraryFile{};
    };
    EXPECT_TRUE(index.Open(fileNamed("b.jpg")));

    // The folder of a.jpg swapped for a link to a private folder holding a file of that name.
    ASSERT_EQ(rename((out + "/day").c_str(), (temp / "day-was").c_str()), 0);
    ASSERT_EQ(symlink((temp / "private").c_str(), (out + "/day").c_str()), 0);
    EXPECT_FALSE(index.Open(fileNamed("a.jpg")));
    struct stat status;
    EXPECT_FALSE(index.OpenBelow(out + "/day/a.jpg", status));

    // b.jpg rewritten in place: another state of the file than the walk saw.
    WriteFile(out + "/other/b.jpg", "BBBBB");
    EXPECT_FALSE(index.Open(fileNamed("b.jpg")));
}

}  // namespace
}  // namespace sorvane
