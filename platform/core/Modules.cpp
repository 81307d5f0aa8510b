#include "Modules.h"

#include "Exceptions.h"
#include "Paths.h"

#include <QPixmapCache>

#include <dlfcn.h>

namespace {

// The loader takes a name without "/" as a library to search for, so a file found in the
// current folder is named as such.
std::string loaderName(const std::string &fileName)
{
    std::string name = ResolvePath(fileName);
    if (name.find('/') == std::string::npos && FileExists(name))
        name = "./" + name;
    return name;
}

} // namespace

HMODULE LoadPackage(const std::string &fileName)
{
    HMODULE module = dlopen(loaderName(fileName).c_str(), RTLD_NOW | RTLD_LOCAL);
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
    return dlopen(loaderName(fileName).c_str(), RTLD_NOW | RTLD_LOCAL);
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
