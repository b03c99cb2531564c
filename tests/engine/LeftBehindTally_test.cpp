#include "engine/LeftBehindTally.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorvane {
namespace {

using enum TransferOutcome;

TEST(LeftBehindTally, NamesEachReasonThatOccurredInOneLine) {
    struct Case {
        std::vector<TransferOutcome> outcomes;
        TransferMode mode;
        std::string line;
    } cases[] = {
        {{Placed, AlreadyThere, Placed}, TransferMode::Copy, ""},
        {{TargetTaken}, TransferMode::Copy, "1개의 파일이 복사되지 않았습니다 (이름 중복 1개)."},
        {{TargetTaken, Placed, TargetTaken},
         TransferMode::Move,
         "2개의 파일이 이동되지 않았습니다 (이름 중복 2개)."},
        {{Failed, NoSpace, SourceUnreadable, TargetRefused, TargetTaken, NoSpace, AlreadyThere},
         TransferMode::Copy,
         "6개의 파일이 복사되지 않았습니다 (이름 중복 1개, 디스크 공간 부족 2개, 읽을 수 없는 "
         "파일 1개, 출력 디렉토리 쓰기 거부 1개, 기타 오류 1개)."},
    };
    for (const Case& c : cases) {
        LeftBehindTally tally;
        for (TransferOutcome outcome : c.outcomes) tally.Count(outcome);
        EXPECT_EQ(tally.Line(c.mode), c.line);
        EXPECT_EQ(tally.Total() == 0, c.line.empty());
    }
}

// Folders of the input that could not be listed are a reason of the line, beside the files that
// could not be read; with no file counted, the line cannot say how many files stayed.
TEST(LeftBehindTally, UnreadableFoldersStandBesideTheUnreadableFiles) {
    LeftBehindTally tally;
    tally.CountUnreadableFolders(2);
    EXPECT_FALSE(tally.Empty());
    EXPECT_EQ(tally.Total(), 0);
    EXPECT_EQ(tally.Line(TransferMode::Move),
              "일부 파일이 이동되지 않았습니다 (읽을 수 없는 폴더 2개).");
    tally.Count(TargetTaken);
    tally.Count(SourceUnreadable);
    EXPECT_EQ(tally.Line(TransferMode::Copy),
              "2개의 파일이 복사되지 않았습니다 (이름 중복 1개, 읽을 수 없는 폴더 2개, 읽을 수 "
              "없는 파일 1개).");
}

}  // namespace
}  // namespace sorvane
