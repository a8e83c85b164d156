#include "tools/render_run.h"

#include <cerrno>
#include <cstdio>

#include "tools/output_file.h"
#include "tools/png_file.h"
#include "tools/render_scene.h"

namespace kurvix {

int RenderAndWrite(const RenderOptions& options, const std::function<void(std::string_view)>& out,
                   const std::function<void(const std::string&)>& fail) {
    RenderScene scene(options, out);
    scene.Run();

    int status = kRenderOk;
    std::string error;
    if (options.pngPath) {
        OutputFile file;
        if (file.Open(*options.pngPath, error)) {
            WritePng(scene.Raster(), file);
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
        if (file.Open(*options.svgPath, error)) {
            file.Write(scene.Vector().Document());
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
