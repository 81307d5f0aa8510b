#include "Paths.h"

#include "CodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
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
    std::string slashed = path;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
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

namespace {

bool hasWriteBit(const QFileInfo &info)
{
    return info.permissions() & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther);
}

bool writable(const QFileInfo &info)
{
    return info.isWritable() && hasWriteBit(info);
}

bool writeAll(int fd, const std::string &bytes)
{
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno != EINTR)
            return false;
        if (n > 0)
            done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

// The write bits are checked as well as access rights, so that a read-only file or folder is
// refused even to a user (root) whom the system would let through.
bool MayWrite(const QString &fileName)
{
    const QFileInfo file(fileName);
    if (file.exists() && !writable(file))
        return false;
    const QFileInfo folder(
        QFileInfo(file.exists() ? file.canonicalFilePath() : file.absoluteFilePath()).absolutePath());
    return folder.isDir() && writable(folder);
}

bool SaveWholeFile(const QString &fileName, const std::string &bytes)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const auto size = static_cast<qint64>(bytes.size());
    return file.write(bytes.data(), size) == size && file.commit(); // uncommitted: discarded
}

// Room for a longer text is taken first, so a full disk fails before a byte of the old text is
// overwritten.
bool RewriteInPlace(const QString &fileName, const std::string &bytes)
{
    const QFileInfo info(fileName);
    if (!info.isFile() || !writable(info))
        return false;
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat old;
    const auto size = static_cast<off_t>(bytes.size());
    bool ok = ::fstat(fd, &old) == 0 && S_ISREG(old.st_mode);
    if (ok && size > old.st_size && ::posix_fallocate(fd, old.st_size, size - old.st_size) != 0) {
        ok = false;
        (void)::ftruncate(fd, old.st_size);
    }
    ok = ok && writeAll(fd, bytes) && ::ftruncate(fd, size) == 0 && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

bool SaveFile(const QString &fileName, const std::string &bytes)
{
    return MayWrite(fileName) ? SaveWholeFile(fileName, bytes) : RewriteInPlace(fileName, bytes);
}
