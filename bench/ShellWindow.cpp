// The shell's start as the program does it, with a main window that reports its first paint.
#include "Application.h"
#include "FirstPaint.h"
#include "Main.h"
#include "Startup.h"

#include <QPointer>

namespace {

class ShellWindow : public Main::TForm1
{
public:
    using TForm1::TForm1;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        TForm1::paintEvent(event);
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
    TApplication application(argc, argv);
    TApplication::SetTitle(ReadApplicationTitle(PROGRAM_FOLDER));
    // On the heap: quitting closes the window, and a closed shell window frees itself.
    QPointer<ShellWindow> window = new ShellWindow(nullptr, PROGRAM_FOLDER);
    window->show();
    const int result = application.exec();
    delete window.data();
    return result;
}
