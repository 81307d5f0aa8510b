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

// The operations below take the name as its bytes on disk (see NativeFileName).
// Whether a file of this name may be written or replaced: a read-only file or folder says no,
// also to root.
TUVILA_CORE_EXPORT bool MayWrite(const std::string &nativeName);
// Replaces the file's content in one step: the bytes go to a file beside it, which then takes its
// name, so readers never see half of it and a failed write leaves the old file whole. The file
// keeps its permissions; a new one gets those of any new file. A link is followed and its target
// replaced. False when the file could not be written; MayWrite is the caller's to ask.
TUVILA_CORE_EXPORT bool SaveWholeFile(const std::string &nativeName, const std::string &bytes);
// For a folder that takes no new file beside the old one: the file itself is rewritten, as one
// write from its start, then cut to the new length and flushed to the disk. Not atomic: a crash
// during the write can leave a mix of old and new. False for a file that MayWrite would refuse
// for its own rights, or that is no regular file, and when the write fails.
TUVILA_CORE_EXPORT bool RewriteInPlace(const std::string &nativeName, const std::string &bytes);
// Writes the file as safely as its place allows: replaced whole where MayWrite says yes, else
// rewritten in place, so a writable file in a folder that takes no new file is still saved.
TUVILA_CORE_EXPORT bool SaveFile(const std::string &nativeName, const std::string &bytes);
// The same for a name as Qt's file classes take it.
TUVILA_CORE_EXPORT bool SaveFile(const QString &fileName, const std::string &bytes);
