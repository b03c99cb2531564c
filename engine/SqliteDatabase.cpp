#include "engine/SqliteDatabase.h"

#include <sqlite3.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/PathText.h"
#include "platform/UserFolders.h"

namespace sorvane {
namespace {

void Check(sqlite3* db, int result) {
    if (result != SQLITE_OK && result != SQLITE_ROW && result != SQLITE_DONE)
        throw SqliteError(result, db ? sqlite3_errmsg(db) : sqlite3_errstr(result));
}

bool Exists(const std::string& path) {
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
}

// A file that stands in the way of a database of ours: set aside rather than given up on.
bool StandsInTheWay(const SqliteError& error, const std::string& path) {
    if (error.IsDamage()) return true;
    switch (error.Code() & 0xff) {
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_IOERR: return Exists(path);
        default: return false;  // busy, locked, full: the file is fine, the moment is not
    }
}

std::string SetAsideName(const std::string& path) {
    char stamp[32];
    const time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string name = path + ".set-aside-" + stamp;
    for (int extra = 2; Exists(name); ++extra)
        name = path + ".set-aside-" + stamp + "-" + std::to_string(extra);
    return name;
}

}  // namespace

SqliteError::SqliteError(int code, const std::string& message)
    : std::runtime_error(message), code_(code) {}

bool SqliteError::IsDamage() const {
    const int primary = code_ & 0xff;
    return code_ == kForeign || primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
    Check(db_, sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement_,
                                  nullptr));
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

SqliteStatement& SqliteStatement::Bind(int index, int64_t value) {
    Check(db_, sqlite3_bind_int64(statement_, index, value));
    return *this;
}

SqliteStatement& SqliteStatement::BindBytes(int index, std::string_view bytes) {
    Check(db_, sqlite3_bind_blob64(statement_, index, bytes.data(), bytes.size(),
                                   SQLITE_TRANSIENT));
    return *this;
}

SqliteStatement& SqliteStatement::BindText(int index, std::string_view text) {
    Check(db_, sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT,
                                   SQLITE_UTF8));
    return *this;
}

SqliteStatement& SqliteStatement::BindNull(int index) {
    Check(db_, sqlite3_bind_null(statement_, index));
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, const std::optional<int64_t>& value) {
    return value ? Bind(index, *value) : BindNull(index);
}

bool SqliteStatement::Step() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    sqlite3_reset(statement_);
    throw SqliteError(result, sqlite3_errmsg(db_));
}

void SqliteStatement::Run() {
    while (Step()) {}
    Reset();
}

void SqliteStatement::Reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

int64_t SqliteStatement::Int(int column) const { return sqlite3_column_int64(statement_, column); }

std::optional<int64_t> SqliteStatement::OptionalInt(int column) const {
    if (IsNull(column)) return std::nullopt;
    return Int(column);
}

std::string SqliteStatement::Bytes(int column) const {
    const void* data = sqlite3_column_blob(statement_, column);
    const int size = sqlite3_column_bytes(statement_, column);
    return data ? std::string(static_cast<const char*>(data), static_cast<size_t>(size))
                : std::string();
}

bool SqliteStatement::IsNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

SqliteDatabase::SqliteDatabase(const std::string& path, const DatabaseKind& kind) {
    // A link in the database's place is not followed.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW |
                      SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    const int result = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (result != SQLITE_OK) {
        SqliteError error(result, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(result));
        sqlite3_close(db_);
        db_ = nullptr;
        throw error;
    }
    try {
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        SetUpWhenFree(kind);
    } catch (...) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

SqliteDatabase::~SqliteDatabase() {
    // A database with statements still prepared refuses to close.
    begin_.reset();
    commit_.reset();
    sqlite3_close(db_);
}

// Two processes that open a new file together may both hold a read lock while each asks for the
// write lock that switching to the write-ahead log needs; SQLite then refuses one of them at once
// rather than wait for ever. The refused one tries again once the other is through.
void SqliteDatabase::SetUpWhenFree(const DatabaseKind& kind) {
    constexpr int kTries = 50;
    for (int tried = 1;; ++tried) {
        try {
            SetUp(kind);
            return;
        } catch (const SqliteError& error) {
            if ((error.Code() & 0xff) != SQLITE_BUSY || tried == kTries) throw;
            const struct timespec pause = {0, 20 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
    }
}

void SqliteDatabase::SetUp(const DatabaseKind& kind) {
    // A commit waits for the disk only when the log is copied into the file, from the first
    // write on: a new file's tables are made again, should a power cut lose them.
    Execute("PRAGMA synchronous=NORMAL");
    // Reading the header tells a file that is no database at all.
    if (Pragma("application_id") == 0) {
        // The page size holds only while the file is empty. The log mode is changed outside a
        // transaction; a new file is then claimed in one, so that of two processes starting
        // together only one creates the tables.
        if (kind.pageSize > 0) Execute("PRAGMA page_size=" + std::to_string(kind.pageSize));
        Execute("PRAGMA journal_mode=WAL");
        Transaction claim(*this);
        const int64_t id = Pragma("application_id");
        if (id == 0) {
            auto tables = Prepare("SELECT count(*) FROM sqlite_schema");
            tables->Step();
            if (tables->Int(0) != 0) throw SqliteError(SqliteError::kForeign, "foreign database");
            Execute("PRAGMA application_id=" + std::to_string(kind.applicationId));
            Execute("PRAGMA user_version=" + std::to_string(kind.version));
            Execute(kind.schema);
        }
        claim.Commit();
    }
    if (Pragma("application_id") != kind.applicationId || Pragma("user_version") != kind.version)
        throw SqliteError(SqliteError::kForeign, "foreign database");
    Execute("PRAGMA journal_mode=WAL");
}

int64_t SqliteDatabase::Pragma(std::string_view name) {
    auto statement = Prepare("PRAGMA " + std::string(name));
    return statement->Step() ? statement->Int(0) : 0;
}

void SqliteDatabase::Execute(std::string_view sql) {
    char* message = nullptr;
    const int result = sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &message);
    if (result != SQLITE_OK) {
        SqliteError error(result, message ? message : sqlite3_errstr(result));
        sqlite3_free(message);
        throw error;
    }
}

std::unique_ptr<SqliteStatement> SqliteDatabase::Prepare(std::string_view sql) {
    return std::make_unique<SqliteStatement>(db_, sql);
}

int64_t SqliteDatabase::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }

void SqliteDatabase::RunKept(std::unique_ptr<SqliteStatement>& statement, std::string_view sql) {
    if (!statement) statement = Prepare(sql);
    statement->Run();
}

SqliteDatabase::Transaction::Transaction(SqliteDatabase& db) : db_(db) {
    db_.RunKept(db_.begin_, "BEGIN IMMEDIATE");
}

SqliteDatabase::Transaction::~Transaction() {
    if (open_) sqlite3_exec(db_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteDatabase::Transaction::Commit() {
    db_.RunKept(db_.commit_, "COMMIT");
    open_ = false;
}

std::string SetDatabaseAside(const std::string& path) {
    const std::string aside = SetAsideName(path);
    if (rename(path.c_str(), aside.c_str()) != 0) return {};
    for (const char* companion : {"-wal", "-shm"}) {
        const std::string from = path + companion;
        if (Exists(from) && rename(from.c_str(), (aside + companion).c_str()) != 0)
            unlink(from.c_str());
    }
    return aside;
}

OwnDatabase OpenOwnDatabase(const std::string& path, const DatabaseKind& kind) {
    if (int error = MakePrivateFolderTree(FolderOf(path)))
        throw SqliteError(SQLITE_CANTOPEN, std::string("folder: ") + strerror(error));
    try {
        return {std::make_unique<SqliteDatabase>(path, kind), {}};
    } catch (const SqliteError& error) {
        if (!StandsInTheWay(error, path)) throw;
        std::string aside = SetDatabaseAside(path);
        if (aside.empty()) throw;
        return {std::make_unique<SqliteDatabase>(path, kind), std::move(aside)};
    }
}

}  // namespace sorvane
