// A source opened or read ahead of its turn is placed from what was read and the descriptor it was
// opened with, and only while that descriptor shows it unchanged: a file written to or replaced
// since stays where it is, and nothing of it is left in the target folder.
#include "platform/SourceReadAhead.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/FileTransfer.h"
#include "platform/UniqueFd.h"
#include "tests/platform/TransferPlaces.h"
#include "tests/platform/TransferTestSupport.h"
#include "tests/support/TempFolder.h"

namespace sorvane {
namespace {

using testing::EntriesOf;
using testing::Exists;
using testing::Operation;
using testing::Place;
using testing::ReadFile;
using testing::WriteFile;

constexpr int64_t kOldTime = 1498386600;  // 2017-06-25
constexpr mode_t kSourceBits = 0640;      // not what a new file gets
constexpr size_t kFileBytes = 100000;

struct ReadAheadCase {
    const char* name;
    Operation operation;
    Place target;  // the source is on the local file system
    // At most this much of the file is read into memory; nothing: it is only opened.
    std::optional<size_t> readAheadBytes;
    // Copied ahead into a nameless file on the target's file system, or on the source's where
    // that is another (its turn cannot name it there, and copies the source again).
    enum class NamelessCopy { None, OnTheTargets, OnTheSources } namelessCopy = NamelessCopy::None;
};

void PrintTo(const ReadAheadCase& c, std::ostream* out) { *out << c.name; }

class SourceReadAheadTest : public ::testing::TestWithParam<ReadAheadCase> {
public:
    SourceReadAheadTest() : places_(Place::Local, GetParam().target) {}

    // Writes the source, reads it ahead, lets change do what it does to the source, then places
    // it as target.jpg.
    TransferResult ReadChangeAndPlace(const std::function<void(const std::string&)>& change) {
        WriteFile(Source(), content_);
        chmod(Source().c_str(), kSourceBits);
        testing::SetLastWriteTime(Source(), kOldTime);
        SourceReadAhead read = SourceReadAhead::Open(SourceFile(Source()));
        if (GetParam().readAheadBytes) read.Read(*GetParam().readAheadBytes);
        if (GetParam().namelessCopy != ReadAheadCase::NamelessCopy::None) {
            const std::string& copyRoot =
                GetParam().namelessCopy == ReadAheadCase::NamelessCopy::OnTheTargets
                    ? places_.TargetRoot()
                    : places_.SourceRoot();
            UniqueFd copyFolder(open(copyRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            EXPECT_TRUE(read.CopyIntoNameless(copyFolder.Get(), kFileBytes)) << errno;
        }
        EXPECT_TRUE(read.Usable());
        EXPECT_EQ(read.HeldBytes(), std::min(kFileBytes, GetParam().readAheadBytes.value_or(0)));
        change(Source());
        std::optional<TargetFolder> folder = testing::HeldFolder(places_.TargetRoot());
        if (!folder) return {TransferOutcome::Failed, errno};
        return GetParam().operation == Operation::Copy
                   ? CopyFileNoReplace(read, *folder, "target.jpg")
                   : MoveFileNoReplace(read, *folder, "target.jpg");
    }

    std::string Source() const { return places_.SourceRoot() + "/photo.jpg"; }
    std::string Target() const { return places_.TargetRoot() + "/target.jpg"; }

    testing::TransferPlaces places_;
    const std::string content_ = [] {
        std::string bytes(kFileBytes, '\0');
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
        return bytes;
    }();
};

TEST_P(SourceReadAheadTest, AnUnchangedSourceArrivesWholeWithItsTimeAndBits) {
    if (!places_.Ready()) GTEST_SKIP() << places_.Problem();
    const TransferResult result = ReadChangeAndPlace([](const std::string&) {});
    ASSERT_EQ(result.outcome, TransferOutcome::Placed) << result.error;
    EXPECT_EQ(ReadFile(Target()), content_);
    struct stat placed;
    ASSERT_EQ(stat(Target().c_str(), &placed), 0);
    EXPECT_EQ(placed.st_mtim.tv_sec, kOldTime);
    if (GetParam().target != Place::Exfat) {  // which keeps no permission bits
        EXPECT_EQ(placed.st_mode & 07777, kSourceBits);
    }
    EXPECT_EQ(Exists(Source()), GetParam().operation == Operation::Copy);
    EXPECT_EQ(EntriesOf(places_.TargetRoot()), std::vector<std::string>{"target.jpg"});
    if (GetParam().operation == Operation::Copy) {
        EXPECT_EQ(EntriesOf(places_.SourceRoot()), std::vector<std::string>{"photo.jpg"});
    }
}

TEST_P(SourceReadAheadTest, ASourceChangedSinceItWasReadStaysAndNothingIsPlaced) {
    if (!places_.Ready()) GTEST_SKIP() << places_.Problem();
    const struct {
        const char* what;
        std::function<void(const std::string&)> change;
        std::string sourceAfter;
    } changes[] = {
        {"written to",
         [](const std::string& path) {
             std::FILE* file = std::fopen(path.c_str(), "ab");
             std::fputs("more", file);
             std::fclose(file);
         },
         content_ + "more"},
        {"replaced by another file",
         [](const std::string& path) {
             WriteFile(path + ".new", "another photo");
             std::rename((path + ".new").c_str(), path.c_str());
         },
         "another photo"},
        // Last: the bits stay, and a copy with the bits it was opened with would be wrong.
        {"given other permission bits", [](const std::string& path) { chmod(path.c_str(), 0600); },
         content_},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        const TransferResult result = ReadChangeAndPlace(c.change);
        EXPECT_EQ(result.outcome, TransferOutcome::SourceChanged);
        EXPECT_EQ(result.error, EBUSY);
        EXPECT_EQ(ReadFile(Source()), c.sourceAfter);
        EXPECT_TRUE(EntriesOf(places_.TargetRoot()).empty()) << "no file, whole or pending";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Transfers, SourceReadAheadTest,
    ::testing::Values(
        ReadAheadCase{"CopyOpenedOnly", Operation::Copy, Place::Local, std::nullopt},
        ReadAheadCase{"CopyWhole", Operation::Copy, Place::Local, 1 << 20},
        ReadAheadCase{"CopyReadInPart", Operation::Copy, Place::Local, 4096},
        ReadAheadCase{"CopyIntoANamelessFile", Operation::Copy, Place::Local, std::nullopt,
                      ReadAheadCase::NamelessCopy::OnTheTargets},
        ReadAheadCase{"CopyIntoANamelessFileOnAnotherFileSystem", Operation::Copy, Place::Tmpfs,
                      std::nullopt, ReadAheadCase::NamelessCopy::OnTheSources},
        // A move within one file system is a rename, which reads nothing: only a move to another
        // one copies what was read.
        ReadAheadCase{"MoveAcrossFileSystemsWhole", Operation::Move, Place::Tmpfs, 1 << 20},
        ReadAheadCase{"MoveAcrossFileSystemsReadInPart", Operation::Move, Place::Tmpfs, 4096},
        ReadAheadCase{"MoveAcrossFileSystemsOpenedOnly", Operation::Move, Place::Tmpfs,
                      std::nullopt},
        ReadAheadCase{"MoveOntoExfat", Operation::Move, Place::Exfat, 1 << 20}),
    [](const ::testing::TestParamInfo<ReadAheadCase>& info) { return info.param.name; });

}  // namespace
}  // namespace sorvane
