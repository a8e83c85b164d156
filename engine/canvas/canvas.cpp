#include "engine/canvas/canvas.h"

namespace kurvix {

std::string_view ColorName(Color color) {
    // clWindow and clBtnHighlight share one value; the window colour is the one the program names.
    switch (color) {
        case clBlack:
            return "clBlack";
        case clGray:
            return "clGray";
        case clRed:
            return "clRed";
        case clWindow:
            return "clWindow";
        case clBtnFace:
            return "clBtnFace";
        case clBtnShadow:
            return "clBtnShadow";
    }
    return {};  // not one of the program's colours
}

}  // namespace kurvix
