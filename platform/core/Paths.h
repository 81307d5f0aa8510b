#pragma once
// File names as the system writes them ("Agent\01.wav") mapped onto this file system.
#include "CoreExport.h"
#include <QString>
#include <string>

// Turns "\" into "/". When no file of exactly that name exists, looks each part of the path
// up without regard to letter case and returns the name found on disk; otherwise returns the
// name with "/" separators unchanged.
TUVILA_CORE_EXPORT std::string ResolvePath(const std::string &path);
TUVILA_CORE_EXPORT bool FileExists(const std::string &path); // after ResolvePath
// "Banera_2.bpl" -> "Banera_2.wav"
TUVILA_CORE_EXPORT std::string ChangeFileExt(const std::string &fileName, const std::string &ext);
TUVILA_CORE_EXPORT std::string ExtractFileName(const std::string &path);
// The resolved name as Qt's file classes take it.
TUVILA_CORE_EXPORT QString QtFileName(const std::string &path);
// The name of the file on disk as its bytes, for a name the system's texts build: the name itself
// when an entry of exactly those bytes exists, or when the bytes have no faithful Unicode form
// (a byte code page 1257 leaves undefined), so the file the name means is read and written;
// otherwise the name Qt's file classes would use for QtFileName(path).
TUVILA_CORE_EXPORT std::string NativeFileName(const std::string &path);
