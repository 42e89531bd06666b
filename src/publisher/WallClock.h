// The wall clock the quotas read: Unix time, the local offset in force at an instant, and a monotonic clock
// that never jumps (to tell a changed system clock from time passing). Tests put their own in its place.
#pragma once

#include <cstdint>
#include <memory>

namespace game {

class WallClock {
public:
    virtual ~WallClock() = default;
    // Milliseconds since 1970-01-01 00:00 UTC.
    virtual int64_t NowMs() const = 0;
    // Seconds east of UTC of the local zone at that Unix time.
    virtual int64_t UtcOffset(int64_t unixSeconds) const = 0;
    // Seconds on a clock that only moves forward, at its own pace.
    virtual double Monotonic() const = 0;

    // The clock in use (the system's unless one was set).
    static WallClock& Get();
    // Replaces the clock; nullptr goes back to the system's.
    static void Set(std::shared_ptr<WallClock> clock);
};

// A clock that moves only when told: a fixed zone, and wall and monotonic time that tests advance or jump.
class ManualClock final : public WallClock {
public:
    explicit ManualClock(int64_t unixSeconds, int64_t utcOffsetSeconds = 0)
        : now_(static_cast<double>(unixSeconds)), offset_(utcOffsetSeconds) {}
    int64_t NowMs() const override { return static_cast<int64_t>(now_ * 1000 + 1e-6); }
    int64_t UtcOffset(int64_t) const override { return offset_; }
    double Monotonic() const override { return mono_; }
    // Time passes: both clocks move.
    void Advance(double seconds) {
        now_ += seconds;
        mono_ += seconds;
    }
    // The system clock is changed: only the wall clock moves.
    void Jump(int64_t seconds) { now_ += static_cast<double>(seconds); }

private:
    double now_;
    int64_t offset_;
    double mono_ = 0;
};

}  // namespace game
