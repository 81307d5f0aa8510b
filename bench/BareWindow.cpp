// The baseline: the least a Qt program needs for a frameless full-screen window.
#include "FirstPaint.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

namespace {

class BareWindow : public QWidget
{
public:
    BareWindow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!painted_) {
            painted_ = true;
            ReportFirstPaint();
        }
    }

private:
    bool painted_ = false;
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
