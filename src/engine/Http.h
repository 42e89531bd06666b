// HTTP over libcurl: form POSTs, either blocking (on a worker thread) or started from the main thread and
// polled once per frame.
//
//   auto request = engine::Http::PostAsync(url, engine::Http::EncodeForm({{"Type", "GetRating"}}));
//   co_await engine::WaitUntil([&] { return request->IsDone(); });
//   if (request->Result().ok) Use(request->Result().text);
//
// Only https:// addresses are accepted, and plain http:// only to 127.0.0.1 (local test servers).
// Certificates are verified (peer and host name), redirects may only go to https, and every exchange is
// bounded by a connect and a total time-out. Request bodies are never logged.
//
// Background work runs on tracked threads. Shutdown() aborts every transfer within a fraction of a second
// and joins the threads, so quitting never waits on a stalled server; it runs again at process exit.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine::Http {

struct Settings {
    // A PEM bundle to trust instead of the system's (a test server's own authority). Empty: the system's.
    std::string caFile;
    double connectTimeoutSeconds = 10;
    double totalTimeoutSeconds = 30;
    // Longer answers fail the request: no game answer comes near it.
    std::size_t maxAnswerBytes = 1 << 20;
};

// The settings each new request starts with (any thread).
Settings GetSettings();
void SetSettings(const Settings& settings);

struct Response {
    bool ok = false;      // the transfer finished and the status was 2xx
    long status = 0;      // the HTTP status, 0 when none arrived
    std::string text;     // the answer body (also on an error status)
    std::string error;    // why it failed, for the log
};

using Form = std::vector<std::pair<std::string, std::string>>;

// "name=value&name=value" in the given order, every name and value form-encoded
// (application/x-www-form-urlencoded: letters, digits and "-._~" as they are, spaces as "+", every other
// byte, UTF-8 included, as %XX).
std::string EncodeForm(const Form& fields);

// Whether a request to `url` is allowed; `why` gets the reason when it is not.
bool IsAllowedUrl(const std::string& url, std::string* why = nullptr);

// Sends `body` as application/x-www-form-urlencoded and waits for the whole answer. Any thread may call
// it; it returns early with an error when Shutdown() runs.
Response Post(const std::string& url, const std::string& body);

class Request {
public:
    Request();
    ~Request();
    bool IsDone() const { return done_.load(std::memory_order_acquire); }
    // Valid once IsDone().
    const Response& Result() const { return response_; }

private:
    friend std::shared_ptr<Request> PostAsync(const std::string&, std::string);
    std::atomic<bool> done_{false};
    Response response_;
};

// Starts a Post on a worker and returns at once; poll IsDone() each frame.
std::shared_ptr<Request> PostAsync(const std::string& url, std::string body);

// Runs `work` on a tracked worker thread. Refused (with a log line, `work` not run) while shutting down.
bool RunInBackground(std::function<void()> work);

// Aborts every transfer and joins every worker. Later requests work again (tests shut down between cases).
void Shutdown();

// Workers started and not yet finished (tests).
int ActiveWorkers();

// Requests not yet freed: the caller's handles and the worker's own keep one alive (tests).
int LiveRequests();

}  // namespace engine::Http
