#pragma once
#include "WidgetsExport.h"

#include <QString>

// The settings program shows every text through Translate, keyed by the Estonian text.
// Returns the text in the current interface language, or the text itself when there is
// no dictionary or no entry for it.
TUVILA_WIDGETS_EXPORT QString Translate(const QString& text);
