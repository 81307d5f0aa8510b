/*
 * Reads the package's compiled-in resources through Qt resource paths rooted at ResourceRoot.
 */
#include "PictureResources.h"

#include "Exceptions.h"

#include <QFile>

namespace PICGAME_NS {

namespace {

QString resourcePath(const char *name)
{
    return QString::fromLatin1(ResourceRoot) + QLatin1String(name);
}

} // namespace

int PictureCount()
{
    QFile file(resourcePath("STRING/999"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // Only four characters are read, so "12345" gives 1234; a failed open gives 0.
    return StrToIntDef(file.read(4).toStdString(), 0);
}

void LoadGlyph(QPixmap &glyph)
{
    QPixmap picture(resourcePath("GLYPH"));
    if (picture.isNull())
        throw Exception("Resource GLYPH not found");
    glyph = picture;
}

} // namespace PICGAME_NS
