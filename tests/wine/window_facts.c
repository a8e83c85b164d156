/* What Windows itself says about the program's top-level windows with a given caption, in the
 * terms of the program's rules: the outer rectangle, the client rectangle on the screen, the
 * styles, and whether the window has an owner; or which window is in front.
 *   window_facts CAPTION   one line per visible top-level window with that caption, front to
 *                          back: "left top width height clientLeft clientTop clientWidth
 *                          clientHeight style exStyle owned owner ownerVisible" (the owner's handle in hex, 0 for
 *                          none); exit 1 when there is none
 *   window_facts           the caption of the foreground window */
#define WIN32_LEAN_AND_MEAN
#include <stdio.h>
#include <wchar.h>
#include <windows.h>

static const wchar_t* wanted;
static int found;

static BOOL CALLBACK print_if_wanted(HWND window, LPARAM unused) {
    (void)unused;
    wchar_t text[256] = L"";
    GetWindowTextW(window, text, 256);
    if (!IsWindowVisible(window) || wcscmp(text, wanted) != 0) return TRUE;
    RECT outer, client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    HWND owner = GetWindow(window, GW_OWNER);
    printf("%ld %ld %ld %ld %ld %ld %ld %ld 0x%08lx 0x%08lx %d 0x%llx %d\n", outer.left, outer.top,
           outer.right - outer.left, outer.bottom - outer.top, origin.x, origin.y, client.right,
           client.bottom, (unsigned long)GetWindowLongW(window, GWL_STYLE),
           (unsigned long)GetWindowLongW(window, GWL_EXSTYLE), owner ? 1 : 0,
           (unsigned long long)(UINT_PTR)owner, owner && IsWindowVisible(owner) ? 1 : 0);
    ++found;
    return TRUE;
}

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        wchar_t text[256] = L"";
        HWND front = GetForegroundWindow();
        if (front) GetWindowTextW(front, text, 256);
        char utf8[1024];
        WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, NULL, NULL);
        printf("%s\n", utf8);
        return 0;
    }
    wanted = argv[1];
    EnumWindows(print_if_wanted, 0);
    return found ? 0 : 1;
}
