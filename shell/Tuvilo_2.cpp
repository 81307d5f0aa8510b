// The game shell: learning games for young children in one full-screen window.
#include "Application.h"
#include "GraphicalSession.h"
#include "Main.h"
#include "Startup.h"
#include "TerminationSignals.h"

#include <QPointer>
#include <QScreen>

#include <memory>

// A shutdown that stops getting through, as on a display that no longer answers, is cut after
// this long without the message loop coming round. The shell has nothing to save: NumLock and the
// child lock cannot be put back without the display anyway.
constexpr unsigned CloseGraceSeconds = 2;

int main(int argc, char *argv[])
{
    // Until the window exists a signal ends the program at once, also while it waits for a display.
    TerminationSignals::EndAtOnceUntilHandled();
    if (!CheckGraphicalSession(argc, argv))
        return 1;
    std::unique_ptr<TApplication> application;
    try {
        application = std::make_unique<TApplication>(argc, argv);
        TApplication::SetTitle(ReadApplicationTitle(AppDir()));
        QPointer<Main::TForm1> form = new Main::TForm1;
        Main::Form1 = form;
        TerminationSignals quitSignals(
            [form] {
                if (form)
                    form->CloseOnSignal();
            },
            CloseGraceSeconds);
        form->show();
        application->exec();
        delete form.data(); // when the close did not free it
    } catch (...) {
        ShowCurrentException();
    }
    return 0;
}
