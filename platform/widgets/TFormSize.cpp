#include "TFormSize.h"

#include "Exceptions.h"
#include "TIniFile.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// The screen that shows the largest part of the rectangle, or none when no screen shows any.
const QScreen *screenOf(const QRect &rect)
{
    const QScreen *best = nullptr;
    qint64 bestArea = 0;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect shown = screen->geometry().intersected(rect);
        const qint64 area = qint64(shown.width()) * shown.height();
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return best;
}

// A side longer than the screen's room becomes that room, so every edge of the window can be
// reached; a side that fits keeps its place, also partly off the screen.
QRect fittedTo(const QScreen &screen, QRect rect)
{
    const QRect room = screen.availableGeometry();
    if (rect.width() > room.width()) {
        rect.setLeft(room.left());
        rect.setWidth(room.width());
    }
    if (rect.height() > room.height()) {
        rect.setTop(room.top());
        rect.setHeight(room.height());
    }
    return rect;
}

} // namespace

// The normal rectangle is followed here: without a window manager the platform does not keep it
// while the window is maximised.
TFormSize::TFormSize(QWidget *form) : QObject(form), form_(form), normal_(form->geometry())
{
    form_->installEventFilter(this);
}

TFormSize::~TFormSize() = default;

void TFormSize::LoadFormSettings()
{
    const TIniFile ini(SaveName);
    const QRect current = form_->isMaximized() ? normal_ : form_->geometry();
    const int left = ini.ReadInteger(SaveKey, "Left", current.left());
    const int top = ini.ReadInteger(SaveKey, "Top", current.top());
    const int right = ini.ReadInteger(SaveKey, "Right", current.left() + current.width());
    const int bottom = ini.ReadInteger(SaveKey, "Bottom", current.top() + current.height());
    const QRect stored(left, top, right - left, bottom - top);
    const QScreen *screen = stored.isValid() ? screenOf(stored) : nullptr;
    if (screen) {
        const QRect fitted = fittedTo(*screen, stored);
        form_->setGeometry(fitted);
        normal_ = fitted;
    }

    if (!ini.ReadBool(SaveKey, "Maximized", form_->isMaximized())) {
        form_->setWindowState(form_->windowState() & ~Qt::WindowMaximized);
        return;
    }
    // Without a window manager a maximised state alone leaves the window where it was, so the
    // window is given the screen first; a geometry set afterwards would end the maximised state.
    const QRect normal = normal_;
    if (const QScreen *screen = form_->screen())
        form_->setGeometry(screen->availableGeometry());
    form_->setWindowState(form_->windowState() | Qt::WindowMaximized);
    normal_ = normal;
}

bool TFormSize::SaveFormSettings()
{
    const QRect normal = form_->isMaximized() ? normal_ : form_->geometry();
    TIniFile ini(SaveName);
    try {
        ini.WriteInteger(SaveKey, "Left", normal.left());
        ini.WriteInteger(SaveKey, "Top", normal.top());
        ini.WriteInteger(SaveKey, "Right", normal.left() + normal.width());
        ini.WriteInteger(SaveKey, "Bottom", normal.top() + normal.height());
        ini.WriteBool(SaveKey, "Maximized", form_->isMaximized());
    } catch (const EIniFileException &) {
        return false;
    }
    return true;
}

bool TFormSize::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == form_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        !(form_->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        normal_ = form_->geometry();
    return QObject::eventFilter(watched, event);
}
