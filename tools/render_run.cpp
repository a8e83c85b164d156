/*
 * Draws a scene and delivers its pictures in two stages: DrawScene runs the scene and encodes each
 * picture in memory, then WriteScene puts the bytes into output files and turns failures into
 * messages and a status. RenderAndWrite chains the two, while a batch can hold a DrawnScene
 * between them. The other functions guard the names and standard output: SameOutput compares by
 * descriptor, then spelling, then file identity, and RepeatedOutput applies it to the pictures of
 * one scene.
 */
#include "tools/render_run.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "scene/render_scene.h"
#include "tools/file_identity.h"
#include "tools/output_file.h"
#include "tools/png_file.h"
#include "tools/quoted_name.h"

namespace kurvix {
namespace {

// Writes `picture` whole to its path; empty, or the one-line message of the failure.
std::string WritePicture(const DrawnScene::Picture& picture) {
    // Tested before Open, so that a scene without this kind of picture leaves its path untouched.
    if (!picture.drawn) return "no picture was drawn";
    std::string error;
    OutputFile file;
    if (!file.Open(picture.path, error)) return error;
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
        if (const std::string here = WorkingFolder(); !here.empty()) whole = here + "/" + path;
    }
    // The parts are views into `whole`, which must stay unchanged until they are joined. For
    // /a/./b//../c the list grows to a, b, loses b at the "..", then takes c, giving /a/c.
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

int CheckStandardOutput(int status) {
    // Buffered lines may fail only when flushed, and ferror still tells of an earlier write that
    // failed; errno may be 0 by then, hence the fallback to EIO.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "kurvix-render: cannot write standard output: %s\n",
                     std::strerror(errno ? errno : EIO));
        // The worse status is kept: 0 becomes 1, while 2 and 3 stay.
        return std::max(status, kRenderWriteFailed);
    }
    return status;
}

bool SameOutput(const std::string& a, const std::string& b) {
    if (a == b) return true;
    const auto descriptorA = OutputFile::DescriptorOf(a);
    const auto descriptorB = OutputFile::DescriptorOf(b);
    // Without the first test two plain names would compare equal here, both descriptors being
    // empty.
    if (descriptorA && descriptorA == descriptorB) return true;
    if (!descriptorA && !descriptorB && LexicallyNormal(a) == LexicallyNormal(b)) return true;
    // What the names lead to now: a descriptor's open file, or an existing file.
    const auto look = [](const std::string& path, const std::optional<int>& descriptor) {
        return descriptor ? IdentityOfDescriptor(*descriptor) : IdentityOfPath(path);
    };
    const std::optional<FileIdentity> fileA = look(a, descriptorA), fileB = look(b, descriptorB);
    // Two existing files are settled here either way; past this line at least one has no identity.
    if (fileA && fileB) return *fileA == *fileB;
    if (descriptorA || descriptorB) return false;
    // A file not there yet: the same entry of the same folder.
    const auto split = [](const std::string& path) {
        // p.png splits into "." and p.png, /p.png into "/" and p.png, out/p.png into out and
        // p.png.
        const auto slash = path.rfind('/');
        return std::pair<std::string, std::string>(
            slash == std::string::npos ? "."
            : slash == 0               ? "/"
                                       : path.substr(0, slash),
            slash == std::string::npos ? path : path.substr(slash + 1));
    };
    const auto [folderA, nameA] = split(a);
    const auto [folderB, nameB] = split(b);
    // An empty name comes from a path that ends in a slash, so there is no entry to compare.
    if (nameA != nameB || nameA.empty()) return false;
    const std::optional<FileIdentity> inA = IdentityOfPath(folderA), inB = IdentityOfPath(folderB);
    return inA && inB && *inA == *inB;
}

std::string RepeatedOutput(const RenderOptions& options) {
    const std::pair<const char*, const std::optional<std::string>*> pictures[] = {
        {"--png", &options.pngPath}, {"--svg", &options.svgPath}, {"--pdf", &options.pdfPath}};
    for (std::size_t i = 0; i < std::size(pictures); ++i)
        for (std::size_t j = i + 1; j < std::size(pictures); ++j) {
            const auto& first = *pictures[i].second;
            const auto& second = *pictures[j].second;
            if (first && second && SameOutput(*first, *second))
                return std::string(pictures[i].first) + " and " + pictures[j].first +
                       " name the same file " + QuotedName(*second);
        }
    return {};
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
        // This reference holds only until the next emplace_back, which may move the pictures, so
        // each block finishes with its own picture first.
        auto& png = drawn.pictures.emplace_back();
        png.path = *options.pngPath;
        // Asked only after Run. A null canvas leaves `drawn` false, which WritePicture later
        // reports instead of writing a file.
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
        // A failure does not end the loop: the remaining pictures are still written, and the
        // status stays kRenderWriteFailed.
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
