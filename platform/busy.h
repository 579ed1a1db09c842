#pragma once
// The mouse pointer shape while the program works. Input handlers ignore
// clicks and keys while IsBusy().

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

}  // namespace platform
