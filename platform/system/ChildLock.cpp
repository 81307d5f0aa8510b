#include "ChildLock.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

bool lockOn = false;
QPointer<QWidget> lockedWindow;

// Asks the window manager to keep the window above the others. Done on the native window
// itself: changing the widget's flags would hide and re-create a window that is on screen.
void KeepAbove(QWidget *window, bool above)
{
    if (!window || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    window->winId(); // make sure the native window exists
    if (QWindow *handle = window->windowHandle())
        handle->setFlag(Qt::WindowStaysOnTopHint, above);
}

} // namespace

void SetChildLock(bool on, QWidget *window)
{
    if (!on && lockedWindow && lockedWindow != window)
        KeepAbove(lockedWindow, false);
    lockOn = on;
    KeepAbove(window, on);
    lockedWindow = on ? window : nullptr;
}

bool ChildLockOn()
{
    return lockOn;
}
