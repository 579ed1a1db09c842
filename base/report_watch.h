#pragma once
// Watches the program's reporter while it lives: every report still goes to
// the reporter registered before, and reported() tells whether any was made
// (a run that must put its prompt back after an error). The reporter in
// place before is registered again when the watch ends.
#include "base/run_error.h"

namespace base {

class ReportWatch {
public:
    ReportWatch();
    ~ReportWatch();
    ReportWatch(const ReportWatch&) = delete;
    ReportWatch& operator=(const ReportWatch&) = delete;
    bool reported() const { return count_ > 0; }

private:
    Reporter outer_;
    int count_ = 0;
};

}  // namespace base
