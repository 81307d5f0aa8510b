/*
 * Reads the character file line by line, keeping the name and figure from the character section
 * and the valid colours from the colors section. The file is accepted only if a figure painter can
 * be made from them.
 */
#include "CharacterFile.h"

#include "RegularFile.h"

#include <QFile>
#include <QTextStream>

bool CharacterFile::Read(const std::string &fileName, CharacterFile *out)
{
    QFile f;
    if (!OpenRegularFile(f, QString::fromStdString(fileName)))
        return false;
    CharacterFile file;
    QString section;
    QTextStream in(&f);
    while (!in.atEnd()) {
        QString line = in.readLine();
        // A semicolon anywhere ends the line, so no value can contain one.
        const int comment = line.indexOf(QLatin1Char(';'));
        if (comment >= 0)
            line.truncate(comment);
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // Skips lines with no '=' or with an empty key.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (section == QLatin1String("character") && key.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
            file.name = value;
        else if (section == QLatin1String("character") &&
                 key.compare(QLatin1String("Figure"), Qt::CaseInsensitive) == 0)
            file.figure = value;
        else if (section == QLatin1String("colors") && QColor::isValidColorName(value))
            file.colors.insert(key, QColor::fromString(value));
    }
    // On failure *out is left unchanged.
    if (!FigurePainter::Create(file.figure, file.colors))
        return false;
    *out = file;
    return true;
}
