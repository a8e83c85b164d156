#include "worksheet/font_face.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <mutex>

#include "worksheet/program_folder.h"

namespace kurvix {
namespace {

constexpr const char* kFontFiles[] = {"DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf"};

std::string Utf8(const std::filesystem::path& path) {
    const std::u8string name = path.u8string();
    return {name.begin(), name.end()};
}

// FreeType's library is shared: faces are only made under this lock, and each face is then
// used by Cairo alone, under the lock Cairo keeps for it.
std::mutex g_freetype;

FT_Library Library() {
    static FT_Library library = nullptr;
    if (!library && FT_Init_FreeType(&library) != 0) library = nullptr;
    return library;
}

void Load(WorksheetFace& face, const std::filesystem::path& path) {
    face.file = Utf8(path);
    // Read whole in one call, by the path as the system names files (wide on Windows), and kept
    // for the run: HarfBuzz and FreeType both read the font from these bytes.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? std::streamoff(in.tellg()) : 0;
    auto* const data = new std::string(size > 0 ? std::size_t(size) : 0, '\0');
    if (size <= 0 || size > 0x7fffffff || !in.seekg(0) ||
        !in.read(data->data(), std::streamsize(size))) {
        delete data;
        face.error = "cannot be read";
        return;
    }
    hb_blob_t* const blob =
        hb_blob_create(data->data(), unsigned(data->size()), HB_MEMORY_MODE_READONLY, data,
                       [](void* bytes) { delete static_cast<std::string*>(bytes); });
    unsigned length = 0;
    const char* const bytes = hb_blob_get_data(blob, &length);
    hb_face_t* hbFace = hb_face_create(blob, 0);  // the blob is kept to the end
    const unsigned glyphs = hb_face_get_glyph_count(hbFace);
    face.unitsPerEm = hb_face_get_upem(hbFace);
    face.shaper = hb_font_create(hbFace);
    hb_face_destroy(hbFace);
    hb_font_make_immutable(face.shaper);
    hb_font_extents_t extents{};
    hb_font_get_h_extents(face.shaper, &extents);
    face.ascender = extents.ascender;
    face.descender = extents.descender;

    FT_Face ft = nullptr;
    {
        const std::lock_guard lock(g_freetype);
        if (FT_Library library = Library();
            !library || FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes),
                                           FT_Long(length), 0, &ft) != 0)
            ft = nullptr;
    }
    if (!ft || glyphs == 0) {
        face.error = "is not a font";
        return;
    }
    // Outlines as designed, neither shapes nor metrics hinted: a PNG, an SVG and a PDF of one
    // figure have one layout.
    face.cairo = cairo_ft_font_face_create_for_ft_face(ft, FT_LOAD_NO_HINTING);
}

}  // namespace

std::filesystem::path WorksheetFontFile(bool bold) {
    const std::string setting = KURVIX_WORKSHEET_FONT_DIR;
    const std::filesystem::path folder(std::u8string(setting.begin(), setting.end()));
    return (folder.is_absolute() ? folder : RunningProgramFolder() / folder) /
           kFontFiles[bold ? 1 : 0];
}

const WorksheetFace& WorksheetFontFace(bool bold) {
    // Made once for every thread and never freed: Cairo's caches may hold a face to the end.
    static std::once_flag once[2];
    static WorksheetFace* faces[2] = {};
    const int which = bold ? 1 : 0;
    std::call_once(once[which], [which] {
        faces[which] = new WorksheetFace;
        Load(*faces[which], WorksheetFontFile(which == 1));
    });
    return *faces[which];
}

}  // namespace kurvix
