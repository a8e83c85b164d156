#pragma once
// How a window looks and where it first appears.

// The frame a window gets from the window system.
enum class TFormBorderStyle {
    bsSizeable,     // ordinary resizable window with the full set of caption buttons
    bsToolWindow,   // fixed size, small caption, close box only
    bsSizeToolWin,  // resizable, small caption, close box only
    bsDialog,       // fixed-size dialog frame without any caption buttons
};

// Where a window appears when it is first shown.
enum class TPosition {
    poDesigned,        // where the program puts it
    poDefault,         // the window system's default place and size for a new window
    poDefaultPosOnly,  // the default place, the designed size
    poScreenCenter,    // centred on the screen at the first showing
};
