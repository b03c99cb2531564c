#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace sorvane {

// A failure of SQLite. The owners of a database catch it where their work with the file ends
// and turn it into a result of their own.
class SqliteError : public std::runtime_error {
public:
    // The code of a file that SQLite can read but that is no database of the expected kind.
    static constexpr int kForeign = -1;

    SqliteError(int code, const std::string& message);
    int Code() const { return code_; }
    // The file is no database of ours, or its pages are damaged: it cannot be repaired here.
    bool IsDamage() const;

private:
    int code_;
};

// One prepared statement; parameters are numbered from 1, columns from 0.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& Bind(int index, int64_t value);
    // Bytes (a path, a hash) as a blob: never taken for text in any encoding.
    SqliteStatement& BindBytes(int index, std::string_view bytes);
    SqliteStatement& BindText(int index, std::string_view text);
    SqliteStatement& BindNull(int index);
    SqliteStatement& Bind(int index, const std::optional<int64_t>& value);

    // Steps once: true when a row is there to read.
    bool Step();
    // Steps to the end and makes the statement ready for the next use.
    void Run();
    void Reset();

    int64_t Int(int column) const;
    std::optional<int64_t> OptionalInt(int column) const;
    std::string Bytes(int column) const;
    bool IsNull(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

// What a database file is for, told apart from every other SQLite file by its application id.
struct DatabaseKind {
    int32_t applicationId;
    int32_t version;
    const char* schema;  // creates the tables of a new file
    int pageSize = 0;    // of a new file, in bytes; 0 leaves SQLite's own
};

// One open database of one kind, in write-ahead-log mode: a commit is one append to the log
// and no flush (a process that dies keeps every commit; a power cut may lose the last few), and
// several processes read and write it at once, each waiting its turn for up to busyTimeout.
class SqliteDatabase {
public:
    static constexpr int kBusyTimeoutMs = 10000;

    // Opens path, or creates it with the kind's tables. Throws SqliteError: kForeign for a file
    // of another kind or version, a damage code for a file that is no database at all.
    SqliteDatabase(const std::string& path, const DatabaseKind& kind);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    void Execute(std::string_view sql);
    std::unique_ptr<SqliteStatement> Prepare(std::string_view sql);
    int64_t LastInsertId() const;
    sqlite3* Handle() const { return db_; }

    // A write transaction, begun at once so that no other process slips in between its reads
    // and its writes; rolled back unless committed.
    class Transaction {
    public:
        explicit Transaction(SqliteDatabase& db);
        ~Transaction();
        void Commit();

    private:
        SqliteDatabase& db_;
        bool open_ = true;
    };

private:
    void SetUpWhenFree(const DatabaseKind& kind);
    void SetUp(const DatabaseKind& kind);
    int64_t Pragma(std::string_view name);
    // Runs sql through the statement kept in statement, prepared the first time.
    void RunKept(std::unique_ptr<SqliteStatement>& statement, std::string_view sql);

    sqlite3* db_ = nullptr;
    // What every write transaction runs, prepared once: a run writes one transaction per file.
    std::unique_ptr<SqliteStatement> begin_, commit_;
};

// Opens a database of one's own at path, making its folder. A file there that cannot be used
// (damaged, unreadable, of another program or version) is set aside under a new name beside
// it, with its log, and a new one begun. Throws SqliteError when even that fails.
struct OwnDatabase {
    std::unique_ptr<SqliteDatabase> db;
    std::string setAsidePath;  // where an unusable file went; empty when none was
};
OwnDatabase OpenOwnDatabase(const std::string& path, const DatabaseKind& kind);

// Moves a database file that cannot be used out of the way, with its log and shared-memory
// files: the log of a damaged file must never be laid over a new one. Its new name, or empty
// when it could not be moved.
std::string SetDatabaseAside(const std::string& path);

}  // namespace sorvane
