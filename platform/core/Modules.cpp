#include "Modules.h"

#include "Exceptions.h"
#include "Paths.h"
#include "RegularFile.h"

#include <QPixmapCache>

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <vector>

namespace {

using ElfHeader = ElfW(Ehdr);
using ProgramHeader = ElfW(Phdr);

// The loader takes a name without "/" as a library to search for, so a file found in the
// current folder is named as such.
std::string loaderName(const std::string &fileName)
{
    std::string name = ResolvePath(fileName);
    if (name.find('/') == std::string::npos && FileExists(name))
        name = "./" + name;
    return name;
}

// The ELF header of this library as it lies in memory: the class, byte order and machine
// that a library must share with the running program.
const ElfHeader *ownHeader()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void *>(&ownHeader), &info) || !info.dli_fbase)
        return nullptr;
    return static_cast<const ElfHeader *>(info.dli_fbase);
}

bool sameMachine(const ElfHeader &header)
{
    const ElfHeader *own = ownHeader();
    return own && header.e_ident[EI_CLASS] == own->e_ident[EI_CLASS] &&
           header.e_ident[EI_DATA] == own->e_ident[EI_DATA] && header.e_machine == own->e_machine;
}

// [offset, offset + length) lies inside a file of `size` bytes.
bool inside(uint64_t offset, uint64_t length, uint64_t size)
{
    return offset <= size && length <= size - offset;
}

bool readAt(QFile &file, void *buffer, qint64 length, uint64_t offset)
{
    return file.seek(static_cast<qint64>(offset)) && file.read(static_cast<char *>(buffer), length) == length;
}

// The loader maps each loadable segment at its offset without looking at the file's length:
// in a file cut short, the first touch of a page past its end kills the program (SIGBUS).
bool completeSharedObject(QFile &file)
{
    const auto size = static_cast<uint64_t>(file.size());
    ElfHeader header;
    if (size < sizeof header || !readAt(file, &header, sizeof header, 0))
        return false;
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_VERSION] != EV_CURRENT ||
        header.e_type != ET_DYN || !sameMachine(header))
        return false;
    if (header.e_phentsize != sizeof(ProgramHeader) || header.e_phnum == 0 ||
        !inside(header.e_phoff, uint64_t(header.e_phnum) * header.e_phentsize, size))
        return false;
    // The section table comes last in a library: a file cut short loses it first.
    if (header.e_shoff != 0 && !inside(header.e_shoff, uint64_t(header.e_shnum) * header.e_shentsize, size))
        return false;
    std::vector<ProgramHeader> segments(header.e_phnum);
    if (!readAt(file, segments.data(), qint64(segments.size() * sizeof(ProgramHeader)), header.e_phoff))
        return false;
    for (const ProgramHeader &segment : segments) {
        if (segment.p_type == PT_LOAD && !inside(segment.p_offset, segment.p_filesz, size))
            return false;
    }
    return true;
}

// Why the file cannot be given to the loader, or nullptr when it can.
const char *unloadableReason(const std::string &name)
{
    QFile file;
    if (!OpenRegularFile(file, QFile::decodeName(QByteArray::fromStdString(name))))
        return "no such regular file";
    if (!completeSharedObject(file))
        return "not a complete shared library for this machine";
    return nullptr;
}

// A name without "/" is searched for in the system's library folders: the loader's own business.
bool searched(const std::string &name)
{
    return name.find('/') == std::string::npos;
}

} // namespace

HMODULE LoadPackage(const std::string &fileName)
{
    const std::string name = loaderName(fileName);
    if (!searched(name)) {
        if (const char *reason = unloadableReason(name))
            throw EPackageError("Cannot load package " + fileName + ": " + reason);
    }
    HMODULE module = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char *error = dlerror();
        throw EPackageError(error ? error : "Cannot load package " + fileName);
    }
    return module;
}

void UnloadPackage(HMODULE module)
{
    if (!module)
        return;
    // A cached pixmap may have been made from the package's resources, which go with it.
    QPixmapCache::clear();
    dlclose(module);
}

HMODULE LoadLibrary(const std::string &fileName)
{
    const std::string name = loaderName(fileName);
    if (!searched(name) && unloadableReason(name))
        return nullptr;
    return dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void FreeLibrary(HMODULE module)
{
    if (module)
        dlclose(module);
}

void *GetProcAddress(HMODULE module, const char *name)
{
    return module && name ? dlsym(module, name) : nullptr;
}
