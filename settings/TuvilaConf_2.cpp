// The settings program: the parameters of the games in the shared settings file.
#include "Application.h"
#include "CodePage.h"
#include "Dictionary.h"
#include "GraphicalSession.h"
#include "Options2.h"
#include "SettingsTexts.h"
#include "TParamTreeview.h"
#include "TerminationSignals.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace {

// A box that refuses its close box (a question without a cancel answer) is asked this often;
// then the program ends without it.
constexpr int CloseRounds = 20;

// A close that stops getting through, as on a display that no longer answers, is cut after this
// long without the message loop coming round.
constexpr unsigned CloseGraceSeconds = 2;

// A logout or Ctrl+C ends the program as a user would: each open menu or modal window closes as
// by its close box, innermost first (the dictionary editor writes its pairs as at any close, and
// takes a question this close dismisses as the answer that loses nothing), then the dialog as by
// "Katkesta", which drops a value still being typed.
void CloseAsUser(QPointer<Options2::TMainForm> form, int round)
{
    QWidget *open = QApplication::activePopupWidget();
    if (!open)
        open = QApplication::activeModalWidget();
    if (!form || round >= CloseRounds) {
        QCoreApplication::exit(0);
    } else if (open && open != form) {
        // The next round is due first: a close that shows a box of its own waits in that box's
        // message loop, where the round then finds the box.
        QTimer::singleShot(0, form, [form, round] { CloseAsUser(form, round + 1); });
        open->close();
    } else {
        // Left open, the editor would commit its text when the dialog hides, and a value that
        // fails its check would hold the close in a message box.
        form->Tree->CancelEdit();
        form->BCancelClick(form->BCancel);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // Until the dialog exists there is nothing to save or to close: a signal ends the program at
    // once, also while it waits for its display.
    TerminationSignals::EndAtOnceUntilHandled();
    if (!CheckGraphicalSession(argc, argv))
        return 1;
    std::unique_ptr<TApplication> application;
    try {
        application = std::make_unique<TApplication>(argc, argv);
        // No dictionary exists yet: the title is the Estonian text.
        TApplication::SetTitle(ToAnsi(Tr("Häälestamine")));
        Options2::TMainForm MainForm;
        QPointer<Options2::TMainForm> form = &MainForm;
        TerminationSignals quitSignals(
            [form] {
                // The pairs first: the close may then wait for a display that no longer answers.
                TFDict::WriteOpenEditorsBeforeEnding();
                CloseAsUser(form, 0);
            },
            CloseGraceSeconds);
        MainForm.show();
        application->exec();
    } catch (...) {
        ShowCurrentException();
    }
    return TFDict::ChangesLost ? 1 : 0;
}
