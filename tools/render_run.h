#pragma once
// One kurvix-render scene from its options to its files: the scene's lines, then the pictures
// it asks for, each written whole or not at all.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "scene/render_options.h"

namespace kurvix {

// Exit statuses of kurvix-render.
constexpr int kRenderOk = 0;
constexpr int kRenderWriteFailed = 1;
constexpr int kRenderBadUsage = 2;
// A worksheet asked for a figure that "Draw" refused or failed on: no worksheet was written.
constexpr int kRenderNoFigure = 3;

// The printed lines are output too: flushes standard output and, when that fails, reports it
// and gives at least kRenderWriteFailed; else `status`.
int CheckStandardOutput(int status);

// Whether two names given for pictures name one file or descriptor: the same descriptor, two
// spellings of one name (p.png, ./p.png, sub/../p.png), one entry of a folder reached two ways,
// or two names of one existing file.
bool SameOutput(const std::string& a, const std::string& b);

// The usage error of a scene that names one file for two of its pictures (which would leave
// only the last); empty when it does not.
std::string RepeatedOutput(const RenderOptions& options);

// Whether a picture of the scene goes to standard output, whose lines must then go elsewhere.
bool PictureToStandardOutput(const RenderOptions& options);

// A scene drawn and its pictures made, not yet written: a batch draws scenes side by side and
// writes them in line order.
struct DrawnScene {
    struct Picture {
        std::string path;
        bool drawn = false;  // whether the scene drew this kind of picture
        int failure = 0;     // an errno value from making the file's bytes
        std::string bytes;
    };
    std::vector<Picture> pictures;  // the PNG first, then the SVG, as the scene asks for them
};

// Runs the scene, sending its lines to `out`, and makes its pictures. Touches no file.
DrawnScene DrawScene(const RenderOptions& options,
                     const std::function<void(std::string_view)>& out);

// Writes the pictures, each whole or not at all, sending any failure, as a one-line message, to
// `fail`; kRenderOk or kRenderWriteFailed.
int WriteScene(const DrawnScene& scene, const std::function<void(const std::string&)>& fail);

// Runs the scene, sending its lines to `out` and any failure to write a picture, as a one-line
// message, to `fail`; kRenderOk or kRenderWriteFailed.
int RenderAndWrite(const RenderOptions& options, const std::function<void(std::string_view)>& out,
                   const std::function<void(const std::string&)>& fail);

}  // namespace kurvix
