// The settings program: the parameters of the games in the shared settings file.
#include "Application.h"
#include "CodePage.h"
#include "Options2.h"
#include "SettingsTexts.h"

#include <memory>

int main(int argc, char *argv[])
{
    std::unique_ptr<TApplication> application;
    try {
        application = std::make_unique<TApplication>(argc, argv);
        // No dictionary exists yet: the title is the Estonian text.
        TApplication::SetTitle(ToAnsi(Tr("Häälestamine")));
        Options2::TMainForm MainForm;
        MainForm.show();
        application->exec();
    } catch (...) {
        ShowCurrentException();
    }
    return 0;
}
