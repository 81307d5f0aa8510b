#pragma once
// Colours as the forms store them: 0x00BBGGRR, red in the low byte.
#include <QColor>
#include <QtGlobal>

namespace Spirella4 {

using TColor = quint32;

inline QColor ColorToQColor(TColor color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

} // namespace Spirella4
