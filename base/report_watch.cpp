/*
 * Swaps in a reporter that counts each report before forwarding it; nested watches must end in
 * reverse order.
 */
#include "base/report_watch.h"

namespace base {

ReportWatch::ReportWatch() : outer_(CurrentReporter()) {
    SetReporter([this](int errorNumber) {
        ++count_;
        return outer_ ? outer_(errorNumber) : TrapAnswer::Leave;
    });
}

ReportWatch::~ReportWatch() { SetReporter(outer_); }

}  // namespace base
