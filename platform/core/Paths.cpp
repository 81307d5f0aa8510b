#include "Paths.h"

#include "CodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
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

namespace {

// The write bits are checked as well as access rights, so that a read-only file or folder is
// refused even to a user (root) whom the system would let through.
bool writable(const std::string &name)
{
    struct stat info;
    return ::stat(name.c_str(), &info) == 0 && (info.st_mode & 0222) != 0 &&
           ::access(name.c_str(), W_OK) == 0;
}

std::string folderOf(const std::string &name)
{
    const size_t slash = name.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : name.substr(0, slash);
}

// The file a chain of links ends in, the target of a dangling link included; the name itself
// when it is no link or the chain does not end.
std::string followLinks(const std::string &name)
{
    std::string current = name;
    for (int depth = 0; depth < 128; ++depth) {
        struct stat info;
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<size_t>(n) >= target.size())
            return name;
        target.resize(static_cast<size_t>(n));
        current = target.front() == '/' ? target : folderOf(current) + '/' + target;
    }
    return name;
}

// A new file beside `target`, made with `mode` less the umask as any new file is.
int createBeside(const std::string &target, mode_t mode, std::string &made)
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        made = target + '.';
        for (int i = 0; i < 6; ++i)
            made += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters) - 1)];
        const int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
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

bool MayWrite(const std::string &nativeName)
{
    char *real = ::realpath(nativeName.c_str(), nullptr);
    if (real && !writable(real)) {
        std::free(real);
        return false;
    }
    const std::string folder = folderOf(real ? std::string(real) : nativeName);
    std::free(real);
    struct stat info;
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && writable(folder);
}

// Until it takes the old file's permissions, the new file is for its owner alone.
bool SaveWholeFile(const std::string &nativeName, const std::string &bytes)
{
    const std::string target = followLinks(nativeName);
    struct stat old;
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && (S_ISDIR(old.st_mode) || ::access(target.c_str(), W_OK) != 0))
        return false;
    std::string made;
    const int fd = createBeside(target, exists ? 0600 : 0666, made);
    if (fd < 0)
        return false;
    bool ok = (!exists || ::fchmod(fd, old.st_mode & 0777) == 0) && writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(made.c_str(), target.c_str()) == 0;
    if (!ok)
        ::unlink(made.c_str());
    return ok;
}

// Room for a longer text is taken first, so a full disk fails before a byte of the old text is
// overwritten.
bool RewriteInPlace(const std::string &nativeName, const std::string &bytes)
{
    struct stat old;
    if (::stat(nativeName.c_str(), &old) != 0 || !S_ISREG(old.st_mode) || !writable(nativeName))
        return false;
    const int fd = ::open(nativeName.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const auto size = static_cast<off_t>(bytes.size());
    bool ok = ::fstat(fd, &old) == 0 && S_ISREG(old.st_mode);
    if (ok && size > old.st_size && ::posix_fallocate(fd, old.st_size, size - old.st_size) != 0) {
        ok = false;
        (void)::ftruncate(fd, old.st_size);
    }
    ok = ok && writeAll(fd, bytes) && ::ftruncate(fd, size) == 0 && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

bool SaveFile(const std::string &nativeName, const std::string &bytes)
{
    return MayWrite(nativeName) ? SaveWholeFile(nativeName, bytes) : RewriteInPlace(nativeName, bytes);
}

bool SaveFile(const QString &fileName, const std::string &bytes)
{
    return SaveFile(QFile::encodeName(fileName).toStdString(), bytes);
}
