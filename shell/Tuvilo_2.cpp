// The game shell: learning games for young children in one full-screen window.
#include "Application.h"
#include "GraphicalSession.h"
#include "Main.h"
#include "Startup.h"
#include "TerminationSignals.h"

#include <QPointer>
#include <QScreen>

#include <memory>

int main(int argc, char *argv[])
{
    if (!CheckGraphicalSession(argc, argv))
        return 1;
    std::unique_ptr<TApplication> application;
    try {
        application = std::make_unique<TApplication>(argc, argv);
        TApplication::SetTitle(ReadApplicationTitle(AppDir()));
        QPointer<Main::TForm1> form = new Main::TForm1;
        Main::Form1 = form;
        TerminationSignals quitSignals([form] {
            if (form)
                form->CloseOnSignal();
        });
        form->show();
        application->exec();
        delete form.data(); // when the close did not free it
    } catch (...) {
        ShowCurrentException();
    }
    return 0;
}
