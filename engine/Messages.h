#pragma once

#include <string>

#include "engine/FileState.h"
#include "engine/JobModes.h"

namespace sorvane {
struct HistoryError;
struct KeptFile;
struct RunSummary;
struct UndoReport;
enum class KeptReason;
}  // namespace sorvane

// The engine's Korean texts that the windows and the command line show, each written once here.
namespace sorvane::messages {

// A file's state in a preview's or a run's list: 예정, 복사됨/이동됨, 이미 있음, 이름 중복, or the
// reason it is left behind.
const char* StateWords(FileState state, TransferMode mode);

// How its date was found: 촬영 시각, 사이드카, 파일 이름, 수정 시각 ("" when not dated).
const char* DatedByWords(DatedBy datedBy);

// One reason of the left-behind line, with %d for the count ("이름 중복 %d개").
const char* LeftBehindReasonFormat(FileState state);

// The left-behind line, with %d for the total and %s for the reasons.
const char* LeftBehindLineFormat(TransferMode mode);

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

}  // namespace sorvane::messages
