/*
 * Sends form posts with libcurl, either blocking in Post or on a thread of its own through
 * RunInBackground. One State holds the settings, the worker list and the shutdown flags; its mutex
 * guards all but the atomics, which workers use without it. PostAsync has a worker fill a shared
 * Request and set done_ last. Finished threads are joined when the next task starts, while Stop
 * refuses new tasks, raises the abort flag that Post polls, joins the rest and resets the flags.
 */
#include "engine/Http.h"

#include <curl/curl.h>

#include <exception>
#include <mutex>
#include <thread>

#include "engine/Log.h"

namespace engine::Http {
namespace {

// A std::thread cannot say whether its work is over, hence the flag shared with it. The thread
// must be joined before a Worker is destroyed, or the program terminates.
struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished;
};

struct State {
    std::mutex mutex;
    Settings settings;
    std::vector<Worker> workers;
    bool shuttingDown = false;
    std::atomic<bool> aborting{false};
    std::atomic<int> active{0};

    State() {
        // The log must outlive the workers this state joins at exit: touching it first makes it
        // constructed first, and so destroyed after this state.
        Log::RemoveSink(0);
        // Must run before the first transfer handle is made; the static in state() makes it happen
        // once, even with several threads.
        curl_global_init(CURL_GLOBAL_DEFAULT);
    }
    ~State();
};

State& state() {
    static State s;
    return s;
}

void Stop(State& s);

State::~State() {
    // Workers may still be inside curl, so they are joined before its global cleanup.
    Stop(*this);
    curl_global_cleanup();
}

void Stop(State& s) {
    std::vector<Worker> workers;
    {
        std::lock_guard lock(s.mutex);
        s.shuttingDown = true;
        // The list is moved out so that the joins happen without the mutex. A worker may be
        // waiting for it in GetSettings or RunInBackground, and joining under the lock would
        // deadlock.
        workers = std::move(s.workers);
        s.workers.clear();
    }
    s.aborting.store(true);
    // Post gives up soon after the flag is raised; other work is not interrupted and is waited for
    // in full.
    for (Worker& w : workers) w.thread.join();
    std::lock_guard lock(s.mutex);
    s.aborting.store(false);
    s.shuttingDown = false;
}

// Joins the workers that have finished; the caller holds the mutex.
void ReapFinished(State& s) {
    for (auto it = s.workers.begin(); it != s.workers.end();) {
        // The flag is the last thing a worker sets, so the join hardly waits, and a worker that
        // starts another task cannot join itself here.
        if (it->finished->load()) {
            it->thread.join();
            it = s.workers.erase(it);
        } else {
            ++it;
        }
    }
}

struct Sink {
    std::string* text;
    std::size_t limit;
    bool overflow = false;
};

// Curl calls this once for each piece of the answer. With a limit of 10 and 8 bytes held, a piece
// of 3 is refused whole and the text stays at 8.
size_t WriteAnswer(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    size_t n = size * count;
    if (sink->text->size() + n > sink->limit) {
        sink->overflow = true;
        return 0;  // fails the transfer with a write error
    }
    sink->text->append(data, n);
    return n;
}

struct UrlParts {
    std::string scheme, host;
};

// Uses curl's own parser, so the check and the transfer rest on the same library. With no flags
// set, an address without a scheme is refused rather than given a guessed one.
bool SplitUrl(const std::string& url, UrlParts& out) {
    CURLU* u = curl_url();
    if (!u) return false;
    bool ok = curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    char* part = nullptr;
    if (ok && curl_url_get(u, CURLUPART_SCHEME, &part, 0) == CURLUE_OK) {
        out.scheme = part;
        curl_free(part);
    }
    part = nullptr;
    if (ok && curl_url_get(u, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
        out.host = part;
        curl_free(part);
    }
    curl_url_cleanup(u);
    return ok && !out.host.empty();
}

}  // namespace

// Returns a copy, so a running Post keeps its values when the settings change.
Settings GetSettings() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.settings;
}

void SetSettings(const Settings& settings) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.settings = settings;
}

std::string EncodeForm(const Form& fields) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    auto encode = [&](const std::string& text) {
        // Unsigned, because a byte above 127 could be negative as a plain char and index outside
        // the hex digits.
        for (unsigned char c : text) {
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                c == '_' || c == '~') {
                out += static_cast<char>(c);
            } else if (c == ' ') {
                out += '+';
            } else {
                out += '%';
                // High half first: '&' is 0x26 and becomes %26, so "a b&c" is sent as "a+b%26c".
                out += hex[c >> 4];
                out += hex[c & 15];
            }
        }
    };
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) out += '&';
        encode(fields[i].first);
        out += '=';
        encode(fields[i].second);
    }
    return out;
}

bool IsAllowedUrl(const std::string& url, std::string* why) {
    UrlParts parts;
    if (!SplitUrl(url, parts)) {
        if (why) *why = "not a usable address: " + url;
        return false;
    }
    if (parts.scheme == "https") return true;
    // Matches the literal host alone; the name localhost is refused.
    if (parts.scheme == "http" && parts.host == "127.0.0.1") return true;
    if (why) *why = "only https:// addresses are allowed (plain http only to 127.0.0.1): " + url;
    return false;
}

// Blocks the calling thread until the transfer ends. Failures come back in error with ok left
// unset, and text may then still hold a partial answer or the server's error page.
Response Post(const std::string& url, const std::string& body) {
    Response r;
    UrlParts parts;
    // The second split fills parts, whose scheme limits the protocols below.
    if (!IsAllowedUrl(url, &r.error) || !SplitUrl(url, parts)) return r;
    State& s = state();
    const Settings settings = GetSettings();

    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    if (!easy || !multi) {
        if (easy) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
        r.error = "the HTTP client cannot start";
        return r;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    Sink sink{&r.text, settings.maxAnswerBytes};
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");

    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // The size must be set before the copy: curl then copies that many bytes instead of stopping
    // at the first zero byte.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Brazier");
    // Only the address's own scheme, and redirects only to https, so the form never leaves in clear text.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, parts.scheme.c_str());
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
    // Without this, curl would turn the POST into a GET on a 301, 302 or 303 redirect and drop the
    // form.
    curl_easy_setopt(easy, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_ALL));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, settings.caFile.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeoutSeconds * 1000));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.totalTimeoutSeconds * 1000));
    // Keeps curl from using signals for timeouts, which does not suit a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteAnswer);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    curl_multi_add_handle(multi, easy);

    // Driven through a multi handle so that the wait can look at the abort flag several times a second.
    CURLcode result = CURLE_OK;
    bool finished = false, aborted = false;
    while (!finished) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        int queued = 0;
        while (CURLMsg* m = curl_multi_info_read(multi, &queued)) {
            if (m->msg == CURLMSG_DONE) {
                result = m->data.result;
                finished = true;
            }
        }
        // Tested before the abort flag, so an answer that is already complete is not thrown away.
        if (finished) break;
        if (s.aborting.load()) {
            aborted = true;
            break;
        }
        // Wakes on network activity or after 100 ms, which bounds how long an abort goes unnoticed
        // here.
        curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.status);

    // The order matters: an abort leaves result at CURLE_OK, and an overflow also shows up as a
    // plain write error, so both are tested before result.
    if (aborted) {
        r.error = "cancelled: the game is quitting";
    } else if (sink.overflow) {
        r.error = "the answer is longer than " + std::to_string(settings.maxAnswerBytes) + " bytes";
    } else if (result != CURLE_OK) {
        r.error = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(result));
    } else if (r.status < 200 || r.status > 299) {
        r.error = "HTTP status " + std::to_string(r.status);
    } else {
        r.ok = true;
    }
    // The easy handle leaves the multi handle before either is freed, and the header list goes
    // last because the easy handle refers to it.
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);
    curl_slist_free_all(headers);
    return r;
}

namespace {
// Counts Request objects that exist, including finished ones that somebody still holds.
std::atomic<int> liveRequests{0};
}  // namespace

Request::Request() { liveRequests.fetch_add(1); }
Request::~Request() { liveRequests.fetch_sub(1); }

int LiveRequests() { return liveRequests.load(); }

std::shared_ptr<Request> PostAsync(const std::string& url, std::string body) {
    auto request = std::make_shared<Request>();
    // The task holds its own reference, so the caller may drop the request early.
    bool started = RunInBackground([request, url, body = std::move(body)] {
        request->response_ = Post(url, body);
        // Stored after the response with release order, so a reader that loads done_ with acquire
        // order and sees true also sees the whole response.
        request->done_.store(true, std::memory_order_release);
    });
    // No worker will complete the request, so it is completed here; otherwise a caller polling it
    // would wait forever.
    if (!started) {
        request->response_.error = "cancelled: the game is quitting";
        request->done_.store(true, std::memory_order_release);
    }
    return request;
}

bool RunInBackground(std::function<void()> work) {
    State& s = state();
    // Held until the worker is in the list, so Stop cannot miss a thread that has just started.
    std::lock_guard lock(s.mutex);
    ReapFinished(s);
    if (s.shuttingDown) {
        Log::Warning("[Http] the game is quitting: a background task was not started");
        return false;
    }
    auto finished = std::make_shared<std::atomic<bool>>(false);
    s.active.fetch_add(1);
    std::thread t([work = std::move(work), finished, &s] {
        // An exception that left the thread function would terminate the program.
        try {
            work();
        } catch (const std::exception& e) {
            Log::Error(std::string("[Http] unhandled error of a background task: ") + e.what());
        } catch (...) {
            Log::Error("[Http] unhandled error of a background task");
        }
        s.active.fetch_sub(1);
        finished->store(true);
    });
    s.workers.push_back({std::move(t), std::move(finished)});
    return true;
}

// Must not be called from a background task, which would then be joining its own thread.
void Shutdown() { Stop(state()); }

int ActiveWorkers() { return state().active.load(); }

}  // namespace engine::Http
