/*
 * Turns UTF-8 literals into the system's 8-bit text through ToAnsi.
 */
#include "Texts.h"

#include "CodePage.h"

namespace Calcform {

std::string Ansi(const char *utf8)
{
    return ToAnsi(QString::fromUtf8(utf8));
}

} // namespace Calcform
