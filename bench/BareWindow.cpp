// The baseline: the least a Qt program needs for a frameless full-screen window.
#include "FirstPaint.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

namespace {

class BareWindow : public FirstPaintReporter<QWidget>
{
public:
    BareWindow() : FirstPaintReporter(nullptr, Qt::Window | Qt::FramelessWindowHint) {}
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    BareWindow window;
    window.setGeometry(window.screen()->geometry());
    window.show();
    return application.exec();
}
