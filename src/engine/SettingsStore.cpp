/*
 * Keeps typed settings in memory and mirrors them to an SQLite table named prefs. Getters read
 * only the map entries_; setters and deletions change the map and note the key in dirty_, or set
 * wipePending_, and Save writes those notes in one transaction. Open loads the whole table, moving
 * a damaged file aside and starting anew. When no store can be opened, db_ stays null and
 * everything still works, but only in memory. Each failure to open or write is logged and returned
 * as false, not thrown.
 */
#include "engine/SettingsStore.h"

#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

#include "engine/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

constexpr const char* kTag = "[Settings] ";

// For log messages only: quotes inside the text are not escaped.
std::string Quoted(std::string_view s) {
    std::string out = "\"";
    out += s;
    out += '"';
    return out;
}

// SQLite's message describes the latest call on the connection, so fetch it before making another.
// Without a connection the general text for the code is used.
std::string DbError(sqlite3* db, int rc) {
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return msg + " (code " + std::to_string(rc) + ")";
}

// One statement, run to completion; for pragmas and transaction control.
int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Runs a statement that answers with one text row, e.g. a pragma.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    // Only the first row is read. No row gives an empty string and still SQLITE_OK; on an error
    // out is left untouched.
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        // Copied now, because finalizing the statement frees the text.
        out = text ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        out.clear();
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

// Extended result codes carry the primary code in their low byte: 267 & 0xff is 11, which is
// SQLITE_CORRUPT.
bool IsDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Uses the byte count, so text containing zero bytes survives whole. The text is fetched first
// because that call may convert the value and so change its length. NULL becomes an empty string.
std::string ColumnText(sqlite3_stmt* stmt, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, col))) : std::string();
}

const char* TypeName(int type) {
    switch (type) {
        case SQLITE_INTEGER: return "integer";
        case SQLITE_FLOAT: return "real";
        case SQLITE_TEXT: return "text";
        case SQLITE_BLOB: return "blob";
        default: return "null";
    }
}

// A free name beside the damaged file, so that nothing already there is overwritten.
std::string AsidePath(const std::string& path) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string base = path + ".damaged-" + stamp;
    std::string candidate = base;
    std::error_code ec;
    // A second file within the same second gets -2, then -3. The -wal name is tested too, since
    // the journal files are moved under the same base name.
    for (int n = 2; fs::exists(candidate, ec) || fs::exists(candidate + "-wal", ec); ++n)
        candidate = base + "-" + std::to_string(n);
    return candidate;
}

}  // namespace

SettingsStore& SettingsStore::Get() {
    // Never destroyed, so that no static destruction order can reach the log after it is gone.
    static SettingsStore* store = new SettingsStore();
    return *store;
}

// Saves through Close. This does not run for the instance from Get(), whose pending changes reach
// the file only through Save, Close or another Open.
SettingsStore::~SettingsStore() { Close(); }

// Tries XDG_DATA_HOME, then HOME, then the home folder in the password database. If all of them
// fail, the result is a plain file name in the working directory.
std::string SettingsStore::DefaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
    if (xdg && *xdg == '/') return (fs::path(xdg) / "brazier" / "profile.db").string();
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h) {
        home = h;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    }
    if (home.empty()) return "brazier-profile.db";
    return (fs::path(home) / ".local" / "share" / "brazier" / "profile.db").string();
}

// True means settings will persist. After false the store can still be read and written, but
// nothing reaches a file.
bool SettingsStore::Open(const std::string& path) {
    // Must come first: it saves pending changes to the previous store while path_ still names it.
    Close();
    entries_.clear();
    dirty_.clear();
    wipePending_ = false;
    path_ = path;
    movedAsideTo_.clear();
    if (path.empty()) {
        Log::Error(std::string(kTag) + "no store path given; settings are kept in memory only");
        return false;
    }
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) {
        Log::Error(std::string(kTag) + "cannot create the folder " + Quoted(parent.string()) + " (" + ec.message() +
                   "); settings are kept in memory only");
        return false;
    }
    if (fs::is_directory(path, ec)) {
        Log::Error(std::string(kTag) + "the store path " + Quoted(path) +
                   " is a folder; settings are kept in memory only");
        return false;
    }

    std::string reason;
    // Only Damaged leads to the file being moved. Failed covers causes such as a lock or missing
    // rights, where the file may be sound and is left in place.
    OpenResult result = TryOpen(path, reason);
    if (result == OpenResult::Ok) return true;
    // TryOpen may stop halfway with the connection and some statements open; they must be released
    // before the file is renamed.
    CloseHandle();
    entries_.clear();
    if (result == OpenResult::Failed) {
        Log::Error(std::string(kTag) + "cannot open the store " + Quoted(path) + ": " + reason +
                   "; settings are kept in memory only");
        return false;
    }

    // Damaged: keep the old file (and the journal files that belong to it) for inspection, start afresh.
    const std::string aside = AsidePath(path);
    fs::rename(path, aside, ec);
    if (ec) {
        Log::Error(std::string(kTag) + "the store " + Quoted(path) + " is damaged (" + reason +
                   ") and cannot be moved aside (" + ec.message() + "); settings are kept in memory only");
        return false;
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string side = path + suffix;
        if (!fs::exists(side, ec)) continue;
        // Giving the journal the same new base name keeps it paired with its database, so the
        // moved copy can still be opened with its latest commits.
        fs::rename(side, aside + suffix, ec);
        // A journal left beside the fresh file would be replayed into it.
        if (ec) fs::remove(side, ec);
        if (ec) {
            Log::Error(std::string(kTag) + "cannot move " + Quoted(side) + " aside (" + ec.message() +
                       "); settings are kept in memory only");
            return false;
        }
    }
    Log::Error(std::string(kTag) + "the store " + Quoted(path) + " is damaged or unreadable (" + reason +
               "); moved it to " + Quoted(aside) + " and started a fresh store");
    movedAsideTo_ = aside;

    // Tried only once more, so a second Damaged result ends here and cannot loop.
    result = TryOpen(path, reason);
    if (result == OpenResult::Ok) return true;
    CloseHandle();
    entries_.clear();
    Log::Error(std::string(kTag) + "cannot create a fresh store at " + Quoted(path) + ": " + reason +
               "; settings are kept in memory only");
    return false;
}

// On any result but Ok the caller has to call CloseHandle. Steps run from reading to writing:
// integrity check, table shape, rows, and only then the journal mode and table creation.
SettingsStore::OpenResult SettingsStore::TryOpen(const std::string& path, std::string& reason) {
    // Asked before opening, because SQLITE_OPEN_CREATE would make the file exist.
    const bool existed = fs::is_regular_file(path);
    // A store is never written empty: a file of no bytes is what a crash while creating it leaves behind.
    std::error_code sizeError;
    if (existed && fs::file_size(path, sizeError) == 0 && !sizeError) {
        reason = "the file is empty";
        return OpenResult::Damaged;
    }
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        reason = DbError(db_, rc);
        // Being unable to open a file that was there counts as damage; being unable to create a
        // new one is a plain failure.
        return (existed && (rc & 0xff) == SQLITE_CANTOPEN) || IsDamageCode(rc) ? OpenResult::Damaged
                                                                              : OpenResult::Failed;
    }
    sqlite3_extended_result_codes(db_, 1);
    // Waits up to 2000 ms for a lock held by another connection before reporting busy.
    sqlite3_busy_timeout(db_, 2000);

    auto fail = [&](int code) {
        reason = DbError(db_, code);
        return IsDamageCode(code) ? OpenResult::Damaged : OpenResult::Failed;
    };

    // Everything that decides "damaged" only reads, so that a file moved aside is exactly as it was found.
    std::string check;
    // Opening does not yet read the file, so a file that is no database shows up at this first
    // query. A sound one answers with the single row "ok".
    if ((rc = QueryText(db_, "PRAGMA quick_check", check)) != SQLITE_OK) return fail(rc);
    if (check != "ok") {
        reason = "integrity check: " + check;
        return OpenResult::Damaged;
    }

    // A prefs table of another shape (no unique key, missing columns) is not ours: treat it as damaged.
    struct Prepared {
        sqlite3_stmt** stmt;
        const char* sql;
    };
    const Prepared statements[] = {
        {&upsert_,
         "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
    };
    // Compiling a statement checks it against the table, so a missing column or a key without a
    // unique constraint fails here without a write. It therefore needs the table to exist: an old
    // one is checked before the journal mode changes, a new one after its creation.
    auto prepareAll = [&]() {
        for (const Prepared& p : statements) {
            int r = sqlite3_prepare_v2(db_, p.sql, -1, p.stmt, nullptr);
            if (r != SQLITE_OK) {
                reason = "unexpected prefs table: " + DbError(db_, r);
                return (r & 0xff) == SQLITE_ERROR || IsDamageCode(r) ? OpenResult::Damaged : OpenResult::Failed;
            }
        }
        return OpenResult::Ok;
    };
    // Becomes "1" when the table exists and stays empty otherwise.
    std::string hasTable;
    if ((rc = QueryText(db_, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", hasTable)) !=
        SQLITE_OK)
        return fail(rc);
    if (!hasTable.empty()) {
        if (OpenResult r = prepareAll(); r != OpenResult::Ok) return r;
        if (OpenResult r = LoadRows(reason); r != OpenResult::Ok) return r;
    }

    // WAL with full sync: a commit is one append and one fsync, and survives a crash of the process
    // and of the machine. If WAL is unavailable SQLite keeps its rollback journal, which is as safe.
    std::string mode;
    if ((rc = QueryText(db_, "PRAGMA journal_mode=WAL", mode)) != SQLITE_OK) return fail(rc);
    if ((rc = Exec(db_, "PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc);
    if (hasTable.empty()) {
        // The value column has no declared type, so SQLite stores each value as it was bound: the
        // string "12" stays text and the number 12 stays an integer. LoadRows depends on this when
        // it compares kind with the stored type.
        rc = Exec(db_, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL)");
        if (rc != SQLITE_OK) return fail(rc);
        if (OpenResult r = prepareAll(); r != OpenResult::Ok) return r;
    }
    return OpenResult::Ok;
}

// Collects into a local map and replaces entries_ only after the last row, so a read error midway
// leaves no half-loaded settings.
SettingsStore::OpenResult SettingsStore::LoadRows(std::string& reason) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        reason = "unexpected prefs table: " + DbError(db_, rc);
        return OpenResult::Damaged;
    }
    std::map<std::string, Entry, std::less<>> loaded;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // SQLite allows NULL in a TEXT primary key, so the table definition does not rule this
        // out.
        if (sqlite3_column_type(stmt, 0) == SQLITE_NULL) {
            Log::Warning(std::string(kTag) + "skipped a row without a key");
            continue;
        }
        std::string key = ColumnText(stmt, 0);
        const std::string kind = ColumnText(stmt, 1);
        // Read before the value itself, because a converting column call would make the reported
        // type unreliable.
        const int type = sqlite3_column_type(stmt, 2);
        Entry e;
        // An entry stays Malformed unless a branch below accepts both its kind and its stored
        // type.
        e.kind = Kind::Malformed;
        if (kind == "int" && type == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
            // An integer such as 3000000000 exceeds INT_MAX, 2147483647, and stays Malformed
            // instead of being cut down to another number.
            if (v >= INT_MIN && v <= INT_MAX) {
                e.kind = Kind::Int;
                e.i = static_cast<int>(v);
            }
        } else if (kind == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            const double v = sqlite3_column_double(stmt, 2);
            // Infinity passes and remains infinity. A finite value such as 1e300 lies beyond
            // FLT_MAX and cannot be converted to float, so it stays Malformed.
            if (!std::isfinite(v) || std::fabs(v) <= FLT_MAX) {
                e.kind = Kind::Float;
                e.f = static_cast<float>(v);
            }
        } else if (kind == "string" && type == SQLITE_TEXT) {
            e.kind = Kind::String;
            e.s = ColumnText(stmt, 2);
        }
        if (e.kind == Kind::Malformed)
            Log::Warning(std::string(kTag) + "malformed value under " + Quoted(key) + " (kind " + Quoted(kind) +
                         ", stored as " + TypeName(type) + "); it reads as the default until it is written again");
        // Malformed rows are kept as well, so HasKey finds them and DeleteKey can remove them.
        loaded.insert_or_assign(std::move(key), std::move(e));
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        reason = DbError(db_, rc);
        return IsDamageCode(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }
    entries_ = std::move(loaded);
    return OpenResult::Ok;
}

// Statements go before the connection they belong to. Null pointers are accepted and left behind,
// so it works after a partial open and when called again.
void SettingsStore::CloseHandle() {
    for (sqlite3_stmt** s : {&upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// entries_ is kept, so getters answer as before. Changes made after closing are no longer noted
// for saving.
void SettingsStore::Close() {
    if (!db_) return;
    Save();
    CloseHandle();
    dirty_.clear();
    wipePending_ = false;
}

// Writes everything pending or nothing. True also when there was nothing to write; false when no
// store is open.
bool SettingsStore::Save() {
    if (!db_) return false;
    if (dirty_.empty() && !wipePending_) return true;

    // Takes the write lock at the start, so a busy database shows here before any change is made.
    int rc = Exec(db_, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
        Log::Error(std::string(kTag) + "cannot start a save of " + Quoted(path_) + ": " + DbError(db_, rc) +
                   "; the changes stay pending");
        return false;
    }
    // A statement must be reset before it can be bound again. Clearing the bindings drops its
    // pointers into dirty_ and entries_. SQLITE_DONE is turned into SQLITE_OK so that callers test
    // for a single value.
    auto run = [&](sqlite3_stmt* stmt) {
        int r = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return r == SQLITE_DONE ? SQLITE_OK : r;
    };
    // The wipe goes first: after DeleteAll and then SetInt("a", 1), the table is emptied and "a"
    // is written back.
    if (wipePending_) rc = run(deleteAll_);
    for (auto it = dirty_.begin(); rc == SQLITE_OK && it != dirty_.end(); ++it) {
        const std::string& key = *it;
        // dirty_ holds only keys, and the current map decides what to do: no entry means the key
        // was deleted. If the row never reached the table, the DELETE matches nothing and still
        // succeeds.
        const Entry* e = Find(key);
        if (!e) {
            sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            rc = run(delete_);
            continue;
        }
        // SQLITE_STATIC makes no copy, so the key and the string value must stay unchanged until
        // run has finished; nothing in this loop alters either container.
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        switch (e->kind) {
            case Kind::Int:
                sqlite3_bind_text(upsert_, 2, "int", -1, SQLITE_STATIC);
                sqlite3_bind_int(upsert_, 3, e->i);
                break;
            case Kind::Float:
                // float -> double is exact, and so is the way back on load.
                sqlite3_bind_text(upsert_, 2, "float", -1, SQLITE_STATIC);
                sqlite3_bind_double(upsert_, 3, static_cast<double>(e->f));
                break;
            case Kind::String:
                sqlite3_bind_text(upsert_, 2, "string", -1, SQLITE_STATIC);
                sqlite3_bind_text(upsert_, 3, e->s.data(), static_cast<int>(e->s.size()), SQLITE_STATIC);
                break;
            case Kind::Malformed:
                sqlite3_reset(upsert_);
                sqlite3_clear_bindings(upsert_);
                continue;  // never written by us; the stored row stays as it is
        }
        rc = run(upsert_);
    }
    // Reached with an error from any step above, in which case the commit is skipped and the
    // transaction rolled back.
    if (rc == SQLITE_OK) rc = Exec(db_, "COMMIT");
    if (rc != SQLITE_OK) {
        // Taken before ROLLBACK, which would replace the message.
        const std::string error = DbError(db_, rc);
        Exec(db_, "ROLLBACK");
        Log::Error(std::string(kTag) + "saving " + Quoted(path_) + " failed: " + error + "; the changes stay pending");
        return false;
    }
    // Cleared only after a successful commit, so that a failed save can be repeated with the same
    // changes.
    dirty_.clear();
    wipePending_ = false;
    return true;
}

// The pointer refers into entries_ and holds until that entry is erased or the map is cleared or
// replaced. Malformed entries are returned too, so callers must check kind.
const SettingsStore::Entry* SettingsStore::Find(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

// Without an open store nothing is noted, as there is nowhere to write it. Testing first avoids
// building a string for a key already noted.
void SettingsStore::MarkDirty(std::string_view key) {
    if (db_ && !dirty_.contains(key)) dirty_.emplace(key);
}

// Replaces the whole entry, so a key may change its kind. It is marked even when the new value
// equals the old one.
void SettingsStore::Put(std::string_view key, Entry entry) {
    auto it = entries_.find(key);
    if (it == entries_.end())
        entries_.emplace(std::string(key), std::move(entry));
    else
        it->second = std::move(entry);
    MarkDirty(key);
}

// Kinds are not converted: after SetFloat("x", 2), GetInt("x", 7) returns 7.
int SettingsStore::GetInt(std::string_view key, int def) const {
    const Entry* e = Find(key);
    return e && e->kind == Kind::Int ? e->i : def;
}

float SettingsStore::GetFloat(std::string_view key, float def) const {
    const Entry* e = Find(key);
    return e && e->kind == Kind::Float ? e->f : def;
}

// Stricter than HasKey: false for a number or a malformed value under the key.
bool SettingsStore::HasString(std::string_view key) const {
    const Entry* e = Find(key);
    return e && e->kind == Kind::String;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view def) const {
    const Entry* e = Find(key);
    return e && e->kind == Kind::String ? e->s : std::string(def);
}

void SettingsStore::SetInt(std::string_view key, int value) {
    Entry e;
    e.kind = Kind::Int;
    e.i = value;
    Put(key, std::move(e));
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    // SQLite stores NaN as NULL, which the NOT NULL column rejects, so one NaN would make the
    // whole save fail. Infinity is accepted.
    if (std::isnan(value)) {
        Log::Warning(std::string(kTag) + "refused to store NaN under " + Quoted(key) + "; the old value stays");
        return;
    }
    Entry e;
    e.kind = Kind::Float;
    e.f = value;
    Put(key, std::move(e));
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    Entry e;
    e.kind = Kind::String;
    e.s = std::string(value);
    Put(key, std::move(e));
}

bool SettingsStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

// An unknown key is ignored and causes no write. Otherwise the mark without an entry tells Save to
// delete the row.
void SettingsStore::DeleteKey(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    entries_.erase(it);
    MarkDirty(key);
}

// Earlier marks are dropped because the wipe covers them; keys set afterwards are marked anew and
// written after it. The table itself is emptied at the next Save.
void SettingsStore::DeleteAll() {
    entries_.clear();
    dirty_.clear();
    if (db_) wipePending_ = true;
}

}  // namespace engine
