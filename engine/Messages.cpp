#include "engine/Messages.h"

#include <system_error>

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

std::string FolderNotMadeLine(const std::string& folder, int error) {
    return "폴더를 만들 수 없습니다: " + folder + " (" + std::generic_category().message(error) +
           ")";
}

std::string FolderLinkLine(const std::string& link) {
    return "폴더 자리에 링크가 있어 따라가지 않습니다: " + link;
}

const char* LinksInTheWayFormat() { return "%d개의 파일은 그 자리에 링크가 있어 건너뜁니다."; }

}  // namespace sorvane::messages
