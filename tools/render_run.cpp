#include "tools/render_run.h"

#include <cerrno>
#include <cstdio>

#include "scene/render_scene.h"
#include "tools/output_file.h"
#include "tools/png_file.h"

namespace kurvix {

int RenderAndWrite(const RenderOptions& options, const std::function<void(std::string_view)>& out,
                   const std::function<void(const std::string&)>& fail) {
    RenderScene scene(options, out);
    scene.Run();

    int status = kRenderOk;
    std::string error;
    if (options.pngPath) {
        OutputFile file;
        const RasterCanvas* picture = scene.Raster();
        if (!picture) {
            error = "no picture was drawn";
        } else if (file.Open(*options.pngPath, error)) {
            WritePng(*picture, file);
            if (file.Commit(error)) error.clear();
        }
        if (!error.empty()) {
            fail(error);
            status = kRenderWriteFailed;
        }
    }
    if (options.svgPath) {
        error.clear();
        OutputFile file;
        SvgCanvas* vector = scene.Vector();
        if (!vector) {
            error = "no picture was drawn";
        } else if (file.Open(*options.svgPath, error)) {
            file.Write(vector->Document());
            if (file.Commit(error)) error.clear();
        }
        if (!error.empty()) {
            fail(error);
            status = kRenderWriteFailed;
        }
    }
    return status;
}

}  // namespace kurvix
