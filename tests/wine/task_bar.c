/* The windows that the shell's task bar shows a button for, as Windows picks them: visible
 * top-level windows without an owner and not tool windows, or any visible one marked as an
 * application window. One line per window, front to back: "class<TAB>caption" (UTF-8).
 *   task_bar            all of them
 *   task_bar --console  also starts the program named next with its arguments as a console
 *                       would, in a console of its own, waits for it and prints what that
 *                       console then shows, line by line, trailing blanks cut
 *   task_bar --texts CAPTION   the texts of the controls in the visible windows with that
 *                       caption (an installer's pages), one a line; exit 1 without one */
#define WIN32_LEAN_AND_MEAN
#include <stdio.h>
#include <wchar.h>
#include <windows.h>

static void print_utf8(const wchar_t* text) {
    char utf8[2048];
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, NULL, NULL);
    fputs(utf8, stdout);
}

static BOOL CALLBACK print_if_on_task_bar(HWND window, LPARAM unused) {
    (void)unused;
    const LONG ex = GetWindowLongW(window, GWL_EXSTYLE);
    if (!IsWindowVisible(window)) return TRUE;
    if (!(ex & WS_EX_APPWINDOW) && (GetWindow(window, GW_OWNER) || (ex & WS_EX_TOOLWINDOW)))
        return TRUE;
    wchar_t name[256] = L"", text[256] = L"";
    GetClassNameW(window, name, 256);
    GetWindowTextW(window, text, 256);
    print_utf8(name);
    fputs("\t", stdout);
    print_utf8(text);
    fputs("\n", stdout);
    return TRUE;
}

static int windows_found;
static BOOL CALLBACK print_text(HWND control, LPARAM unused) {
    (void)unused;
    wchar_t text[512] = L"";
    if (IsWindowVisible(control) && GetWindowTextW(control, text, 512) > 0) {
        print_utf8(text);
        fputs("\n", stdout);
    }
    return TRUE;
}
static BOOL CALLBACK print_texts_if_named(HWND window, LPARAM caption) {
    wchar_t text[256] = L"";
    GetWindowTextW(window, text, 256);
    if (IsWindowVisible(window) && wcscmp(text, (const wchar_t*)caption) == 0) {
        ++windows_found;
        EnumChildWindows(window, print_text, 0);
    }
    return TRUE;
}

/* Runs the command line in a console of this program's own and prints what the console shows:
 * the program started is handed no standard handles, as when it is typed at a prompt. */
static int run_in_console(wchar_t* command) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    FreeConsole();
    if (!AllocConsole()) return 2;
    STARTUPINFOW start;
    ZeroMemory(&start, sizeof start);
    start.cb = sizeof start;
    PROCESS_INFORMATION process;
    if (!CreateProcessW(NULL, command, NULL, NULL, FALSE, 0, NULL, NULL, &start, &process))
        return 3;
    WaitForSingleObject(process.hProcess, 60000);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (screen == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(screen, &info)) return 4;
    for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
        wchar_t line[1024];
        DWORD width = info.dwSize.X < 1023 ? (DWORD)info.dwSize.X : 1023, got = 0;
        COORD at = {0, row};
        ReadConsoleOutputCharacterW(screen, line, width, at, &got);
        while (got > 0 && line[got - 1] == L' ') --got;
        line[got] = 0;
        char utf8[4096];
        int size = WideCharToMultiByte(CP_UTF8, 0, line, -1, utf8, sizeof utf8, NULL, NULL);
        DWORD written;
        if (size > 0) WriteFile(out, utf8, (DWORD)size - 1, &written, NULL);
        WriteFile(out, "\n", 1, &written, NULL);
    }
    return (int)status;
}

int wmain(int argc, wchar_t** argv) {
    if (argc >= 3 && wcscmp(argv[1], L"--console") == 0) {
        /* The command line as typed at a prompt: words with blanks in quotes. */
        static wchar_t command[4096];
        for (int i = 2; i < argc; ++i) {
            const int quoted = wcschr(argv[i], L' ') != NULL;
            if (i > 2) wcscat(command, L" ");
            if (quoted) wcscat(command, L"\"");
            wcscat(command, argv[i]);
            if (quoted) wcscat(command, L"\"");
        }
        return run_in_console(command);
    }
    if (argc == 3 && wcscmp(argv[1], L"--texts") == 0) {
        EnumWindows(print_texts_if_named, (LPARAM)argv[2]);
        return windows_found ? 0 : 1;
    }
    EnumWindows(print_if_on_task_bar, 0);
    return 0;
}
