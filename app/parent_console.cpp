#include "app/parent_console.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#endif

namespace kurvix {

#ifdef _WIN32

namespace {

bool LeadsSomewhere(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

void UseParentConsole() {
    if (LeadsSomewhere(STD_OUTPUT_HANDLE)) return;
    // Started from the Start menu or Explorer: no console to attach, and none is opened.
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (!std::freopen("CONOUT$", "w", stdout)) return;
    if (!LeadsSomewhere(STD_ERROR_HANDLE)) (void)std::freopen("CONOUT$", "w", stderr);
}

#else

void UseParentConsole() {}

#endif

}  // namespace kurvix
