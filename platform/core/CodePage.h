#pragma once
// Conversion between the system's 8-bit texts and Unicode, for the edge where Qt shows or
// takes text. Supported pages: 1257 (Baltic, the system's own), 1251, 1252 and the OEM page 775.
#include "CoreExport.h"
#include <QString>
#include <string>

enum class CodePage { Baltic1257 = 1257, Cyrillic1251 = 1251, Western1252 = 1252, BalticOem775 = 775 };

// Bytes that the page does not define become U+FFFD.
TUVILA_CORE_EXPORT QString AnsiToUnicode(const std::string &bytes, CodePage page = CodePage::Baltic1257);
// Characters the page cannot hold become `replacement` (default '?').
TUVILA_CORE_EXPORT std::string UnicodeToAnsi(const QString &text, CodePage page = CodePage::Baltic1257,
                                             char replacement = '?');

// Shorthands for the system's own page.
inline QString FromAnsi(const std::string &bytes) { return AnsiToUnicode(bytes); }
inline std::string ToAnsi(const QString &text) { return UnicodeToAnsi(text); }
