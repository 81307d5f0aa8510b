/*
 * Parses the list file into entries and stops at the first bad line. Every failure goes through
 * fail, which formats the message with the path and, when known, the line. fail also clears the
 * entries, so a failed load never leaves a partial list. load resets path, entries and error
 * first, so one object can be loaded again.
 */
#include "PictureList.h"

#include <QFile>

bool PictureList::load(const QString &path)
{
    m_path = path;
    m_entries.clear();
    m_error.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(0, file.errorString());

    // Splitting on '\n' alone works for CRLF files too, because trimmed() drops the trailing '\r'.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char(';'));
        // A word containing ';' produces more than three fields and is rejected.
        if (fields.size() != 3)
            return fail(i + 1, QStringLiteral("expected \"number;emoji;word\""));
        PictureEntry entry;
        bool ok = false;
        entry.number = fields.at(0).trimmed().toInt(&ok);
        entry.emoji = fields.at(1).trimmed();
        entry.word = fields.at(2).trimmed();
        // Resource ids must run 1..N without gaps: the game draws its pictures by number.
        if (!ok || entry.number != m_entries.size() + 1)
            return fail(i + 1, QStringLiteral("picture number %1 expected").arg(m_entries.size() + 1));
        if (entry.emoji.isEmpty() || entry.word.isEmpty())
            return fail(i + 1, QStringLiteral("emoji or word missing"));
        m_entries.append(entry);
    }
    // A file of only comments or blank lines fails here.
    if (m_entries.isEmpty())
        return fail(0, QStringLiteral("no pictures"));
    return true;
}

bool PictureList::fail(int line, const QString &message)
{
    // For example "list.txt:4: emoji or word missing", or "list.txt: no pictures" for whole-file
    // errors.
    m_error = line > 0 ? QStringLiteral("%1:%2: %3").arg(m_path).arg(line).arg(message)
                       : QStringLiteral("%1: %2").arg(m_path, message);
    m_entries.clear();
    return false;
}
