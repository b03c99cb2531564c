#include "platform/ContentHash.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/OpenedFile.h"
#include "tests/support/TempFolder.h"

namespace sorvane {
namespace {

using testing::TempFolder;
using testing::WriteFile;

// The hash of the file opened at path; a descriptor of -1 when it cannot be opened.
std::optional<ContentHash> HashOf(const std::string& path, int flags = 0) {
    return HashFileContent(OpenedFile::Regular(AT_FDCWD, path.c_str(), flags).fd.Get());
}

// Two files of the same bytes are alike whatever else differs, and a byte past the first chunk
// read tells them apart; the bytes of a file a link names are its own, where it is followed.
TEST(ContentHashTest, FollowsTheBytesOnly) {
    TempFolder temp;
    const std::string big(600 * 1024, 'b');  // more than one chunk read
    std::string changed = big;
    changed[500 * 1024] = 'c';
    WriteFile(temp / "a", big);
    WriteFile(temp / "b", big);
    WriteFile(temp / "c", changed);
    WriteFile(temp / "empty", "");
    std::filesystem::last_write_time(temp / "b", std::filesystem::file_time_type());
    ASSERT_EQ(symlink((temp / "a").c_str(), (temp / "link").c_str()), 0);

    ASSERT_TRUE(HashOf(temp / "a").has_value());
    EXPECT_EQ(HashOf(temp / "b"), HashOf(temp / "a"));
    EXPECT_EQ(HashOf(temp / "link"), HashOf(temp / "a"));
    EXPECT_NE(HashOf(temp / "c"), HashOf(temp / "a"));
    EXPECT_NE(HashOf(temp / "empty"), HashOf(temp / "a"));
    OpenedFile moved = OpenedFile::Regular(AT_FDCWD, (temp / "c").c_str(), 0);
    ASSERT_EQ(lseek(moved.fd.Get(), 1000, SEEK_SET), 1000);
    EXPECT_EQ(HashFileContent(moved.fd.Get()), HashOf(temp / "c"))
        << "from the start, wherever it stands";
}

TEST(ContentHashTest, NothingForWhatIsNoFileToRead) {
    TempFolder temp;
    std::filesystem::create_directories(temp / "folder");
    ASSERT_EQ(symlink((temp / "gone").c_str(), (temp / "dangling").c_str()), 0);
    WriteFile(temp / "file", "bytes");
    ASSERT_EQ(symlink((temp / "file").c_str(), (temp / "link").c_str()), 0);
    for (const std::string& path : {temp / "missing", temp / "folder", temp / "dangling"})
        EXPECT_FALSE(HashOf(path).has_value()) << path;
    EXPECT_FALSE(HashOf(temp / "link", O_NOFOLLOW).has_value()) << "a link not to be followed";
}

}  // namespace
}  // namespace sorvane
