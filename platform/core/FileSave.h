#pragma once
// Saving a file safely: a save that fails or is killed leaves the old file whole.
#include "CoreExport.h"
#include <QString>
#include <string>

// The operations below take the name as its bytes on disk (see NativeFileName in Paths.h).
// Whether a file of this name may be written or replaced: a read-only file or folder says no,
// also to root.
TUVILA_CORE_EXPORT bool MayWrite(const std::string &nativeName);
// Replaces the file's content in one step: the bytes go to an unnamed file in the same folder,
// which takes the file's name only when it is complete, so readers never see half of it and a
// failed or killed save leaves the old file whole. A failed save leaves nothing beside it. A
// killed one may leave its file under a short hidden name, where the file system makes no unnamed
// file (NFS, SMB, FAT, FUSE) or in the moment before the rename; the next save in the folder
// removes it where it may open and lock it. The new file keeps the old one's owner, group, mode
// bits and access ACL as far as this process may set them; a new one gets what any new file gets.
// A link is followed and its target replaced. Any name the file system takes can be saved. False
// when the file could not be written; MayWrite is the caller's to ask.
TUVILA_CORE_EXPORT bool SaveWholeFile(const std::string &nativeName, const std::string &bytes);
// For a folder that takes no new file beside the old one: the file itself is rewritten, as one
// write from its start, then cut to the new length and flushed to the disk. Rewrites of one file
// wait for each other, so it ends as one of the texts whole. Not atomic: a crash during the write
// can leave a mix of old and new. False for a file that MayWrite would refuse for its own rights,
// or that is no regular file, and when the write fails.
TUVILA_CORE_EXPORT bool RewriteInPlace(const std::string &nativeName, const std::string &bytes);
// Writes the file as safely as its place allows: replaced whole where MayWrite says yes, else
// rewritten in place, so a writable file in a folder that takes no new file is still saved.
TUVILA_CORE_EXPORT bool SaveFile(const std::string &nativeName, const std::string &bytes);
// The same for a name as Qt's file classes take it.
TUVILA_CORE_EXPORT bool SaveFile(const QString &fileName, const std::string &bytes);
