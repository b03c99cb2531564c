// Files whose bytes are already in the output, through a preview, a copy and a move: the three
// agree file by file, with SKIP_KNOWN_FILES on and off.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/FileState.h"
#include "engine/JobRunner.h"
#include "settings/SettingNames.h"
#include "tests/engine/JobFixture.h"
#include "tests/support/TempFolder.h"

namespace sorvane {
namespace {

namespace fs = std::filesystem;
using testing::FileTree;
using testing::LocalTime;
using testing::ReadTree;

using States = std::map<std::string, std::string>;  // source below the input: state code

class KnownFileJobsTest : public testing::JobFixture {
public:
    KnownFileJobsTest() { ChooseFileTypes(FileTypeChoice::AllFiles); }

    // The state of each file as a preview plans it, in a copy's words.
    States PreviewStates() {
        PreviewPlan plan = Preview();
        States states;
        for (size_t row = 0; row < plan.rows.size(); ++row)
            states[plan.rows.SourcePath(row).substr(In().size() + 1)] =
                StateCode(plan.rows.State(row), TransferMode::Copy);
        return states;
    }

    // Runs the job and gives the state of each file as the run reported it; "planned" stands
    // for a file the run placed, as the preview's word for it.
    States RunStates(TransferMode mode) {
        reporter_.files.clear();
        JobRunner runner(mode, reporter_);
        RunToEnd(runner);
        States states;
        for (const FileReport& file : reporter_.files)
            states[file.source.substr(In().size() + 1)] =
                file.state == FileState::Placed ? "planned"
                                                : StateCode(file.state, TransferMode::Copy);
        return states;
    }
};

struct KnownCase {
    const char* name;
    uint32_t skipKnown;
    void (*make)(KnownFileJobsTest& test);
    States expected;
    int outputFilesAfterCopy;  // files in the output after a copy (the library's included)
};

void LibraryCopyRenamed(KnownFileJobsTest& t) {
    t.FileAt("DSC_1.JPG", "photo bytes", LocalTime(2016, 5, 6));
    testing::WriteFile(t.Out("2010/old-name.jpg"), "photo bytes");
}

const KnownCase kCases[] = {
    {"renamed, in another folder", 1, LibraryCopyRenamed, {{"DSC_1.JPG", "already-there"}}, 1},
    {"in a hidden file of the library", 1,
     [](KnownFileJobsTest& t) {
         t.FileAt("DSC_1.JPG", "photo bytes", LocalTime(2016, 5, 6));
         testing::WriteFile(t.Out("x/.DSC_1.JPG"), "photo bytes");
     },
     {{"DSC_1.JPG", "already-there"}}, 1},
    {"in the input twice", 1,
     [](KnownFileJobsTest& t) {
         t.FileAt("a/one.jpg", "twice", LocalTime(2016, 5, 6));
         t.FileAt("b/two.jpg", "twice", LocalTime(2017, 1, 1));
     },
     {{"a/one.jpg", "planned"}, {"b/two.jpg", "already-there"}}, 1},
    {"in the input twice, after a file of its size with other bytes", 1,
     [](KnownFileJobsTest& t) {
         t.FileAt("a/one.jpg", "other", LocalTime(2015, 5, 6));
         t.FileAt("b/two.jpg", "twice", LocalTime(2016, 5, 6));
         t.FileAt("c/three.jpg", "twice", LocalTime(2017, 1, 1));
     },
     {{"a/one.jpg", "planned"}, {"b/two.jpg", "planned"}, {"c/three.jpg", "already-there"}},
     2},
    {"a same-size file with other bytes", 1,
     [](KnownFileJobsTest& t) {
         t.FileAt("DSC_1.JPG", "photo bytes", LocalTime(2016, 5, 6));
         testing::WriteFile(t.Out("2010/old.jpg"), "PHOTO BYTES");
     },
     {{"DSC_1.JPG", "planned"}}, 2},
    {"the setting off", 0, LibraryCopyRenamed, {{"DSC_1.JPG", "planned"}}, 2},
    {"the setting off, the same target twice in the input", 0,
     [](KnownFileJobsTest& t) {
         t.FileAt("a/IMG_1.JPG", "same", LocalTime(2016, 5, 6));
         t.FileAt("b/IMG_1.JPG", "same", LocalTime(2016, 5, 6, 13));
         t.FileAt("c/IMG_1.JPG", "other", LocalTime(2016, 5, 6, 14));
     },
     {{"a/IMG_1.JPG", "planned"}, {"b/IMG_1.JPG", "already-there"}, {"c/IMG_1.JPG", "collision"}},
     1},
    {"a name a file already there kept", 1,
     [](KnownFileJobsTest& t) {
         t.FileAt("a/IMG_1.JPG", "known", LocalTime(2016, 5, 6));
         testing::WriteFile(t.Out("elsewhere/k.jpg"), "known");
         t.FileAt("b/IMG_1.JPG", "new", LocalTime(2016, 5, 6, 13));
     },
     {{"a/IMG_1.JPG", "already-there"}, {"b/IMG_1.JPG", "collision"}}, 1},
};

TEST_F(KnownFileJobsTest, PreviewCopyAndMoveAgreeFileByFile) {
    for (const KnownCase& c : kCases) {
        for (TransferMode mode : {TransferMode::Copy, TransferMode::Move}) {
            SCOPED_TRACE(std::string(c.name) + (mode == TransferMode::Copy ? ", copy" : ", move"));
            fs::remove_all(In());
            fs::remove_all(Out());
            Set(setting::kSkipKnownFiles, c.skipKnown);
            c.make(*this);
            const FileTree input = ReadTree(In()), output = ReadTree(Out());

            EXPECT_EQ(PreviewStates(), c.expected);
            EXPECT_EQ(RunStates(mode), c.expected);

            const FileTree after = ReadTree(Out());
            if (mode == TransferMode::Copy) {
                EXPECT_EQ(ReadTree(In()), input);
                EXPECT_EQ(static_cast<int>(after.size()), c.outputFilesAfterCopy);
            } else {
                // Every source that went, went because its bytes are in the output.
                for (const auto& [relative, bytes] : input) {
                    if (testing::Exists(In(relative))) continue;
                    bool found = false;
                    for (const auto& [placed, content] : after) found = found || content == bytes;
                    EXPECT_TRUE(found) << relative;
                }
                for (const auto& [relative, state] : c.expected)
                    EXPECT_EQ(testing::Exists(In(relative)), state == "collision") << relative;
            }
            for (const auto& [relative, bytes] : output) EXPECT_EQ(after.at(relative), bytes);
        }
    }
}

// Numbering and the known-file check both hash files of a size another file shares: through
// one cache, a preview reads each such file once, not once for each.
TEST_F(KnownFileJobsTest, ANumberedPreviewReadsEachFileOfASharedSizeOnce) {
    Set(setting::kSkipKnownFiles, 1u);
    Set(setting::kNumberCollisions, 1u);
    const size_t megabyte = 1 << 20;
    FileAt("a/IMG.bin", std::string(megabyte, 'a'), LocalTime(2016, 5, 6));
    FileAt("b/IMG.bin", std::string(megabyte, 'b'), LocalTime(2016, 5, 6));
    const uint64_t before = testing::BytesReadSoFar();
    EXPECT_EQ(PreviewStates(), (States{{"a/IMG.bin", "planned"}, {"b/IMG.bin", "planned"}}));
    EXPECT_LT(testing::BytesReadSoFar() - before, 2 * megabyte + megabyte / 2);
}

}  // namespace
}  // namespace sorvane
