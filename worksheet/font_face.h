#pragma once
// The faces a worksheet is set in: DejaVu Serif and its bold, read from their files in one
// folder (a build setting) and nowhere else, so that one command sets the same glyphs on every
// machine, whatever fonts it has installed or configured.

#include <cairo.h>
#include <hb.h>

#include <filesystem>
#include <string>

namespace kurvix {

struct WorksheetFace {
    std::string file;   // the file it is read from
    std::string error;  // why it cannot be used; empty when it can
    // Shared by every thread, neither changes once made: HarfBuzz's font, in font units
    // (its own reading of the font's tables, no hinting); and Cairo's, which locks the
    // FreeType face it draws from itself.
    hb_font_t* shaper = nullptr;
    cairo_font_face_t* cairo = nullptr;
    double unitsPerEm = 1;
    double ascender = 0, descender = 0;  // in font units, the descender below 0
};

// The upright or the bold face, read when first asked for and then kept for the run.
const WorksheetFace& WorksheetFontFace(bool bold);

// The file of the upright or the bold face: in the build's font folder, a relative one taken
// from the folder of the running program.
std::filesystem::path WorksheetFontFile(bool bold);

}  // namespace kurvix
