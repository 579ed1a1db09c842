#pragma once
// The mouse pointer shape while the program works. Input handlers ignore
// clicks and keys while IsBusy().
#include <cstdint>

namespace platform {

enum class Pointer { Default, Hourglass, ArrowHourglass };

void SetPointer(Pointer p);
Pointer CurrentPointer();
bool IsBusy();  // the hourglass is showing

// Shows the hourglass for its lifetime and puts back the previous pointer.
class BusyPointer {
public:
    explicit BusyPointer(Pointer p = Pointer::Hourglass);
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    Pointer previous_;
};

// Paces a long job's read-out ("i/n" in a progress window): Due(i, n) is true
// for the first and the last step and otherwise once the interval has passed
// since the read-out was last shown, so the window is repainted as often as
// a person can follow it, not for every step.
class ProgressPace {
public:
    explicit ProgressPace(int intervalMs = 200);
    bool Due(int i, int n);

private:
    int64_t intervalNs_;
    int64_t lastNs_ = 0;
    bool shown_ = false;
};

}  // namespace platform
