#pragma once
// A temporary application folder with a password store, and direct access below the store's
// API to seed and inspect records.

#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "recording_seams.h"
#include "shell/password_store.h"

namespace vantor::testing {

class StoreFolder {
public:
    static constexpr const char* kKey = "brizel";

    StoreFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vantor-shell-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                               std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                               std::filesystem::perms::others_exec);
    }
    ~StoreFolder() {
        std::error_code ec;
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(dir_, ec);
    }
    StoreFolder(const StoreFolder&) = delete;
    StoreFolder& operator=(const StoreFolder&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path store() const { return dir_ / "suprt.dll"; }

    // Points a test context at this folder with the store's key.
    void wire(TestContext& t, std::string key = kKey) const {
        t.context.settings.appFolder = dir_;
        t.context.settings.databasePassword = std::move(key);
    }

    void createEmpty() const { shell::PasswordStore::create(store(), kKey); }

    // A keyed connection of our own, below the store's API.
    struct Raw {
        sqlite3* db = nullptr;
        explicit Raw(const std::filesystem::path& file, const std::string& key = kKey) {
            if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
                throw std::runtime_error("open failed");
            sqlite3_key(db, key.data(), static_cast<int>(key.size()));
        }
        ~Raw() { sqlite3_close_v2(db); }
        Raw(const Raw&) = delete;
        Raw& operator=(const Raw&) = delete;

        void exec(const std::string& sql) const {
            char* error = nullptr;
            if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
                const std::string message = error ? error : "exec failed";
                sqlite3_free(error);
                throw std::runtime_error(message);
            }
        }
        void insert(const std::optional<std::string>& value) const {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "INSERT INTO Pwd (pwd) VALUES (?1)", -1, &st, nullptr);
            if (value) sqlite3_bind_text(st, 1, value->c_str(), -1, SQLITE_TRANSIENT);
            const int rc = sqlite3_step(st);
            sqlite3_finalize(st);
            if (rc != SQLITE_DONE) throw std::runtime_error("insert failed");
        }
        std::vector<std::optional<std::string>> rows() const {
            std::vector<std::optional<std::string>> out;
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT pwd FROM Pwd ORDER BY rowid", -1, &st, nullptr) != SQLITE_OK)
                throw std::runtime_error(sqlite3_errmsg(db));
            while (sqlite3_step(st) == SQLITE_ROW) {
                const auto* p = sqlite3_column_text(st, 0);
                out.push_back(p ? std::optional<std::string>(reinterpret_cast<const char*>(p)) : std::nullopt);
            }
            sqlite3_finalize(st);
            return out;
        }
    };

    Raw raw() const { return Raw(store()); }

    // A store whose table holds these values, in rowid order (nullopt: a null field).
    void createWith(const std::vector<std::optional<std::string>>& values) const {
        createEmpty();
        const Raw r = raw();
        for (const auto& v : values) r.insert(v);
    }

private:
    std::filesystem::path dir_;
};

}  // namespace vantor::testing
