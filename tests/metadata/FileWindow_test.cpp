// The bounded window on a file that every container reader reads through.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "metadata/FileWindow.h"
#include "tests/metadata/ContainerBytes.h"
#include "tests/support/TempFolder.h"

namespace sorvane::testing {
namespace {

// A file whose byte at offset i is i % 251, a pattern no two nearby pieces share.
class PatternFile {
public:
    explicit PatternFile(uint64_t size) {
        std::string bytes(size, '\0');
        for (uint64_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
        WriteFile(folder_ / "pattern", bytes);
        descriptor_ = open((folder_ / "pattern").c_str(), O_RDONLY | O_CLOEXEC);
    }
    ~PatternFile() { close(descriptor_); }
    int Descriptor() const { return descriptor_; }

private:
    TempFolder folder_;
    int descriptor_;
};

bool HoldsPattern(const uint8_t* bytes, uint64_t offset, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (bytes[i] != (offset + i) % 251) return false;
    }
    return true;
}

TEST(FileWindow, GivesTheBytesAskedForAndKeepsThem) {
    PatternFile file(300000);
    FileWindow window(file.Descriptor(), 300000);
    const uint8_t* head = window.Bytes(0, 16);
    ASSERT_NE(head, nullptr);
    const uint8_t* far = window.Bytes(250000, 5000);
    ASSERT_NE(far, nullptr);
    const uint8_t* tail = window.Bytes(299990, 10);
    ASSERT_NE(tail, nullptr);
    const uint8_t* again = window.Bytes(8, 100);
    ASSERT_NE(again, nullptr);
    // Earlier pointers stay valid after later reads.
    EXPECT_TRUE(HoldsPattern(head, 0, 16));
    EXPECT_TRUE(HoldsPattern(far, 250000, 5000));
    EXPECT_TRUE(HoldsPattern(tail, 299990, 10));
    EXPECT_TRUE(HoldsPattern(again, 8, 100));
    EXPECT_EQ(window.LastingBytes(0, 16), nullptr) << "a file's bytes are not kept for a thumbnail";
}

TEST(FileWindow, NothingOutsideTheFile) {
    PatternFile file(1000);
    FileWindow window(file.Descriptor(), 1000);
    EXPECT_EQ(window.Bytes(0, 0), nullptr);
    EXPECT_EQ(window.Bytes(999, 2), nullptr);
    EXPECT_EQ(window.Bytes(1000, 1), nullptr);
    EXPECT_EQ(window.Bytes(~0ull, 2), nullptr);
    EXPECT_EQ(window.Bytes(2, ~size_t{0}), nullptr);
    EXPECT_NE(window.Bytes(999, 1), nullptr);
}

// A file that shrank after its size was taken gives nothing where its bytes are gone.
TEST(FileWindow, FileShorterThanItsSize) {
    PatternFile file(1000);
    FileWindow window(file.Descriptor(), 5000);
    EXPECT_EQ(window.Bytes(900, 200), nullptr);
    EXPECT_EQ(window.Bytes(4000, 10), nullptr);
    const uint8_t* start = window.Bytes(0, 1000);
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(HoldsPattern(start, 0, 1000));
}

TEST(FileWindow, ReadsAtMostTheLimitWhateverIsAsked) {
    constexpr uint64_t kSize = 600ull << 20;
    constexpr int kTries = 512;
    TempFolder folder;
    WriteSparseFile(folder / "sparse", kSize, {});
    const int descriptor = open((folder / "sparse").c_str(), O_RDONLY | O_CLOEXEC);
    FileWindow window(descriptor, kSize);
    EXPECT_NE(window.Bytes(0, 600 * 1024), nullptr);
    EXPECT_EQ(window.Bytes(10 << 20, 600 * 1024), nullptr) << "past the limit";
    // Small reads far apart, each a piece of its own, until the limit ends them.
    int pieces = 0;
    for (int i = 1; i <= kTries && window.Bytes(static_cast<uint64_t>(i) << 20, 8) != nullptr;
         ++i) {
        ++pieces;
    }
    EXPECT_GT(pieces, 0) << "small reads still fit below the limit";
    EXPECT_LT(pieces, kTries);
    EXPECT_LE(window.BytesRead(), FileWindow::kMostBytes);
    close(descriptor);
}

}  // namespace
}  // namespace sorvane::testing
