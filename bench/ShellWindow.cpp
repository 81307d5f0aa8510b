// The shell's start as the program does it, with a main window that reports its first paint.
#include "Application.h"
#include "FirstPaint.h"
#include "Main.h"
#include "Startup.h"

#include <QPointer>

using ShellWindow = FirstPaintReporter<Main::TForm1>;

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
