#include "engine/Messages.h"

namespace sorvane::messages {
namespace {

// The words of each state in the list, and its reason on the left-behind line.
struct StateTexts {
    const char* words;
    const char* reasonFormat;
};

const StateTexts& TextsOf(FileState state) {
    static const StateTexts kTexts[kFileStateCount] = {
        /* Planned */ {"예정", nullptr},
        /* Placed */ {nullptr, nullptr},  // by the mode: StateWords
        /* AlreadyThere */ {"이미 있음", nullptr},
        /* Collision */ {"이름 중복", "이름 중복 %d개"},
        /* Unreadable */ {"읽을 수 없는 파일", "원본 파일 읽기 실패 %d개"},
        /* LinkInTheWay */ {"링크가 있어 건너뜀", "링크가 있어 건너뜀 %d개"},
        /* FolderRefused */ {"폴더를 만들 수 없음", "폴더를 만들 수 없음 %d개"},
        /* NoSpace */ {"디스크 공간 부족", "디스크 공간 부족 %d개"},
        /* TargetRefused */ {"출력 디렉토리 쓰기 거부", "출력 디렉토리 쓰기 거부 %d개"},
        /* SourceChanged */ {"원본이 바뀜", "원본이 바뀐 파일 %d개"},
        /* Failed */ {"기타 오류", "기타 오류 %d개"},
        /* Stopped */ {"중지로 남음", "중지로 남은 파일 %d개"},
    };
    return kTexts[static_cast<int>(state)];
}

}  // namespace

const char* StateWords(FileState state, TransferMode mode) {
    if (state == FileState::Placed) return mode == TransferMode::Move ? "이동됨" : "복사됨";
    return TextsOf(state).words;
}

const char* DatedByWords(DatedBy datedBy) {
    switch (datedBy) {
        case DatedBy::None: return "";
        case DatedBy::Capture: return "촬영 시각";
        case DatedBy::Sidecar: return "사이드카";
        case DatedBy::Name: return "파일 이름";
        case DatedBy::FileTime: return "수정 시각";
    }
    return "";
}

const char* LeftBehindReasonFormat(FileState state) { return TextsOf(state).reasonFormat; }

const char* LeftBehindLineFormat(TransferMode mode) {
    return mode == TransferMode::Move ? "%d개의 파일이 이동되지 않았습니다 (%s)."
                                      : "%d개의 파일이 복사되지 않았습니다 (%s).";
}

const char* PreviewTotalFormat() { return "총 %d개 파일: %s."; }
const char* PreviewStateCountFormat() { return "%s %d개"; }
const char* PreviewWouldPlaceFormat() {
    return "'이동/복사'를 누르면 %d개 파일을 출력 디렉토리에 정리합니다.";
}
const char* PreviewAlreadyThereFormat() {
    return "이미 있는 %d개는 복사하지 않고, 이동하면 원본만 지웁니다.";
}
const char* PreviewCollisionsFormat() {
    return "이름 중복인 %d개는 옮기지 않습니다. 설정을 다시 조정하세요!";
}
const char* PreviewOthersLeftFormat() { return "남겨질 %d개는 그대로 둡니다."; }
const char* PreviewNothingToPlace() { return "이동/복사할 파일이 없습니다."; }
const char* PreviewNothingFound() { return "현재 설정 조건에서 검색된 파일이 하나도 없습니다"; }

}  // namespace sorvane::messages
