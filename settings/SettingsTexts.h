#pragma once
// Every text the settings program shows goes through the translation, keyed by its Estonian
// wording. The translation file must hold each of them: a test collects the texts marked here.
#include "Translate.h"

// A text that is translated later, where it is used (lists, design captions).
#define N_(text) text

// The text in the current interface language.
inline QString Tr(const char *text)
{
    return Translate(QString::fromUtf8(text));
}
