#include "tools/render_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>
#include <vector>

#include "scene/render_scene.h"
#include "tools/output_file.h"
#include "tools/png_file.h"
#include "tools/quoted_name.h"

namespace kurvix {
namespace {

// Writes `picture` whole to `path` with `write`; empty, or the one-line message of the failure.
template <class Picture, class Writer>
std::string WritePicture(const std::string& path, Picture* picture, Writer write) {
    if (!picture) return "no picture was drawn";
    std::string error;
    OutputFile file;
    if (!file.Open(path, error)) return error;
    write(*picture, file);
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
    std::vector<std::string_view> parts;
    const std::string_view view = whole;
    for (std::size_t at = 0; at <= view.size();) {
        std::size_t end = view.find('/', at);
        if (end == std::string_view::npos) end = view.size();
        const std::string_view part = view.substr(at, end - at);
        if (part == "..") {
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

std::string RepeatedOutput(const RenderOptions& options) {
    if (!options.pngPath || !options.svgPath) return {};
    const std::string& png = *options.pngPath;
    const std::string& svg = *options.svgPath;
    const auto pngDescriptor = OutputFile::DescriptorOf(png);
    bool same = png == svg || (pngDescriptor && pngDescriptor == OutputFile::DescriptorOf(svg));
    // Two spellings of one name, such as p.png and ./p.png, or two names of one existing file.
    same = same || LexicallyNormal(png) == LexicallyNormal(svg);
    struct stat a {
    }, b{};
    if (!same && stat(png.c_str(), &a) == 0 && stat(svg.c_str(), &b) == 0)
        same = a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    return same ? "--png and --svg name the same file " + QuotedName(svg) : std::string();
}

bool PictureToStandardOutput(const RenderOptions& options) {
    for (const auto& path : {options.pngPath, options.svgPath})
        if (path && OutputFile::DescriptorOf(*path) == 1) return true;
    return false;
}

int RenderAndWrite(const RenderOptions& options, const std::function<void(std::string_view)>& out,
                   const std::function<void(const std::string&)>& fail) {
    RenderScene scene(options, out);
    scene.Run();

    int status = kRenderOk;
    const auto report = [&](const std::string& error) {
        if (error.empty()) return;
        fail(error);
        status = kRenderWriteFailed;
    };
    if (options.pngPath)
        report(WritePicture(
            *options.pngPath, scene.Raster(),
            [](const RasterCanvas& picture, OutputFile& file) { WritePng(picture, file); }));
    if (options.svgPath)
        report(WritePicture(
            *options.svgPath, scene.Vector(),
            [](SvgCanvas& picture, OutputFile& file) { file.Write(picture.Document()); }));
    return status;
}

}  // namespace kurvix
