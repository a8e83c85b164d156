#include "windows/form/fonts.h"

#include <QDirIterator>
#include <QFontDatabase>

namespace kurvix {

void LoadCarriedFonts() {
    for (QDirIterator file(QStringLiteral(":/fonts"), {QStringLiteral("*.ttf")}, QDir::Files);
         file.hasNext();)
        QFontDatabase::addApplicationFont(file.next());
}

QString InstalledFace(std::string_view designFace) {
    // Both designed faces are plain sans-serif faces; Liberation Sans has the proportions of
    // the second and reads like the first at these sizes.
    if (designFace == "MS Sans Serif" || designFace == "Arial")
        return QStringLiteral("Liberation Sans");
    return QString::fromLatin1(designFace.data(), qsizetype(designFace.size()));
}

QFont DesignFont(std::string_view designFace, int designHeight, const DesignScale& scale) {
    QFont font(InstalledFace(designFace));
    font.setStyleHint(QFont::SansSerif);
    // The character height is the em height: what a pixel size sets.
    font.setPixelSize(scale(designHeight) > 0 ? scale(designHeight) : 1);
    return font;
}

}  // namespace kurvix
