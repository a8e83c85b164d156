#pragma once
// Qt's own command-line options that take the next argument as their value, as Qt reads them:
// one dash or two alike.

#include <string_view>

namespace kurvix {

enum class QtOptionsRead {
    BeforePlatform,  // those Qt reads before it makes its platform
    All,             // and those the platform and the widgets read later
};

// True when `word` is one of Qt's options that take a value (-platform, --display, ...).
bool QtOptionTakesValue(std::string_view word, QtOptionsRead which);

}  // namespace kurvix
