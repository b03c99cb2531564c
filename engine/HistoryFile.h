#pragma once

#include <memory>
#include <string>
#include <variant>

namespace sorvane {

class SqliteDatabase;

// Why the history cannot be used: the file, SQLite's code (SqliteError::kForeign for a file of
// another kind) and what SQLite said.
struct HistoryError {
    std::string path;
    std::string detail;
    int code = 0;
};

// The file of the run history, $XDG_STATE_HOME/sorvane/history.sqlite (default
// ~/.local/state/sorvane/): every executing run's journal, which undo reads. A damaged file, or
// one of another program, is set aside beside it and a new one begun. Beside it lies the lock
// file whose bytes tell the runs in progress (RunLock).
class HistoryFile {
public:
    static std::string DefaultPath();
    // The history kept by the newest runs: older ones go when a run begins.
    static constexpr int kRunsKept = 100;

    static std::variant<std::unique_ptr<HistoryFile>, HistoryError> Open(
        const std::string& path = DefaultPath());
    ~HistoryFile();

    SqliteDatabase& Db() { return *db_; }
    const std::string& Path() const { return path_; }
    std::string LockPath() const { return path_ + ".lock"; }
    // Where a damaged file was set aside when this one began; empty when none was.
    const std::string& SetAsidePath() const { return setAsidePath_; }

private:
    HistoryFile(std::string path, std::unique_ptr<SqliteDatabase> db, std::string setAsidePath);

    std::string path_;
    std::unique_ptr<SqliteDatabase> db_;
    std::string setAsidePath_;
};

}  // namespace sorvane
