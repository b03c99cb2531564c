// Copying the bytes of one open file into another, including when the kernel's copy stops early.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include <gtest/gtest.h>

#include "platform/ContentCopy.h"
#include "platform/UniqueFd.h"
#include "tests/support/TempFolder.h"

namespace {

// While set, the kernel's copy answers "end of file" at once, as some kernels do for files whose
// size they cannot tell.
std::atomic<bool> kernelCopySaysEnd{false};

}  // namespace

// Stands in for the C library's copy in this test program, forwarding to it unless told not to.
extern "C" ssize_t copy_file_range(int source, off64_t* sourceOffset, int target,
                                   off64_t* targetOffset, size_t length, unsigned int flags) {
    if (kernelCopySaysEnd) return 0;
    using KernelCopy = ssize_t (*)(int, off64_t*, int, off64_t*, size_t, unsigned int);
    static const auto real = reinterpret_cast<KernelCopy>(dlsym(RTLD_NEXT, "copy_file_range"));
    return real(source, sourceOffset, target, targetOffset, length, flags);
}

namespace sorvane {
namespace {

class ContentCopyTest : public ::testing::Test {
protected:
    void TearDown() override { kernelCopySaysEnd = false; }

    // Copies a file of these bytes into a new one; what the new one holds.
    std::string CopyOf(const std::string& bytes) {
        const std::string source = temp_.Path() + "/source", target = temp_.Path() + "/target";
        unlink(target.c_str());
        testing::WriteFile(source, bytes);
        UniqueFd in(open(source.c_str(), O_RDONLY | O_CLOEXEC));
        UniqueFd out(open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        EXPECT_TRUE(in && out);
        EXPECT_TRUE(CopyContent(in.Get(), out.Get()).Succeeded());
        return testing::ReadFile(target);
    }

    testing::TempFolder temp_;
};

TEST_F(ContentCopyTest, CopiesEveryByteWhetherOrNotTheKernelCopyStopsEarly) {
    std::string photo(3 * 65536 + 17, '\0');
    for (size_t i = 0; i < photo.size(); ++i) photo[i] = static_cast<char>(i * 7 + i / 251);
    for (bool saysEnd : {false, true}) {
        kernelCopySaysEnd = saysEnd;
        EXPECT_EQ(CopyOf(photo), photo)
            << (saysEnd ? "kernel copy says end at once" : "kernel copy");
        kernelCopySaysEnd = false;
        EXPECT_EQ(CopyOf(""), "");
    }
}

}  // namespace
}  // namespace sorvane
