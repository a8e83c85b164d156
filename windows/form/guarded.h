#pragma once
// Every event handler the windows connect runs through Guarded: a failure that escapes the
// handler ends it at once (what it drew or stored stays) and goes to the failure reporter, which
// the application installs to show its one error box; then the program goes on with the next
// event. No failure crosses Qt's event loop.

#include <functional>
#include <utility>

#include "engine/arithmetic/math_errors.h"

namespace kurvix {

using FailureReporter = std::function<void(const Exception& failure)>;

// Installs where failures go (an empty reporter drops them); returns the one it replaces.
FailureReporter SetFailureReporter(FailureReporter reporter);

// Hands the failure to the reporter (a modal box: returns when it is closed).
void ReportFailure(const Exception& failure);
// Hands the failure on once the current paint has finished: a modal box cannot open inside one.
void ReportFailureAfterPaint(const Exception& failure);

template <class Handler>
void RunGuarded(Handler&& handler, void (*report)(const Exception&) = ReportFailure) {
    try {
        std::forward<Handler>(handler)();
    } catch (const Exception& failure) {
        report(failure);
    }
}

// The handler wrapped for a signal connection.
template <class Handler>
auto Guarded(Handler handler) {
    return [handler = std::move(handler)]() { RunGuarded(handler); };
}

}  // namespace kurvix
