#include "platform/ContentHash.h"

#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

namespace sorvane {
namespace {

using testing::TempFolder;
using testing::WriteFile;

// Two files of the same bytes are alike whatever else differs, and a byte past the first chunk
// read tells them apart; the bytes of a file a link names are its own.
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

    EXPECT_EQ(ContentSize(temp / "a"), big.size());
    EXPECT_EQ(ContentSize(temp / "empty"), 0u);
    EXPECT_EQ(ContentSize(temp / "link"), big.size());
    ASSERT_TRUE(HashOfFile(temp / "a").has_value());
    EXPECT_EQ(HashOfFile(temp / "b"), HashOfFile(temp / "a"));
    EXPECT_EQ(HashOfFile(temp / "link"), HashOfFile(temp / "a"));
    EXPECT_NE(HashOfFile(temp / "c"), HashOfFile(temp / "a"));
    EXPECT_NE(HashOfFile(temp / "empty"), HashOfFile(temp / "a"));
}

TEST(ContentHashTest, NothingForWhatIsNoFileToRead) {
    TempFolder temp;
    std::filesystem::create_directories(temp / "folder");
    ASSERT_EQ(symlink((temp / "gone").c_str(), (temp / "dangling").c_str()), 0);
    for (const std::string& path : {temp / "missing", temp / "folder", temp / "dangling"}) {
        EXPECT_FALSE(ContentSize(path).has_value()) << path;
        EXPECT_FALSE(HashOfFile(path).has_value()) << path;
    }
}

}  // namespace
}  // namespace sorvane
