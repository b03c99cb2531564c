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
         "6개의 파일이 복사되지 않았습니다 (이름 중복 1개, 디스크 공간 부족 2개, 원본 파일 읽기 "
         "실패 1개, 출력 디렉토리 쓰기 거부 1개, 기타 오류 1개)."},
    };
    for (const Case& c : cases) {
        LeftBehindTally tally;
        for (TransferOutcome outcome : c.outcomes) tally.Count(outcome);
        EXPECT_EQ(tally.Line(c.mode), c.line);
        EXPECT_EQ(tally.Total() == 0, c.line.empty());
    }
}

}  // namespace
}  // namespace sorvane
