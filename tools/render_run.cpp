/*
 * Takes a scene through two stages: DrawScene runs it and keeps the finished bytes of the
 * requested pictures in memory, then WriteScene puts them into files one after another. A failure
 * to make a picture travels along inside it and becomes a message only in the second stage. The
 * checks on the output paths need no scene, just its options.
 */
#include "tools/render_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "scene/render_scene.h"
#include "tools/output_file.h"
#include "tools/png_file.h"
#include "tools/quoted_name.h"

namespace kurvix {
namespace {

// Writes `picture` whole to its path; empty, or the one-line message of the failure.
std::string WritePicture(const DrawnScene::Picture& picture) {
    if (!picture.drawn) return "no picture was drawn";
    std::string error;
    OutputFile file;
    if (!file.Open(picture.path, error)) return error;
    // An encoding failure is recorded in the file so that Commit below reports it like a failed
    // write.
    if (picture.failure)
        file.Fail(picture.failure);
    else
        file.Write(picture.bytes);
    if (!file.Commit(error)) return error;
    return {};
}

// `path` made absolute against the working folder, without "." and empty parts, and with each
// ".." taking away the part before it; links are not looked at.
std::string LexicallyNormal(const std::string& path) {
    std::string whole = path;
    if (!path.starts_with('/')) {
        char here[4096];
        if (getcwd(here, sizeof here)) whole = std::string(here) + "/" + path;
    }
    // The parts are views into `whole`, which must stay unchanged until `normal` is built.
    std::vector<std::string_view> parts;
    const std::string_view view = whole;
    for (std::size_t at = 0; at <= view.size();) {
        std::size_t end = view.find('/', at);
        if (end == std::string_view::npos) end = view.size();
        const std::string_view part = view.substr(at, end - at);
        if (part == "..") {
            // In /home/u, "a/../p.png" drops "a" and gives /home/u/p.png; a ".." with nothing
            // before it is ignored, as at the root.
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = end + 1;
    }
    std::string normal;
    for (const std::string_view part : parts) (normal += '/') += part;
    return normal;
}

}  // namespace

int CheckStandardOutput(int status) {
    // Buffered lines may fail only at the flush, while ferror remembers the failure of an earlier
    // write.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "kurvix-render: cannot write standard output: %s\n",
                     std::strerror(errno ? errno : EIO));
        // 0 becomes 1, but a higher status such as kRenderNoFigure is kept.
        return std::max(status, kRenderWriteFailed);
    }
    return status;
}

std::string RepeatedOutput(const RenderOptions& options) {
    if (!options.pngPath || !options.svgPath) return {};
    const std::string& png = *options.pngPath;
    const std::string& svg = *options.svgPath;
    const auto pngDescriptor = OutputFile::DescriptorOf(png);
    // Without the test of `pngDescriptor` itself, two plain paths, neither naming a descriptor,
    // would compare equal.
    bool same = png == svg || (pngDescriptor && pngDescriptor == OutputFile::DescriptorOf(svg));
    // Two spellings of one name, such as p.png and ./p.png, or two names of one existing file.
    same = same || LexicallyNormal(png) == LexicallyNormal(svg);
    struct stat a {
    }, b{};
    // stat follows links, and an inode number is unique only within its device, so both numbers
    // must match. It needs existing files, hence the comparison of spellings before it.
    if (!same && stat(png.c_str(), &a) == 0 && stat(svg.c_str(), &b) == 0)
        same = a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    return same ? "--png and --svg name the same file " + QuotedName(svg) : std::string();
}

bool PictureToStandardOutput(const RenderOptions& options) {
    for (const auto& path : {options.pngPath, options.svgPath})
        if (path && OutputFile::DescriptorOf(*path) == 1) return true;
    return false;
}

DrawnScene DrawScene(const RenderOptions& options,
                     const std::function<void(std::string_view)>& out) {
    RenderScene scene(options, out);
    scene.Run();

    DrawnScene drawn;
    if (options.pngPath) {
        auto& png = drawn.pictures.emplace_back();
        png.path = *options.pngPath;
        // With no raster `drawn` stays false, which WritePicture later turns into a message. The
        // encoding happens here, while `scene` still exists.
        if (const RasterCanvas* const raster = scene.Raster()) {
            png.drawn = true;
            png.failure = EncodePng(*raster, png.bytes);
        }
    }
    if (options.svgPath) {
        auto& svg = drawn.pictures.emplace_back();
        svg.path = *options.svgPath;
        if (SvgCanvas* const vector = scene.Vector()) {
            svg.drawn = true;
            svg.bytes = vector->Document();
        }
    }
    return drawn;
}

int WriteScene(const DrawnScene& scene, const std::function<void(const std::string&)>& fail) {
    int status = kRenderOk;
    for (const DrawnScene::Picture& picture : scene.pictures) {
        // A failure does not stop the loop: the SVG is still tried after a failed PNG, and the
        // status stays 1.
        const std::string error = WritePicture(picture);
        if (error.empty()) continue;
        fail(error);
        status = kRenderWriteFailed;
    }
    return status;
}

int RenderAndWrite(const RenderOptions& options, const std::function<void(std::string_view)>& out,
                   const std::function<void(const std::string&)>& fail) {
    return WriteScene(DrawScene(options, out), fail);
}

}  // namespace kurvix
