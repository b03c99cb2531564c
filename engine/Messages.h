#pragma once

#include <cstdint>
#include <string>

#include "engine/FileState.h"
#include "engine/FolderRules.h"
#include "engine/JobModes.h"

namespace sorvane {
struct HistoryError;
struct KeptFile;
struct RunSummary;
struct UndoReport;
enum class KeptReason;
enum class RuleTestOutcome;
}  // namespace sorvane

// The engine's Korean texts that the windows and the command line show, each written once here.
namespace sorvane::messages {

// A file's state in a preview's or a run's list: 예정, 복사됨/이동됨, 이미 있음, 이름 중복, or the
// reason it is left behind.
const char* StateWords(FileState state, TransferMode mode);

// How its date was found: 촬영 시각, 사이드카, 파일 이름, 수정 시각 ("" when not dated).
const char* DatedByWords(DatedBy datedBy);

// A job's folders are not set, or are not folders.
inline constexpr const char* kNoFolders = "입력 또는 출력 디렉토리가 이상합니다";
// The scan found no file to take.
inline constexpr const char* kNoFiles =
    "설정하신 디렉토리에 현재 탐색 조건에 맞는 파일이 하나도 없습니다 !";
// The completion line of an executing run that placed or found every file.
std::string CompletionLine(int fileCount);
// What a window or the command line shows while the input is scanned.
std::string ScanningLine(int filesFound);

// The scan's pattern of sub-folders to leave out does not compile: it leaves none out.
std::string InvalidIgnorePattern(const std::string& pattern);
// The matcher gave up on that pattern for some sub-folders: they are not left out.
std::string IgnorePatternGaveUp(const std::string& pattern);

// Rename rules whose patterns do not compile and are not applied, each quoted ("'a(', 'b['").
std::string InvalidRulePatterns(const std::string& quotedPatterns);
// The matcher gave up on a rule's pattern for some names, shown once per job.
std::string RuleGaveUp(const std::string& pattern);
// Why the rule editor's test refuses a rule (any outcome but a success).
const char* RuleTestRefusal(RuleTestOutcome outcome);

// Why a text cannot be the user's shape of names with dates (NAME_DATE_PATTERN).
std::string NameDatePatternRefused(const std::string& pattern);

// The folder rules as the main window lists them; the position is the stored rule index.
extern const char* const kFolderRuleTexts[kFolderRuleCount];

// One reason of the left-behind line, with %d for the count ("이름 중복 %d개").
const char* LeftBehindReasonFormat(FileState state);

// The left-behind line, with %d for the total and %s for the reasons.
const char* LeftBehindLineFormat(TransferMode mode);
// The same line when no file was counted, only folders that could not be listed: %s for them.
const char* SomeFilesLeftBehindFormat(TransferMode mode);
// The reason of the left-behind line for folders of the input that could not be listed.
inline constexpr const char* kUnreadableFoldersFormat = "읽을 수 없는 폴더 %d개";

// "복사" or "이동".
const char* ModeWords(TransferMode mode);

// The history cannot be read: the file and the reason.
std::string HistoryUnreadableLine(const HistoryError& error);
// An executing run did not start because its journal cannot be written.
std::string JournalRefusedLine(const HistoryError& error);

// Why undo left a file where it was.
const char* KeptReasonWords(KeptReason reason);
// A file undo left where it was, with its reason: "path: reason".
std::string KeptFileLine(const KeptFile& kept);
// How an undo ended, or why it did not begin.
std::string UndoEndLine(const UndoReport& report);
// What the window shows while a run is undone.
std::string UndoingLine(long long run);

// One run of the history, its fields separated by tabs: number, start time, copy or move, the
// files placed and left, input → output, and whether it was undone.
std::string HistoryLine(const RunSummary& run);
// The start time of a run as the history shows it (local time, "2026-12-13 11:05:49").
std::string RunTimeText(long long startedNs);
// Whether a run was undone, is still running, or neither.
const char* RunStateWords(const RunSummary& run);
// One file left behind as a line of tab-separated texts: why it stayed, where it is and where it
// was to go (nothing after the last tab for a file that got no target). The command line lists
// them so, and the window copies them so.
std::string LeftFileLine(FileState state, TransferMode mode, const std::string& source,
                         const std::string& target);

// The rule test's success: the sample name and what the rule made of it.
std::string RuleTestResult(const std::string& sampleName, const std::string& resultName);

// How a run ended when not every file arrived: "작업이 끝났습니다: 214건 중 52건 복사, 0건 이미
// 있음, 162건 남김".
std::string RunEndedLine(TransferMode mode, int fileCount, int placed, int alreadyThere, int left);
// How a run ended that the user stopped: "작업을 중지했습니다: N건 중 M건 완료."
std::string RunStoppedLine(int fileCount, int filesDone);
// How a run ended that stopped because the output's disk was full.
std::string DiskFullLine(TransferMode mode, int fileCount, int placed, int alreadyThere, int left);
// After a full disk: the room the files not copied or moved would need.
std::string SpaceStillNeeded(uint64_t bytes);
// A run that could not start (its folders, or no file to take).
std::string RunNotStartedLine();
// The files a copy wrote could not be flushed to the disk of folder: error is the system's.
std::string FlushFailed(const std::string& folder, int error);
// Before a run: the output's file system has less room than the files to be written need.
std::string NotEnoughSpace(uint64_t bytesNeeded, uint64_t bytesFree);
// A number of bytes as a person reads it: "512 바이트", "1.5 KB", "3.2 GB".
std::string SizeWords(uint64_t bytes);

// Which of a job's folders a problem is about: the input folder it reads, the output folder it
// writes into, or a folder it makes below the output folder.
enum class FolderRole { Input, Output, Target };

// What keeps a job from using a folder: which folder (its role and path) and why, from the
// system's error number (ENOENT missing, ENOTDIR not a folder, EACCES no rights, EROFS read-only
// file system, ENOSPC full, any other by the system's words). The same words wherever a job
// meets the folder: the main window, the preview, the progress window and the command line.
std::string FolderProblem(FolderRole role, const std::string& path, int error);
// The preview's result line. The total and the count of each state ("총 %d개 파일: %s."), each
// count as "%s %d개" with its state's words; then what a copy or a move would do.
const char* PreviewTotalFormat();
const char* PreviewStateCountFormat();
// %d files would be placed ...
const char* PreviewWouldPlaceFormat();
// ... of the rest, %d are already there, %d collide, %d stay for other reasons.
const char* PreviewAlreadyThereFormat();
const char* PreviewCollisionsFormat();
const char* PreviewOthersLeftFormat();
// Nothing would be copied or moved.
const char* PreviewNothingToPlace();
// The scan found no file.
const char* PreviewNothingFound();
// %d folders of the input could not be listed: their files are not in the preview.
const char* PreviewUnreadableFoldersFormat();


}  // namespace sorvane::messages
