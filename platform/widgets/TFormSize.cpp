#include "TFormSize.h"

#include "Exceptions.h"
#include "TIniFile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

bool onSomeScreen(const QRect &rect)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(),
                       [&rect](const QScreen *screen) { return screen->geometry().intersects(rect); });
}

} // namespace

TFormSize::TFormSize(QWidget *form) : QObject(form), form_(form) {}

TFormSize::~TFormSize() = default;

void TFormSize::LoadFormSettings()
{
    const TIniFile ini(SaveName);
    const QRect current = form_->normalGeometry().isValid() ? form_->normalGeometry() : form_->geometry();
    const int left = ini.ReadInteger(SaveKey, "Left", current.left());
    const int top = ini.ReadInteger(SaveKey, "Top", current.top());
    const int right = ini.ReadInteger(SaveKey, "Right", current.left() + current.width());
    const int bottom = ini.ReadInteger(SaveKey, "Bottom", current.top() + current.height());
    const QRect stored(left, top, right - left, bottom - top);
    if (stored.isValid() && onSomeScreen(stored))
        form_->setGeometry(stored);

    if (!ini.ReadBool(SaveKey, "Maximized", form_->isMaximized())) {
        form_->setWindowState(form_->windowState() & ~Qt::WindowMaximized);
        return;
    }
    // Without a window manager a maximised state alone leaves the window where it was. The state
    // comes first, so that the stored rectangle stays the normal one.
    form_->setWindowState(form_->windowState() | Qt::WindowMaximized);
    if (const QScreen *screen = form_->screen())
        form_->setGeometry(screen->availableGeometry());
}

bool TFormSize::SaveFormSettings()
{
    const QRect normal = form_->isMaximized() ? form_->normalGeometry() : form_->geometry();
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
