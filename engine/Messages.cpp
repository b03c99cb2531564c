/*
 * Turns engine states, outcomes and counts into the Korean texts the user reads: fixed lines,
 * printf-style formats that callers fill through Formatted, and lines built here. File states
 * share one table indexed by the state's value, holding each state's list words and its
 * left-behind reason format; Placed takes its words from the transfer mode instead. SQLite result
 * codes and system errno values are mapped to short reasons, and any code not listed falls back to
 * a generic text or the system's own reason.
 */
#include "engine/Messages.h"

#include <sqlite3.h>

#include <cerrno>
#include <ctime>
#include <iterator>

#include "engine/Formatted.h"
#include "engine/HistoryFile.h"
#include "engine/RenameRuleTest.h"
#include "engine/RunHistory.h"
#include "engine/RunUndo.h"
#include "engine/SqliteDatabase.h"
#include "settings/SystemReason.h"

namespace sorvane::messages {
namespace {

// The words of each state in the list, and its reason on the left-behind line.
struct StateTexts {
    // Words shown for the state in the file list.
    const char* words;
    // A %d format for the state's count on the left-behind line; null for states that are never a
    // loss.
    const char* reasonFormat;
};

const StateTexts& TextsOf(FileState state) {
    // Rows are read by casting the state to an index, so their order must follow FileState's
    // enumerators exactly; the leading comments name each row. Because the array is sized
    // kFileStateCount, a state added without its row would get null pointers.
    static const StateTexts kTexts[kFileStateCount] = {
        /* Planned */ {"예정", nullptr},
        /* Placed */ {nullptr, nullptr},  // by the mode: StateWords
        /* AlreadyThere */ {"이미 있음", nullptr},
        /* Collision */ {"이름 중복", "이름 중복 %d개"},
        /* Unreadable */ {"읽을 수 없는 파일", "읽을 수 없는 파일 %d개"},
        /* LinkInTheWay */ {"링크가 있어 건너뜀", "링크가 있어 건너뜀 %d개"},
        /* FolderRefused */ {"폴더를 만들 수 없음", "폴더를 만들 수 없음 %d개"},
        /* NoSpace */ {"디스크 공간 부족", "디스크 공간 부족 %d개"},
        /* TargetRefused */ {"출력 디렉토리 쓰기 거부", "출력 디렉토리 쓰기 거부 %d개"},
        /* SourceChanged */ {"원본이 바뀜", "원본이 바뀐 파일 %d개"},
        /* Failed */ {"기타 오류", "기타 오류 %d개"},
        /* Stopped */ {"중지로 남음", "중지로 남은 파일 %d개"},
    };
    // No range check: the state must be one of the kFileStateCount values.
    return kTexts[static_cast<int>(state)];
}

// What SQLite's code of a failure means to the user.
const char* HistoryReason(const HistoryError& error) {
    // The program's own kForeign is compared on the whole code first. Every other code is cut to
    // its low byte, the primary SQLite result code, so an extended code such as SQLITE_IOERR_READ
    // reads as SQLITE_IOERR.
    if (error.code == SqliteError::kForeign) return "다른 프로그램의 파일";
    switch (error.code & 0xff) {
        case SQLITE_CANTOPEN: return "열 수 없음";
        case SQLITE_READONLY: return "쓸 수 없음(읽기 전용)";
        case SQLITE_PERM:
        case SQLITE_AUTH: return "권한 없음";
        case SQLITE_FULL: return "디스크 공간 부족";
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return "다른 프로그램이 사용 중";
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return "손상됨";
        case SQLITE_IOERR: return "입출력 오류";
        default: return "알 수 없는 오류";
    }
}

}  // namespace

std::string CompletionLine(int fileCount) {
    return Formatted("모든 작업(총 %d건)이 완료되었습니다.", fileCount);
}

std::string ScanningLine(int filesFound) {
    return Formatted("파일을 찾는 중입니다 (%d개 찾음)", filesFound);
}

std::string InvalidIgnorePattern(const std::string& pattern) {
    return "무시할 하위 폴더 이름 '" + pattern +
           "'은(는) 올바른 정규표현식이 아닙니다. 하위 폴더를 제외하지 않고 탐색합니다!";
}

std::string IgnorePatternGaveUp(const std::string& pattern) {
    return "무시할 하위 폴더 이름 '" + pattern +
           "'은(는) 너무 복잡하여 일부 하위 폴더에는 적용하지 못했습니다. 그 폴더들은 제외하지 "
           "않고 탐색합니다!";
}

std::string InvalidRulePatterns(const std::string& quotedPatterns) {
    return "다음 정규표현식이 올바르지 않아 적용하지 않습니다: " + quotedPatterns;
}

std::string RuleGaveUp(const std::string& pattern) {
    return "정규표현식 '" + pattern +
           "'은(는) 너무 복잡하여 일부 파일 이름에는 적용하지 못했습니다.";
}

const char* RuleTestRefusal(RuleTestOutcome outcome) {
    switch (outcome) {
        // Success is no refusal, so it ends at the empty string below.
        case RuleTestOutcome::kSuccess: break;
        case RuleTestOutcome::kSampleEmpty: return "샘플 파일명을 입력하세요!";
        case RuleTestOutcome::kPatternEmpty: return "정규 표현식을 입력하세요!";
        case RuleTestOutcome::kPatternEndsInJpg:
            return "확장자는 정규표현식 검색 대상이 아닙니다. .JPG는 정규표현식에서 "
                   "제거해주세요!";
        case RuleTestOutcome::kSampleEndsInJpg:
            return "확장자를 제외한 순수 파일 이름만 입력해 주세요. ex) DSC_0012";
        case RuleTestOutcome::kPatternInvalid:
            return "정규표현식이 올바르지 않습니다. 다시 입력해 주세요!";
        case RuleTestOutcome::kPatternTooComplex:
            return "정규표현식이 이 샘플 파일명에는 너무 복잡합니다. 더 간단한 정규표현식을 "
                   "입력해 주세요!";
        case RuleTestOutcome::kNameErased:
            return "파일이름이 완전히 지워졌습니다. 이런 정규표현식은 허용하지 않습니다.";
        case RuleTestOutcome::kNameUnchanged:
            return "변환된 문자열이 입력 문자열과 동일합니다. 이런 정규표현식은 허용하지 "
                   "않습니다.";
    }
    return "";
}

std::string NameDatePatternRefused(const std::string& pattern) {
    return "이름의 날짜 모양 '" + pattern +
           "'을(를) 저장하지 않았습니다: 연(YYYY), 월(MM), 일(DD)이 한 번씩 모두 있어야 "
           "합니다. Y M D h m s는 날짜의 숫자, #은 무시할 숫자, *는 아무 글자입니다.";
}

// Each index is a folder rule's number: a date pattern with a sample date, and last the choice of
// no date folders at all. The array size ties the count to kFolderRuleCount.
const char* const kFolderRuleTexts[kFolderRuleCount] = {
    "YYYY-MM-DD ( ex, 2017-06-25 )",
    "YYYY.MM.DD ( ex, 2017.06.25 )",
    "YYYYMMDD ( ex, 20170625 )",
    "YYYY년MM월DD일 ( ex, 2017년06월25일 )",
    "YYYY년 MM월 DD일 ( ex, 2017년 06월 25일 )",
    "YYYY/MM/DD ( ex, 2017/06/25 )",
    "YYYY년/MM월/DD일 ( ex, 2017년/06월/25일 )",
    "YYYY/MM-DD ( ex, 2017/06-25 )",
    "YYYY/MM.DD ( ex, 2017/06.25 )",
    "YYYY/MMDD ( ex, 2017/0625 )",
    "YYYY년/MM월DD일 ( ex, 2017년/06월25일 )",
    "YYYY년/MM월 DD일 ( ex, 2017년/06월 25일 )",
    "YYYY-MM/DD ( ex, 2017-06/25 )",
    "YYYY.MM/DD ( ex, 2017.06/25 )",
    "YYYYMM/DD ( ex, 201706/25 )",
    "YYYY년MM월/DD일 ( ex, 2017년06월/25일 )",
    "YYYY년 MM월/DD일 ( ex, 2017년 06월/25일 )",
    "YYYY/MM ( ex, 2017/06 )",
    "YYYY년/MM월 ( ex, 2017년/06월 )",
    "날짜로 폴더 구분하지 않고 모든 파일을 출력 디렉토리로 복사/이동",
};

const char* StateWords(FileState state, TransferMode mode) {
    // The table holds no words for Placed, because the same state reads as moved or copied
    // depending on the mode.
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

// Null for Planned, Placed and AlreadyThere. LeftBehindTally::Line asks only for states with a
// nonzero count, which only states that IsLeftBehind accepts can have.
const char* LeftBehindReasonFormat(FileState state) { return TextsOf(state).reasonFormat; }

const char* LeftBehindLineFormat(TransferMode mode) {
    // Takes the total count, then the reason list that LeftBehindTally builds.
    return mode == TransferMode::Move ? "%d개의 파일이 이동되지 않았습니다 (%s)."
                                      : "%d개의 파일이 복사되지 않았습니다 (%s).";
}

const char* SomeFilesLeftBehindFormat(TransferMode mode) {
    // Takes only the reason list, for when no total is given.
    return mode == TransferMode::Move ? "일부 파일이 이동되지 않았습니다 (%s)."
                                      : "일부 파일이 복사되지 않았습니다 (%s).";
}

const char* ModeWords(TransferMode mode) { return mode == TransferMode::Move ? "이동" : "복사"; }

std::string HistoryUnreadableLine(const HistoryError& error) {
    // The path and the SQLite reason are shown together, so the user can tell which file failed
    // and why.
    return Formatted("작업 기록을 읽을 수 없습니다: %s (%s)", error.path.c_str(),
                     HistoryReason(error));
}

std::string JournalRefusedLine(const HistoryError& error) {
    return Formatted("작업 기록을 쓸 수 없어 작업을 시작하지 않았습니다: %s (%s)",
                     error.path.c_str(), HistoryReason(error));
}

const char* KeptReasonWords(KeptReason reason) {
    switch (reason) {
        case KeptReason::Changed: return "작업 뒤에 바뀐 파일이라 남겨 둠";
        case KeptReason::SourceGone: return "원본이 없어져 복사본을 남겨 둠";
        case KeptReason::SourceChanged: return "원본의 내용이 바뀌어 복사본을 남겨 둠";
        case KeptReason::SourcePathTaken: return "원래 자리에 다른 파일이 있어 남겨 둠";
        case KeptReason::LinkInTheWay: return "링크가 있어 건너뜀";
        case KeptReason::MatchOfLaterRun:
            return "나중 작업이 이 파일과 같은 원본을 지웠으므로 남겨 둠";
        case KeptReason::MatchGone: return "같은 내용의 파일이 없어지거나 바뀌어 되살릴 수 없음";
        case KeptReason::FileGone: return "파일이 어디에도 없음";
        case KeptReason::UnitKept: return "함께 옮긴 파일을 되돌릴 수 없어 남겨 둠";
        case KeptReason::Failed: return "되돌리지 못함";
    }
    return "";
}

std::string LeftFileLine(FileState state, TransferMode mode, const std::string& source,
                         const std::string& target) {
    // Tab-separated, so each line of the list splits into state words, source and target.
    return std::string(StateWords(state, mode)) + "\t" + source + "\t" + target;
}

std::string RuleTestResult(const std::string& sampleName, const std::string& resultName) {
    return "-- 변환 결과 --\n\n  변환 전 : " + sampleName + "\n  변환 후 : " + resultName + "\n";
}

namespace {

// For example, Copy with 10, 7, 2, 1 gives "10건 중 7건 복사, 2건 이미 있음, 1건 남김".
std::string Tally(TransferMode mode, int fileCount, int placed, int alreadyThere, int left) {
    return Formatted("%d건 중 %d건 %s, %d건 이미 있음, %d건 남김", fileCount, placed,
                     ModeWords(mode), alreadyThere, left);
}

}  // namespace

std::string RunEndedLine(TransferMode mode, int fileCount, int placed, int alreadyThere, int left) {
    return "작업이 끝났습니다: " + Tally(mode, fileCount, placed, alreadyThere, left);
}

std::string RunStoppedLine(int fileCount, int filesDone) {
    return Formatted("작업을 중지했습니다: %d건 중 %d건 완료.", fileCount, filesDone);
}

std::string DiskFullLine(TransferMode mode, int fileCount, int placed, int alreadyThere, int left) {
    // Same tally as RunEndedLine, with a heading that tells the run stopped on a full disk.
    return "디스크가 가득 차서 작업을 멈췄습니다: " +
           Tally(mode, fileCount, placed, alreadyThere, left);
}

std::string SpaceStillNeeded(uint64_t bytes) {
    return "남은 파일에 " + SizeWords(bytes) + "의 공간이 더 필요합니다.";
}

std::string RunNotStartedLine() { return "작업을 시작하지 못했습니다."; }

// error is an errno value, shown as the system's reason in Korean.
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
    // Below 1024 the exact byte count is shown with no unit.
    if (bytes < 1024) return Formatted("%llu 바이트", static_cast<unsigned long long>(bytes));
    static constexpr const char* kUnits[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    double size = static_cast<double>(bytes) / 1024;
    size_t unit = 0;
    // Divides by 1024 until the value is under 1024 or the unit is EB, the largest a uint64_t can
    // reach. For example, 1536 gives "1.5 KB", and 5,000,000 gives 4882.8 KB, then 4.77, shown as
    // "4.8 MB".
    while (size >= 1024 && unit + 1 < std::size(kUnits)) {
        size /= 1024;
        ++unit;
    }
    return Formatted("%.1f %s", size, kUnits[unit]);
}

std::string KeptFileLine(const KeptFile& kept) {
    return kept.path + ": " + KeptReasonWords(kept.reason);
}

std::string UndoEndLine(const UndoReport& report) {
    const long long run = report.runId;
    // runId is widened for %lld, and the kept count is a size_t, hence %zu.
    switch (report.status) {
        case UndoStatus::Undone:
            return Formatted("작업 %lld을(를) 되돌렸습니다: 파일 %d개.", run, report.restored);
        case UndoStatus::SomethingKept:
            return Formatted("작업 %lld을(를) 되돌렸습니다: 파일 %d개, 남겨 둔 파일 %zu개.", run,
                             report.restored, report.kept.size());
        case UndoStatus::NothingToUndo: return "되돌릴 작업이 없습니다.";
        case UndoStatus::AlreadyUndone: return Formatted("작업 %lld은(는) 이미 되돌렸습니다.", run);
        case UndoStatus::StillRunning: return Formatted("작업 %lld은(는) 아직 진행 중입니다.", run);
        case UndoStatus::NoSuchRun: return Formatted("작업 %lld은(는) 기록에 없습니다.", run);
        case UndoStatus::HistoryUnreadable: return "작업 기록을 읽을 수 없습니다.";
    }
    return "";
}

std::string UndoingLine(long long run) { return Formatted("작업 %lld을(를) 되돌리는 중입니다", run); }

std::string RunTimeText(long long startedNs) {
    // startedNs counts nanoseconds since the epoch; integer division drops the fraction of a
    // second before conversion to local time.
    const time_t seconds = static_cast<time_t>(startedNs / 1000000000);
    struct tm local;
    localtime_r(&seconds, &local);
    // 32 bytes hold the 19 characters of the formatted time and its terminator.
    char text[32];
    strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

const char* RunStateWords(const RunSummary& run) {
    // The order of the checks matters: an undone run reads as undone even if it is also marked
    // running. A run that is neither running nor has an end time reads as interrupted.
    if (run.undone) return "되돌림";
    if (run.running) return "진행 중";
    if (!run.endedNs) return "중단됨";
    return "되돌리지 않음";
}

std::string HistoryLine(const RunSummary& run) {
    // An unknown left-behind count shows as "?" instead of a number.
    const std::string left = run.leftBehind ? std::to_string(*run.leftBehind) : "?";
    // Tab-separated fields: id, start time, counts, input → output folders, and state.
    return Formatted("%lld\t%s\t%s\t%d개 %s, %d개 이미 있음, %s개 남김\t%s → %s\t%s",
                     static_cast<long long>(run.id), RunTimeText(run.startedNs).c_str(),
                     ModeWords(run.mode), run.placed, ModeWords(run.mode), run.alreadyThere,
                     left.c_str(), run.inputFolder.c_str(), run.outputFolder.c_str(),
                     RunStateWords(run));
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
        // Both errors mean that something other than a folder stands at the path.
        case EEXIST: return "폴더가 아닙니다 (같은 이름의 파일이 있습니다).";
        case EACCES:
        case EPERM: return "이 폴더에 대한 권한이 없습니다.";
        case ENOSPC: return "디스크에 남은 공간이 없습니다.";
        // ELOOP is what opening with O_NOFOLLOW gives when a link stands where a folder was
        // expected.
        case ELOOP: return "폴더 자리에 링크가 있습니다.";
        default: return KoreanSystemReason(error) + ".";
    }
}

}  // namespace

// A heading by the folder's role, then the path and the reason, each on its own line.
std::string FolderProblem(FolderRole role, const std::string& path, int error) {
    return std::string(FolderHeading(role)) + "\n폴더: " + path + "\n이유: " + FolderReason(error);
}
// Takes the total file count, then a list the caller builds from PreviewStateCountFormat, which
// takes state words and a count.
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
const char* PreviewUnreadableFoldersFormat() {
    return "읽을 수 없는 폴더 %d개의 파일은 이동/복사되지 않습니다.";
}

}  // namespace sorvane::messages
