#include "engine/HistoryFile.h"

#include "engine/SqliteDatabase.h"
#include "platform/UserFolders.h"

namespace sorvane {
namespace {

// "SoRH": Sorvane's run history. A run's changes are its rows in changes, in the order they
// were made; a file's row is written before its change and settled after it. A unit of several
// files has its plan in unit_plans from before its first change until it is whole again.
constexpr const char* kHistorySchema = R"(
CREATE TABLE runs(
  id INTEGER PRIMARY KEY,
  started_ns INTEGER NOT NULL,
  ended_ns INTEGER,
  mode TEXT NOT NULL,
  input BLOB NOT NULL,
  output BLOB NOT NULL,
  file_count INTEGER NOT NULL,
  placed INTEGER, already_there INTEGER, left_behind INTEGER,
  undo_started_ns INTEGER,
  undone_ns INTEGER);
CREATE TABLE changes(
  id INTEGER PRIMARY KEY,
  run_id INTEGER NOT NULL,
  recorded_ns INTEGER NOT NULL,
  kind TEXT NOT NULL,
  state TEXT NOT NULL,
  unit INTEGER NOT NULL,
  source BLOB NOT NULL,
  target BLOB,
  size INTEGER, last_write_ns INTEGER, bits INTEGER,
  device INTEGER, inode INTEGER, change_ns INTEGER,
  hash BLOB,
  target_device INTEGER, target_inode INTEGER, target_last_write_ns INTEGER,
  undo TEXT,
  undo_reason TEXT);
CREATE TABLE unit_plans(
  run_id INTEGER NOT NULL,
  unit INTEGER NOT NULL,
  source BLOB NOT NULL,
  target BLOB NOT NULL,
  dated_by TEXT NOT NULL,
  date TEXT,
  device INTEGER, inode INTEGER, size INTEGER, last_write_ns INTEGER);
CREATE INDEX plans_of_unit ON unit_plans(run_id, unit);
CREATE INDEX changes_of_run ON changes(run_id, id);
CREATE INDEX matches ON changes(target) WHERE kind = 'source-removed';
)";

// A run commits a row or two for every file, and each commit writes its pages whole to the log:
// small pages keep the log of a run of thousands of files a few MiB, which is written, flushed
// with the copies and freed again at the run's end.
constexpr int kHistoryPageSize = 1024;

constexpr DatabaseKind kHistoryKind{0x536f5248, 1, kHistorySchema, kHistoryPageSize};

}  // namespace

std::string HistoryFile::DefaultPath() {
    return UserFolder("XDG_STATE_HOME", ".local/state") + "/sorvane/history.sqlite";
}

HistoryFile::HistoryFile(std::string path, std::unique_ptr<SqliteDatabase> db,
                         std::string setAsidePath)
    : path_(std::move(path)), db_(std::move(db)), setAsidePath_(std::move(setAsidePath)) {}

HistoryFile::~HistoryFile() = default;

std::variant<std::unique_ptr<HistoryFile>, HistoryError> HistoryFile::Open(
    const std::string& path) {
    try {
        OwnDatabase opened = OpenOwnDatabase(path, kHistoryKind);
        return std::unique_ptr<HistoryFile>(
            new HistoryFile(path, std::move(opened.db), std::move(opened.setAsidePath)));
    } catch (const SqliteError& error) {
        return HistoryError{path, error.what(), error.Code()};
    }
}

}  // namespace sorvane
