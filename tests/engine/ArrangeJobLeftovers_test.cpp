#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ArrangeJob.h"
#include "settings/SettingNames.h"
#include "tests/support/PendingLeftover.h"
#include "tests/support/TempFolder.h"

namespace sorvane {
namespace {

using testing::Exists;
using testing::LeavePendingFile;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

constexpr int64_t kOldTime = 1498386600;  // 2017-06-25

// The input file a.jpg, known by its last-write time.
FileFacts InputFile(const TempFolder& temp) {
    FileFacts facts;
    facts.path = temp / "in/a.jpg";
    facts.lastWriteTime = kOldTime;
    return facts;
}

// A copy killed while it held its target name left a hidden pending file and an empty file
// under that name. An executing run clears both before its first file goes into the folder, so
// the rerun finishes instead of colliding with its own leftovers; a preview touches nothing.
TEST(ArrangeJobLeftoversTest, AnExecutingRunClearsCrashLeftoversBeforeItsFirstFile) {
    TempFolder temp;
    std::string out = temp / "out";
    std::string target = out + "/a.jpg";
    WriteFile(temp / "in/a.jpg", "photo");
    WriteFile(target, "");
    // Left within the second the run begins: the free lock of the pending file tells.
    std::string pending = LeavePendingFile(target, PendingPurpose::CopyData, "pho");

    ArrangeJob preview(out, FolderRule::WithoutDateFolders, {});
    const FileFacts file = InputFile(temp);
    EXPECT_EQ(preview.PlanUnit({&file, 1}, 1, PlanMode::PlanOnly), std::vector{target});
    EXPECT_TRUE(Exists(pending));
    EXPECT_TRUE(Exists(target));

    ArrangeJob run(out, FolderRule::WithoutDateFolders, {});
    ASSERT_EQ(run.PlanUnit({&file, 1}, 1, PlanMode::Execute), std::vector{target});
    EXPECT_FALSE(Exists(pending));
    const std::vector<TransferResult> results = run.TransferCurrent(TransferMode::Copy);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results.front().outcome, TransferOutcome::Placed);
    EXPECT_EQ(ReadFile(target), "photo");
}

}  // namespace
}  // namespace sorvane
