// The reference score server (tools/score_server) run as a child process on a free loopback port, with
// certificates made for the test; stopped when the object goes.
#pragma once

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"

namespace testutil {

// The test's certificates: ca.pem signs server.pem (127.0.0.1) and wronghost.pem (another name);
// other-ca.pem signed nothing the server shows.
class TestCertificates {
public:
    // Made on the first call and shared by the whole test process, so the script that makes the
    // certificates runs once. If the constructor throws, the next call tries again.
    static const TestCertificates& Get() {
        static TestCertificates certs;
        return certs;
    }
    std::string File(const std::string& name) const { return dir_.File(name); }

private:
    TestCertificates() {
        // The macro must be a string literal, as it is joined to its neighbours at compile time.
        // The single quotes keep a path with spaces whole in the shell.
        std::string cmd = "python3 '" BRAZIER_SOURCE_DIR "/tools/score_server/score_server.py' make-certs '" +
                          dir_.Path().string() + "'";
        if (std::system(cmd.c_str()) != 0) throw std::runtime_error("the test certificates cannot be made");
    }
    TempDir dir_;
};

// Owns one server child. The constructor returns only when the server has written its port, so
// host() can be used at once, and the destructor ends the child. Copying is off because two owners
// would signal and reap the same pid.
class ScoreServerProcess {
public:
    struct Options {
        std::string fault;             // a fault mode of the server, "" for none
        std::string cert = "server";   // which certificate it shows
        bool demo = false;             // fill the table with the demo rows
        int pageSize = 10;
        int version = 1;
    };

    explicit ScoreServerProcess(Options o) { Start(o); }
    // A separate constructor, since a default argument of Options{} would need the nested struct's
    // member defaults before the outer class is complete.
    ScoreServerProcess() : ScoreServerProcess(Options{}) {}
    ~ScoreServerProcess() { Stop(); }
    ScoreServerProcess(const ScoreServerProcess&) = delete;
    ScoreServerProcess& operator=(const ScoreServerProcess&) = delete;

    int port() const { return port_; }
    std::string host() const { return "https://127.0.0.1:" + std::to_string(port_); }
    const std::string& database() const { return db_; }

    // Rows of a query on the server's database, columns joined by '|'.
    std::vector<std::string> Query(const std::string& sql) const {
        std::vector<std::string> rows;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(db_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            // A failed open can still hand back a handle, which must be closed too. The caller
            // then gets an empty list, the same as for a query without rows.
            sqlite3_close(db);
            return rows;
        }
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                std::string row;
                for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                    row += (c ? "|" : "") + std::string(t ? t : "NULL");
                }
                rows.push_back(row);
            }
        }
        // Finalizing a null statement does nothing, so a failed prepare can pass through here. It
        // comes before the close because an open statement would keep the connection from closing.
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return rows;
    }

    void Stop() {
        // Makes a second call do nothing, and matters because kill with pid -1 would signal every
        // process the user may signal.
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        // Up to 100 checks 20 ms apart give the server about 2 s to end by itself; after that come
        // SIGKILL and a blocking waitpid, so no zombie stays behind.
        for (int i = 0; i < 100; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    void Start(const Options& o) {
        const auto& certs = TestCertificates::Get();
        db_ = dir_.File("scores.db");
        const std::string portFile = dir_.File("port");
        std::vector<std::string> args = {"python3",
                                         BRAZIER_SOURCE_DIR "/tools/score_server/score_server.py",
                                         "serve",
                                         "--cert", certs.File(o.cert + ".pem"),
                                         "--key", certs.File(o.cert + ".key"),
                                         "--db", db_,
                                         "--port-file", portFile,
                                         "--page-size", std::to_string(o.pageSize),
                                         "--version", std::to_string(o.version)};
        if (o.demo) args.push_back("--demo");
        if (!o.fault.empty()) {
            args.push_back("--fault");
            args.push_back(o.fault);
        }
        pid_ = fork();
        if (pid_ == 0) {
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            freopen("/dev/null", "w", stdout);
            execvp("python3", argv.data());
            // Reached only when execvp failed. _exit ends the child without running exit handlers
            // or flushing buffers copied from the test process.
            _exit(127);
        }
        // Bounded wait for the port.
        for (int i = 0; i < 500 && port_ == 0; ++i) {
            std::ifstream in(portFile);
            // The file may be missing or still empty, so a failed read is set back to 0 and tried
            // again, 500 times 20 ms or about 10 s in all.
            if (!(in >> port_)) port_ = 0;
            if (port_ == 0) {
                // A child that has already ended is reaped here, and pid_ is cleared so that Stop
                // does not signal a number that may have been reused.
                if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                    pid_ = -1;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        if (port_ == 0) {
            // Stop is called by hand because the destructor does not run for an object whose
            // constructor throws.
            Stop();
            throw std::runtime_error("the reference score server did not start");
        }
    }

    TempDir dir_;
    std::string db_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace testutil
