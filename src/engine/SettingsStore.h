// The key-value settings store: int, float and string values under string keys, kept in a SQLite file.
//
// Every value is held in memory; writes are pending until Save, which commits them all in one transaction
// (write-back, so a Save of many changed keys costs one commit). A committed Save survives a killed process.
// Each key holds one value of one type: reading it as another type gives the caller's default, and writing
// it with another type replaces it. Without an open file (tests, or a file that could not be opened) the
// store works in memory only.
//
// On disk: one table prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL), kind 'int', 'float'
// or 'string', so a profile can be read and edited with the sqlite3 tool.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SettingsStore {
public:
    SettingsStore() = default;
    ~SettingsStore();  // commits pending writes
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The process-wide store. It is never destroyed: the program calls Close() when it quits.
    static SettingsStore& Get();

    // Opens (or creates) the store file and loads it, creating missing folders. A damaged or unreadable
    // file is moved aside (the log line names both paths) and a fresh store starts in its place.
    // Whatever was held in memory before is replaced by the file's content.
    // Returns false when no file could be used; the store then works in memory only.
    bool Open(const std::string& path);
    // Commits pending writes and closes the file. The values stay readable in memory.
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    const std::string& Path() const { return path_; }
    // Where the last Open moved a damaged file to; empty when nothing was moved aside.
    const std::string& MovedAsideTo() const { return movedAsideTo_; }

    // $XDG_DATA_HOME/brazier/profile.db, else ~/.local/share/brazier/profile.db.
    static std::string DefaultPath();

    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0) const;
    std::string GetString(std::string_view key, std::string_view def = "") const;
    void SetInt(std::string_view key, int value);
    // NaN cannot be stored (SQLite turns it into NULL); such a write is refused with a log line.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // True for any stored key, also one whose stored value is malformed.
    bool HasKey(std::string_view key) const;
    // True when the key holds a string (not a number, nor a malformed value).
    bool HasString(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    std::size_t KeyCount() const { return entries_.size(); }

    // Commits every pending change in one transaction; the changes are durable when it returns true.
    // False when the commit failed (the changes stay pending for the next Save) or when no file is open.
    bool Save();

private:
    enum class Kind { Int, Float, String, Malformed };
    struct Entry {
        Kind kind = Kind::Int;
        int i = 0;
        float f = 0;
        std::string s;
    };
    enum class OpenResult { Ok, Damaged, Failed };

    OpenResult TryOpen(const std::string& path, std::string& reason);
    OpenResult LoadRows(std::string& reason);
    void CloseHandle();
    const Entry* Find(std::string_view key) const;
    void Put(std::string_view key, Entry entry);
    void MarkDirty(std::string_view key);

    std::map<std::string, Entry, std::less<>> entries_;
    std::set<std::string, std::less<>> dirty_;  // keys written or deleted since the last commit
    bool wipePending_ = false;                  // DeleteAll since the last commit

    std::string path_;
    std::string movedAsideTo_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace engine
