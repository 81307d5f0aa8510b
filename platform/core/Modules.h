#pragma once
// Loading packages (shared libraries named *.bpl) and plain libraries by file name.
#include "CoreExport.h"
#include <string>

using HMODULE = void *;

// Loads a package; raises EPackageError with the loader's message when it cannot be loaded.
// A file is handed to the loader only when it is a regular file holding a complete shared
// library for this machine: a FIFO would block and a file cut short would crash the program.
TUVILA_CORE_EXPORT HMODULE LoadPackage(const std::string &fileName);
// Unloads a package; also drops cached pixmaps that may point into its resources.
TUVILA_CORE_EXPORT void UnloadPackage(HMODULE module);

// Loads a library, with the same check of the file; nullptr when it cannot be loaded.
TUVILA_CORE_EXPORT HMODULE LoadLibrary(const std::string &fileName);
TUVILA_CORE_EXPORT void FreeLibrary(HMODULE module);

// The export of that name, or nullptr.
TUVILA_CORE_EXPORT void *GetProcAddress(HMODULE module, const char *name);
