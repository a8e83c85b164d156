#pragma once
// Every event handler the windows connect runs through Guarded: a failure that escapes the
// handler ends it at once (what it drew or stored stays) and is shown in the application's one
// error box; then the program goes on with the next event. No failure crosses Qt's event loop.

#include <utility>

#include "engine/arithmetic/math_errors.h"

namespace kurvix {

// Shows the failure in the application's error box (modal; returns when it is closed).
void ReportFailure(const kurvix::Exception& failure);
// Shows the failure once the current paint has finished: a modal box cannot open inside one.
void ReportFailureAfterPaint(const kurvix::Exception& failure);

template <class Handler>
void RunGuarded(Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (const kurvix::Exception& failure) {
        ReportFailure(failure);
    }
}

// The handler wrapped for a signal connection.
template <class Handler>
auto Guarded(Handler handler) {
    return [handler = std::move(handler)]() { RunGuarded(handler); };
}

template <class Handler>
void RunGuardedInPaint(Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (const kurvix::Exception& failure) {
        ReportFailureAfterPaint(failure);
    }
}

}  // namespace kurvix
