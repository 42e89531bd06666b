/*
 * Hands callers one replaceable clock: Get dereferences the shared pointer that Current holds, and
 * Set swaps it. A reference from Get may dangle once Set has replaced the clock, so ask again
 * instead of keeping it.
 */
#include "publisher/WallClock.h"

#include <chrono>
#include <ctime>

namespace game {

namespace {
class SystemClock final : public WallClock {
public:
    int64_t NowMs() const override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
    int64_t UtcOffset(int64_t unixSeconds) const override {
        std::time_t t = static_cast<std::time_t>(unixSeconds);
        std::tm local{};
        // A time that cannot be converted counts as UTC, with offset 0.
        if (!localtime_r(&t, &local)) return 0;
        return local.tm_gmtoff;
    }
    double Monotonic() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

// A function-local static is built on first use, so the clock exists even during another file's
// static initialisation.
std::shared_ptr<WallClock>& Current() {
    static std::shared_ptr<WallClock> clock = std::make_shared<SystemClock>();
    return clock;
}
}  // namespace

WallClock& WallClock::Get() { return *Current(); }

void WallClock::Set(std::shared_ptr<WallClock> clock) { Current() = clock ? std::move(clock) : std::make_shared<SystemClock>(); }

}  // namespace game
