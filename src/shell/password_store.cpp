#include "shell/password_store.h"

#include <sqlite3.h>

#include "seams/fault.h"

namespace vantor::shell {
namespace {

namespace fs = std::filesystem;

// Long enough to ride out another copy's brief read or write, short enough not to hang the login.
constexpr int kBusyTimeoutMs = 250;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

[[noreturn]] void fail(sqlite3* db, const std::string& what) {
    const int code = db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
    const char* why = db ? sqlite3_errmsg(db) : "out of memory";
    throw Fault(code, what + " (" + why + ")");
}

Statement prepare(sqlite3* db, const char* sql, const std::string& what) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        fail(db, what);
    }
    return Statement(raw);
}

void execute(sqlite3* db, const char* sql, const std::string& what) {
    auto st = prepare(db, sql, what);
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) fail(db, what);
}

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

Db openKeyed(const fs::path& file, const std::string& key, int flags) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.string().c_str(), &raw, flags, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) fail(db.get(), "The password store cannot be opened");
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    if (sqlite3_key(db.get(), key.data(), static_cast<int>(key.size())) != SQLITE_OK)
        fail(db.get(), "The password store cannot be opened");
    return db;
}

// Reading the schema is the first read through the key: a wrong key or a foreign file fails here.
void checkReadable(sqlite3* db) { execute(db, "SELECT count(*) FROM sqlite_master", "The password store cannot be opened"); }

}  // namespace

bool storeFoundForLogin(const fs::path& file) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(file, ec));
}

bool storeFoundForChange(const fs::path& file) {
    std::error_code ec;
    return fs::is_regular_file(fs::status(file, ec));
}

void PasswordStore::Closer::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

PasswordStore PasswordStore::open(const fs::path& file, const std::string& key, StoreAccess access) {
    const int flags = access == StoreAccess::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    Db db = openKeyed(file, key, flags);
    try {
        checkReadable(db.get());
    } catch (const Fault& f) {
        // A save cut off half-way leaves a journal that only a writer may roll back; the
        // reader then lets a writing connection recover the store and reads through it.
        if (access != StoreAccess::ReadOnly || f.number() != SQLITE_READONLY_ROLLBACK) throw;
        db = openKeyed(file, key, SQLITE_OPEN_READWRITE);
        checkReadable(db.get());
    }
    return PasswordStore(std::unique_ptr<sqlite3, Closer>(db.release()));
}

void PasswordStore::create(const fs::path& file, const std::string& key) {
    if (storeFoundForLogin(file)) throw Fault(58, "The password store already exists");
    const fs::path partial = fs::path(file).concat(".new");
    std::error_code ec;
    fs::remove(partial, ec);
    try {
        Db db = openKeyed(partial, key, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        execute(db.get(), "CREATE TABLE Pwd (pwd TEXT)", "The password store cannot be created");
        if (sqlite3_close(db.release()) != SQLITE_OK) throw Fault(SQLITE_ERROR, "The password store cannot be created");
    } catch (...) {
        fs::remove(partial, ec);
        throw;
    }
    // The store appears under its name only when complete.
    fs::rename(partial, file, ec);
    if (ec) throw Fault(75, "The password store cannot be created (" + ec.message() + ")");
}

std::optional<Field> PasswordStore::firstRecordPassword() {
    if (!db_) throw Fault(91, "The password store is not open");
    sqlite3* db = db_.get();
    const std::string what = "The password table cannot be read";
    auto st = prepare(db, "SELECT pwd FROM Pwd ORDER BY rowid LIMIT 1", what);
    const int rc = sqlite3_step(st.get());
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) fail(db, what);

    Field field;
    field.name = "pwd";
    const char* declared = sqlite3_column_decltype(st.get(), 0);
    field.type = fieldTypeFromDeclared(declared ? declared : "");
    switch (sqlite3_column_type(st.get(), 0)) {
        case SQLITE_NULL: field.value = NullValue{}; break;
        case SQLITE_INTEGER: {
            const auto i = static_cast<std::int64_t>(sqlite3_column_int64(st.get(), 0));
            if (field.type == FieldType::Boolean)
                field.value = i != 0;
            else
                field.value = i;
            break;
        }
        case SQLITE_FLOAT: field.value = sqlite3_column_double(st.get(), 0); break;
        case SQLITE_BLOB: {
            const auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(st.get(), 0));
            const int n = sqlite3_column_bytes(st.get(), 0);
            if (!p && n > 0) field.failure = Failure{7, "Out of memory"};
            else field.value = Bytes(p, p + n);
            break;
        }
        default: {
            const auto* p = sqlite3_column_text(st.get(), 0);
            const int n = sqlite3_column_bytes(st.get(), 0);
            if (!p) field.failure = Failure{7, "Out of memory"};
            else field.value = std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n));
            break;
        }
    }
    return field;
}

void PasswordStore::writeFirstRecordPassword(const std::string& value) {
    if (!db_) throw Fault(91, "The password store is not open");
    sqlite3* db = db_.get();
    const std::string what = "The new password cannot be saved";
    execute(db, "BEGIN IMMEDIATE", what);
    try {
        auto first = prepare(db, "SELECT rowid FROM Pwd ORDER BY rowid LIMIT 1", what);
        const int rc = sqlite3_step(first.get());
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail(db, what);
        Statement write;
        if (rc == SQLITE_ROW) {
            const sqlite3_int64 rowid = sqlite3_column_int64(first.get(), 0);
            write = prepare(db, "UPDATE Pwd SET pwd = ?1 WHERE rowid = ?2", what);
            sqlite3_bind_int64(write.get(), 2, rowid);
        } else {
            write = prepare(db, "INSERT INTO Pwd (pwd) VALUES (?1)", what);
        }
        if (sqlite3_bind_text(write.get(), 1, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) !=
            SQLITE_OK)
            fail(db, what);
        if (sqlite3_step(write.get()) != SQLITE_DONE) fail(db, what);
        execute(db, "COMMIT", what);
    } catch (...) {
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void PasswordStore::close() {
    if (!db_) return;
    sqlite3* db = db_.release();
    if (sqlite3_close(db) != SQLITE_OK) {
        const Fault f(sqlite3_extended_errcode(db), std::string("The password store cannot be closed (") + sqlite3_errmsg(db) + ")");
        sqlite3_close_v2(db);
        throw f;
    }
}

}  // namespace vantor::shell
