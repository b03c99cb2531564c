#include "engine/Messages.h"

#include <cerrno>
#include <iterator>

#include "engine/Formatted.h"
#include "settings/SystemReason.h"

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

std::string LeftFileLine(FileState state, TransferMode mode, const std::string& source,
                         const std::string& target) {
    return std::string(StateWords(state, mode)) + "\t" + source + "\t" + target;
}

std::string RuleTestResult(const std::string& sampleName, const std::string& resultName) {
    return "-- 변환 결과 --\n\n  변환 전 : " + sampleName + "\n  변환 후 : " + resultName + "\n";
}

namespace {

const char* DoneWord(TransferMode mode) { return mode == TransferMode::Move ? "이동" : "복사"; }

std::string Tally(TransferMode mode, int fileCount, int placed, int alreadyThere, int left) {
    return Formatted("%d건 중 %d건 %s, %d건 이미 있음, %d건 남김", fileCount, placed,
                     DoneWord(mode), alreadyThere, left);
}

}  // namespace

std::string RunEndedLine(TransferMode mode, int fileCount, int placed, int alreadyThere, int left) {
    return "작업이 끝났습니다: " + Tally(mode, fileCount, placed, alreadyThere, left);
}

std::string RunStoppedLine(int fileCount, int filesDone) {
    return Formatted("작업을 중지했습니다: %d건 중 %d건 완료.", fileCount, filesDone);
}

std::string DiskFullLine(TransferMode mode, int fileCount, int placed, int alreadyThere, int left) {
    return "디스크가 가득 차서 작업을 멈췄습니다: " +
           Tally(mode, fileCount, placed, alreadyThere, left);
}

std::string SpaceStillNeeded(uint64_t bytes) {
    return "남은 파일에 " + SizeWords(bytes) + "의 공간이 더 필요합니다.";
}

std::string RunNotStartedLine() { return "작업을 시작하지 못했습니다."; }

std::string FlushFailed(const std::string& folder, int error) {
    return "복사한 파일을 디스크에 기록하지 못했습니다. 복사된 파일이 온전하지 않을 수 "
           "있습니다.\n폴더: " +
           folder + "\n이유: " + KoreanSystemReason(error) + ".";
}

std::string NotEnoughSpace(uint64_t bytesNeeded, uint64_t bytesFree) {
    return "출력 폴더의 디스크에 남은 공간(" + SizeWords(bytesFree) + ")이 이 작업에 필요한 공간(" +
           SizeWords(bytesNeeded) + ")보다 적습니다.";
}

std::string SizeWords(uint64_t bytes) {
    if (bytes < 1024) return Formatted("%llu 바이트", static_cast<unsigned long long>(bytes));
    static constexpr const char* kUnits[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    double size = static_cast<double>(bytes) / 1024;
    size_t unit = 0;
    while (size >= 1024 && unit + 1 < std::size(kUnits)) {
        size /= 1024;
        ++unit;
    }
    return Formatted("%.1f %s", size, kUnits[unit]);
}

namespace {

const char* FolderHeading(FolderRole role) {
    switch (role) {
        case FolderRole::Input: return "입력 폴더를 읽을 수 없습니다.";
        case FolderRole::Output: return "출력 폴더에 파일을 만들 수 없습니다.";
        case FolderRole::Target: return "출력 폴더 안에 폴더를 만들 수 없습니다.";
    }
    return "";
}

// The reasons a folder meets in the words of a folder; any other as the system's refusal.
std::string FolderReason(int error) {
    switch (error) {
        case ENOENT: return "폴더가 없습니다.";
        case ENOTDIR:
        case EEXIST: return "폴더가 아닙니다 (같은 이름의 파일이 있습니다).";
        case EACCES:
        case EPERM: return "이 폴더에 대한 권한이 없습니다.";
        case ENOSPC: return "디스크에 남은 공간이 없습니다.";
        case ELOOP: return "폴더 자리에 링크가 있습니다.";
        default: return KoreanSystemReason(error) + ".";
    }
}

}  // namespace

std::string FolderProblem(FolderRole role, const std::string& path, int error) {
    return std::string(FolderHeading(role)) + "\n폴더: " + path + "\n이유: " + FolderReason(error);
}

const char* LinksInTheWayFormat() { return "%d개의 파일은 그 자리에 링크가 있어 건너뜁니다."; }

}  // namespace sorvane::messages
