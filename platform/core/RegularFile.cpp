#include "RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool OpenRegularFile(QFile &file, const QString &fileName)
{
    return OpenRegularFile(file, QFile::encodeName(fileName).toStdString());
}

bool OpenRegularFile(QFile &file, const std::string &nativeName)
{
    // O_NONBLOCK keeps the open itself from waiting on a FIFO; a regular file ignores it.
    const int fd = ::open(nativeName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}
