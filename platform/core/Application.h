#pragma once
// Program-wide services of the class library: the program folder, message pumping, sleeps,
// message boxes, the standard error display, screen size and the random generator.
#include "CoreExport.h"
#include <QApplication>
#include <functional>
#include <string>

// The application object. Exceptions that escape an event handler are shown in a message box
// (EAbort silently) and the program goes on.
class TUVILA_CORE_EXPORT TApplication : public QApplication
{
public:
    TApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // Caption of the message boxes and of a window that shows the program's name (8-bit, code
    // page 1257); other windows keep their own captions whole.
    static void SetTitle(const std::string &title);
    static std::string Title();
};

// Shows the exception currently being handled (call inside a catch block).
TUVILA_CORE_EXPORT void ShowCurrentException();
TUVILA_CORE_EXPORT void ShowException(const std::exception &e);

// The folder of the running executable, with a trailing "/".
TUVILA_CORE_EXPORT std::string AppDir();

// Handles every pending event, deferred deletes included.
TUVILA_CORE_EXPORT void ProcessMessages();
TUVILA_CORE_EXPORT void Sleep(unsigned milliseconds);

// Modal message box with the text and an OK button, captioned with the application title.
TUVILA_CORE_EXPORT void ShowMessage(const std::string &text);
// Tests replace the modal box with a hook that records the text; nullptr restores the box.
TUVILA_CORE_EXPORT void SetShowMessageHook(std::function<void(const std::string &)> hook);

TUVILA_CORE_EXPORT int ScreenWidth();
TUVILA_CORE_EXPORT int ScreenHeight();

// One process-wide pseudo-random generator, as the runtime library had.
TUVILA_CORE_EXPORT void Randomize();              // seed from the clock
TUVILA_CORE_EXPORT void SetRandSeed(unsigned seed); // for tests
// 0 .. n-1; 0 when n is 0; for negative n, 0 .. -n-1.
TUVILA_CORE_EXPORT int Random(int n);
