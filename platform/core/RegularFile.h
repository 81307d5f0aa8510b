#pragma once
// Reading files that a damaged installation may have replaced by something else.
#include "CoreExport.h"
#include <QFile>
#include <QString>
#include <string>

// Opens the file for reading when it is a regular file or a link to one. Anything else (a
// FIFO, a device, a socket, a folder) counts as missing: opening a FIFO waits for a writer
// that never comes, and a device may never end.
TUVILA_CORE_EXPORT bool OpenRegularFile(QFile &file, const QString &fileName);
// The same for a name as its bytes lie on disk (see NativeFileName).
TUVILA_CORE_EXPORT bool OpenRegularFile(QFile &file, const std::string &nativeName);
