#include "Paths.h"

#include "CodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <sys/stat.h>
#include <vector>

namespace {

// Names on disk are UTF-8; names from the system's data are code page 1257.
QString decodeName(const std::string &name)
{
    const QByteArray bytes = QByteArray::fromStdString(name);
    QString text = QString::fromUtf8(bytes);
    if (text.contains(QChar::ReplacementCharacter) && !bytes.contains("\xEF\xBF\xBD"))
        return FromAnsi(name);
    return text;
}

bool existsOnDisk(const std::string &path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// Also a link whose target is missing.
bool entryExists(const std::string &path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// Whether decodeName gives a text that stands for these bytes and no others.
bool faithfulText(const std::string &name)
{
    const QString text = decodeName(name);
    return text.toUtf8().toStdString() == name || ToAnsi(text) == name;
}

std::string withSlashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::vector<std::string> splitParts(const std::string &path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The entry of `dir` whose name equals `part` apart from letter case, or an empty text.
QString findEntry(const QString &dir, const QString &part)
{
    const QStringList entries = QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(part, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return QString();
}

} // namespace

std::string ResolvePath(const std::string &path)
{
    const std::string slashed = withSlashes(path);
    if (slashed.empty() || existsOnDisk(slashed))
        return slashed;

    QString found = slashed.front() == '/' ? QStringLiteral("/") : QString();
    for (const std::string &part : splitParts(slashed)) {
        const QString dir = found.isEmpty() ? QStringLiteral(".") : found;
        QString name = decodeName(part);
        if (part != "." && part != ".." && !QFileInfo::exists(dir + u'/' + name)) {
            name = findEntry(dir, name);
            if (name.isEmpty())
                return slashed;
        }
        if (!found.isEmpty() && !found.endsWith(u'/'))
            found += u'/';
        found += name;
    }
    if (slashed.back() == '/' && !found.endsWith(u'/'))
        found += u'/';
    return QFile::encodeName(found).toStdString();
}

QString QtFileName(const std::string &path)
{
    return decodeName(ResolvePath(path));
}

// A name without a faithful text is taken as it is: looking it up through its text could only
// find another file, one whose name has the replacement character in its place.
std::string NativeFileName(const std::string &path)
{
    const std::string slashed = withSlashes(path);
    if (entryExists(slashed) || !faithfulText(slashed))
        return slashed;
    return QFile::encodeName(QtFileName(path)).toStdString();
}

bool FileExists(const std::string &path)
{
    const QFileInfo info(QtFileName(path));
    return info.exists() && !info.isDir();
}

std::string ChangeFileExt(const std::string &fileName, const std::string &ext)
{
    const size_t dot = fileName.find_last_of(".\\/");
    if (dot == std::string::npos || fileName[dot] != '.')
        return fileName + ext;
    return fileName.substr(0, dot) + ext;
}

std::string ExtractFileName(const std::string &path)
{
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
