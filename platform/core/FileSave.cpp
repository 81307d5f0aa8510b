#include "FileSave.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the descriptor it holds when it goes.
class Descriptor
{
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { close(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    operator int() const { return fd_; }
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset(int fd)
    {
        close();
        fd_ = fd;
    }
    bool close()
    {
        const bool ok = fd_ < 0 || ::close(fd_) == 0;
        fd_ = -1;
        return ok;
    }

private:
    int fd_;
};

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

std::string baseName(const std::string &name)
{
    const size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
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

// The name a new file has between being complete and taking the target's name. Short and of one
// length, so that a target with the longest name the file system takes can still be saved.
constexpr char ShortPrefix[] = ".tuvila-";
constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr size_t RandomLetters = 8;

std::string shortName()
{
    std::string name = ShortPrefix;
    for (size_t i = 0; i < RandomLetters; ++i)
        name += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters) - 1)];
    return name;
}

bool isShortName(const char *name)
{
    const size_t prefix = sizeof ShortPrefix - 1;
    return std::strncmp(name, ShortPrefix, prefix) == 0 && std::strlen(name) == prefix + RandomLetters &&
           std::strspn(name + prefix, Letters) == RandomLetters;
}

// A save holds this lock on its new file until the file has the target's name or is gone, which
// tells the file of a running save from one that a killed save left. False only when another
// process holds it; a file system that keeps no locks saves without.
bool lockOwnFile(int fd)
{
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

bool namesFile(int folder, const char *name, int fd)
{
    struct stat named, opened;
    return ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &opened) == 0 &&
           named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

// File systems without unnamed files refuse O_TMPFILE with one of these.
bool unnamedRefused(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// A clean-up by another save may remove the new file between its creation and its lock; then
// another name is tried.
int createNamed(int folder, mode_t mode, std::string &name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = shortName();
        Descriptor fd(::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (fd < 0 && errno != EEXIST)
            break;
        if (fd >= 0 && lockOwnFile(fd) && namesFile(folder, name.c_str(), fd))
            return fd.release();
    }
    name.clear();
    return -1;
}

// Removed only under its lock, so that no save can be writing it. A file that cannot be opened
// for writing or locked is kept, as it cannot be shown to be idle; the exclusive lock of a file
// on NFS needs it opened for writing.
void removeIfLeftOver(int folder, const char *name)
{
    struct stat info;
    if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
        return;
    const Descriptor fd(::openat(folder, name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && namesFile(folder, name, fd))
        ::unlinkat(folder, name, 0);
}

// Where the file system makes no unnamed file, or a kill comes between naming and rename, a save's
// file stays under its short name; the next save in the folder removes it.
void removeLeftovers(int folder)
{
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return;
    DIR *dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return;
    }
    while (const dirent *entry = ::readdir(dir)) {
        if (isShortName(entry->d_name))
            removeIfLeftOver(folder, entry->d_name);
    }
    ::closedir(dir);
}

// Linking a descriptor by AT_EMPTY_PATH needs CAP_DAC_READ_SEARCH; its /proc entry does not,
// where /proc is mounted.
bool link(int fd, int folder, const std::string &name)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    return errno == ENOENT && ::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0;
}

bool giveName(int fd, int folder, std::string &name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = shortName();
        if (link(fd, folder, name))
            return true;
        if (errno != EEXIST)
            break;
    }
    name.clear();
    return false;
}

// As a write into the old file would: owner, group, mode bits and access ACL stay, each as far as
// this process may set it (only root gives a file away; a user may keep a group of their own).
// A refusal, such as a FAT stick's of any chmod, leaves the new file with what it has and the
// save going on. The mode comes after the owner, whose change clears the set-id bits.
void copyRights(const std::string &from, const struct stat &old, int fd)
{
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)!::fchown(fd, uid_t(-1), old.st_gid);
    ::fchmod(fd, old.st_mode & 07777);
    if (acl_t acl = ::acl_get_file(from.c_str(), ACL_TYPE_ACCESS)) {
        ::acl_set_fd(fd, acl); // also drops entries the new file took from the folder's default
        ::acl_free(acl);
    }
}

// A write that takes no byte would be tried again for ever; it counts as a full disk.
bool writeAll(int fd, const std::string &bytes)
{
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        if (n < 0 && errno != EINTR)
            return false;
        if (n > 0)
            done += static_cast<size_t>(n);
    }
    return true;
}

// Waits while another rewrite of the file runs; the lock goes with the descriptor. A file system
// that keeps no locks still takes the rewrite.
void lockForRewrite(int fd)
{
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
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

// The new file has no name until it is complete, so a save killed before leaves nothing behind.
// Where the file system makes no unnamed file, it gets a short name at once. A kill while it has
// the short name leaves it there until the next save in the folder. The leftovers go first, so
// that their room is free for the new text.
// Until it takes the old file's rights, the new file is for its owner alone.
// The target takes no lock (only the new file does, see lockOwnFile): the rename swaps whole
// files, and a rewrite in place running at the same time writes into the file it opened, which
// either keeps the name or has lost it already.
bool SaveWholeFile(const std::string &nativeName, const std::string &bytes)
{
    const std::string target = followLinks(nativeName);
    struct stat old;
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && (S_ISDIR(old.st_mode) || ::access(target.c_str(), W_OK) != 0))
        return false;
    const Descriptor folder(::open(folderOf(target).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder < 0)
        return false;
    removeLeftovers(folder);
    const mode_t mode = exists ? 0600 : 0666;
    std::string name; // beside the target; empty while the file has none
    Descriptor file(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    if (file >= 0)
        lockOwnFile(file); // no other process knows the file yet
    else if (unnamedRefused(errno))
        file.reset(createNamed(folder, mode, name));
    if (file < 0)
        return false;
    bool ok = writeAll(file, bytes);
    if (ok && exists)
        copyRights(target, old, file);
    ok = ok && ::fsync(file) == 0 && (!name.empty() || giveName(file, folder, name));
    ok = ok && ::renameat(folder, name.c_str(), folder, baseName(target).c_str()) == 0;
    if (!ok && !name.empty())
        ::unlinkat(folder, name.c_str(), 0);
    return ok;
}

// Room for a longer text is taken first, so a full disk fails before a byte of the old text is
// overwritten.
bool RewriteInPlace(const std::string &nativeName, const std::string &bytes)
{
    struct stat old;
    if (::stat(nativeName.c_str(), &old) != 0 || !S_ISREG(old.st_mode) || !writable(nativeName))
        return false;
    Descriptor fd(::open(nativeName.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd < 0)
        return false;
    lockForRewrite(fd);
    // What was opened, at the size the rewrite before left.
    bool ok = ::fstat(fd, &old) == 0 && S_ISREG(old.st_mode);
    const auto size = static_cast<off_t>(bytes.size());
    if (ok && size > old.st_size && ::posix_fallocate(fd, old.st_size, size - old.st_size) != 0) {
        ok = false;
        (void)::ftruncate(fd, old.st_size);
    }
    ok = ok && writeAll(fd, bytes) && ::ftruncate(fd, size) == 0 && ::fsync(fd) == 0;
    return fd.close() && ok;
}

bool SaveFile(const std::string &nativeName, const std::string &bytes)
{
    return MayWrite(nativeName) ? SaveWholeFile(nativeName, bytes) : RewriteInPlace(nativeName, bytes);
}

bool SaveFile(const QString &fileName, const std::string &bytes)
{
    return SaveFile(QFile::encodeName(fileName).toStdString(), bytes);
}
