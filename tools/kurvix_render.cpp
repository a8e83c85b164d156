// kurvix-render: what "Draw" does in one entry window, headless. See render_options.h for the
// command line.

#include <cstdio>
#include <string>
#include <vector>

#include "tools/png_file.h"
#include "tools/render_options.h"
#include "tools/render_scene.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = kurvix::ParseRenderOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "kurvix-render: %s\n", error.c_str());
        return 2;
    }

    kurvix::RenderScene scene(*options, [](std::string_view line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    });
    scene.Run();

    if (options->pngPath) {
        const kurvix::RasterCanvas* picture = scene.Raster();
        if (!picture) error = "no picture was drawn";
        if (!picture || !kurvix::WritePng(*picture, *options->pngPath, error)) {
            std::fprintf(stderr, "kurvix-render: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
