#pragma once
// What the shell's end-to-end tests share: a program folder of their own, the shell's form
// started on it, and a record of what the shell says.
#include "Main.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QSignalSpy>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <string>

// A temporary program folder; the agent looks for its characters in its "chars".
class ShellFolder
{
public:
    ShellFolder();
    std::string Path() const; // with a trailing "/"
    QString FilePath(const QString &name) const;
    void Write(const QString &name, const QByteArray &bytes) const;
    void AddCharacters(const QStringList &files = {"peedy.acs", "robby.acs"}) const;

private:
    QTemporaryDir dir_;
};

// A quick agent without sound; the shell's own waits stay real.
void UseQuickSilentAgent();

// The shell's form started on the folder. It frees itself when it closes.
QPointer<Main::TForm1> StartShell(const ShellFolder &folder);

// Closes the shell with its close button; returns how many milliseconds that took.
qint64 CloseShell(Main::TForm1 *form);

struct SpokenPhrase
{
    QString text;
    std::string recording;
    int requestId = 0;
};

// Records every phrase the shell speaks while it exists.
class SpeechRecorder
{
public:
    SpeechRecorder();
    ~SpeechRecorder();
    QList<SpokenPhrase> phrases;
    std::function<void(const SpokenPhrase &)> onPhrase; // runs inside the shell, as it speaks
};

// The request has been reported complete.
bool Completed(const QSignalSpy &completions, int requestId);

// Bounds the shell's agent waits for a test: a wait that has kept AgentBusy raised for the
// same request longer than the bound is ended by lowering the flag, and remembered. A
// completion that never lowers the flag then fails the test by name within seconds, instead
// of holding every wait for the shell's own minute.
class AgentWaitWatchdog
{
public:
    explicit AgentWaitWatchdog(int boundMs = 3000);
    void Watch(Main::TForm1 *form); // nullptr: watch nothing
    // Empty while every wait ended by itself; otherwise what was cut short.
    QString Report() const { return report_; }

private:
    void Check();

    int boundMs_;
    QPointer<Main::TForm1> form_;
    QTimer poll_;
    QElapsedTimer raised_;
    int awaited_ = -1;
    QString report_;
};

// A seed after which the shared generator's Random(100) gives r.
unsigned SeedDrawing(int r);
