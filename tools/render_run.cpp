#include "tools/render_run.h"

#include <cerrno>
#include <cstdio>

#include "scene/render_scene.h"
#include "tools/output_file.h"
#include "tools/png_file.h"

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

}  // namespace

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
