/*
 * Counts paint events through an event filter and spins events until the count rises.
 */
#include "PaintCounter.h"

#include <QCoreApplication>
#include <QEvent>

void PaintCounter::WaitForPaint()
{
    const int before = paints;
    while (paints == before)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool PaintCounter::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Paint)
        ++paints;
    // Returning false still delivers the paint.
    return false;
}
